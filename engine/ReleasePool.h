// The per-frame release pool: references handed over with Ref::autorelease are dropped when
// the pool drains, at the end of every frame step.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class ReleasePool {
public:
    // Never destroyed, so objects released at process exit never meet a dead pool.
    static ReleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every pooled reference, also those pooled by destructors while it drains.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    ReleasePool() = default;

    std::vector<Ref*> _objects;
};

}  // namespace engine
