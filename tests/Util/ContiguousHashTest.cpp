/*
 * Checks contiguous_hash, a map that keeps its entries in numbered slots and chains them from a
 * prime number of buckets. Several tests pin exact bucket and slot counts, so a change to the
 * growth rule or to the rounding of allocations must be matched in their tables. After changes the
 * tests call verify_hash on the whole structure and take an empty string to mean that it is
 * consistent. Others compare the map with standard containers, make copies and constructors throw,
 * or change the table in the middle of a walk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Util/contiguous_hash.h"
#include "Util/string_ref.h"
#include "support/ContiguousHashInspector.h"
#include "support/KeysInOrder.h"

namespace {

// 16-byte entries, the size the growth steps below are worked out for.
using Map16 = contiguous_hash<chash_map_config_t<std::uint64_t, std::uint64_t>>;
using Map8 = contiguous_hash<chash_map_config_t<unsigned, unsigned>>;
// Together with an 8-byte key this makes the 48-byte entry, a size that does not divide evenly
// into power-of-two blocks.
struct Bytes40 {
    char bytes[40];
};
using Map48 = contiguous_hash<chash_map_config_t<std::uint64_t, Bytes40>>;
using StringMap = contiguous_hash<chash_map_config_t<std::string, std::string>>;
using UnsignedMap = contiguous_hash<chash_map_config_t<unsigned, int>>;

// The expected capacities depend on the entry size, so a platform with another layout fails here
// at compile time and not with puzzling counts later.
static_assert(sizeof(Map16::value_type) == 16, "fixture needs 16-byte entries");
static_assert(sizeof(Map8::value_type) == 8, "fixture needs 8-byte entries");
static_assert(sizeof(Map48::value_type) == 48, "fixture needs 48-byte entries");

template <class Map>
using Inspect = contiguous_hash_inspector<Map>;

TEST(ContiguousHash, NewMapAnswersWithoutBuckets) {
    Map16 map;
    // Without buckets there is no valid bucket index to compute, so find and erase must cope with
    // a count of zero. Only the insertion below sets up the arrays.
    EXPECT_EQ(map.find(1u), map.end());
    map.erase(1u);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.bucket_count(), 0u);
    EXPECT_EQ(map.begin(), map.end());
    map[1u] = 10;
    EXPECT_EQ(map.bucket_count(), 7u);
    EXPECT_EQ(map.capacity(), 7u);
    EXPECT_EQ(verify_hash(map), "");
}

TEST(ContiguousHash, GrowsInTheDocumentedSteps) {
    struct Step {
        std::uint32_t liveEntries;
        std::uint32_t buckets;
        std::uint32_t slots;
    };
    // Buckets and slots grow separately. Buckets grow when the entries would outnumber them, at 8,
    // 18, 38, 90 and 198; slots grow when they run out, at 8, 33, 65, 129 and 257. So entry 33
    // doubles the slots and leaves 37 buckets, while entry 38 raises the buckets to 89 and leaves
    // 64 slots.
    const Step steps[] = {
        {1, 7, 7},       {7, 7, 7},       {8, 17, 32},     {17, 17, 32},  {18, 37, 32},
        {32, 37, 32},    {33, 37, 64},    {38, 89, 64},    {65, 89, 128}, {90, 197, 128},
        {129, 197, 256}, {198, 431, 256}, {257, 431, 512},
    };
    Map16 map;
    std::uint64_t next = 0;
    for (const Step& step : steps) {
        // The map is carried over from row to row, so the rows must stay in ascending order of
        // entries.
        while (map.size() < step.liveEntries) {
            map[next] = next;
            ++next;
        }
        EXPECT_EQ(map.bucket_count(), step.buckets) << step.liveEntries << " entries";
        EXPECT_EQ(map.capacity(), step.slots) << step.liveEntries << " entries";
        EXPECT_EQ(verify_hash(map), "");
    }
    // Looks up every key once more, as each has been through the rehashes and moves that came
    // after its insertion.
    for (std::uint64_t key = 0; key < next; ++key) {
        ASSERT_NE(map.find(key), map.end());
        EXPECT_EQ(map.find(key)->second, key);
    }
}

TEST(ContiguousHash, SlotRequestsRoundUpToByteBlocks) {
    struct Case {
        std::uint32_t request;
        std::uint32_t slots8;
        std::uint32_t slots16;
        std::uint32_t slots48;
    };
    // The rounding works on bytes, so one request gives different slot counts for different entry
    // sizes. For 33 slots, 8-byte entries need 264 bytes and get 512, which is 64 slots; 48-byte
    // entries need 1584 and get 37 slots, as many whole entries as fit in 1792 bytes.
    const Case cases[] = {
        {7, 8, 7, 10},    {17, 18, 32, 21},     {32, 32, 32, 32},
        {33, 64, 48, 37}, {300, 320, 512, 341}, {1000, 1024, 1024, 1024},
    };
    for (const Case& c : cases) {
        Map8 map8;
        Map16 map16;
        Map48 map48;
        Inspect<Map8>::realloc(map8, c.request);
        Inspect<Map16>::realloc(map16, c.request);
        Inspect<Map48>::realloc(map48, c.request);
        EXPECT_EQ(map8.capacity(), c.slots8) << "request " << c.request;
        EXPECT_EQ(map16.capacity(), c.slots16) << "request " << c.request;
        EXPECT_EQ(map48.capacity(), c.slots48) << "request " << c.request;
    }
}

TEST(ContiguousHash, PrimeSearchUsesTheTableThenSearchesBeyondIt) {
    struct Case {
        std::uint32_t request;
        std::uint32_t prime;
    };
    // The result is never below the request, and a request that is already a listed prime comes
    // back unchanged: 7199369 gives itself, while one more gives 7199371.
    const Case cases[] = {
        {0, 7},
        {1, 7},
        {7, 7},
        {8, 11},
        {14, 17},
        {7199369, 7199369},
        {7199370, 7199371},
        {8000000, 8000017},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inspect<Map16>::get_prime(c.request), c.prime) << "request " << c.request;
    }
}

TEST(ContiguousHash, ErasedSlotsAreReusedLastErasedFirst) {
    UnsignedMap map;
    for (unsigned key = 1; key <= 5; ++key) {
        map[key] = static_cast<int>(key);
    }
    // Keys 1 to 5 occupy slots 0 to 4, so these calls free slot 1 and then slot 3.
    map.erase(2u);
    map.erase(4u);
    EXPECT_EQ(Inspect<UnsignedMap>::free_count(map), 2u);
    EXPECT_EQ(verify_hash(map), "");

    map[40u] = 40;  // takes slot 3, erased last
    map[20u] = 20;  // then slot 1
    EXPECT_EQ(keysInOrder(map), (std::vector<unsigned>{1, 20, 3, 40, 5}));
    EXPECT_EQ(Inspect<UnsignedMap>::free_count(map), 0u);
    // Still 5, because both insertions filled freed slots and took no new one.
    EXPECT_EQ(Inspect<UnsignedMap>::used(map), 5u);
    EXPECT_EQ(verify_hash(map), "");
}

TEST(ContiguousHash, ClearKeepsTheArrays) {
    Map16 map;
    // Forty entries take the map past its first arrays, to 89 buckets and 64 slots, so falling
    // back to the initial size would show.
    for (std::uint64_t key = 0; key < 40; ++key) {
        map[key] = key;
    }
    const std::uint32_t buckets = map.bucket_count();
    const std::uint32_t slots = map.capacity();
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(map.find(3u), map.end());
    EXPECT_EQ(map.bucket_count(), buckets);
    EXPECT_EQ(map.capacity(), slots);
    EXPECT_EQ(verify_hash(map), "");
    map[7u] = 70;
    EXPECT_EQ(map.find(7u)->second, 70u);
    EXPECT_EQ(keysInOrder(map), std::vector<std::uint64_t>{7});
}

TEST(ContiguousHash, CopyIsCompactedInSourceOrder) {
    Map16 source;
    for (std::uint64_t key = 100; key < 110; ++key) {
        source[key] = key * 2;
    }
    source.erase(101u);
    source.erase(105u);
    ASSERT_EQ(source.size(), 8u);

    // The copy is sized for the 8 live entries and not for the source's arrays: the next prime is
    // 11, and 8 slots of 16 bytes suffice. The two gaps are closed, so no free slot remains.
    Map16 copy(source);
    EXPECT_EQ(copy.bucket_count(), 11u);
    EXPECT_EQ(copy.capacity(), 8u);
    EXPECT_EQ(Inspect<Map16>::free_head(copy), -1);
    EXPECT_EQ(keysInOrder(copy), keysInOrder(source));
    EXPECT_EQ(verify_hash(copy), "");

    // The copy has no spare slot, so a ninth entry must grow the slots, while 11 buckets are still
    // enough.
    copy[1u] = 1;
    EXPECT_EQ(copy.capacity(), 16u);
    EXPECT_EQ(verify_hash(copy), "");
}

TEST(ContiguousHash, CopyOfAnEmptyMapHasNoArrays) {
    Map16 source;
    source[1u] = 1;
    // The source keeps its arrays but has no live entry, and it is the live entries that decide
    // what the copy allocates.
    source.erase(1u);
    Map16 copy(source);
    EXPECT_EQ(copy.bucket_count(), 0u);
    EXPECT_EQ(copy.capacity(), 0u);
    copy[2u] = 2;
    EXPECT_EQ(copy.size(), 1u);
}

TEST(ContiguousHash, CopyAssignmentReplacesAndSelfAssignmentKeeps) {
    StringMap target;
    target["old"] = "value";
    StringMap source;
    source["a"] = "1";
    source["b"] = "2";
    target = source;
    EXPECT_EQ(keysInOrder(target), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(target.find("old"), target.end());

    // alias is target itself, so an assignment that emptied the destination before reading the
    // source would lose both entries.
    const StringMap& alias = target;
    target = alias;
    EXPECT_EQ(keysInOrder(target), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(verify_hash(target), "");
}

TEST(ContiguousHash, MoveLeavesTheSourceEmptyAndUsable) {
    StringMap source;
    source["k"] = "v";
    StringMap moved(std::move(source));
    EXPECT_EQ(moved.find("k")->second, "v");
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(source.bucket_count(), 0u);
    // The emptied map must keep a usable load factor, since the insertion below makes it grow from
    // nothing again.
    EXPECT_EQ(source.max_load_factor(), 1.0f);
    source["again"] = "ok";
    EXPECT_EQ(source.size(), 1u);

    StringMap assigned;
    // Gives the destination an entry of its own, which the move assignment has to drop.
    assigned["x"] = "y";
    assigned = std::move(moved);
    EXPECT_EQ(keysInOrder(assigned), std::vector<std::string>{"k"});
}

TEST(ContiguousHash, ConvertibleKeysFindTheSameEntry) {
    StringMap map;
    map[std::string("1000001")] = "halo";
    // Only the first 7 of the 64 characters belong to the key; the rest are zeros, so the array's
    // size must not be taken for the key's length.
    const char buffer[64] = "1000001";
    const std::string text = "x1000001y";
    EXPECT_EQ(map["1000001"], "halo");
    EXPECT_EQ(map[buffer], "halo");
    // This key has no terminator after its 7 characters, only a 'y', so hashing and comparing must
    // both respect the given length.
    EXPECT_EQ(map[string_ref<char>(text.data() + 1, 7)], "halo");
    EXPECT_EQ(map.find(string_ref<char>(text.data() + 1, 7))->second, "halo");
    EXPECT_EQ(map.size(), 1u);

    enum class Day : unsigned { Third = 3 };
    UnsignedMap numbers;
    // An enum, an int and an unsigned of value 3 must reach one entry: 33 is stored, then read and
    // raised to 34.
    numbers[Day::Third] = 33;
    numbers[3] = numbers[3u] + 1;
    EXPECT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[3u], 34);
}

TEST(ContiguousHash, KeysWhoseHashesDifferOnlyInTheTopBitStayApart) {
    UnsignedMap map;
    map[5u] = 1;
    // With the top bit masked off, both keys have the stored hash 5, so only the key comparison
    // can tell them apart.
    map[0x80000005u] = 2;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[5u], 1);
    EXPECT_EQ(map[0x80000005u], 2);
    map.erase(5u);
    EXPECT_EQ(map.find(5u), map.end());
    EXPECT_EQ(map[0x80000005u], 2);
    EXPECT_EQ(verify_hash(map), "");
}

// Equality that counts its calls, to show which entries a lookup compares keys with.
struct CountingEqual {
    // Static, so that all copies of the functor add to one count, whichever copy the map uses.
    static inline int calls = 0;
    bool operator()(unsigned a, unsigned b) const {
        ++calls;
        return a == b;
    }
};
using CountingMap =
    contiguous_hash<chash_map_config_t<unsigned, unsigned, std::integral_constant<bool, true>,
                                       std::hash<unsigned>, CountingEqual>>;

// Lookups test the first two slots of a chain together, then walk on: every place in a chain,
// with twins (keys of one stored hash) before, after or between others, must still be found, and
// keys compared only with entries of the same stored hash, each once.
TEST(ContiguousHash, FindsEveryPlaceOfAChainComparingOnlyKeysOfEqualHash) {
    // Setting this bit turns a key into its twin: the keys differ but their stored hashes are
    // equal.
    constexpr unsigned kTop = 0x80000000u;
    // All in bucket 0 of the first 7 buckets; newest first in the chain.
    const std::vector<unsigned> insertions[] = {
        {7},
        {7, 7 | kTop},
        {7 | kTop, 14, 7},
        {7, 7 | kTop, 14},
        {7, 14, 21, 28, 35},
        {14, 21 | kTop, 21, 28, 7, 7 | kTop, 35},
    };
    // Some probes are never inserted: 14 | kTop can only meet its twin 14, and 42 shares the
    // bucket but no stored hash, so it must cause no comparison at all. In the last list the chain
    // runs 35, 7 | kTop, 7, 28, 21, 21 | kTop, 14, which puts twins side by side at second and
    // fifth place.
    const unsigned probes[] = {7, 7 | kTop, 14, 14 | kTop, 21, 21 | kTop, 28, 35, 42};
    for (const auto& inserted : insertions) {
        CountingMap map;
        std::map<unsigned, unsigned> reference;
        for (unsigned i = 0; i < inserted.size(); ++i) {
            map[inserted[i]] = i + 1;
            reference[inserted[i]] = i + 1;
        }
        // More buckets would spread the keys over several chains, so no list may hold more than 7
        // keys.
        ASSERT_EQ(map.bucket_count(), 7u);
        // Runs up to and including the size, so the last round probes a map with everything
        // erased.
        for (std::size_t erased = 0; erased <= inserted.size(); ++erased) {
            for (unsigned probe : probes) {
                int twins = 0;
                for (const auto& entry : reference) {
                    // Counts the live entries whose hash equals the probe's, including the probe
                    // itself if it is present.
                    twins += (entry.first & ~kTop) == (probe & ~kTop);
                }
                CountingEqual::calls = 0;
                const auto found = map.find(probe);
                const auto expected = reference.find(probe);
                const std::string where = "probe " + std::to_string(probe) + " after " +
                                          std::to_string(erased) + " erased of " +
                                          std::to_string(inserted.size());
                if (expected == reference.end()) {
                    EXPECT_EQ(found, map.end()) << where;
                } else {
                    ASSERT_NE(found, map.end()) << where;
                    EXPECT_EQ(found->second, expected->second) << where;
                }
                // An upper limit and not an exact count, because a search may stop at its match
                // before it reaches the other twin.
                EXPECT_LE(CountingEqual::calls, twins) << where;
            }
            if (erased < inserted.size()) {
                map.erase(inserted[erased]);
                reference.erase(inserted[erased]);
                ASSERT_EQ(verify_hash(map), "");
            }
        }
    }
}

TEST(ContiguousHash, OperatorBracketValueInitialises) {
    contiguous_hash<chash_map_config_t<unsigned, double>> numbers;
    contiguous_hash<chash_map_config_t<unsigned, int*>> pointers;
    contiguous_hash<chash_map_config_t<unsigned, std::function<void()>>> callbacks;
    // Default initialisation would leave the double and the pointer with indeterminate values, so
    // a new entry's value must be value-initialised.
    EXPECT_EQ(numbers[9u], 0.0);
    EXPECT_EQ(pointers[9u], nullptr);
    EXPECT_FALSE(callbacks[9u]);
}

// Counts live instances so a test can see every constructed value destroyed exactly once.
struct Tracked {
    static int live;
    static int copiesUntilThrow;  // a copy throws when this reaches 0; negative never throws
    std::string text;

    Tracked() { ++live; }
    explicit Tracked(std::string t) : text(std::move(t)) { ++live; }
    Tracked(const Tracked& other) : text(other.text) {
        // The counter gives the number of copies that still succeed: with 3, three copies pass and
        // the fourth throws, leaving -1, so later copies work again. The throw comes before live
        // is raised because no destructor runs for an object whose constructor threw.
        if (copiesUntilThrow >= 0 && copiesUntilThrow-- == 0) {
            throw std::runtime_error("copy failed");
        }
        ++live;
    }
    // Counts as one more live instance, since the moved-from object still gets its own destructor
    // call.
    Tracked(Tracked&& other) noexcept : text(std::move(other.text)) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) = default;
    ~Tracked() { --live; }
};
int Tracked::live = 0;
int Tracked::copiesUntilThrow = -1;

using TrackedMap = contiguous_hash<chash_map_config_t<std::string, Tracked>>;

TEST(ContiguousHash, AThrowingCopyLeavesNoHalfMadeEntry) {
    {
        TrackedMap source;
        for (int i = 0; i < 20; ++i) {
            source[std::to_string(i)].text = "value " + std::to_string(i);
        }
        const int liveBefore = Tracked::live;
        // Eleven copies succeed and the twelfth throws, part of the way through the 20 entries.
        // The values already copied must then be destroyed for the live count to match again.
        Tracked::copiesUntilThrow = 11;
        EXPECT_THROW(TrackedMap copy(source), std::runtime_error);
        // Disarms the counter in case nothing threw, so that a failure here does not spill into
        // the copies below.
        Tracked::copiesUntilThrow = -1;
        EXPECT_EQ(Tracked::live, liveBefore);

        TrackedMap target;
        target["kept"].text = "still here";
        Tracked::copiesUntilThrow = 3;
        // The failed assignment must leave the target as it was, so its old entry may go only
        // after the whole copy has succeeded.
        EXPECT_THROW(target = source, std::runtime_error);
        Tracked::copiesUntilThrow = -1;
        EXPECT_EQ(keysInOrder(target), std::vector<std::string>{"kept"});
        EXPECT_EQ(target["kept"].text, "still here");
        EXPECT_EQ(verify_hash(target), "");
    }
    // Checked outside the block, when both maps have been destroyed.
    EXPECT_EQ(Tracked::live, 0);
}

struct ThrowsOnDefault {
    ThrowsOnDefault() { throw std::runtime_error("no default"); }
};

TEST(ContiguousHash, AThrowingValueConstructionChangesNothing) {
    contiguous_hash<chash_map_config_t<unsigned, ThrowsOnDefault>> map;
    // This would be the first insertion, so a failure must leave behind neither an entry nor the
    // arrays an insertion sets up.
    EXPECT_THROW(map[1u], std::runtime_error);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.bucket_count(), 0u);
    EXPECT_EQ(map.capacity(), 0u);
}

// Random operations against std::unordered_map with values that own memory, checked after
// every step; the sanitizer build catches any leak, double destruction or stray access.
TEST(ContiguousHash, RandomOperationsMatchAReferenceMap) {
    using Callback = std::function<std::string()>;
    contiguous_hash<chash_map_config_t<std::string, Callback>> map;
    std::unordered_map<std::string, std::string> reference;
    // The fixed seed repeats the same operations on every run, so a reported step number can be
    // reproduced.
    std::mt19937 random(12345);
    for (int step = 0; step < 6000; ++step) {
        // With only 300 keys for 6000 steps, keys are often overwritten, erased and inserted
        // again, which keeps freed slots in use.
        const std::string key = "key" + std::to_string(random() % 300);
        switch (random() % 10) {
            case 0:
            case 1:
            case 2:
                map.erase(key);
                reference.erase(key);
                break;
            case 3:
                // Clears in about one step of 500, rarely enough for the map to fill up in
                // between.
                if (random() % 50 == 0) {
                    map.clear();
                    reference.clear();
                }
                break;
            case 4: {
                // Copying and assigning back swaps the table for a compacted one and leaves the
                // contents alone, so the reference needs no change.
                decltype(map) copy(map);
                map = copy;
                break;
            }
            default: {
                const std::string value = key + "/" + std::to_string(step);
                map[key] = [value] { return value; };
                reference[key] = value;
            }
        }
        ASSERT_EQ(verify_hash(map), "") << "step " << step;
        ASSERT_EQ(map.size(), reference.size()) << "step " << step;
    }
    for (const auto& [key, value] : reference) {
        auto found = map.find(key);
        ASSERT_NE(found, map.end());
        EXPECT_EQ(found->second(), value);
    }
    // The lookups above would miss surplus entries, so the whole map is walked as well. Both sides
    // go into sorted maps because their own orders differ.
    std::map<std::string, std::string> walked;
    for (const auto& entry : map) {
        walked[entry.first] = entry.second();
    }
    EXPECT_EQ(walked, (std::map<std::string, std::string>(reference.begin(), reference.end())));
}

TEST(ContiguousHash, ConstIterationWalksLiveSlotsInSlotOrder) {
    UnsignedMap map;
    // The keys are out of numeric order, so a walk sorted by key would fail.
    for (unsigned key : {30u, 10u, 20u}) {
        map[key] = 1;
    }
    const UnsignedMap& view = map;
    std::vector<unsigned> keys;
    for (UnsignedMap::const_iterator it = view.begin(); it != view.end(); ++it) {
        keys.push_back(it->first);
    }
    EXPECT_EQ(keys, (std::vector<unsigned>{30, 10, 20}));
}

TEST(ContiguousHash, AWalkBySlotSeesTheTableAsItStandsAtEachStep) {
    Map16 map;
    for (std::uint64_t key = 0; key < 7; ++key) {
        map[key] = key;
    }
    ASSERT_EQ(map.capacity(), 7u);
    std::vector<std::uint64_t> walked;
    // slot_count is read again in each round, because it rises from 7 to 8 during the walk.
    for (Map16::size_type slot = 0; slot < map.slot_count(); ++slot) {
        const Map16::value_type* entry = map.at_slot(slot);
        if (!entry) {
            continue;
        }
        // The key is taken first because the insertions below move the entries to larger arrays,
        // after which entry must not be read.
        walked.push_back(entry->first);
        if (entry->first == 0) {
            map.erase(0u);  // slot 0 freed ...
            map[100] = 1;   // ... and reused, behind the walk
            map[101] = 1;   // a new slot ahead of it, in grown arrays
            map.erase(6u);  // ahead of the walk: never reached
            ASSERT_EQ(map.capacity(), 32u);
        }
        ASSERT_EQ(verify_hash(map), "");
    }
    // 100 is missing because it went into slot 0, already passed, and 6 because it was erased
    // before its turn.
    EXPECT_EQ(walked, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 101}));
    EXPECT_EQ(map.slot_count(), 8u);
    EXPECT_EQ(map.at_slot(0)->first, 100u);
    // A freed slot and a slot past the end both give null, though slot 6 still counts towards
    // slot_count.
    EXPECT_EQ(map.at_slot(6), nullptr);
    EXPECT_EQ(map.at_slot(8), nullptr);
}

}  // namespace
