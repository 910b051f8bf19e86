/*
 * Turns skin numbers, shop ids, interface ids and colours into sprite frame names, and puts the
 * named frame on a sprite. The constructor fills the lookup tables, except the default player
 * skins, which are filled on first request. The getters give an empty name for a key their table
 * lacks. The loaders pass their name to initWithSpriteFrameName, which returns false for an empty
 * name, so an unknown key leaves the sprite as it was.
 */
#include "UI/SkinManager.h"

#include <cstdio>
#include <utility>

#include "UI/ColorUtil.h"
#include "Util/ISingleton.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

// Player numbers above this wrap round, so it has to match the number of player frames.
constexpr std::uint32_t kPlayerSkinCount = 47;
constexpr std::uint32_t kWeightSkinCount = 2;
constexpr std::uint32_t kShopPlayerSkinCount = 15;
constexpr std::uint32_t kDefaultSkinNumbers[] = {20, 24, 26, 30, 39, 46};

constexpr const char* kVirusSkin = "skin_virus_default_0001.png";
constexpr const char* kGhostSkin = "skin_ghost_default_0001.png";
constexpr const char* kModelSkin = "skin_random_0011.png";

struct UISkin {
    SkinManager::UISkinId id;
    const char* frame;
};

constexpr UISkin kUISkins[] = {
    {SkinManager::BtnSplit, "skin_default_btn_split.png"},
    {SkinManager::BtnEmit, "skin_default_btn_emit.png"},
    {SkinManager::BtnRecordAudio, "skin_default_btn_record_audio.png"},
    {SkinManager::BtnVolume, "skin_default_btn_volume.png"},
    {SkinManager::IconRank1, "skin_default_icon_rank1.png"},
    {SkinManager::IconRank2, "skin_default_icon_rank2.png"},
    {SkinManager::IconRank3, "skin_default_icon_rank3.png"},
    {SkinManager::IconBack2Hall, "skin_default_icon_back2hall.png"},
    {SkinManager::BtnGamestickHandle, "skin_default_btn_gamestick_handle.png"},
    {SkinManager::IconTeammate, "skin_default_icon_teammate.png"},
    {SkinManager::IconConfig, "skin_default_icon_config.png"},
    {SkinManager::BgTile, "skin_default_bg_0001.png"},
};

// Colour skin N belongs to palette index N, the last one to index 0.
constexpr SkinManager::SkinColor kColorSkinOrder[] = {
    SkinManager::BlueViolet,  SkinManager::Gold,       SkinManager::Red,
    SkinManager::Orange,      SkinManager::Aquamarine, SkinManager::YellowGreen,
    SkinManager::Blue,        SkinManager::Yellow,     SkinManager::RoyalBlue,
    SkinManager::SpringGreen, SkinManager::SkyBlue,    SkinManager::DarkMagenta,
};

// The pattern must hold exactly one unsigned conversion. A result longer than 255 characters is
// cut off.
std::string formatted(const char* pattern, std::uint32_t n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Uses find rather than operator[], so a lookup never adds an entry and works on the const tables;
// a missing key gives an empty string.
template <class Table, class Key>
std::string nameIn(const Table& table, const Key& key) {
    const auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

}  // namespace

SkinManager::SkinManager() {
    for (const UISkin& skin : kUISkins) {
        uiSkins[skin.id] = skin.frame;
    }
    // Frame numbers follow the order of the array: BlueViolet gets skin_random_0001.png, Gold 0002
    // and DarkMagenta 0012. Moving an entry therefore changes the frames of the colours around it.
    std::uint32_t number = 1;
    for (SkinColor color : kColorSkinOrder) {
        colorSkins[color] = formatted("skin_random_%04u.png", number++);
    }
    // Shop ids are a leading digit and six padded digits: "3000001" maps to
    // skin_weight_mall_0001.png.
    for (std::uint32_t i = 1; i <= kWeightSkinCount; ++i) {
        weightSkins[formatted("3%06u", i)] = formatted("skin_weight_mall_%04u.png", i);
    }
    // Player ids run from "4000001" to "4000015" and map to the first fifteen player frames.
    for (std::uint32_t i = 1; i <= kShopPlayerSkinCount; ++i) {
        playerSkins[formatted("4%06u", i)] = formatted("skin_default_%04u.png", i);
    }
}

// Number 50 gives 50 % 47 = 3 and so skin_default_0003.png, while 0 gives skin_default_0000.png.
std::string SkinManager::getPlayerSkinName(std::uint32_t n) const {
    // 47 keeps its own frame while 94 maps to frame 0: the modulo applies only above 47.
    const std::uint32_t number = n <= kPlayerSkinCount ? n : n % kPlayerSkinCount;
    return formatted("skin_default_%04u.png", number);
}

// The built name begins with "s", so the string overload hands it back unchanged.
std::string SkinManager::getPlayerSkin(std::uint32_t n) const {
    return getPlayerSkin(getPlayerSkinName(n));
}

// A leading 4 marks a shop id, which must be in the table: "4000016" gives an empty name. Other
// text is taken as a frame name already and passes through, the empty string included.
std::string SkinManager::getPlayerSkin(std::string skin) const {
    if (skin.empty() || skin.front() != '4') {
        return skin;
    }
    return nameIn(playerSkins, skin);
}

std::string SkinManager::getdefaultPlayerSkinName() const { return getPlayerSkinName(1); }

std::string SkinManager::getdefaultPlayerSkin() const { return getPlayerSkin(1u); }

std::string SkinManager::getVirusSkin() const { return kVirusSkin; }

std::string SkinManager::getGhostSkin() const { return kGhostSkin; }

std::string SkinManager::getUISkin(std::uint32_t id) const {
    return getUISkin(nameIn(uiSkins, id));
}

std::string SkinManager::getUISkin(std::string name) const { return name; }

std::string SkinManager::getWeightSkin(std::string id) const { return nameIn(weightSkins, id); }

// The remainder starts at 0 but the frames start at 1, hence the added 1: both 0 and
// kSnackSkinCount give skin_default_snack_0001.png.
std::string SkinManager::getSnackSkin(std::uint32_t n) const {
    return formatted("skin_default_snack_%04u.png", n % kSnackSkinCount + 1);
}

// An exact match wins. Any other colour is first corrected by ColorUtil and looked up once more,
// and the name is empty if that fails too.
std::string SkinManager::getRandomColorSkin(std::uint32_t color) const {
    const auto found = colorSkins.find(color);
    if (found != colorSkins.end()) {
        return found->second;
    }
    return nameIn(colorSkins, ISingleton<ColorUtil>::instance().getCorrectedColor(color));
}

// Hands out the table itself, so a caller's changes remain for later callers. If it is emptied,
// the next call fills it again.
SkinManager::NumberedSkins& SkinManager::getDefaultPlayerSkins() {
    if (defaultPlayerSkins.empty()) {
        loadDefaultPlayerSkinData();
    }
    return defaultPlayerSkins;
}

void SkinManager::loadDefaultPlayerSkinData() {
    // These numbers are all below 47, so none wraps: key 20 holds skin_default_0020.png.
    for (std::uint32_t number : kDefaultSkinNumbers) {
        defaultPlayerSkins[number] = getPlayerSkin(number);
    }
}

// The last step of every loader. The sprite is changed only when true is returned.
bool SkinManager::initWithSpriteFrameName(std::string name, engine::Sprite* sprite) const {
    if (name.empty() || !sprite) {
        return false;
    }
    // Only the frame cache is asked, so the sheet holding the frame must have been loaded into it
    // beforehand.
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        return false;
    }
    sprite->setSpriteFrame(frame);
    return true;
}

bool SkinManager::loadSnackSkin(std::uint32_t n, engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getSnackSkin(n), sprite);
}

bool SkinManager::loadVirusSkin(engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getVirusSkin(), sprite);
}

bool SkinManager::loadGhostSkin(engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getGhostSkin(), sprite);
}

bool SkinManager::loadModelSkin(engine::Sprite* sprite) const {
    return initWithSpriteFrameName(kModelSkin, sprite);
}

bool SkinManager::loadUISkin(std::uint32_t id, engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getUISkin(id), sprite);
}

// The default portrait is player skin 1, the same frame that number 1 gives in loadPlayerSkin.
bool SkinManager::loadDefaultPortrait(engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getdefaultPlayerSkin(), sprite);
}

bool SkinManager::loadPlayerSkin(std::uint32_t n, engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getPlayerSkin(n), sprite);
}

// Accepts a shop id or a plain frame name, as getPlayerSkin sorts out which it is.
bool SkinManager::loadPlayerSkin(std::string skin, engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getPlayerSkin(std::move(skin)), sprite);
}

bool SkinManager::loadWeightSkin(std::string id, engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getWeightSkin(std::move(id)), sprite);
}

bool SkinManager::loadPlayerRandomColorSkin(std::uint32_t color, engine::Sprite* sprite) const {
    return initWithSpriteFrameName(getRandomColorSkin(color), sprite);
}
