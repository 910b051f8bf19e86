// Names of the skin atlas's sprite frames for player skins, shop goods, pellets, ball colours
// and UI pictures, and the setters that put those frames on sprites. Unknown ids give the
// empty name; a setter then returns false and leaves the sprite as it was.
#pragma once

#include <cstdint>
#include <string>

#include "Util/contiguous_hash.h"

namespace engine {
class Sprite;
}

class SkinManager {
public:
    enum UISkinId : std::uint32_t {
        BtnSplit = 1,
        BtnEmit,
        BtnRecordAudio,
        BtnVolume,
        IconRank1,
        IconRank2,
        IconRank3,
        IconBack2Hall,
        BtnGamestickHandle,
        IconTeammate,
        IconConfig,
        BgTile,
    };

    // The palette colours, one colour skin each.
    enum SkinColor : std::uint32_t {
        DarkMagenta = 0x8B008BFF,
        BlueViolet = 0x8A2BE2FF,
        Gold = 0xFFD700FF,
        Red = 0xFF0000FF,
        Orange = 0xFFA500FF,
        Aquamarine = 0x7FFFD4FF,
        YellowGreen = 0x9ACD32FF,
        Blue = 0x0000FFFF,
        Yellow = 0xFFFF00FF,
        RoyalBlue = 0x4169E1FF,
        SpringGreen = 0x00FF7FFF,
        SkyBlue = 0x87CEEBFF,
    };

    // Pellet pictures, which pellet ids cycle through.
    static constexpr std::uint32_t kSnackSkinCount = 28;

    using NumberedSkins = contiguous_hash<chash_map_config_t<std::uint32_t, std::string>>;
    using GoodsSkins = contiguous_hash<chash_map_config_t<std::string, std::string>>;

    SkinManager();
    ~SkinManager() = default;

    // "skin_default_%04u.png" of n, with n taken modulo 47 above 47.
    std::string getPlayerSkinName(std::uint32_t n) const;
    std::string getPlayerSkin(std::uint32_t n) const;
    // "" stays "", a shop skin id (first character '4') maps through the shop table, any other
    // string is taken to be a frame name.
    std::string getPlayerSkin(std::string skin) const;
    std::string getdefaultPlayerSkinName() const;
    std::string getdefaultPlayerSkin() const;
    std::string getVirusSkin() const;
    std::string getGhostSkin() const;
    std::string getUISkin(std::uint32_t id) const;
    std::string getUISkin(std::string name) const;
    std::string getWeightSkin(std::string id) const;
    // Pellets use frames 0001 to 0028.
    std::string getSnackSkin(std::uint32_t n) const;
    // The skin of a palette colour, or of the palette colour the colour corrects to.
    std::string getRandomColorSkin(std::uint32_t color) const;

    // Filled on first use, in the order the screens list them.
    NumberedSkins& getDefaultPlayerSkins();
    void loadDefaultPlayerSkinData();

    // Each returns true when the sprite now shows the frame; false, with the sprite unchanged,
    // for a null sprite, an empty name or a frame the sprite-frame cache lacks.
    bool initWithSpriteFrameName(std::string name, engine::Sprite* sprite) const;
    bool loadSnackSkin(std::uint32_t n, engine::Sprite* sprite) const;
    bool loadVirusSkin(engine::Sprite* sprite) const;
    bool loadGhostSkin(engine::Sprite* sprite) const;
    bool loadModelSkin(engine::Sprite* sprite) const;
    bool loadUISkin(std::uint32_t id, engine::Sprite* sprite) const;
    bool loadDefaultPortrait(engine::Sprite* sprite) const;
    bool loadPlayerSkin(std::uint32_t n, engine::Sprite* sprite) const;
    bool loadPlayerSkin(std::string skin, engine::Sprite* sprite) const;
    bool loadWeightSkin(std::string id, engine::Sprite* sprite) const;
    bool loadPlayerRandomColorSkin(std::uint32_t color, engine::Sprite* sprite) const;

private:
    NumberedSkins defaultPlayerSkins;
    NumberedSkins uiSkins;
    NumberedSkins colorSkins;
    GoodsSkins weightSkins;
    GoodsSkins playerSkins;
};
