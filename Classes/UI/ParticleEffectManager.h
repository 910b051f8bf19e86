// The built-in catalogue of the particle layers that make up each halo and trail of the shop.
// Filled by the constructor and never changed: ids arrive from the server, so an unknown one
// is answered with a shared empty effect rather than a new entry.
#pragma once

#include <string>

#include "UI/ParticleItem.h"
#include "Util/contiguous_hash.h"

class ParticleEffectManager {
public:
    using HaloTable = contiguous_hash<chash_map_config_t<std::string, ParticleHaloItem>>;
    using TrailTable = contiguous_hash<chash_map_config_t<std::string, ParticleTrailItem>>;

    ParticleEffectManager();
    ~ParticleEffectManager() = default;

    // Never null; an empty effect for an id without an entry.
    const ParticleHaloItem* getHalo(std::string id) const;
    const ParticleTrailItem* getTrail(std::string id) const;
    // True for the effects whose colour cycles.
    bool isVarible(std::string id) const;

    // In the order the shop lists the effects.
    const HaloTable& getHalos() const { return halos; }
    const TrailTable& getTrails() const { return trails; }

private:
    void addHalos();
    void addTrails();

    HaloTable halos;
    TrailTable trails;
};
