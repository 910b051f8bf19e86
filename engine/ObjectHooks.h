// Hooks that every node and sprite constructor and destructor calls, so that the game can count
// the engine objects alive (its statistics display shows the counts).
#pragma once

namespace engine {

struct ObjectHooks {
    using Hook = void (*)();

    Hook nodeCreated = nullptr;
    Hook nodeDestroyed = nullptr;
    Hook spriteCreated = nullptr;
    Hook spriteDestroyed = nullptr;

    // Replaces the hooks; returns the previous ones. Main thread only, like nodes themselves.
    static ObjectHooks set(const ObjectHooks& hooks);
    static const ObjectHooks& get();
};

}  // namespace engine
