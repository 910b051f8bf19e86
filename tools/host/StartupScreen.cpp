/*
 * Ticks the hub from the frame loop, starts it a single time, and from the following update on
 * waits for the login.
 */
#include "tools/host/StartupScreen.h"

#include <new>

#include "Data/DataManager.h"
#include "GameManager.h"

StartupScreen* StartupScreen::create() {
    // The nothrow new gives null on failure, and the && then keeps init from being called on it.
    auto* screen = new (std::nothrow) StartupScreen();
    return engine::finishCreate(screen, screen && screen->init());
}

void StartupScreen::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void StartupScreen::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void StartupScreen::update(float dt) {
    DataManager& hub = DataManager::instance();
    hub.onInterval(dt);
    if (!_hubStarted) {
        const ServerSelector* selector = hub._serverSelector;
        if (selector && !selector->getServer().empty()) {
            _hubStarted = true;
            hub.start();
        }
        return;
    }
    if (hub._gameStatus.logined()) {
        // Replaces this screen; nothing of it is touched afterwards.
        GameManager::instance().onLoadingFinished();
    }
}
