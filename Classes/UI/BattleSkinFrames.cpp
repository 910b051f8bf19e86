/*
 * Looks up sprite frames by name once and hands them out by pellet id or colour. Until resolve has
 * run, the getters return null. It fills _paletteColors and _colors in step, so that the index
 * color() finds in one is valid in the other.
 */
#include "UI/BattleSkinFrames.h"

#include "Util/ISingleton.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

void BattleSkinFrames::resolve() {
    if (_resolved) {
        return;
    }
    // Set whatever the lookups find, so the atlases must be in the cache before the first call: a
    // frame missing then is not looked up again.
    _resolved = true;
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    for (std::uint32_t n = 0; n < SkinManager::kSnackSkinCount; ++n) {
        _snacks[n] = named(skins.getSnackSkin(n));
    }
    _virus = named(skins.getVirusSkin());
    _ghost = named(skins.getGhostSkin());
    _teammate = named(skins.getUISkin(SkinManager::IconTeammate));
    const ColorUtil& colors = ISingleton<ColorUtil>::instance();
    for (std::uint32_t i = 0; i < ColorUtil::kPaletteSize; ++i) {
        _paletteColors[i] = colors.getCorrectedColor(i);
        _colors[i] = named(skins.getRandomColorSkin(_paletteColors[i]));
    }
}

engine::SpriteFrame* BattleSkinFrames::color(std::uint32_t color) const {
    // An exact palette word wins, since its remainder may point to a different entry.
    for (std::uint32_t i = 0; i < ColorUtil::kPaletteSize; ++i) {
        if (_paletteColors[i] == color) {
            return _colors[i].get();
        }
    }
    // What ColorUtil::getCorrectedColor picks for a word outside the palette.
    return _colors[color % ColorUtil::kPaletteSize].get();
}

engine::SpriteFrame* BattleSkinFrames::named(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

bool BattleSkinFrames::show(engine::Sprite* sprite, engine::SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    if (!sprite->isFrameDisplayed(frame)) {
        sprite->setSpriteFrame(frame);
    }
    return true;
}
