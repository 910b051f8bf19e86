#include "UI/ButtonConfig.h"

#include <new>

#include "Data/GameConfig.h"
#include "UI/SkinManager.h"
#include "engine/Director.h"

ButtonConfig* ButtonConfig::create() {
    auto* button = new (std::nothrow) ButtonConfig();
    return engine::finishCreate(button, button && button->init());
}

bool ButtonConfig::init() {
    if (!initWithUISkin(SkinManager::IconConfig)) {
        return false;
    }
    const double height = engine::Director::getInstance()->getVisibleSize().height;
    setSize(GameConfig::instance().configButtonRatio * height);
    return true;
}

// The drawn button is small; the finger gets twice its radius.
bool ButtonConfig::hit(const engine::Vec2& point) { return distanceTo(point) < 2 * _buttonRadius; }
