#include "UI/StickLook.h"

#include "Data/GameConfig.h"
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
    const float width = handle->getContentSize().width;
    if (width > 0) {
        handle->setScale(
            static_cast<float>(2 * GameConfig::instance().stickKnobRatio * screenHeight / width));
    }
    handle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

}  // namespace stick
