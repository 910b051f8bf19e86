/*
 * Keeps parked ids in a ring in parking order, with a map from each id to the stamp of its valid
 * entry. Unparking only erases from the map; the outdated ring entry is recognised later by its
 * stamp and passed over.
 */
#include "UI/GiantReuseQueue.h"

GiantReuseQueue::GiantReuseQueue(std::size_t capacity) : _ring(capacity) {}

bool GiantReuseQueue::current(const Entry& entry) const {
    const auto found = _parkedAt.find(entry.id);
    return found != _parkedAt.end() && found->second == entry.stamp;
}

std::optional<std::uint32_t> GiantReuseQueue::park(std::uint32_t id) {
    if (_ring.empty()) {
        return id;
    }
    if (parked(id)) {
        return std::nullopt;
    }
    Entry& oldest = _ring[_next];
    _next = (_next + 1) % _ring.size();
    std::optional<std::uint32_t> leaving;
    // The overwritten entry was already known to be stale, so one fewer remains ahead. With
    // capacity 2, park 5, park 7, unpark 5, park 9 pushes nothing out.
    if (_staleFromNext > 0) {
        --_staleFromNext;
    } else if (current(oldest)) {
        leaving = oldest.id;
        _parkedAt.erase(oldest.id);
    }
    oldest = {id, ++_lastStamp};
    _parkedAt[id] = _lastStamp;
    return leaving;
}

void GiantReuseQueue::unpark(std::uint32_t id) { _parkedAt.erase(id); }

std::optional<std::uint32_t> GiantReuseQueue::takeOldest() {
    while (_staleFromNext < _ring.size()) {
        const Entry& entry = _ring[(_next + _staleFromNext) % _ring.size()];
        ++_staleFromNext;
        if (current(entry)) {
            _parkedAt.erase(entry.id);
            return entry.id;
        }
    }
    return std::nullopt;
}

bool GiantReuseQueue::parked(std::uint32_t id) const {
    return _parkedAt.find(id) != _parkedAt.end();
}
