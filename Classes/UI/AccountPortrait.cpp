#include "UI/AccountPortrait.h"

#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/Sprite.h"

bool showAccountPortrait(engine::Sprite* sprite, const std::string& face) {
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    return face.empty() ? skins.loadDefaultPortrait(sprite) : skins.loadPlayerSkin(face, sprite);
}

void scaleToWidth(engine::Node* node, float width) {
    if (!node) {
        return;
    }
    const float contentWidth = node->getContentSize().width;
    if (contentWidth > 0) {
        node->setScale(width / contentWidth);
    }
}

void scaleToHeight(engine::Node* node, float height) {
    if (!node) {
        return;
    }
    const float contentHeight = node->getContentSize().height;
    if (contentHeight > 0) {
        node->setScale(height / contentHeight);
    }
}
