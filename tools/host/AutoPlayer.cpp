#include "tools/host/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "Data/DataManager.h"
#include "RankView.h"
#include "UI/BgLayer.h"
#include "UI/ButtonEmit.h"
#include "UI/ButtonSplit.h"
#include "UI/GaintBallNode.h"
#include "UI/GuideLayer.h"
#include "UI/GuideMove.h"
#include "UI/GuideScene.h"
#include "UI/GuideSplit.h"
#include "UI/InteractLayer.h"
#include "UI/KnockDownCounter.h"
#include "UI/LoginScene.h"
#include "UI/MainLayer.h"
#include "UI/StickLook.h"
#include "UI/WorldScene.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "tools/WrappedDelta.h"

namespace {

// A person's pauses: before each tutorial step's action and the lobby's start, on the result
// screen and on the ranking list.
constexpr float kLookSeconds = 1.0f;
constexpr float kResultSeconds = 3.0f;
constexpr float kRankingSeconds = 2.0f;
// A press of the start button that opened no battle is tried again only after this long, so a
// slow server is not sent a stream of game requests.
constexpr float kStartRetrySeconds = 10.0f;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

float stickRadius() { return static_cast<float>(stick::radius(visibleSize().height)); }

// A spot high in the middle of the screen, where no control of the tutorial or the result
// screen lies.
engine::Vec2 openSpot() {
    const engine::Size size = visibleSize();
    return {size.width / 2, size.height * 0.9f};
}

// The middle of what a control shows, where a person puts a finger to press it.
engine::Vec2 worldCentre(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

engine::Vec2 towards(const engine::Vec2& from, float angle, float length) {
    return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

// The stick's direction toward the nearest pellet from the own balls' centre, in radians
// counter-clockwise from +x, on the wrapping world; false without a ball or a pellet.
bool headingToNearestPellet(float& angle) {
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

}  // namespace

void AutoPlayer::afterFrame(float dt) {
    _stick.afterFrame();
    _hand.afterFrame();
    _sinceAction += dt;
    engine::Node* screen = currentScreen();
    const ScreenKind kind = kindOf(screen);
    if (screen != _screen || kind != _kind) {
        _screen = screen;
        _kind = kind;
        // What a finger was doing belongs to the screen that has gone.
        _stick.lift();
        _hand.lift();
        _part = nullptr;
        _sinceAction = 0.0f;
        _steered = false;
        _startPressed = false;
    }
    switch (kind) {
        case ScreenKind::Tutorial:
            playTutorial(static_cast<const GuideScene&>(*screen));
            return;
        case ScreenKind::Lobby:
            playLobby(static_cast<const LoginScene&>(*screen));
            return;
        case ScreenKind::Battle:
            playBattle(static_cast<const WorldScene&>(*screen));
            return;
        case ScreenKind::Result:
            playResult();
            return;
        case ScreenKind::Ranking:
            playRanking(*heldLayer<RankView>(screen));
            return;
        case ScreenKind::None:
        case ScreenKind::Loading:
        case ScreenKind::Other:
            return;
    }
}

void AutoPlayer::lookAt(const engine::Node* part) {
    if (part != _part) {
        _part = part;
        _sinceAction = 0.0f;
    }
}

void AutoPlayer::acted(const char* action) {
    engine::log("host: autoplay %s", action);
    _sinceAction = 0.0f;
}

// Each step waits for the player: a tap on the introduction, a drag of the stick toward the
// target, a press of the split button; once a demonstration has run, a tap goes on.
void AutoPlayer::playTutorial(const GuideScene& tutorial) {
    IGuide* step = tutorial.getCurrentGuide();
    lookAt(dynamic_cast<const GuideLayer*>(step));
    if (!rested(kLookSeconds)) {
        return;
    }
    const auto* demonstration = dynamic_cast<const GuideDemonstration*>(step);
    if (!demonstration) {
        _hand.tap(openSpot());
        acted("taps the tutorial's introduction");
        return;
    }
    if (demonstration->hasReached()) {
        _hand.tap(openSpot());
        acted("taps to go on");
        return;
    }
    if (demonstration->isMoving()) {
        return;
    }
    if (const auto* move = dynamic_cast<const GuideMove*>(step)) {
        const engine::Vec2 home = move->getStickHome();
        const engine::Vec2 way = move->getTargetBall()->getPosition() - home;
        _stick.drag(home, towards(home, std::atan2(way.y, way.x), stickRadius()));
        acted("drags the stick toward the target");
    } else if (const auto* split = dynamic_cast<const GuideSplit*>(step)) {
        _hand.tap(worldCentre(*split->getSplitButton()));
        acted("presses the split button");
    }
}

void AutoPlayer::playLobby(const LoginScene& lobby) {
    const MainLayer* hall = lobby.getFrame() ? lobby.getFrame()->getLoginPanel() : nullptr;
    if (!rested(_startPressed ? kStartRetrySeconds : kLookSeconds) || !hall ||
        !hall->m_start_game_btn) {
        return;
    }
    _hand.tap(worldCentre(*hall->m_start_game_btn));
    _startPressed = true;
    acted("presses the start button");
}

void AutoPlayer::playBattle(const WorldScene& battle) {
    const InteractLayer& controls = *battle.interactLayer();
    const GameStatus& status = DataManager::instance()._gameStatus;
    if (status.waiting4rebirth()) {
        _stick.lift();
        takeRebirth(controls);
        return;
    }
    lookAt(nullptr);
    if (!status.inBattle() || !status.alive()) {
        _stick.lift();
        return;
    }
    steer(controls);
    splitOrEject(controls);
}

// The finger stays on the stick and follows the way to the nearest pellet; the layer sends
// the stick's vector at its own pace.
void AutoPlayer::steer(const InteractLayer& controls) {
    float angle = 0.0f;
    if (!headingToNearestPellet(angle)) {
        return;
    }
    if (!_stick.isDown()) {
        // The screen's middle is free of controls, and a stick started there stays there.
        const engine::Size size = visibleSize();
        _stick.down(engine::Vec2(size.width / 2, size.height / 2));
    }
    _stick.moveTo(towards(controls.getStickCenter(), angle, stickRadius()));
    if (!_steered) {
        _steered = true;
        engine::log("host: autoplay steers toward the nearest pellet");
    }
}

void AutoPlayer::splitOrEject(const InteractLayer& controls) {
    if (!rested(kManoeuvreSeconds)) {
        return;
    }
    if (_splitNext) {
        _hand.tap(worldCentre(*controls.getButtonSplit()));
        acted("splits");
    } else {
        _hand.tap(worldCentre(*controls.getButtonEmit()));
        acted("ejects");
    }
    _splitNext = !_splitNext;
}

// The dialog opens itself while the count-down runs; without the tap the count-down ends in a
// rebirth all the same.
void AutoPlayer::takeRebirth(const InteractLayer& controls) {
    const KnockDownCounter* dialog = controls.getKnockDownCounter();
    lookAt(dialog);
    if (!rested(kRebirthSeconds) || !dialog->isVisible() ||
        dialog->getMode() != KnockDownCounter::REBIRTH) {
        return;
    }
    const engine::Rect& row = dialog->getRebirthRect();
    _hand.tap(dialog->convertToWorldSpace(engine::Vec2(row.getMidX(), row.getMidY())));
    acted("takes the rebirth");
}

void AutoPlayer::playResult() {
    if (rested(kResultSeconds)) {
        _hand.tap(openSpot());
        acted("opens the ranking list");
    }
}

void AutoPlayer::playRanking(const RankView& ranking) {
    if (rested(kRankingSeconds) && ranking.m_close) {
        _hand.tap(worldCentre(*ranking.m_close.get()));
        acted("goes back to the lobby");
    }
}
