// Counts the engine nodes constructed while it lives, through the engine's object hooks, to
// show that a steady path makes none. Main thread only; one at a time.
#pragma once

#include <cstdint>

#include "engine/ObjectHooks.h"

class NodeCreations {
public:
    NodeCreations() : previous_(engine::ObjectHooks::set(countingHooks())) { counted() = 0; }
    ~NodeCreations() { engine::ObjectHooks::set(previous_); }
    NodeCreations(const NodeCreations&) = delete;
    NodeCreations& operator=(const NodeCreations&) = delete;

    std::uint64_t made() const { return counted(); }

private:
    static std::uint64_t& counted() {
        static std::uint64_t nodes = 0;
        return nodes;
    }
    static engine::ObjectHooks countingHooks() {
        engine::ObjectHooks hooks;
        hooks.nodeCreated = [] { ++counted(); };
        return hooks;
    }

    engine::ObjectHooks previous_;
};
