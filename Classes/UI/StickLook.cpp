/*
 * Draws the stick's base and dresses its handle, both sized by GameConfig ratios of the screen
 * height.
 */
#include "UI/StickLook.h"

#include "Data/GameConfig.h"
#include "UI/NodeScaling.h"
#include "UI/SkinManager.h"

namespace stick {

double radius(float screenHeight) { return GameConfig::instance().stickRadiusRatio * screenHeight; }

void drawBase(engine::DrawNode* base, const engine::Vec2& centre, float screenHeight) {
    base->clear();
    base->drawDot(centre, static_cast<float>(radius(screenHeight)),
                  GameConfig::instance().stickBaseColor);
}

void dressHandle(engine::Sprite* handle, float screenHeight) {
    ISingleton<SkinManager>::instance().loadUISkin(SkinManager::BtnGamestickHandle, handle);
    // The ratio covers half the knob, hence the doubling: 0.05 at height 640 gives a width of 64.
    scaleToWidth(handle, 2 * GameConfig::instance().stickKnobRatio * screenHeight);
    handle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

}  // namespace stick
