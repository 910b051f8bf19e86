// Random insertions and erasures on b_plus_plus_tree, checked against std::map and against every
// layout invariant after each step, at the client's capacities and at tiny ones that grow deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Util/b_plus_plus_tree.h"
#include "Util/string_ref.h"
#include "support/BPlusPlusTreeInspector.h"

namespace {

using text = string_ref<char>;

// Shaped like the pending account queries: every member owns memory or a callable.
struct Query {
    std::string name;
    std::vector<std::uint64_t> ids;
    std::function<std::uint64_t()> callback;
};

// Everything derives from the index, so a value can be checked without storing a copy. Index 27
// gives 32 times 'b' followed by "27", three ids of 27 and a callback returning 27.
Query queryFor(std::uint32_t index) {
    return Query{std::string(32, static_cast<char>('a' + index % 26)) + std::to_string(index),
                 std::vector<std::uint64_t>(index % 5 + 1, index), [index] { return index; }};
}

// The order of the checks matters: `back()` needs the size check before it, and calling an empty
// std::function would throw.
bool holdsQuery(const Query& query, std::uint32_t index) {
    return query.name == queryFor(index).name && query.ids.size() == index % 5 + 1 &&
           query.ids.back() == index && query.callback && query.callback() == index;
}

// Distinct keys that mix bytes above 0x7F and keys that are prefixes of others.
const std::string& keyText(std::uint32_t index) {
    // Views of these strings serve as tree keys, so the strings must never move. A deque keeps
    // references to its elements valid when it grows at the end; a vector would not.
    static std::deque<std::string> pool;
    static const char* const kSuffixes[] = {"", "\xE9", "z", "\x80x", "\xFF"};
    while (pool.size() <= index) {
        const std::uint32_t i = static_cast<std::uint32_t>(pool.size());
        // The suffixes contain no digits, so different numbers can't produce the same text.
        // Numbers divisible by 5 get no suffix, which makes "5" a prefix of "50".
        pool.push_back(std::to_string(i) + kSuffixes[i % 5]);
    }
    return pool[index];
}

// A table supplies what the fixture needs: the tree type, a key and a value computed from an
// index, a check of a stored value, the range of indices and the height a run must reach.
struct QueryTable {
    using tree = b_plus_plus_tree<bpptree_map_config_t<std::uint32_t, Query, 8, 64>>;
    static std::uint32_t key(std::uint32_t index) { return index; }
    static Query mapped(std::uint32_t index) { return queryFor(index); }
    static bool holds(const Query& value, std::uint32_t index) { return holdsQuery(value, index); }
    static constexpr std::uint32_t kKeyRange = 4000;
    static constexpr unsigned kMinHeight = 3;
};

// Leaves of 4 and inner nodes of 2 or 3 keys split and merge often, so fewer keys reach a greater
// height.
template <std::uint32_t Inner>
struct TinyTable {
    using tree = b_plus_plus_tree<bpptree_map_config_t<std::uint32_t, Query, 4, Inner>>;
    static std::uint32_t key(std::uint32_t index) { return index; }
    static Query mapped(std::uint32_t index) { return queryFor(index); }
    static bool holds(const Query& value, std::uint32_t index) { return holdsQuery(value, index); }
    static constexpr std::uint32_t kKeyRange = 700;
    static constexpr unsigned kMinHeight = 4;
};

struct IniTable {
    using tree = b_plus_plus_tree<bpptree_map_config_t<text, text, 14, 19>>;
    static text key(std::uint32_t index) { return text(keyText(index)); }
    // The value is the next index's text, so a value mixed up with its own key is noticed.
    static text mapped(std::uint32_t index) { return text(keyText(index + 1)); }
    static bool holds(text value, std::uint32_t index) { return value == mapped(index); }
    static constexpr std::uint32_t kKeyRange = 3000;
    static constexpr unsigned kMinHeight = 3;
};

struct CsvTable {
    using tree = b_plus_plus_tree<bpptree_map_config_t<text, std::vector<text>, 11, 19>>;
    static text key(std::uint32_t index) { return text(keyText(index)); }
    static std::vector<text> mapped(std::uint32_t index) {
        return std::vector<text>(index % 4 + 1, text(keyText(index)));
    }
    static bool holds(const std::vector<text>& value, std::uint32_t index) {
        return value == mapped(index);
    }
    static constexpr std::uint32_t kKeyRange = 3000;
    static constexpr unsigned kMinHeight = 3;
};

struct ItemTable {
    using tree = b_plus_plus_tree<bpptree_map_config_t<std::string, std::string, 8, 32>>;
    static std::string key(std::uint32_t index) { return keyText(index); }
    static std::string mapped(std::uint32_t index) { return std::string(20, 'v') + key(index); }
    static bool holds(const std::string& value, std::uint32_t index) {
        return value == mapped(index);
    }
    static constexpr std::uint32_t kKeyRange = 3000;
    static constexpr unsigned kMinHeight = 3;
};

// The model maps each key to its index rather than to a value, since the table can recompute the
// value. It uses the tree's own comparison, so both iterate in the same order.
template <class Traits>
class BPlusPlusTreeRandom : public ::testing::Test {
protected:
    using Tree = typename Traits::tree;
    using Key = typename Tree::key_type;
    using Model = std::map<Key, std::uint32_t, typename Tree::key_compare>;

    void insertOne(std::uint32_t index) {
        const Key key = Traits::key(index);
        // A key belongs to exactly one index, so a repeated insertion offers the same value and
        // the model needs no update.
        const bool isNew = model.emplace(key, index).second;
        switch (random() % 3) {
            case 0: {
                auto& value = tree[key];
                // A new entry starts with a default value and has to be filled; an existing one
                // must already hold the right value.
                if (isNew) {
                    value = Traits::mapped(index);
                }
                break;
            }
            case 1: {
                const auto result =
                    tree.insert(hintFor(key), std::make_pair(key, Traits::mapped(index)));
                ASSERT_EQ(result.second, isNew);
                ASSERT_EQ(result.first->first, key);
                break;
            }
            default: {
                const auto result = tree.insert(std::make_pair(key, Traits::mapped(index)));
                ASSERT_EQ(result.second, isNew);
                break;
            }
        }
    }

    // Right, wrong, end and null hints in turn.
    typename Tree::const_iterator hintFor(const Key& key) {
        switch (random() % 4) {
            case 0:
                return tree.lower_bound(key);
            case 1:
                // An empty tree uses rank 0, as a remainder by size 0 is undefined.
                return tree.at_rank(tree.empty() ? 0 : random() % tree.size());
            case 2:
                return tree.end();
            default:
                return typename Tree::const_iterator();
        }
    }

    void eraseOne(std::uint32_t index) {
        // Erasing by key may miss, which tests the count of 0. An empty tree always goes this way,
        // since it has no rank to draw.
        if (tree.empty() || random() % 2 == 0) {
            const Key key = Traits::key(index);
            ASSERT_EQ(tree.erase(key), model.erase(key));
            return;
        }
        const std::uint32_t rank = random() % tree.size();
        auto expected = std::next(model.begin(), rank);
        ASSERT_EQ(tree.rank_of(tree.find(expected->first)), rank);
        const auto following = tree.erase(tree.at_rank(rank));
        // The model returns the successor of the erased entry, which is what the tree's result is
        // compared with.
        expected = model.erase(expected);
        if (expected == model.end()) {
            ASSERT_EQ(following, tree.end());
        } else {
            ASSERT_NE(following, tree.end());
            ASSERT_EQ(following->first, expected->first);
        }
    }

    void expectSameAsModel(unsigned step) {
        ASSERT_EQ(verify_tree(tree), "") << "after step " << step;
        // Equal sizes are required before the walk, so that `entry` can't run past the end while
        // the model still has entries.
        ASSERT_EQ(tree.size(), model.size());
        auto entry = tree.begin();
        for (const auto& expected : model) {
            ASSERT_EQ(entry->first, expected.first) << "after step " << step;
            ASSERT_TRUE(Traits::holds(entry->second, expected.second)) << "after step " << step;
            ++entry;
        }
        ASSERT_EQ(entry, tree.end());
    }

    // Grows the tree, shrinks it, then mixes both.
    void run(std::uint32_t start, unsigned steps, unsigned minHeight = Traits::kMinHeight) {
        random = std::mt19937(start);
        unsigned tallest = 0;
        for (unsigned step = 0; step < steps; ++step) {
            // Integer division cuts the run into thirds: of 9000 steps, 0 to 2999 insert 75
            // percent of the time, 3000 to 5999 insert 30 percent, and the rest half.
            const unsigned phase = step * 3 / steps;
            const unsigned insertPercent = phase == 0 ? 75 : (phase == 1 ? 30 : 50);
            const std::uint32_t index = random() % Traits::kKeyRange;
            if (random() % 100 < insertPercent) {
                insertOne(index);
            } else {
                eraseOne(index);
            }
            expectSameAsModel(step);
            // A failed ASSERT only returns from the helper it stands in, so the run has to stop
            // itself here.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            // Sampled after each step because the shrinking phase can lower the tree again. The
            // final check on it proves that the run really reached inner levels.
            tallest = std::max(tallest, b_plus_plus_tree_inspector<Tree>::height(tree));
        }
        EXPECT_GE(tallest, minHeight);
    }

    Tree tree;
    Model model;
    std::mt19937 random;
};

using Tables =
    ::testing::Types<QueryTable, TinyTable<2>, TinyTable<3>, IniTable, CsvTable, ItemTable>;
TYPED_TEST_SUITE(BPlusPlusTreeRandom, Tables);

TYPED_TEST(BPlusPlusTreeRandom, MatchesStdMapAfterEveryInsertionAndErasure) { this->run(1, 9000); }

TYPED_TEST(BPlusPlusTreeRandom, MatchesStdMapFromAnotherStartValue) { this->run(77, 6000); }

TYPED_TEST(BPlusPlusTreeRandom, RankAndPositionOfRankAreInverse) {
    // This shorter run only supplies a tree with more than one level, hence the lower height.
    this->run(5, 1500, 2);
    auto& tree = this->tree;
    for (std::uint32_t rank = 0; rank < tree.size(); ++rank) {
        ASSERT_EQ(tree.rank_of(tree.at_rank(rank)), rank);
    }
    std::uint32_t rank = 0;
    for (auto entry = tree.begin(); entry != tree.end(); ++entry, ++rank) {
        ASSERT_EQ(tree.at_rank(tree.rank_of(entry)), entry);
    }
    // The end counts as the position after the last entry, so it converts to the size and back.
    EXPECT_EQ(tree.rank_of(tree.end()), tree.size());
    EXPECT_EQ(tree.at_rank(tree.size()), tree.end());
}

}  // namespace
