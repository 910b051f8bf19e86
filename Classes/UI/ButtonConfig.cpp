/*
 * Builds the configuration button from its UI skin and gives it a size in init, from a configured
 * share of the visible height, so create hands out a button that already answers touches.
 */
#include "UI/ButtonConfig.h"

#include <new>

#include "Data/GameConfig.h"
#include "UI/HudText.h"
#include "UI/SkinManager.h"

ButtonConfig* ButtonConfig::create() {
    auto* button = new (std::nothrow) ButtonConfig();
    return engine::finishCreate(button, button && button->init());
}

bool ButtonConfig::init() {
    if (!initWithUISkin(SkinManager::IconConfig)) {
        return false;
    }
    setSize(GameConfig::instance().configButtonRatio * hud::visibleHeight());
    return true;
}

// The drawn button is small; the finger gets twice its radius.
bool ButtonConfig::hit(const engine::Vec2& point) { return distanceTo(point) < 2 * _buttonRadius; }
