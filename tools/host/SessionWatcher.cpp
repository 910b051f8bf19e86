#include "tools/host/SessionWatcher.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Data/DataManager.h"
#include "GameManager.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace {

const engine::Node* currentScreen() {
    const auto& children = GameManager::instance().getSlot(SceneSlot::MAIN)->getChildren();
    return children.empty() ? nullptr : children.back();
}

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

const char* lifeOf(const GameStatus& status) {
    if (status.waiting4rebirth()) {
        return "rebirth count-down";
    }
    return status.alive() ? "alive" : "none";
}

}  // namespace

void SessionWatcher::afterFrame() {
    std::string state = describeState();
    if (state != _state) {
        _state = std::move(state);
        engine::log("host: %s", _state.c_str());
    }
    const engine::Node* screen = currentScreen();
    if (screen != _screen) {
        _screen = screen;
        const std::string name = nameOf(screen);
        if (name != _screenName) {
            _screenName = name;
            engine::log("host: screen %s", name.c_str());
        }
    }
}

std::string SessionWatcher::nameOf(const engine::Node* node) {
    if (!node) {
        return "none";
    }
    const char* mangled = typeid(*node).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string SessionWatcher::describeState() {
    const GameStatus& status = DataManager::instance()._gameStatus;
    std::string text = status.logined() ? "logged in" : "not logged in";
    if (status.waiting4reconnect()) {
        text += ", waiting to reconnect";
    }
    text += std::string(", game ") + phaseOf(status) + ", life " + lifeOf(status);
    return text;
}
