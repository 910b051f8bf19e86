/*
 * Spare systems pass through here last in, first out within their kind: put files one under its
 * description and texture, take hands back the newest, and both keep _size equal to the systems
 * held across the kinds.
 */
#include "UI/SpareParticleSystems.h"

#include <utility>

SpareParticleSystems::SpareParticleSystems(std::size_t capacity) : _capacity(capacity) {}

SpareParticleSystems::Kind* SpareParticleSystems::find(const std::string& descriptionFile,
                                                       const engine::Texture2D* texture) {
    for (Kind& kind : _kinds) {
        // The texture is compared by address and never dereferenced, so an emptied kind may keep
        // an old pointer.
        if (kind.texture == texture && kind.descriptionFile == descriptionFile) {
            return &kind;
        }
    }
    return nullptr;
}

SpareParticleSystems::Kind& SpareParticleSystems::kindFor(const std::string& descriptionFile,
                                                          const engine::Texture2D* texture) {
    if (Kind* kind = find(descriptionFile, texture)) {
        return *kind;
    }
    for (Kind& kind : _kinds) {
        if (kind.systems.empty()) {
            kind.descriptionFile = descriptionFile;
            kind.texture = texture;
            return kind;
        }
    }
    _kinds.push_back(Kind{descriptionFile, texture, {}});
    // Valid only until the next push_back, which may move the kinds; put uses it at once.
    return _kinds.back();
}

bool SpareParticleSystems::put(engine::ParticleSystem* system) {
    // Tested before kindFor, so a refused system leaves no empty kind behind; a capacity of 0
    // refuses everything.
    if (!system || _size == _capacity || system->getDescriptionFile().empty()) {
        return false;
    }
    kindFor(system->getDescriptionFile(), system->getTexture()).systems.emplace_back() = system;
    ++_size;
    return true;
}

CCSafeObject<engine::ParticleSystem> SpareParticleSystems::take(const std::string& descriptionFile,
                                                                const engine::Texture2D* texture) {
    Kind* kind = find(descriptionFile, texture);
    // A kind stays listed after its last system is taken, so a match can be empty.
    if (!kind || kind->systems.empty()) {
        return {};
    }
    CCSafeObject<engine::ParticleSystem> system = std::move(kind->systems.back());
    kind->systems.pop_back();
    --_size;
    return system;
}
