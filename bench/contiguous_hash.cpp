// contiguous_hash against std::unordered_map and absl::flat_hash_map on the client's access
// patterns: small integer-keyed tables, churn at a steady size, short string keys.
#include "Util/contiguous_hash.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "lookup_order.h"

namespace {

using Chash = contiguous_hash<chash_map_config_t<std::uint32_t, std::uint32_t>>;
using StdMap = std::unordered_map<std::uint32_t, std::uint32_t>;
using AbslMap = absl::flat_hash_map<std::uint32_t, std::uint32_t>;
using ChashString = contiguous_hash<chash_map_config_t<std::string, std::uint32_t>>;
using StdString = std::unordered_map<std::string, std::uint32_t>;
using AbslString = absl::flat_hash_map<std::string, std::uint32_t>;

// The same salt gives the same keys on each run, so all the maps face identical data. Repeats
// aren't filtered out: a map filled from `count` keys can end up with slightly fewer entries.
std::vector<std::uint32_t> randomKeys(std::size_t count, std::uint32_t salt) {
    std::mt19937 random(salt);
    std::vector<std::uint32_t> keys(count);
    for (auto& key : keys) {
        key = random();
    }
    return keys;
}

// Each value is the key's index. A key that occurs twice keeps its last index and takes one entry.
template <class Map, class Key>
Map filled(const std::vector<Key>& keys) {
    Map map;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        map[keys[i]] = static_cast<std::uint32_t>(i);
    }
    return map;
}

// Looks every key of `order` up in turn, wrapping around at its end.
template <class Map, class Key>
void findInOrder(benchmark::State& state, const Map& map, const std::vector<Key>& order) {
    std::size_t i = 0;
    for (auto _ : state) {
        // `order` must not be empty, since its first key is read before any bounds test.
        benchmark::DoNotOptimize(map.find(order[i]));
        // A compare and reset keeps a division out of the timed loop. With 16 keys, i runs 0 to 15
        // and then returns to 0.
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}

template <class Map>
void FindHit(benchmark::State& state) {
    const auto keys = randomKeys(state.range(0), 1);
    // The map and the order are temporaries built before the loop starts, so their cost isn't
    // timed; they live until findInOrder returns.
    findInOrder(state, filled<Map>(keys), lookupOrder(keys, 1));
}

// The keys in insertion order, which is also contiguous_hash's slot order: sequential reads
// and a pattern the branch predictor learns at small sizes. Kept to show that difference.
template <class Map>
void FindHitInInsertionOrder(benchmark::State& state) {
    const auto keys = randomKeys(state.range(0), 1);
    findInOrder(state, filled<Map>(keys), keys);
}

template <class Map>
void FindMiss(benchmark::State& state) {
    // A different salt makes nearly every lookup miss. Chance matches remain possible but rare:
    // 10,000 stored keys against 65,536 probes out of 2^32 values gives about 0.15 expected
    // matches.
    findInOrder(state, filled<Map>(randomKeys(state.range(0), 1)), randomKeys(65536, 2));
}

template <class Map>
void InsertFromEmpty(benchmark::State& state) {
    const auto keys = randomKeys(state.range(0), 3);
    for (auto _ : state) {
        // Built and destroyed inside the loop, so growth from empty and the final freeing both
        // count towards the time.
        Map map;
        for (std::uint32_t key : keys) {
            map[key] = key;
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// Erase k and insert k new keys around a steady population of about 200 entries.
template <class Map>
void Churn(benchmark::State& state) {
    constexpr std::size_t kSteady = 200;
    const std::size_t k = state.range(0);
    const auto keys = randomKeys(kSteady + 100000, 4);
    Map map;
    for (std::size_t i = 0; i < kSteady; ++i) {
        map[keys[i]] = 1;
    }
    // The live keys are the window from `oldest` up to `next`. Both move one step per replacement
    // and wrap separately, so they stay 200 apart around the ring: when `next` wraps to 0,
    // `oldest` is at 100,000, and the key at 0 was erased long before.
    std::size_t oldest = 0;
    std::size_t next = kSteady;
    for (auto _ : state) {
        for (std::size_t j = 0; j < k; ++j) {
            // Erasing before inserting keeps the map from ever exceeding 200 entries.
            map.erase(keys[oldest]);
            map[keys[next]] = 1;
            oldest = oldest + 1 == keys.size() ? 0 : oldest + 1;
            next = next + 1 == keys.size() ? 0 : next + 1;
        }
    }
    state.SetItemsProcessed(state.iterations() * k);
}

template <class Map>
void Iterate(benchmark::State& state) {
    const Map map = filled<Map>(randomKeys(state.range(0), 5));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto& entry : map) {
            sum += entry.second;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Counts the entries actually visited, which repeated keys can make fewer than the requested
    // size.
    state.SetItemsProcessed(state.iterations() * map.size());
}

// Keys of 7 characters, like the goods ids.
std::vector<std::string> goodsIds(std::size_t count) {
    std::vector<std::string> keys;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
        // Ids are distinct and keep 7 digits up to i = 1,285,714, which gives 9999998; larger
        // counts would lengthen the keys.
        keys.push_back(std::to_string(1000000 + i * 7));
    }
    return keys;
}

template <class Map>
void FindString7(benchmark::State& state) {
    const auto keys = goodsIds(state.range(0));
    findInOrder(state, filled<Map>(keys), lookupOrder(keys, 6));
}

template <class Map>
void FindString7InInsertionOrder(benchmark::State& state) {
    const auto keys = goodsIds(state.range(0));
    findInOrder(state, filled<Map>(keys), keys);
}

// Follows a BENCHMARK(...) to register three runs, each size reaching the function as
// state.range(0).
#define SIZES ->Arg(16)->Arg(256)->Arg(10000)
BENCHMARK(FindHit<Chash>) SIZES;
BENCHMARK(FindHit<StdMap>) SIZES;
BENCHMARK(FindHit<AbslMap>) SIZES;
BENCHMARK(FindHitInInsertionOrder<Chash>) SIZES;
BENCHMARK(FindHitInInsertionOrder<StdMap>) SIZES;
BENCHMARK(FindHitInInsertionOrder<AbslMap>) SIZES;
BENCHMARK(FindMiss<Chash>) SIZES;
BENCHMARK(FindMiss<StdMap>) SIZES;
BENCHMARK(FindMiss<AbslMap>) SIZES;
BENCHMARK(InsertFromEmpty<Chash>) SIZES;
BENCHMARK(InsertFromEmpty<StdMap>) SIZES;
BENCHMARK(InsertFromEmpty<AbslMap>) SIZES;
// Here the argument is the replacements per iteration, not the table size, which stays near 200.
BENCHMARK(Churn<Chash>)->Arg(16);
BENCHMARK(Churn<StdMap>)->Arg(16);
BENCHMARK(Churn<AbslMap>)->Arg(16);
BENCHMARK(Iterate<Chash>) SIZES;
BENCHMARK(Iterate<StdMap>) SIZES;
BENCHMARK(Iterate<AbslMap>) SIZES;
BENCHMARK(FindString7<ChashString>) SIZES;
BENCHMARK(FindString7<StdString>) SIZES;
BENCHMARK(FindString7<AbslString>) SIZES;
BENCHMARK(FindString7InInsertionOrder<ChashString>) SIZES;
BENCHMARK(FindString7InInsertionOrder<StdString>) SIZES;
BENCHMARK(FindString7InInsertionOrder<AbslString>) SIZES;

}  // namespace
