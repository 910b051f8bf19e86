#include "UI/GiantReuseQueue.h"

GiantReuseQueue::GiantReuseQueue(std::size_t capacity) : _ring(capacity) {}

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
    const auto found = _parkedAt.find(oldest.id);
    if (found != _parkedAt.end() && found->second == oldest.stamp) {
        leaving = oldest.id;
        _parkedAt.erase(oldest.id);
    }
    oldest = {id, ++_lastStamp};
    _parkedAt[id] = _lastStamp;
    return leaving;
}

void GiantReuseQueue::unpark(std::uint32_t id) { _parkedAt.erase(id); }

bool GiantReuseQueue::parked(std::uint32_t id) const {
    return _parkedAt.find(id) != _parkedAt.end();
}
