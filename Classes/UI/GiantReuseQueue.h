// The ids of the big balls that the balls renderer left undrawn and whose nodes it keeps for
// their return, at most a fixed number: parking one more when full gives back the id parked
// longest ago, whose node must go. The server picks the ids, so nothing here grows with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Util/contiguous_hash.h"

class GiantReuseQueue {
public:
    explicit GiantReuseQueue(std::size_t capacity);

    // Parks `id` unless it is parked already; gives back the id that leaves to make room.
    std::optional<std::uint32_t> park(std::uint32_t id);
    // `id` is drawn again and waits no more; nothing for an id not parked.
    void unpark(std::uint32_t id);
    // Unparks and gives back the id parked longest ago, whose node may serve a new id; nothing
    // when none is parked.
    std::optional<std::uint32_t> takeOldest();
    bool parked(std::uint32_t id) const;
    std::size_t size() const { return _parkedAt.size(); }

private:
    struct Entry {
        std::uint32_t id = 0;
        std::uint64_t stamp = 0;  // 0: never filled
    };

    bool current(const Entry& entry) const;

    // Entries in parking order, each overwritten a capacity later. An entry whose id was
    // unparked or parked again since no longer matches that id's stamp, and gives nothing back.
    std::vector<Entry> _ring;
    std::size_t _next = 0;
    // How many entries from `_next` on are known to give nothing back, so that taking the
    // oldest does not pass them again.
    std::size_t _staleFromNext = 0;
    std::uint64_t _lastStamp = 0;
    // The stamp of each parked id's entry.
    contiguous_hash<chash_map_config_t<std::uint32_t, std::uint64_t>> _parkedAt;
};
