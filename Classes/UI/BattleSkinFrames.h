// The sprite frames a battle pass shows over and over, found once: the pellet pictures, the
// virus, the ghost ball, the teammate mark and the colour skins. Finding a frame by name builds
// the name each time, which a pass would do for every pellet and ball.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "UI/ColorUtil.h"
#include "UI/SkinManager.h"
#include "Util/CCSafeObject.h"
#include "engine/SpriteFrame.h"

namespace engine {
class Sprite;
}

class BattleSkinFrames {
public:
    using Frame = CCSafeObject<engine::SpriteFrame>;

    // Finds every frame on the first call and holds them; a frame the sprite-frame cache lacks
    // then stays missing (null).
    void resolve();

    // The picture SkinManager gives a pellet of this id.
    engine::SpriteFrame* snack(std::uint32_t id) const {
        return _snacks[id % SkinManager::kSnackSkinCount].get();
    }
    engine::SpriteFrame* virus() const { return _virus.get(); }
    engine::SpriteFrame* ghost() const { return _ghost.get(); }
    engine::SpriteFrame* teammate() const { return _teammate.get(); }
    // The colour skin of a ball colour: its palette colour's, or that of the palette entry it
    // corrects to.
    engine::SpriteFrame* color(std::uint32_t color) const;

    // The frame of a name in the sprite-frame cache; null for "" or a missing name.
    static engine::SpriteFrame* named(const std::string& name);
    // Shows `frame` on `sprite`, setting it only when the sprite shows another; false for a
    // null frame, leaving the sprite as it was.
    static bool show(engine::Sprite* sprite, engine::SpriteFrame* frame);

private:
    bool _resolved = false;
    std::array<Frame, SkinManager::kSnackSkinCount> _snacks;
    Frame _virus;
    Frame _ghost;
    Frame _teammate;
    std::array<std::uint32_t, ColorUtil::kPaletteSize> _paletteColors{};
    std::array<Frame, ColorUtil::kPaletteSize> _colors;
};
