/*
 * Counts references; the release that takes the count to 0 deletes the object, so a caller must
 * not use it afterwards.
 */
#include "engine/Ref.h"

#include "engine/Log.h"
#include "engine/ReleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(_referenceCount > 0, "reference count should be greater than 0");
    // Going on would wrap the unsigned count round from 0.
    if (_referenceCount == 0) {
        return;
    }
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    ReleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
