/*
 * Compares the game state, the screen and the tutorial step with the values kept from the frame
 * before, and logs only the differences. The state goes first, then the screen, then the step. The
 * kept node pointers are only compared, never followed, so they may outlast their nodes.
 */
#include "tools/host/SessionWatcher.h"

#include <cstdio>

#include "Data/DataManager.h"
#include "UI/GuideLayer.h"
#include "UI/GuideScene.h"
#include "engine/Log.h"
#include "tools/host/Screens.h"

namespace {

// The order decides when several tests hold: an ended game that still counts as in battle reads
// "ended". "asked" is left for a running game in none of the earlier phases.
const char* phaseOf(const GameStatus& status) {
    if (status.waiting4endGame()) {
        return "ended";
    }
    if (status.inBattle()) {
        return "battle";
    }
    if (status.inBattlePreparing()) {
        return "preparing";
    }
    return status.running() ? "asked" : "none";
}

// The count-down is tested first, so it wins over "alive".
const char* lifeOf(const GameStatus& status) {
    if (status.waiting4rebirth()) {
        return "rebirth count-down";
    }
    return status.alive() ? "alive" : "none";
}

// The game state in a few words.
std::string describeState() {
    const GameStatus& status = DataManager::instance()._gameStatus;
    std::string text = status.logined() ? "logged in" : "not logged in";
    if (status.waiting4reconnect()) {
        text += ", waiting to reconnect";
    }
    text += std::string(", game ") + phaseOf(status) + ", life " + lifeOf(status);
    return text;
}

// The own entry of the last game's ranking in a few words.
std::string describeResult() {
    const DataManager& hub = DataManager::instance();
    const game::s2c_end_game result = hub._battleResultManager.getResult();
    const std::uint32_t self = hub.getSelfId();
    for (const game::rank_item_ex& entry : result.rank) {
        if (entry.id == self) {
            char text[96];
            std::snprintf(text, sizeof text, "place %u of %zu, weight %.0f", entry.rank,
                          result.rank.size(), static_cast<double>(entry.weight));
            return text;
        }
    }
    // Also the answer for an empty ranking.
    return "not ranked";
}

}  // namespace

void SessionWatcher::afterFrame() {
    std::string state = describeState();
    if (state != _state) {
        _state = std::move(state);
        engine::log("host: %s", _state.c_str());
    }
    const engine::Node* screen = currentScreen();
    // _screen starts as null, so a slot that is empty from the start logs nothing, while one that
    // empties later logs "none".
    if (screen != _screen) {
        _screen = screen;
        watchScreen(screen);
    }
    // Checked even when the screen is unchanged, because the steps change within one tutorial
    // screen.
    watchTutorialStep(screen);
}

void SessionWatcher::watchScreen(const engine::Node* screen) {
    std::string name = screenName(screen);
    // Two screens of one class in a row log the name once; the result below is still logged for
    // the second.
    if (name != _screenName) {
        _screenName = std::move(name);
        engine::log("host: screen %s", _screenName.c_str());
    }
    if (kindOf(screen) == ScreenKind::Result) {
        engine::log("host: result: %s", describeResult().c_str());
    }
}

void SessionWatcher::watchTutorialStep(const engine::Node* screen) {
    const auto* tutorial = dynamic_cast<const GuideScene*>(screen);
    const auto* step =
        tutorial ? dynamic_cast<const GuideLayer*>(tutorial->getCurrentGuide()) : nullptr;
    if (step == _tutorialStep) {
        return;
    }
    // Stored when null too, so that leaving the tutorial forgets its step and the next tutorial is
    // logged from its first.
    _tutorialStep = step;
    if (step) {
        engine::log("host: tutorial step %d, %s", tutorial->getCurrentGuideId(),
                    className(*step).c_str());
    }
}
