/*
 * Removes its target from the parent whenever update runs, whatever the progress; a clone carries
 * the same cleanup flag.
 */
#include "engine/RemoveSelf.h"

#include <new>

#include "engine/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* remove = new (std::nothrow) RemoveSelf();
    if (remove) {
        remove->_cleanup = cleanup;
    }
    return finishCreate(remove, remove != nullptr);
}

RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }

void RemoveSelf::update(float) {
    if (_target) {
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

}  // namespace engine
