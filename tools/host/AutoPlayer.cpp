#include "tools/host/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "Data/DataManager.h"
#include "GameManager.h"
#include "UI/LoginScene.h"
#include "engine/Log.h"
#include "tools/host/Screens.h"

namespace {

// Long enough on a screen for the log to show a person's pause.
constexpr float kLobbySeconds = 1.0f;
constexpr float kResultSeconds = 3.0f;
// The stick sends its vector every 0.1 s while it is pushed.
constexpr float kMoveInterval = 0.1f;

// The shortest way from a to b along one wrapping axis of length `span`.
float wrappedDelta(float a, float b, float span) {
    float delta = b - a;
    if (span > 0.0f) {
        delta -= span * std::round(delta / span);
    }
    return delta;
}

}  // namespace

void AutoPlayer::afterFrame(float dt) {
    const engine::Node* screen = currentScreen();
    if (screen != _screen) {
        _screen = screen;
        _onScreen = 0.0f;
        _steered = false;
    }
    _onScreen += dt;
    DataManager& hub = DataManager::instance();
    if (!hub._gameStatus.logined()) {
        return;
    }
    if (dynamic_cast<const LoginScene*>(screen) && _onScreen >= kLobbySeconds) {
        engine::log("host: autoplay starts a game");
        GameManager::instance().onGameStart();
        return;
    }
    if (isResultScreen(screen) && _onScreen >= kResultSeconds) {
        engine::log("host: autoplay goes back to the lobby");
        GameManager::instance().onGameExit();
        return;
    }
    _sinceMove += dt;
    if (hub._gameStatus.inBattle() && hub._gameStatus.alive() && _sinceMove >= kMoveInterval) {
        _sinceMove = 0.0f;
        steer();
    }
}

void AutoPlayer::steer() {
    float angle = 0.0f;
    if (!headingToNearestPellet(angle)) {
        return;
    }
    if (!_steered) {
        _steered = true;
        engine::log("host: autoplay steers toward the nearest pellet");
    }
    DataManager::instance().onPlayerMove(game::stick_vector{angle, 1.0f});
}

bool AutoPlayer::headingToNearestPellet(float& angle) {
    const FrameCacheManager::Reader reader(DataManager::instance()._frameCacheManager);
    const client::data_frame& frame = reader.frame();
    if (frame.self_balls.empty() || frame.snacks.empty()) {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    for (const auto& [id, ball] : frame.self_balls) {
        x += ball.x;
        y += ball.y;
    }
    x /= static_cast<float>(frame.self_balls.size());
    y /= static_cast<float>(frame.self_balls.size());
    const engine::Size world = reader.worldSize();
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [id, pellet] : frame.snacks) {
        const float dx = wrappedDelta(x, pellet.x, world.width);
        const float dy = wrappedDelta(y, pellet.y, world.height);
        const float distance = dx * dx + dy * dy;
        if (distance < nearest) {
            nearest = distance;
            angle = std::atan2(dy, dx);
        }
    }
    return true;
}
