// Lookup sequences shared by the container benchmarks.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

// 65536 keys drawn at random from `keys`: long enough that neither the caches nor the branch
// predictor follow the order in which the keys were inserted.
template <class Key>
std::vector<Key> lookupOrder(const std::vector<Key>& keys, std::uint32_t salt) {
    std::mt19937 random(salt);
    std::vector<Key> order(65536);
    for (auto& key : order) {
        key = keys[random() % keys.size()];
    }
    return order;
}
