/*
 * Loads the picture first and then scales by the height the icon has afterwards: one 128 high,
 * shown at 64, gets scale 0.5.
 */
#include "UI/PortraitIcon.h"

#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/Sprite.h"

void showPortrait(engine::Sprite* icon, const std::string& face, float height) {
    if (!icon) {
        return;
    }
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    if (face.empty()) {
        skins.loadDefaultPortrait(icon);
    } else {
        skins.loadPlayerSkin(face, icon);
    }
    const float shown = icon->getContentSize().height;
    if (shown > 0) {
        icon->setScale(height / shown);
    }
}
