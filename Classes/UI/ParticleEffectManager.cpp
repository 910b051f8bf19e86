/*
 * Builds the halo and trail tables from short constant lists and answers look-ups from them. The
 * constructor runs through the colourings once for halos and once for trails, making an id from
 * each row's position and joining the row to the layer descriptions. The trail pass then goes on
 * counting for the trails with their own pictures. Look-ups hand out pointers into the finished
 * tables, so the tables must not change afterwards.
 */
#include "UI/ParticleEffectManager.h"

#include <cstdio>

namespace {

// One row stands for one effect number: row 0 belongs to number 1. Moving or inserting a row
// therefore changes the colours of existing ids.
struct Coloring {
    std::int32_t mode;
    engine::Color4F tint;
};

// Halos 1000001 to 1000008 and trails 2000001 to 2000008 are coloured alike, in this order.
constexpr Coloring kColorings[] = {
    {ParticleItem::OwnColors, {}},
    {ParticleItem::Tinted, {1.0f, 0.01f, 0.01f, 1.0f}},
    {ParticleItem::Tinted, {1.0f, 0.01f, 0.85f, 1.0f}},
    {ParticleItem::Tinted, {0.01f, 0.99f, 1.0f, 1.0f}},
    {ParticleItem::Tinted, {0.01f, 1.0f, 0.24f, 1.0f}},
    {ParticleItem::Tinted, {0.96f, 1.0f, 0.01f, 1.0f}},
    {ParticleItem::Tinted, {1.0f, 0.59f, 0.01f, 1.0f}},
    {ParticleItem::RandomPalette, {}},
};

struct Layer {
    const char* plist;
    const char* texture;
    float scale;
};

constexpr float kTextureSize = 64.0f;
constexpr float kTrailSpeedFactor = 10000.0f;

constexpr Layer kHaloLayers[] = {
    {"res/particle/guanghuanB_1.plist", "res/particle/Effect_0016.png", 0.65f},
    {"res/particle/guanghuanB_2.plist", "res/particle/Effect_0450.png", 0.7f},
};

constexpr Layer kColoredTrailLayer = {"res/particle/canying_2.plist",
                                      "res/particle/Effect_0474.png", 0.7f};

// Trails 2000009 to 2000011 keep their own pictures and colours.
constexpr Layer kPictureTrailLayers[] = {
    {"res/particle/2000009.plist", "res/particle/2000009.png", 0.5f},
    {"res/particle/2000010.plist", "res/particle/2000010.png", 0.3f},
    {"res/particle/2000011.plist", "res/particle/2000011.png", 0.5f},
};

// Pads the number to six digits: kind 2 and number 11 give "2000011".
std::string goodsId(unsigned kind, unsigned number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u%06u", kind, number);
    return buffer;
}

ParticleItem makeItem(const std::string& id, const Layer& layer, float speedFactor,
                      const Coloring& coloring) {
    ParticleItem item;
    item.id = id;
    item.plist = layer.plist;
    item.texture = layer.texture;
    item.textureSize = kTextureSize;
    item.scale = layer.scale;
    item.speedFactor = speedFactor;
    item.colorMode = coloring.mode;
    item.tint = coloring.tint;
    return item;
}

// Uses find() because operator[] would add an entry. The result may point to `empty`, so callers
// must pass an object that outlives it; both pass a function-local static.
template <class Table, class Item>
const Item* entryOr(const Table& table, const std::string& id, const Item& empty) {
    const auto found = table.find(id);
    return found == table.end() ? &empty : &found->second;
}

}  // namespace

ParticleEffectManager::ParticleEffectManager() {
    addHalos();
    addTrails();
}

void ParticleEffectManager::addHalos() {
    unsigned number = 1;
    for (const Coloring& coloring : kColorings) {
        const std::string id = goodsId(1, number++);
        for (const Layer& layer : kHaloLayers) {
            // The first layer makes the entry for the id and the second is appended to it, so each
            // halo gets two front layers in list order and no back layer. The speed factor is 0
            // because only trails use it.
            halos[id].frontLayers.push_back(makeItem(id, layer, 0.0f, coloring));
        }
    }
}

void ParticleEffectManager::addTrails() {
    unsigned number = 1;
    for (const Coloring& coloring : kColorings) {
        const std::string id = goodsId(2, number++);
        trails[id].layers.push_back(makeItem(id, kColoredTrailLayer, kTrailSpeedFactor, coloring));
    }
    // The number carries on from the loop above: eight colourings used 1 to 8, so these start at
    // 9.
    for (const Layer& layer : kPictureTrailLayers) {
        const std::string id = goodsId(2, number++);
        // Row 0 is the OwnColors row, which leaves the colours of the description file alone.
        trails[id].layers.push_back(makeItem(id, layer, kTrailSpeedFactor, kColorings[0]));
    }
}

const ParticleHaloItem* ParticleEffectManager::getHalo(std::string id) const {
    static const ParticleHaloItem empty;
    return entryOr(halos, id, empty);
}

const ParticleTrailItem* ParticleEffectManager::getTrail(std::string id) const {
    static const ParticleTrailItem empty;
    return entryOr(trails, id, empty);
}

// Both ids are number 8 of their kind, the RandomPalette row of kColorings; if that row moves,
// these ids must follow.
bool ParticleEffectManager::isVarible(std::string id) const {
    return id == "1000008" || id == "2000008";
}
