// Particle systems that big balls of the battle lost when they went undrawn, kept for the next
// layer of the same description and texture, so that balls coming and going reuse systems
// instead of making new ones. At most a fixed number are kept; the server decides how many big
// balls come and go, so beyond that a lost system is let go.
//
// Systems are grouped by kind (description file and texture); a kind is a layer of the local
// effect catalogue, so the kinds are few and a take looks through them in order. Main thread
// only, like the systems.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Util/CCSafeObject.h"
#include "engine/ParticleSystem.h"

namespace engine {
class Texture2D;
}

class SpareParticleSystems {
public:
    explicit SpareParticleSystems(std::size_t capacity);

    // Keeps `system`, taken off its node, for a layer of its description and texture; false
    // when full or when the system has no description, which no layer would ask for.
    bool put(engine::ParticleSystem* system);
    // A kept system read from `descriptionFile` and showing `texture`, no longer kept; null
    // when there is none.
    CCSafeObject<engine::ParticleSystem> take(const std::string& descriptionFile,
                                              const engine::Texture2D* texture);
    std::size_t size() const { return _size; }
    std::size_t capacity() const { return _capacity; }

private:
    struct Kind {
        std::string descriptionFile;
        const engine::Texture2D* texture = nullptr;
        std::vector<CCSafeObject<engine::ParticleSystem>> systems;
    };

    Kind* find(const std::string& descriptionFile, const engine::Texture2D* texture);
    // The kind for a system to keep: its own, else an emptied one taken over, else a new one.
    Kind& kindFor(const std::string& descriptionFile, const engine::Texture2D* texture);

    const std::size_t _capacity;
    std::size_t _size = 0;
    // Never more kinds than systems could fill: a new kind is added only when every kind holds
    // a system.
    std::vector<Kind> _kinds;
};
