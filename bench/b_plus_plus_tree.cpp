// b_plus_plus_tree against std::map, absl::btree_map and the GNU order-statistic tree on the
// ordered-map operations, and against the GNU tree alone on rank and position-of-rank.
#include "Util/b_plus_plus_tree.h"

#include <absl/container/btree_map.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Util/string_ref.h"
#include "lookup_order.h"

namespace {

using text = string_ref<char>;
using u64 = std::uint64_t;

// The capacities of the account caches keyed by u64 ids and of the INI key tables.
using Tree = b_plus_plus_tree<bpptree_map_config_t<u64, u64, 8, 37>>;
using StdMap = std::map<u64, u64>;
using AbslMap = absl::btree_map<u64, u64>;
using GnuTree = __gnu_pbds::tree<u64, u64, std::less<u64>, __gnu_pbds::rb_tree_tag,
                                 __gnu_pbds::tree_order_statistics_node_update>;
using TextTree = b_plus_plus_tree<bpptree_map_config_t<text, text, 14, 19>>;
using StdTextMap = std::map<text, text>;
using AbslTextMap = absl::btree_map<text, text>;
using GnuTextTree = __gnu_pbds::tree<text, text, std::less<text>, __gnu_pbds::rb_tree_tag,
                                     __gnu_pbds::tree_order_statistics_node_update>;

// The same salt gives the same keys on every call, so each container in a comparison works on
// identical data. Repeats are not filtered out; over the full 64-bit range they are merely very
// unlikely.
std::vector<u64> numberKeys(std::size_t count, u64 salt) {
    std::mt19937_64 random(salt);
    std::vector<u64> keys(count);
    for (auto& key : keys) {
        key = random();
    }
    return keys;
}

// INI-like keys of 8 to 28 bytes; the texts live as long as the program.
std::vector<text> textKeys(std::size_t count, u64 salt) {
    // Each call adds a pool that is never freed, because the returned refs point into its strings.
    // When the outer vector grows it moves the inner vectors, which keep their buffers, so the
    // strings themselves stay where they are.
    static std::vector<std::vector<std::string>> pools;
    std::mt19937_64 random(salt);
    pools.emplace_back();
    std::vector<std::string>& pool = pools.back();
    pool.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = "section" + std::to_string(random() % 16) + ".";
        const std::size_t length = 4 + random() % 16;
        for (std::size_t c = 0; c < length; ++c) {
            key.push_back(static_cast<char>('a' + random() % 26));
        }
        // The index makes the keys of one call distinct: at least four letters stand before it, so
        // two keys can only be equal if their trailing digits, and so their indices, are equal.
        pool.push_back(key + std::to_string(i));
    }
    // Refs are taken only once the pool is complete. A push_back that reallocated would move the
    // strings, and a short string keeps its characters inside the object, so earlier refs would
    // dangle.
    std::vector<text> keys;
    for (const std::string& key : pool) {
        keys.emplace_back(key);
    }
    return keys;
}

// Passed as the Keys parameter of the benchmarks: it pairs a key type with its generator, so one
// template body serves both numbers and texts.
struct Numbers {
    using key = u64;
    static std::vector<u64> make(std::size_t count, u64 salt) { return numberKeys(count, salt); }
};

struct Texts {
    using key = text;
    static std::vector<text> make(std::size_t count, u64 salt) { return textKeys(count, salt); }
};

// Both template arguments must be spelled out by the caller, since Keys cannot be deduced from
// Keys::key. Each value equals its key, and a repeated key would simply overwrite its entry.
template <class Map, class Keys>
Map filled(const std::vector<typename Keys::key>& keys) {
    Map map;
    for (const auto& key : keys) {
        map[key] = key;
    }
    return map;
}

template <class Map, class Keys>
void InsertRandom(benchmark::State& state) {
    const auto keys = Keys::make(state.range(0), 1);
    for (auto _ : state) {
        // Built and destroyed inside the iteration, so the time per key includes freeing the map
        // as well as filling it.
        Map map;
        for (const auto& key : keys) {
            map[key] = key;
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

template <class Map, class Key>
void appendAtEnd(Map& map, const Key& key) {
    map.insert(map.end(), std::make_pair(key, key));
}
// The GNU tree takes no hint: it searches for the place of every key.
void appendAtEnd(GnuTree& map, u64 key) { map.insert(std::make_pair(key, key)); }
// For the GNU trees these plain overloads win over the template on an equal match. They must be
// declared before the benchmark templates that call them, or ordinary lookup there would not find
// them.
void appendAtEnd(GnuTextTree& map, text key) { map.insert(std::make_pair(key, key)); }

template <class Map, class Keys>
void AppendSortedWithHint(benchmark::State& state) {
    auto keys = Keys::make(state.range(0), 2);
    // The end hint is right only when each key is greater than all before it, so the keys are
    // sorted first, outside the timing.
    std::sort(keys.begin(), keys.end());
    for (auto _ : state) {
        Map map;
        for (const auto& key : keys) {
            appendAtEnd(map, key);
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// Runs `probe(map, key)` over a long random sequence of the keys present in the map.
template <class Map, class Keys, class Probe>
void probePresentKeys(benchmark::State& state, std::uint32_t salt, Probe probe) {
    const auto keys = Keys::make(state.range(0), salt);
    const Map map = filled<Map, Keys>(keys);
    const auto order = lookupOrder(keys, salt);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(probe(map, order[i]));
        // Wraps 65535 back to 0 without a division; the order must therefore hold at least 65536
        // entries.
        i = (i + 1) & 65535;
    }
}

// Dereferences the result without comparing it to end(), which relies on every probed key being in
// the map. Returning the value makes the read of the entry part of the measured time.
template <class Map, class Keys>
void FindHit(benchmark::State& state) {
    probePresentKeys<Map, Keys>(
        state, 3, [](const Map& map, const auto& key) { return map.find(key)->second; });
}

template <class Map, class Keys>
void FindMiss(benchmark::State& state) {
    const Map map = filled<Map, Keys>(Keys::make(state.range(0), 4));
    // Drawn with another salt than the map's, so absence rests on the odds: 1,000,000 stored
    // numbers against 65,536 probes give about 4 chances in a billion of any match.
    const auto misses = Keys::make(65536, 5);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(misses[i]) == map.end());
        i = (i + 1) & 65535;
    }
}

// Erases every key in random order from a map that `make(keys)` builds outside the timing.
template <class Map, class Keys, class Make>
void eraseAllInRandomOrder(benchmark::State& state, Make make) {
    const auto keys = Keys::make(state.range(0), 6);
    auto order = keys;
    // Shuffled so that keys do not leave in the order they were inserted; the fixed seed repeats
    // the same order for each container.
    std::shuffle(order.begin(), order.end(), std::mt19937(6));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a full map again, since the loop below empties it. The rebuild is
        // untimed, and the map's destruction at the end of the iteration finds no entries left.
        Map map = make(keys);
        state.ResumeTiming();
        for (const auto& key : order) {
            map.erase(key);
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// From a map built by inserting the keys in random order, as the account queries are.
template <class Map, class Keys>
void EraseRandom(benchmark::State& state) {
    eraseAllInRandomOrder<Map, Keys>(state, filled<Map, Keys>);
}

// From a copy: b_plus_plus_tree's copy appends, leaving its leaves about half full, so nearly every
// first erase in a leaf underflows, while absl's copies are packed. Kept to show that difference.
template <class Map, class Keys>
void EraseRandomFromCopy(benchmark::State& state) {
    // The salt must match the one in eraseAllInRandomOrder, so that the copied map holds exactly
    // the keys erased there.
    const auto keys = Keys::make(state.range(0), 6);
    const Map full = filled<Map, Keys>(keys);
    // Ignores the keys and returns by value, so each iteration erases from a fresh copy while
    // `full` stays intact.
    eraseAllInRandomOrder<Map, Keys>(state, [&full](const auto&) { return full; });
}

// Turns a value into a number to add up, so the iteration has to read each entry. Sums of random
// numbers may wrap, which is harmless for an unsigned type.
std::size_t weight(u64 value) { return value; }
std::size_t weight(text value) { return value.size(); }

template <class Map, class Keys>
void Iterate(benchmark::State& state) {
    const Map map = filled<Map, Keys>(Keys::make(state.range(0), 7));
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& entry : map) {
            sum += weight(entry.second);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * map.size());
}

template <class Map, class Keys>
void Copy(benchmark::State& state) {
    const Map map = filled<Map, Keys>(Keys::make(state.range(0), 8));
    for (auto _ : state) {
        Map copy(map);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * map.size());
}

// The rank of a key: b_plus_plus_tree finds the entry and counts what lies before it.
template <class Map>
std::size_t rankOf(const Map& map, const typename Map::key_type& key) {
    return map.rank_of(map.find(key));
}
// Counts the keys smaller than this one, which for a present key is its zero-based rank: among 10,
// 20 and 30, key 20 gives 1.
std::size_t rankOf(const GnuTree& map, u64 key) { return map.order_of_key(key); }
std::size_t rankOf(const GnuTextTree& map, text key) { return map.order_of_key(key); }

template <class Map>
auto atRank(const Map& map, std::uint32_t rank) {
    return map.at_rank(rank);
}
GnuTree::const_iterator atRank(const GnuTree& map, std::uint32_t rank) {
    return map.find_by_order(rank);
}
GnuTextTree::const_iterator atRank(const GnuTextTree& map, std::uint32_t rank) {
    return map.find_by_order(rank);
}

template <class Map, class Keys>
void RankOf(benchmark::State& state) {
    probePresentKeys<Map, Keys>(state, 9,
                                [](const Map& map, const auto& key) { return rankOf(map, key); });
}

// The rank of an entry found earlier: b_plus_plus_tree counts from the entry's position, the
// GNU tree (which cannot rank a position) searches its key.
template <class Map>
std::size_t rankOfEntry(const Map& map, typename Map::const_iterator entry) {
    return map.rank_of(entry);
}
std::size_t rankOfEntry(const GnuTree& map, GnuTree::const_iterator entry) {
    return map.order_of_key(entry->first);
}
std::size_t rankOfEntry(const GnuTextTree& map, GnuTextTree::const_iterator entry) {
    return map.order_of_key(entry->first);
}

template <class Map, class Keys>
void RankOfFoundEntry(benchmark::State& state) {
    const auto keys = Keys::make(state.range(0), 11);
    const Map map = filled<Map, Keys>(keys);
    // Searched for before the timing starts, so only the ranking is measured. The iterators stay
    // valid because the map is not changed afterwards.
    std::vector<typename Map::const_iterator> entries;
    for (const auto& key : lookupOrder(keys, 11)) {
        entries.push_back(map.find(key));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rankOfEntry(map, entries[i]));
        i = (i + 1) & 65535;
    }
}

template <class Map, class Keys>
void PositionOfRank(benchmark::State& state) {
    const Map map = filled<Map, Keys>(Keys::make(state.range(0), 10));
    std::vector<std::uint32_t> ranks(65536);
    std::mt19937 random(10);
    for (auto& rank : ranks) {
        // Stays below the size, 0 to 99 for 100 entries, so the position can be dereferenced
        // below; the map must not be empty.
        rank = random() % map.size();
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atRank(map, ranks[i])->second);
        i = (i + 1) & 65535;
    }
}

// Begins with an arrow because it continues the registration that BENCHMARK returns, adding one
// run per size.
#define NUMBER_SIZES ->Arg(100)->Arg(10000)->Arg(1000000)
#define TEXT_SIZES ->Arg(10000)

// Registers 16 runs per operation: four number maps at three sizes and four text maps at one. The
// last line has no semicolon, as the use supplies it.
#define COMPARE_MAPS(op)                          \
    BENCHMARK(op<Tree, Numbers>) NUMBER_SIZES;    \
    BENCHMARK(op<AbslMap, Numbers>) NUMBER_SIZES; \
    BENCHMARK(op<StdMap, Numbers>) NUMBER_SIZES;  \
    BENCHMARK(op<GnuTree, Numbers>) NUMBER_SIZES; \
    BENCHMARK(op<TextTree, Texts>) TEXT_SIZES;    \
    BENCHMARK(op<AbslTextMap, Texts>) TEXT_SIZES; \
    BENCHMARK(op<StdTextMap, Texts>) TEXT_SIZES;  \
    BENCHMARK(op<GnuTextTree, Texts>) TEXT_SIZES

// Leaves out the std and absl maps, which offer no rank operations for rankOf or atRank to call.
#define COMPARE_ORDER_STATISTICS(op)              \
    BENCHMARK(op<Tree, Numbers>) NUMBER_SIZES;    \
    BENCHMARK(op<GnuTree, Numbers>) NUMBER_SIZES; \
    BENCHMARK(op<TextTree, Texts>) TEXT_SIZES;    \
    BENCHMARK(op<GnuTextTree, Texts>) TEXT_SIZES

COMPARE_MAPS(InsertRandom);
COMPARE_MAPS(AppendSortedWithHint);
COMPARE_MAPS(FindHit);
COMPARE_MAPS(FindMiss);
COMPARE_MAPS(EraseRandom);
COMPARE_MAPS(EraseRandomFromCopy);
COMPARE_MAPS(Iterate);
COMPARE_MAPS(Copy);
COMPARE_ORDER_STATISTICS(RankOf);
COMPARE_ORDER_STATISTICS(RankOfFoundEntry);
COMPARE_ORDER_STATISTICS(PositionOfRank);

}  // namespace
