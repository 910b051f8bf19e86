/*
 * Chooses between a player's own portrait frame and the default one, and passes on the loader's
 * result.
 */
#include "UI/AccountPortrait.h"

#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/Sprite.h"

bool showAccountPortrait(engine::Sprite* sprite, const std::string& face) {
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    return face.empty() ? skins.loadDefaultPortrait(sprite) : skins.loadPlayerSkin(face, sprite);
}
