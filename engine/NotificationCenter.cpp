/*
 * Stores callbacks by target address and name, and calls those of a posted name. Removal only
 * marks an entry, because a callback may remove observers while a post is looping; sweep erases
 * the marked ones once no post is under way. The list and a post's copy share the entries, so a
 * running post sees the mark at once.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

struct NotificationCenter::Observer {
    const void* target;
    std::string name;
    Callback callback;
    bool removed;
};

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name,
                                     Callback callback) {
    if (!callback || hasObserver(target, name)) {
        return;
    }
    _observers.push_back(
        std::make_shared<Observer>(Observer{target, name, std::move(callback), false}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (const auto& observer : _observers) {
        if (!observer->removed && observer->target == target && observer->name == name) {
            observer->removed = true;
        }
    }
    sweep();
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    for (const auto& observer : _observers) {
        if (!observer->removed && observer->target == target) {
            observer->removed = true;
            ++removed;
        }
    }
    sweep();
    return removed;
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(), [&](const auto& observer) {
        // Marked entries do not count, so a target removed during a post can register again before
        // the sweep.
        return !observer->removed && observer->target == target && observer->name == name;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A callback that adds an observer may move the list's storage, so the loop needs its own
    // copy.
    const std::vector<std::shared_ptr<Observer>> observers = _observers;
    ++_postDepth;
    for (const auto& observer : observers) {
        if (!observer->removed && observer->name == name) {
            observer->callback(object);
        }
    }
    --_postDepth;
    sweep();
}

void NotificationCenter::sweep() {
    // After a nested post the depth falls from 2 to 1 and nothing is erased; the outermost post
    // brings it to 0.
    if (_postDepth > 0) {
        return;
    }
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [](const auto& observer) { return observer->removed; }),
                     _observers.end());
}

}  // namespace engine
