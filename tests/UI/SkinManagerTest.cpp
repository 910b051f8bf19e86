/*
 * Checks how SkinManager turns ids, shop ids and colour words into frame names, and how its
 * setters put those frames on sprites. The plain tests compare names and need neither engine nor
 * atlas. The sprite tests load the shipped atlas in SetUp and empty the frame and texture caches
 * in TearDown, because these are shared by the whole process. Each setter is tried on a sprite
 * that already has a picture, so a failure can be told from a change. One test holds the catalogue
 * against the atlas in both directions: each name must have a frame, and the atlas may hold no
 * others.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "UI/SkinManager.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

namespace {

// A numeric id and the name expected for it; an empty name means that the id has no skin.
struct NameCase {
    std::uint32_t id;
    const char* name;
};

// Numbers up to 47 are used as they are, and larger ones become the remainder modulo 47. So 47
// keeps its own frame, 48 gives 1, 94 gives 0, and the largest id, 4294967295, gives 41. Taking
// the remainder for every id would turn 47 into 0.
TEST(SkinManagerTest, PlayerSkinNumbersWrapAroundFortySevenOnlyAboveIt) {
    const NameCase cases[] = {
        {0, "skin_default_0000.png"},   {1, "skin_default_0001.png"},
        {46, "skin_default_0046.png"},  {47, "skin_default_0047.png"},
        {48, "skin_default_0001.png"},  {93, "skin_default_0046.png"},
        {94, "skin_default_0000.png"},  {95, "skin_default_0001.png"},
        {100, "skin_default_0006.png"}, {4294967295u, "skin_default_0041.png"},
    };
    const SkinManager skins;
    for (const NameCase& test : cases) {
        EXPECT_EQ(skins.getPlayerSkinName(test.id), test.name) << test.id;
        // Both lookups by number must agree on each id.
        EXPECT_EQ(skins.getPlayerSkin(test.id), test.name) << test.id;
    }
    EXPECT_EQ(skins.getdefaultPlayerSkinName(), "skin_default_0001.png");
    EXPECT_EQ(skins.getdefaultPlayerSkin(), "skin_default_0001.png");
}

// The frame number is the remainder modulo 28 plus one: 27 gives 28, and 28 gives 1 again. The
// largest id leaves 3 and gives 4; adding the one before taking the remainder would wrap it to 0
// and pick another frame.
TEST(SkinManagerTest, PelletsCycleThroughTwentyEightFrames) {
    const NameCase cases[] = {
        {0, "skin_default_snack_0001.png"},
        {27, "skin_default_snack_0028.png"},
        {28, "skin_default_snack_0001.png"},
        {4294967295u, "skin_default_snack_0004.png"},
    };
    const SkinManager skins;
    for (const NameCase& test : cases) {
        EXPECT_EQ(skins.getSnackSkin(test.id), test.name) << test.id;
    }
}

// Strings are matched whole: "4" and "4000003 " with its trailing blank find no entry. The tried
// strings that start with 4 but have no entry give an empty player skin, while "3000001" and frame
// names come back unchanged. The weight skin lookup passes nothing through and is empty for
// whatever it does not list.
TEST(SkinManagerTest, ShopIdsMapThroughTheirTablesAndFrameNamesPassThrough) {
    struct Case {
        std::string skin;
        std::string playerSkin;
        std::string weightSkin;
    };
    const Case cases[] = {
        {"4000001", "skin_default_0001.png", ""},
        {"4000003", "skin_default_0003.png", ""},
        {"4000015", "skin_default_0015.png", ""},
        {"4000016", "", ""},
        {"4", "", ""},
        {"4000003 ", "", ""},
        {"3000001", "3000001", "skin_weight_mall_0001.png"},
        {"3000002", "3000002", "skin_weight_mall_0002.png"},
        {"3000003", "3000003", ""},
        {"skin_default_0007.png", "skin_default_0007.png", ""},
        {"", "", ""},
    };
    const SkinManager skins;
    for (const Case& test : cases) {
        EXPECT_EQ(skins.getPlayerSkin(test.skin), test.playerSkin) << test.skin;
        EXPECT_EQ(skins.getWeightSkin(test.skin), test.weightSkin) << test.skin;
    }
}

// Ids 0 and 13 lie just outside the range on either side and give an empty name.
TEST(SkinManagerTest, UISkinsCoverTheIdsOneToTwelve) {
    const NameCase cases[] = {
        {0, ""},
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
        {12, "skin_default_bg_0001.png"},
        {13, ""},
    };
    const SkinManager skins;
    for (const NameCase& test : cases) {
        EXPECT_EQ(skins.getUISkin(test.id), test.name) << test.id;
    }
    // The string overload returns its argument as it is. No atlas is loaded here, so it cannot
    // depend on the frame being there.
    EXPECT_EQ(skins.getUISkin(std::string("any_frame.png")), "any_frame.png");
}

// An exact match with a palette word comes before the remainder. 0x0000FFFF is 65535, which leaves
// 3 modulo 12, yet it gives skin 7, its own colour. Among words outside the palette, remainder 3
// gives skin 3, as for 0xFFFFFFFF, and remainder 0 gives skin 12.
TEST(SkinManagerTest, ColourWordsFindTheSkinOfTheirPaletteColour) {
    const NameCase cases[] = {
        {0x8A2BE2FF, "skin_random_0001.png"},
        {0xFFD700FF, "skin_random_0002.png"},
        {0xFF0000FF, "skin_random_0003.png"},
        {0xFFA500FF, "skin_random_0004.png"},
        {0x7FFFD4FF, "skin_random_0005.png"},
        {0x9ACD32FF, "skin_random_0006.png"},
        {0x0000FFFF, "skin_random_0007.png"},
        {0xFFFF00FF, "skin_random_0008.png"},
        {0x4169E1FF, "skin_random_0009.png"},
        {0x00FF7FFF, "skin_random_0010.png"},
        {0x87CEEBFF, "skin_random_0011.png"},
        {0x8B008BFF, "skin_random_0012.png"},
        // Not palette words: the skin of the palette entry at the remainder modulo 12.
        {0, "skin_random_0012.png"},
        {12, "skin_random_0012.png"},
        {1, "skin_random_0001.png"},
        {0xFFFFFFFF, "skin_random_0003.png"},
    };
    const SkinManager skins;
    for (const NameCase& test : cases) {
        EXPECT_EQ(skins.getRandomColorSkin(test.id), test.name) << std::hex << test.id;
    }
}

// The list is filled when it is asked for and found empty. The tests below cover both sides of
// that: a second call must not append the six entries again, and a cleared list must be filled
// anew.
TEST(SkinManagerTest, DefaultPlayerSkinsAreFilledOnFirstUseInTheirOrder) {
    SkinManager skins;
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {20, "skin_default_0020.png"}, {24, "skin_default_0024.png"}, {26, "skin_default_0026.png"},
        {30, "skin_default_0030.png"}, {39, "skin_default_0039.png"}, {46, "skin_default_0046.png"},
    };
    for (int call = 0; call < 2; ++call) {
        // Copied into a vector of pairs so that the comparison covers the order as well as the
        // contents.
        std::vector<std::pair<std::uint32_t, std::string>> listed;
        for (const auto& [number, name] : skins.getDefaultPlayerSkins()) {
            listed.emplace_back(number, name);
        }
        EXPECT_EQ(listed, expected);
    }
    // The getter hands out the manager's own container, so clearing it here changes what the next
    // call finds.
    skins.getDefaultPlayerSkins().clear();
    EXPECT_EQ(skins.getDefaultPlayerSkins().size(), 6u);
}

// The setters against the shipped atlas, on a sprite that already shows a picture of its own.
class SkinManagerSpriteTest : public EngineFixture {
protected:
    // Loads the atlas first, then adds a frame on a texture of its own, which no setter under test
    // can produce.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(frames()->addSpriteFramesWithFile("res/skin/default.plist"));
        engine::Texture2D* texture = engine::Texture2D::createWithSize(16, 16);
        original_ = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 16, 16));
        frames()->addSpriteFrame(original_, "original.png");
    }
    void TearDown() override {
        // Both caches are singletons and would carry the atlas and the test's frame into later
        // tests. They are emptied while the engine fixture is still up.
        frames()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    static engine::SpriteFrameCache* frames() { return engine::SpriteFrameCache::getInstance(); }

    // A sprite showing the test's own frame, at a position and scale that differ from the
    // defaults, so that a setter which resets either of them is noticed.
    engine::Sprite* placedSprite() const {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(original_);
        sprite->setPosition(engine::Vec2(120, 80));
        sprite->setScale(0.25f);
        return sprite;
    }

    SkinManager skins_;
    // The frame a sprite must still show after a setter has failed.
    engine::SpriteFrame* original_ = nullptr;
};

TEST_F(SkinManagerSpriteTest, SettersShowTheirFrameOrLeaveTheSpriteAsItWas) {
    using Setter = std::function<bool(const SkinManager&, engine::Sprite*)>;
    // `load` wraps one setter behind a common signature, so that setters with different arguments
    // can share the loop below.
    struct Case {
        const char* label;
        Setter load;
        // Null when the setter must fail.
        const char* frame;
    };
    // Some names are worked out first: snack 29 is 29 % 28 + 1 = 2, and player 94 wraps to 0. The
    // spore id used as a player skin comes back from the name lookup unchanged, and fails because
    // no frame has that name.
    const Case cases[] = {
        {"snack 29", [](auto& s, auto* p) { return s.loadSnackSkin(29, p); },
         "skin_default_snack_0002.png"},
        {"virus", [](auto& s, auto* p) { return s.loadVirusSkin(p); },
         "skin_virus_default_0001.png"},
        {"ghost", [](auto& s, auto* p) { return s.loadGhostSkin(p); },
         "skin_ghost_default_0001.png"},
        {"model", [](auto& s, auto* p) { return s.loadModelSkin(p); }, "skin_random_0011.png"},
        {"ui 9", [](auto& s, auto* p) { return s.loadUISkin(9, p); },
         "skin_default_btn_gamestick_handle.png"},
        {"ui 0", [](auto& s, auto* p) { return s.loadUISkin(0, p); }, nullptr},
        {"ui 13", [](auto& s, auto* p) { return s.loadUISkin(13, p); }, nullptr},
        {"portrait", [](auto& s, auto* p) { return s.loadDefaultPortrait(p); },
         "skin_default_0001.png"},
        {"player 94", [](auto& s, auto* p) { return s.loadPlayerSkin(94u, p); },
         "skin_default_0000.png"},
        {"shop skin", [](auto& s, auto* p) { return s.loadPlayerSkin("4000003", p); },
         "skin_default_0003.png"},
        {"frame name",
         [](auto& s, auto* p) { return s.loadPlayerSkin("skin_default_0040.png", p); },
         "skin_default_0040.png"},
        {"unknown shop skin", [](auto& s, auto* p) { return s.loadPlayerSkin("4000016", p); },
         nullptr},
        {"empty skin", [](auto& s, auto* p) { return s.loadPlayerSkin("", p); }, nullptr},
        {"spore id as skin", [](auto& s, auto* p) { return s.loadPlayerSkin("3000001", p); },
         nullptr},
        {"spore", [](auto& s, auto* p) { return s.loadWeightSkin("3000002", p); },
         "skin_weight_mall_0002.png"},
        {"unknown spore", [](auto& s, auto* p) { return s.loadWeightSkin("3000003", p); }, nullptr},
        {"empty spore", [](auto& s, auto* p) { return s.loadWeightSkin("", p); }, nullptr},
        {"colour", [](auto& s, auto* p) { return s.loadPlayerRandomColorSkin(0xFFFFFFFF, p); },
         "skin_random_0003.png"},
        {"named frame",
         [](auto& s, auto* p) {
             // This setter takes a frame name without any table in between. In the missing case,
             // 0048 is one past the last player frame of the atlas.
             return s.initWithSpriteFrameName("skin_default_icon_rank2.png", p);
         },
         "skin_default_icon_rank2.png"},
        {"missing frame",
         [](auto& s, auto* p) { return s.initWithSpriteFrameName("skin_default_0048.png", p); },
         nullptr},
        {"empty name", [](auto& s, auto* p) { return s.initWithSpriteFrameName("", p); }, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Without a sprite each setter has to report failure, even where its frame exists.
        EXPECT_FALSE(test.load(skins_, nullptr));
        engine::Sprite* sprite = placedSprite();
        EXPECT_EQ(test.load(skins_, sprite), test.frame != nullptr);
        // On success the sprite must hold the very frame object from the cache, and on failure the
        // one it started with.
        engine::SpriteFrame* expected =
            test.frame ? frames()->getSpriteFrameByName(test.frame) : original_;
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(sprite->getSpriteFrame(), expected);
        // The size follows the frame's original size, while position and scale stay as
        // placedSprite set them, whether or not the setter succeeded.
        EXPECT_EQ(sprite->getContentSize(), expected->getOriginalSize());
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(120, 80));
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.25f);
    }
}

// Both ends are included: first 1 and last 2 give two names. The pattern is used as a printf
// format, so it must take exactly one unsigned number; names are cut at 63 characters.
std::vector<std::string> numbered(const char* pattern, unsigned first, unsigned last) {
    std::vector<std::string> names;
    for (unsigned n = first; n <= last; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        names.push_back(name);
    }
    return names;
}

// The closing count holds only if `required` names no frame twice and the atlas has no further
// ones. Before the UI skins the list has 48 + 28 + 12 + 2 + 2 = 92 names. A frame added to the
// atlas needs its name here too.
TEST_F(SkinManagerSpriteTest, ShippedAtlasHoldsEveryFrameTheCatalogueAsksFor) {
    std::vector<std::string> required = numbered("skin_default_%04u.png", 0, 47);
    for (const auto& group :
         {numbered("skin_default_snack_%04u.png", 1, 28), numbered("skin_random_%04u.png", 1, 12),
          numbered("skin_weight_mall_%04u.png", 1, 2)}) {
        required.insert(required.end(), group.begin(), group.end());
    }
    required.push_back("skin_virus_default_0001.png");
    required.push_back("skin_ghost_default_0001.png");
    // Relies on the UI ids having no gap between the two ends; an id without a skin would add an
    // empty name to the list.
    for (std::uint32_t id = SkinManager::BtnSplit; id <= SkinManager::BgTile; ++id) {
        required.push_back(skins_.getUISkin(id));
    }
    // Resolved to a full path because that is what the texture's path is compared with. The check
    // shows that each frame is cut from the shipped picture.
    const std::string picture =
        engine::FileUtils::getInstance().fullPathForFilename("res/skin/default.png");
    for (const std::string& name : required) {
        const engine::SpriteFrame* frame = frames()->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->getTexture()->getPath(), picture) << name;
        EXPECT_GT(frame->getRect().size.width, 0) << name;
    }
    // Every frame above plus the test's own.
    EXPECT_EQ(frames()->getSpriteFrameCount(), required.size() + 1);
}

// SetUp has loaded the atlas, so it is taken out again first. The names can still be worked out,
// but no frame answers to them.
TEST_F(SkinManagerSpriteTest, SettersFailWhileTheAtlasIsNotLoaded) {
    frames()->removeSpriteFrames();
    // Created without a frame, so a null frame afterwards means that the setters put nothing in.
    engine::Sprite* sprite = engine::Sprite::create();
    EXPECT_FALSE(skins_.loadVirusSkin(sprite));
    // The unsigned literal picks the overload that takes a number.
    EXPECT_FALSE(skins_.loadPlayerSkin(5u, sprite));
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
}

}  // namespace
