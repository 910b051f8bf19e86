#include "Data/DcdManager.h"

void DcdManager::addDcdData(const dcd& event) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_events.size() == kCapacity) {
        _events.pop_front();
    }
    _events.push_back(event);
}

std::vector<dcd> DcdManager::getDcdData() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::vector<dcd>(_events.begin(), _events.end());
}
