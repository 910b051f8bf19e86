// A big player ball: an own-ball node with three lists of particle slots (a trail and the halos
// behind and in front of it), whose systems keep running from pass to pass while the ball is
// drawn. The battle keeps one per big ball; the shop and skin previews make their own.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "UI/SelfBallNode.h"

class SpareParticleSystems;
struct BallSpeedItem;
struct ParticleItem;

namespace engine {
class ParticleSystem;
struct Vec2;
}  // namespace engine

class GaintBallNode : public SelfBallNode {
public:
    static constexpr std::size_t kSlotCount = 3;
    // Slot k shows layer k of an effect; null while empty.
    using ParticleSlots = std::array<engine::ParticleSystem*, kSlotCount>;
    enum class Effect { Trail, BackHalos, FrontHalos };

    static GaintBallNode* create();

    // Layer k of `layers` into slot k, for the first three; a layer without a description file
    // is skipped and keeps its slot. An empty slot gets a system started afresh, one of
    // `spares` when it keeps one of the layer's kind, else a new one; every drawn one is placed
    // on the ball. Trails also drift against `motion`.
    void showLayers(Effect effect, const std::vector<ParticleItem>& layers,
                    const engine::Vec2& position, double radius, const BallSpeedItem& motion,
                    SpareParticleSystems* spares = nullptr);
    // A new random palette start colour for each filled slot up to the first empty one, in the
    // back halos, the front halos, then the trail.
    void recolorParticles();
    // Removes every particle system and empties its slot; those that `spares` has room for
    // wait there for reuse.
    void removeParticles(SpareParticleSystems* spares = nullptr);

    const ParticleSlots& trail() const { return _trail; }
    const ParticleSlots& backHalos() const { return _backHalos; }
    const ParticleSlots& frontHalos() const { return _frontHalos; }

protected:
    GaintBallNode() = default;

private:
    ParticleSlots& slotsOf(Effect effect);
    // z (and tag) of slot k.
    static int zOf(Effect effect, std::size_t slot);
    engine::ParticleSystem* makeSystem(const ParticleItem& layer, int z,
                                       SpareParticleSystems* spares);

    ParticleSlots _trail{};
    ParticleSlots _backHalos{};
    ParticleSlots _frontHalos{};
};
