#include "engine/ObjectHooks.h"

namespace engine {
namespace {

// Plain data with no destructor: nodes destroyed at process exit still find it.
ObjectHooks currentHooks;

}  // namespace

ObjectHooks ObjectHooks::set(const ObjectHooks& hooks) {
    const ObjectHooks previous = currentHooks;
    currentHooks = hooks;
    return previous;
}

const ObjectHooks& ObjectHooks::get() { return currentHooks; }

}  // namespace engine
