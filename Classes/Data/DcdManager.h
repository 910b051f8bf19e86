// The diagnostic log: messages received, requests sent, connection up and down, each stamped.
// Written from both threads; bounded, so a long session keeps only its newest events.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "Data/dcd.h"
#include "Util/ring_queue.h"

class DcdManager {
public:
    // Beyond this many events the oldest is dropped for each new one.
    static constexpr std::size_t kCapacity = 4096;

    void addDcdData(const dcd& event);
    // A copy of the kept events, oldest first.
    std::vector<dcd> getDcdData() const;

private:
    mutable std::mutex _mutex;
    ring_queue<dcd, kCapacity> _events;
};
