// b_plus_plus_tree erasure: the borrow, merge and root-collapse shapes of the pending-query
// trees (L = 8, K = 64), erasure returning the successor, and positions outside the contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Util/b_plus_plus_tree.h"
#include "support/BPlusPlusTreeInspector.h"
#include "support/CountingAllocator.h"
#include "support/KeysInOrder.h"
#include "support/LogCapture.h"

namespace {

using Queries = b_plus_plus_tree<bpptree_map_config_t<std::uint32_t, std::uint32_t, 8, 64>>;
using Inspect = b_plus_plus_tree_inspector<Queries>;
using Sizes = std::vector<unsigned>;

// Each call goes 100 above the largest key, giving 100, 200, 300 and so on, so that other helpers
// have 99 free keys in each gap.
void append(Queries& tree) {
    const std::uint32_t key = tree.empty() ? 100 : std::prev(tree.end())->first + 100;
    // An append to a full last leaf leaves 4 entries behind and puts 5 in the new one, so an
    // appended tree has leaves of 4 before its last.
    tree.insert(tree.end(), std::make_pair(key, key));
}

// Inserts `count` keys just above the first key of the leaf at `path`.
void addToLeaf(Queries& tree, const Sizes& path, unsigned count) {
    // Read once up front, because an insertion may split the leaf. With `count` below 100 the new
    // keys stay under the next appended key.
    const std::uint32_t first = Inspect::leaf_keys(tree, path).front();
    for (std::uint32_t extra = 1; extra <= count; ++extra) {
        tree[first + extra] = 0;
    }
}

void growLeaf(Queries& tree, const Sizes& path, unsigned size) {
    const unsigned now = Inspect::size_at(tree, path);
    // The sizes are unsigned: without the comparison, a wanted 4 against a present 5 would wrap to
    // a huge count. A leaf that is already large enough is left alone.
    addToLeaf(tree, path, size > now ? size - now : 0);
}

// A root over leaves of the given sizes (4 to 8), keys 100 apart plus the ones that fill.
Queries withLeaves(const Sizes& sizes) {
    Queries tree;
    // For three leaves this makes 13 entries: the ninth splits the root leaf into 4 and 5, the
    // thirteenth splits the last leaf again, giving 4, 4, 5.
    for (unsigned i = 0; i < 4 * (sizes.size() - 1) + 5; ++i) {
        append(tree);
    }
    for (unsigned leaf = 0; leaf < sizes.size(); ++leaf) {
        growLeaf(tree, {leaf}, sizes[leaf]);
        // Only the last leaf can be above its target, with 5 where 4 is wanted. Erasing down to 4
        // doesn't underflow, so the neighbours keep their sizes.
        while (Inspect::size_at(tree, {leaf}) > sizes[leaf]) {
            tree.erase(Inspect::leaf_keys(tree, {leaf}).back());
        }
    }
    EXPECT_EQ(Inspect::child_sizes(tree), sizes);
    return tree;
}

// A root over inner nodes with the given key counts (32 to 64), over leaves of 4 and 5.
Queries withInners(const Sizes& keyCounts) {
    Queries tree;
    // Appending fills the last inner node to 64 keys and then splits it into 32 and 32. Stopping
    // at the split that yields the wanted number of nodes therefore leaves each of them at 32,
    // ready to be grown.
    while (!(Inspect::height(tree) == 3 && Inspect::child_sizes(tree).size() == keyCounts.size() &&
             Inspect::child_sizes(tree).back() == 32)) {
        append(tree);
    }
    for (unsigned inner = 0; inner < keyCounts.size(); ++inner) {
        // Each split of a leaf never grown before adds one key.
        for (unsigned leaf = 0; Inspect::size_at(tree, {inner}) < keyCounts[inner]; ++leaf) {
            const auto keys = Inspect::leaf_keys(tree, {inner, leaf});
            // A gap of 100 marks an untouched leaf. Five more entries split a leaf of 4 into 4 and
            // 5, and both halves then begin with adjacent keys, so the loop passes over the new
            // half instead of splitting it again.
            if (keys[1] - keys[0] == 100) {
                addToLeaf(tree, {inner, leaf}, 5);
            }
        }
    }
    EXPECT_EQ(Inspect::child_sizes(tree), keyCounts);
    return tree;
}

// Erases the first key of the leaf at `path` and checks the rest is intact.
void eraseFirstOf(Queries& tree, const Sizes& path) {
    // Taken before the erasure, so the comparison also catches entries lost or reordered while
    // siblings lend or merge.
    std::vector<std::uint32_t> expected = keysInOrder(tree);
    const std::uint32_t key = Inspect::leaf_keys(tree, path).front();
    expected.erase(std::find(expected.begin(), expected.end(), key));
    EXPECT_EQ(tree.erase(key), 1u);
    EXPECT_EQ(verify_tree(tree), "");
    EXPECT_EQ(keysInOrder(tree), expected);
}

// One rebalancing shape: the sizes below the root before and after erasing the first key under
// its child `erasedIn`; no sizes after means the root collapsed.
struct ShapeCase {
    const char* name;
    Sizes before;
    unsigned erasedIn;
    Sizes after;
};

// `below` leads from the erased child to the leaf erased from; a collapsed root has `height`
// levels and `rootSize` entries or keys.
void runShapeCases(std::initializer_list<ShapeCase> cases, Queries (*build)(const Sizes&),
                   const Sizes& below, unsigned height, unsigned rootSize) {
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Queries tree = build(c.before);
        const unsigned size = tree.size();
        // With an empty `below` the erased child is itself the leaf; with {0} the path goes on to
        // the first leaf under an inner node.
        Sizes path{c.erasedIn};
        path.insert(path.end(), below.begin(), below.end());
        eraseFirstOf(tree, path);
        EXPECT_EQ(tree.size(), size - 1);
        if (c.after.empty()) {
            EXPECT_EQ(Inspect::height(tree), height);
            // The empty path names the root. Two leaves collapse to 3 + 4 = 7 entries, two inner
            // nodes to 31 + 32 keys plus the root's separator, 64.
            EXPECT_EQ(Inspect::size_at(tree, {}), rootSize);
        } else {
            EXPECT_EQ(Inspect::height(tree), height + 1);
            EXPECT_EQ(Inspect::child_sizes(tree), c.after);
        }
    }
}

TEST(BPlusPlusTreeErase, UnderflowingLeafBorrowsOrMergesInTheDocumentedShapes) {
    // An erasure takes a leaf of 4 down to 3. A sibling above 4 then gives half of its surplus
    // over 3, rounded down: from 6 one entry moves, leaving 5 and 4, and from 8 two move, leaving
    // 6 and 5. Siblings of 4 can't lend, so the leaves merge into 7.
    runShapeCases(
        {
            {"both siblings lend, equally: the right one", {5, 4, 5}, 1, {5, 4, 4}},
            {"both siblings lend, the left holds more", {6, 4, 5}, 1, {5, 4, 5}},
            {"only the left sibling lends", {5, 4, 4}, 1, {4, 4, 4}},
            {"only the right sibling lends", {4, 4, 5}, 1, {4, 4, 4}},
            {"no sibling lends: merge into the left", {4, 4, 4}, 1, {7, 4}},
            {"first child absorbs its right sibling", {4, 4, 5}, 0, {7, 5}},
            {"last child is absorbed by its left sibling", {5, 4, 4}, 2, {5, 7}},
            {"first child borrows from 5", {4, 5, 5}, 0, {4, 4, 5}},
            {"first child borrows from 6", {4, 6, 5}, 0, {4, 5, 5}},
            {"first child borrows from 7", {4, 7, 5}, 0, {5, 5, 5}},
            {"first child borrows from 8", {4, 8, 5}, 0, {5, 6, 5}},
            {"last child borrows from 5", {5, 5, 4}, 2, {5, 4, 4}},
            {"last child borrows from 6", {5, 6, 4}, 2, {5, 5, 4}},
            {"last child borrows from 7", {5, 7, 4}, 2, {5, 5, 5}},
            {"last child borrows from 8", {5, 8, 4}, 2, {5, 6, 5}},
            {"a merge that empties the root makes its child the root", {4, 4}, 0, {}},
        },
        withLeaves, {}, 1, 7);
}

// An inner node of 32 drops to 31 keys. A sibling of 64 hands over (64 - 31) / 2 = 16, which makes
// 48 and 47, while one of 34 hands over a single key. Merging with a sibling of 32 also takes in
// the separator between them: 31 + 32 + 1 = 64, exactly the capacity.
TEST(BPlusPlusTreeErase, UnderflowingInnerNodeShiftsOrMergesInTheDocumentedShapes) {
    // The first leaf merges with its sibling of 4, so its inner node loses one key.
    runShapeCases(
        {
            {"a sibling of 33 lends one key", {32, 32, 33}, 1, {32, 32, 32}},
            {"siblings of 32 merge into 64", {32, 32, 32}, 1, {64, 32}},
            {"first child absorbs its right sibling", {32, 32, 32}, 0, {64, 32}},
            {"last child is absorbed by its left sibling", {32, 32, 32}, 2, {32, 64}},
            {"both siblings lend, equally: the right one", {33, 32, 33}, 1, {33, 32, 32}},
            {"both siblings lend, the left holds more", {34, 32, 33}, 1, {33, 32, 33}},
            {"a right sibling of 64 lends 16", {32, 32, 64}, 1, {32, 47, 48}},
            {"a left sibling of 64 lends 16", {64, 32, 32}, 1, {48, 47, 32}},
            {"a merge that empties the root makes its child the root", {32, 32}, 0, {}},
        },
        withInners, {0}, 2, 64);
}

TEST(BPlusPlusTreeErase, ErasingTheLastEntryFreesTheLeafAndReturnsTheEmptyState) {
    using Tree = b_plus_plus_tree<bpptree_map_config_t<
        std::uint32_t, std::string, 8, 64, std::integral_constant<bool, true>,
        std::less<std::uint32_t>, CountingAllocator<std::pair<const std::uint32_t, std::string>>>>;
    // Read before the tree exists, so returning to this value means that the tree holds no
    // allocation at all.
    const long before = AllocationLedger::live;
    Tree tree;
    tree[5u] = "five";
    EXPECT_EQ(tree.erase(tree.begin()), tree.end());
    EXPECT_TRUE(b_plus_plus_tree_inspector<Tree>::is_empty_state(tree));
    EXPECT_EQ(AllocationLedger::live, before);
    tree[6u] = "six";
    EXPECT_EQ(verify_tree(tree), "");
    EXPECT_EQ(b_plus_plus_tree_inspector<Tree>::height(tree), 1u);
}

// The minimum of 4 entries doesn't apply to a root leaf, which has no sibling to borrow from or
// merge with.
TEST(BPlusPlusTreeErase, RootLeafShrinksWithoutRebalancingDownToItsLastEntry) {
    Queries tree;
    for (std::uint32_t key = 1; key <= 8; ++key) {
        tree[key] = key;
    }
    for (std::uint32_t key = 1; key < 8; ++key) {
        tree.erase(key);
        ASSERT_EQ(verify_tree(tree), "");
        ASSERT_EQ(Inspect::height(tree), 1u);
        ASSERT_EQ(tree.size(), 8 - key);
    }
    EXPECT_EQ(tree.begin()->first, 8u);
}

TEST(BPlusPlusTreeErase, ErasingALargestKeyRewritesTheSeparatorsAbove) {
    Queries tree = withInners({32, 32, 32});
    // The last leaf of the first inner node: its largest key bounds the root's first child.
    const unsigned last = Inspect::size_at(tree, {0});
    // With 6 entries the leaf can lose one without underflowing, so only the separators change.
    // The added keys sit near the front and leave the largest key as it was.
    growLeaf(tree, {0, last}, 6);
    const std::uint32_t largest = Inspect::leaf_keys(tree, {0, last}).back();
    ASSERT_EQ(Inspect::separators(tree, {})[0], largest);
    tree.erase(largest);
    const std::uint32_t next = Inspect::leaf_keys(tree, {0, last}).back();
    EXPECT_EQ(Inspect::separators(tree, {})[0], next);
    EXPECT_EQ(verify_tree(tree), "");
    // In a leaf that is not its parent's last child, only the parent's separator changes.
    growLeaf(tree, {1, 0}, 6);
    const std::uint32_t inFirst = Inspect::leaf_keys(tree, {1, 0}).back();
    tree.erase(inFirst);
    EXPECT_EQ(Inspect::separators(tree, {1})[0], Inspect::leaf_keys(tree, {1, 0}).back());
    EXPECT_EQ(verify_tree(tree), "");
}

TEST(BPlusPlusTreeErase, ErasureAtAPositionReturnsTheFollowingEntryAfterRebalancing) {
    struct Case {
        const char* name;
        Sizes shape;
        unsigned leaf;
        bool largestOfLeaf;
    };
    const Case cases[] = {
        {"successor in the next leaf, leaves merged", {4, 4, 5}, 0, true},
        {"successor in the next leaf, borrowed from it", {4, 5, 5}, 0, true},
        {"merged into the left sibling", {5, 4, 4}, 1, true},
        {"borrowed from the left sibling", {4, 6, 4}, 2, false},
        {"the last entry of the tree", {4, 4, 5}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Queries tree = withLeaves(c.shape);
        const auto keys = Inspect::leaf_keys(tree, {c.leaf});
        const std::uint32_t erased = c.largestOfLeaf ? keys.back() : keys.front();
        // The successor's key is copied before the erasure, because rebalancing may move that
        // entry to another leaf and the iterator can't be relied on afterwards.
        const auto following = std::next(tree.find(erased));
        const bool wasLast = following == tree.end();
        const std::uint32_t expected = wasLast ? 0 : following->first;
        const auto result = tree.erase(tree.find(erased));
        EXPECT_EQ(verify_tree(tree), "");
        if (wasLast) {
            EXPECT_EQ(result, tree.end());
        } else {
            ASSERT_NE(result, tree.end());
            EXPECT_EQ(result->first, expected);
        }
        EXPECT_EQ(tree.find(erased), tree.end());
    }
}

TEST(BPlusPlusTreeErase, ErasingAMissingKeyChangesNothing) {
    Queries empty;
    EXPECT_EQ(empty.erase(3u), 0u);
    EXPECT_EQ(empty.erase(empty.end()), empty.end());
    Queries tree = withLeaves({5, 5, 5});
    const auto keys = keysInOrder(tree);
    // The three missing keys fall into a gap between entries, below the smallest key and above the
    // largest.
    EXPECT_EQ(tree.erase(150u), 0u);
    EXPECT_EQ(tree.erase(1u), 0u);
    EXPECT_EQ(tree.erase(100000u), 0u);
    EXPECT_EQ(tree.erase(tree.end()), tree.end());
    EXPECT_EQ(keysInOrder(tree), keys);
    EXPECT_EQ(verify_tree(tree), "");
}

TEST(BPlusPlusTreeErase, ErasingAtAPositionWithoutAnEntryAssertsAndChangesNothing) {
    Queries tree = withLeaves({5, 5, 5});
    const auto keys = keysInOrder(tree);
    // Besides the default iterator, these are index 5, just past the entries of a leaf of 5, and
    // index 7, which is within the capacity of 8 but holds no entry.
    const Queries::iterator invalid[] = {Queries::iterator(), Inspect::position(tree, {1}, 5),
                                         Inspect::position(tree, {2}, 7)};
    for (const auto& position : invalid) {
        // One capture per position, so that each erasure has to log its own message.
        LogCapture log;
        EXPECT_EQ(tree.erase(position), tree.end());
        EXPECT_TRUE(
            log.contains("Assert failed: b_plus_plus_tree: erase at a position without "
                         "an entry"));
        EXPECT_EQ(keysInOrder(tree), keys);
        EXPECT_EQ(verify_tree(tree), "");
    }
}

}  // namespace
