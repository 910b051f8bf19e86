/*
 * Checks the tables of halo and trail effects entry by entry, then loads the resources they name.
 * The expected values are built from small tables: a colouring chosen by the number at the end of
 * the id, and a plist, picture and scale for each layer. Lookups with unknown ids must lead to a
 * shared empty effect and leave the tables as they were. The last test walks through all layers
 * and reads their descriptions and pictures through the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/ParticleEffectManager.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

// Fills the tint of colourings that have none, and is also the second colour expected of every
// layer.
const engine::Color4F kNoColor(0, 0, 0, 0);

struct Coloring {
    int mode;
    engine::Color4F tint;
};

// Halos and trails 1 to 8 are coloured alike.
const Coloring kColorings[] = {
    {0, kNoColor},
    {1, {1, 0.01f, 0.01f, 1}},
    {1, {1, 0.01f, 0.85f, 1}},
    {1, {0.01f, 0.99f, 1, 1}},
    {1, {0.01f, 1, 0.24f, 1}},
    {1, {0.96f, 1, 0.01f, 1}},
    {1, {1, 0.59f, 0.01f, 1}},
    {2, kNoColor},
};

// Holds only what differs from layer to layer; the texture size and second colour are the same for
// all and are checked in expectLayer itself.
struct LayerCase {
    const char* plist;
    const char* texture;
    float scale;
    float speedFactor;
};

void expectLayer(const ParticleItem& item, const std::string& id, const LayerCase& layer,
                 const Coloring& coloring) {
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.plist, layer.plist);
    EXPECT_EQ(item.texture, layer.texture);
    EXPECT_EQ(item.textureSize, 64.0f);
    EXPECT_EQ(item.scale, layer.scale);
    EXPECT_EQ(item.speedFactor, layer.speedFactor);
    EXPECT_EQ(item.colorMode, coloring.mode);
    // The tint is compared only in this mode, so what an item holds there in the other modes is
    // left open.
    if (coloring.mode == ParticleItem::Tinted) {
        EXPECT_EQ(item.tint, coloring.tint);
    }
    EXPECT_EQ(item.secondColor, kNoColor);
}

// "1000001" to "1000008" for kind 1 and count 8.
std::vector<std::string> goodsIds(int kind, int count) {
    std::vector<std::string> ids;
    for (int number = 1; number <= count; ++number) {
        // Pads the number to six digits, which works up to 99: kind 2 and number 9 give "2000009",
        // number 11 gives "2000011".
        ids.push_back(std::to_string(kind) + std::string(number < 10 ? "00000" : "0000") +
                      std::to_string(number));
    }
    return ids;
}

template <class Table>
std::vector<std::string> idsOf(const Table& table) {
    // Keeps the order in which the table is walked, so comparing with goodsIds also requires the
    // ids to come in ascending order.
    std::vector<std::string> ids;
    for (const auto& entry : table) {
        ids.push_back(entry.first);
    }
    return ids;
}

TEST(ParticleEffectManagerTest, EveryHaloHasTwoFrontLayersColouredByItsId) {
    const LayerCase layers[] = {
        {"res/particle/guanghuanB_1.plist", "res/particle/Effect_0016.png", 0.65f, 0},
        {"res/particle/guanghuanB_2.plist", "res/particle/Effect_0450.png", 0.7f, 0},
    };
    const ParticleEffectManager effects;
    const std::vector<std::string> ids = goodsIds(1, 8);
    // Comparing the complete list catches surplus entries as well as absent ones.
    EXPECT_EQ(idsOf(effects.getHalos()), ids);
    for (std::size_t number = 0; number < ids.size(); ++number) {
        SCOPED_TRACE(ids[number]);
        const ParticleHaloItem* halo = effects.getHalo(ids[number]);
        EXPECT_TRUE(halo->backLayers.empty());
        // Fatal, since the loop below indexes both layers.
        ASSERT_EQ(halo->frontLayers.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            expectLayer(halo->frontLayers[i], ids[number], layers[i], kColorings[number]);
        }
    }
}

TEST(ParticleEffectManagerTest, EveryTrailHasOneLayerOfItsOwn) {
    const LayerCase coloured = {"res/particle/canying_2.plist", "res/particle/Effect_0474.png",
                                0.7f, 10000};
    const LayerCase pictured[] = {
        {"res/particle/2000009.plist", "res/particle/2000009.png", 0.5f, 10000},
        {"res/particle/2000010.plist", "res/particle/2000010.png", 0.3f, 10000},
        {"res/particle/2000011.plist", "res/particle/2000011.png", 0.5f, 10000},
    };
    const ParticleEffectManager effects;
    const std::vector<std::string> ids = goodsIds(2, 11);
    EXPECT_EQ(idsOf(effects.getTrails()), ids);
    for (std::size_t number = 0; number < ids.size(); ++number) {
        SCOPED_TRACE(ids[number]);
        const ParticleTrailItem* trail = effects.getTrail(ids[number]);
        ASSERT_EQ(trail->layers.size(), 1u);
        // Index 0 belongs to the id ending in 1. Trails 1 to 8 share one description and differ in
        // colour; 9 to 11, at indices 8 to 10, take pictured[0] to pictured[2] and the uncoloured
        // first entry.
        if (number < 8) {
            expectLayer(trail->layers[0], ids[number], coloured, kColorings[number]);
        } else {
            expectLayer(trail->layers[0], ids[number], pictured[number - 8], kColorings[0]);
        }
    }
}

// Ids come from the server: asking for unknown ones must not grow the tables.
TEST(ParticleEffectManagerTest, UnknownIdsGiveOneSharedEmptyEffectAndAddNoEntry) {
    const ParticleEffectManager effects;
    // A trail id asked of the halos, and below a halo id asked of the trails: valid in the other
    // table, but unknown in this one.
    const ParticleHaloItem* emptyHalo = effects.getHalo("2000001");
    const ParticleTrailItem* emptyTrail = effects.getTrail("1000001");
    // Includes near misses: one number past the last halo, a valid id with a trailing space, and
    // the empty string.
    for (const char* id : {"2000001", "", "1000009", "1000001 ", "0000000", "2000012"}) {
        SCOPED_TRACE(id);
        const ParticleHaloItem* halo = effects.getHalo(id);
        EXPECT_EQ(halo, emptyHalo);
        EXPECT_TRUE(halo->backLayers.empty());
        EXPECT_TRUE(halo->frontLayers.empty());
    }
    for (const char* id : {"1000001", "", "2000012", "x"}) {
        EXPECT_EQ(effects.getTrail(id), emptyTrail);
        EXPECT_TRUE(effects.getTrail(id)->layers.empty());
    }
    EXPECT_EQ(effects.getHalos().size(), 8u);
    EXPECT_EQ(effects.getTrails().size(), 11u);
    // Makes sure that a known id does not get the empty effect too, which the comparisons above
    // would not notice.
    EXPECT_NE(effects.getHalo("1000001"), emptyHalo);
}

TEST(ParticleEffectManagerTest, OnlyTheCyclingEffectsAreVariable) {
    const ParticleEffectManager effects;
    // The eighth of each kind, the same ones that have colour mode 2 in kColorings.
    for (const char* id : {"1000008", "2000008"}) {
        EXPECT_TRUE(effects.isVarible(id)) << id;
    }
    // "3000008" has the right ending but an unknown kind, so the last digits alone must not
    // decide.
    for (const char* id : {"1000007", "2000007", "1000008 ", "", "3000008"}) {
        EXPECT_FALSE(effects.isVarible(id)) << id;
    }
}

// The shipped descriptions and pictures, read as the battle scene will read them.
class ParticleResourcesTest : public EngineFixture {
protected:
    void TearDown() override {
        // Loading fills the shared texture cache, which would otherwise carry the pictures over
        // into later tests.
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    // Returns copies, because the manager is a local and its tables are gone when this returns.
    static std::vector<ParticleItem> allLayers() {
        const ParticleEffectManager effects;
        std::vector<ParticleItem> layers;
        for (const auto& [id, halo] : effects.getHalos()) {
            layers.insert(layers.end(), halo.backLayers.begin(), halo.backLayers.end());
            layers.insert(layers.end(), halo.frontLayers.begin(), halo.frontLayers.end());
        }
        for (const auto& [id, trail] : effects.getTrails()) {
            layers.insert(layers.end(), trail.layers.begin(), trail.layers.end());
        }
        return layers;
    }
};

TEST_F(ParticleResourcesTest, EveryLayersDescriptionAndPictureLoad) {
    LogCapture capture;
    for (const ParticleItem& layer : allLayers()) {
        SCOPED_TRACE(layer.id + " " + layer.plist);
        engine::ParticleSystem* system = engine::ParticleSystem::create(layer.plist);
        ASSERT_NE(system, nullptr);
        // With a rate or life of zero the description would load but no particle would be seen.
        EXPECT_GT(system->getEmissionRate(), 0);
        EXPECT_GT(system->getLife(), 0);
        EXPECT_NE(system->getTexture(), nullptr);
        // The layer's own picture is loaded apart from the texture that the description brings
        // along, so both have to exist.
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(layer.texture);
        ASSERT_NE(texture, nullptr);
        // The picture must cover at least the size the layer claims, 64 pixels each way.
        EXPECT_GE(texture->getPixelsWide(), layer.textureSize);
        EXPECT_GE(texture->getPixelsHigh(), layer.textureSize);
    }
    // Also catches a resource that loads but is reported in the log on the way.
    EXPECT_TRUE(capture.texts().empty());
}

}  // namespace
