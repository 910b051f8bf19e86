// The keys of a map in its iteration order, for comparing a container's walk with a model's.
#pragma once

#include <vector>

template <class Map>
std::vector<typename Map::key_type> keysInOrder(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.first);
    }
    return keys;
}
