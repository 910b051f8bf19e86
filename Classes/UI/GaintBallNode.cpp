/*
 * Fills, places, recolours and empties the particle slots of a big ball. showLayers handles one
 * effect per call: it picks the slot array with slotsOf, has makeSystem fill an empty slot from
 * the spares or with a new system, and fits each drawn system to the ball's current position and
 * radius. The slots are plain pointers to children of this node, so a child and its slot must be
 * cleared together, as removeParticles does.
 */
#include "UI/GaintBallNode.h"

#include <new>

#include "Data/BallSpeedItem.h"
#include "Data/CoordinateConverter.h"
#include "UI/ColorUtil.h"
#include "UI/ParticleItem.h"
#include "UI/SpareParticleSystems.h"
#include "Util/CCSafeObject.h"
#include "Util/ISingleton.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"

namespace {

constexpr int kBackHaloZ = 1;
constexpr int kFrontHaloZ = 11;
constexpr double kDegreesPerRadian = 57.29578;

const engine::Color4F& randomPaletteColor() {
    return ISingleton<ColorUtil>::instance().getNextColor4F();
}

}  // namespace

GaintBallNode* GaintBallNode::create() {
    auto* node = new (std::nothrow) GaintBallNode();
    return engine::finishCreate(node, node && node->init());
}

GaintBallNode::ParticleSlots& GaintBallNode::slotsOf(Effect effect) {
    switch (effect) {
        case Effect::Trail:
            return _trail;
        case Effect::BackHalos:
            return _backHalos;
        case Effect::FrontHalos:
            break;
    }
    return _frontHalos;
}

// With three slots the back halos take z 1 to 3 and the front halos 11 to 13; all trail layers
// share one z.
int GaintBallNode::zOf(Effect effect, std::size_t slot) {
    const int k = static_cast<int>(slot);
    switch (effect) {
        case Effect::Trail:
            return TrailZ;
        case Effect::BackHalos:
            return kBackHaloZ + k;
        case Effect::FrontHalos:
            break;
    }
    return kFrontHaloZ + k;
}

engine::ParticleSystem* GaintBallNode::makeSystem(const ParticleItem& layer, int z,
                                                  SpareParticleSystems* spares) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(layer.texture);
    CCSafeObject<engine::ParticleSystem> system;
    if (spares) {
        system = spares->take(layer.plist, texture);
    }
    if (!system) {
        system = engine::ParticleSystem::create();
    }
    if (!system) {
        return nullptr;
    }
    addChild(system.get(), z, z);
    // Reads the description again, which also restarts a kept system. An empty system stays in
    // its slot even when its description cannot be read, so a missing file is tried once, not
    // on every pass.
    system->initWithFile(layer.plist);
    // Texture and start colour are set after the description is read, because reading it would
    // replace them with its own.
    system->setTextureWithRect(texture, engine::Rect(0, 0, layer.textureSize, layer.textureSize));
    if (layer.colorMode == ParticleItem::Tinted) {
        system->setStartColor(layer.tint);
    } else if (layer.colorMode == ParticleItem::RandomPalette) {
        system->setStartColor(randomPaletteColor());
    }
    return system.get();
}

void GaintBallNode::showLayers(Effect effect, const std::vector<ParticleItem>& layers,
                               const engine::Vec2& position, double radius,
                               const BallSpeedItem& motion, SpareParticleSystems* spares) {
    ParticleSlots& slots = slotsOf(effect);
    for (std::size_t k = 0; k < layers.size() && k < kSlotCount; ++k) {
        const ParticleItem& layer = layers[k];
        if (layer.plist.empty()) {
            continue;
        }
        // A filled slot is not compared with its layer, so switching to different layers takes a
        // removeParticles call first.
        engine::ParticleSystem*& system = slots[k];
        if (!system) {
            system = makeSystem(layer, zOf(effect, k), spares);
            // The slot stays null, so the next call tries again.
            if (!system) {
                continue;
            }
        } else if (layer.colorMode == ParticleItem::RandomPalette) {
            // A kept system gets a new random colour on each call, while a fixed tint stays as
            // makeSystem set it.
            system->setStartColor(randomPaletteColor());
        }
        // Scales the texture's side to the radius, then by the layer's factor: radius 60, texture
        // size 128 and layer scale 2 give 0.9375.
        system->setScale(static_cast<float>(radius / layer.textureSize * layer.scale));
        system->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        system->setPosition(position);
        system->setVisible(true);
        if (effect == Effect::Trail) {
            const engine::Vec2 pull = CoordinateConverter::polar2cartesian(
                engine::Vec2(static_cast<float>(motion.shownAngle),
                             static_cast<float>(layer.speedFactor * motion.stepLength)));
            // Gravity pulls against the movement, and the emission angle, converted from radians
            // to degrees, points half a turn away from it: a shown angle of 0 emits at 180.
            system->setGravity(-pull);
            system->setAngle(static_cast<float>(motion.shownAngle * kDegreesPerRadian + 180.0));
        }
    }
}

void GaintBallNode::recolorParticles() {
    for (ParticleSlots* slots : {&_backHalos, &_frontHalos, &_trail}) {
        for (engine::ParticleSystem* system : *slots) {
            if (!system) {
                break;
            }
            system->setStartColor(randomPaletteColor());
        }
    }
}

void GaintBallNode::removeParticles(SpareParticleSystems* spares) {
    for (ParticleSlots* slots : {&_trail, &_backHalos, &_frontHalos}) {
        for (engine::ParticleSystem*& system : *slots) {
            if (system) {
                if (spares) {
                    // Offered to the spares while this node still holds it, since the removal
                    // below may drop the last reference.
                    spares->put(system);
                }
                removeChild(system, true);
                system = nullptr;
            }
        }
    }
}
