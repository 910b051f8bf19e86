/*
 * Appends events and copies them out, each under the one mutex.
 */
#include "Data/DcdManager.h"

void DcdManager::addDcdData(const dcd& event) {
    std::lock_guard<std::mutex> lock(_mutex);
    _events.push_back(event);
}

std::vector<dcd> DcdManager::getDcdData() const {
    // Held through the loop, since an append to a full log would shift the indices.
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<dcd> events;
    events.reserve(_events.size());
    for (std::size_t i = 0; i < _events.size(); ++i) {
        events.push_back(_events[i]);
    }
    return events;
}
