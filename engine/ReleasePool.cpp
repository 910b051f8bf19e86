/*
 * Keeps one entry for each addObject call, so an object pooled twice is released twice.
 */
#include "engine/ReleasePool.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {

ReleasePool& ReleasePool::getInstance() {
    static ReleasePool* pool = new ReleasePool();
    return *pool;
}

void ReleasePool::addObject(Ref* object) {
    if (object) {
        _objects.push_back(object);
    }
}

void ReleasePool::drain() {
    while (!_objects.empty()) {
        std::vector<Ref*> draining;
        // A release may pool further objects; the swap keeps them out of the vector being walked,
        // and the outer loop takes them next.
        draining.swap(_objects);
        for (Ref* object : draining) {
            object->release();
        }
    }
}

bool ReleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
