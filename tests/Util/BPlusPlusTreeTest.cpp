// b_plus_plus_tree: layout, lookup, insertion with its split shapes, iteration, copy, move and
// clear, and the tree left intact when a node allocation fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Util/b_plus_plus_tree.h"
#include "Util/contiguous_hash.h"
#include "Util/string_ref.h"
#include "support/BPlusPlusTreeInspector.h"
#include "support/CountingAllocator.h"
#include "support/KeysInOrder.h"

namespace {

using text = string_ref<char>;

template <std::uint32_t Leaf, std::uint32_t Inner, class V = std::uint64_t>
using U64Tree = b_plus_plus_tree<bpptree_map_config_t<std::uint64_t, V, Leaf, Inner>>;
using Accounts = U64Tree<8, 37>;
using Names = b_plus_plus_tree<bpptree_map_config_t<std::uint32_t, std::string, 8, 64>>;
using IniKeys = b_plus_plus_tree<bpptree_map_config_t<text, text, 14, 19>>;
using Items = b_plus_plus_tree<bpptree_map_config_t<std::string, std::uint32_t, 8, 32>>;

// Leaves of 4 and inner nodes of 2 keys let a few hundred entries build many levels, so a single
// insertion can split several nodes. The allocator records the allocations.
template <class V>
using Counted = b_plus_plus_tree<bpptree_map_config_t<
    std::uint32_t, V, 4, 2, std::integral_constant<bool, true>, std::less<std::uint32_t>,
    CountingAllocator<std::pair<const std::uint32_t, V>>>>;

template <class Tree>
using Inspect = b_plus_plus_tree_inspector<Tree>;

// Appends keys 1000, 2000, ... at the end until `done` holds.
template <class Tree, class Done>
void appendUntil(Tree& tree, Done done) {
    std::uint64_t key = tree.empty() ? 0 : (--tree.end())->first;
    while (!done()) {
        // Gaps of 1000 leave room for a test to insert into one chosen leaf without reaching the
        // keys of the next.
        key += 1000;
        tree.insert(tree.end(), std::make_pair(key, typename Tree::mapped_type()));
    }
}

// Forty characters outgrow the inline buffer of the common std::string implementations, so these
// values own heap memory, and a wrongly copied or moved entry is more likely to show.
std::string longText(std::uint32_t key) { return std::string(40, 'x') + std::to_string(key); }

TEST(BPlusPlusTree, EmptyTreeOwnsNoNodeAndFindsNothing) {
    Accounts tree;
    EXPECT_TRUE(Inspect<Accounts>::is_empty_state(tree));
    EXPECT_EQ(tree.size(), 0u);
    EXPECT_EQ(tree.begin(), tree.end());
    EXPECT_EQ(tree.lower_bound(5u), tree.end());
    EXPECT_EQ(tree.find(5u), tree.end());
    EXPECT_EQ(tree.rank_of(tree.end()), 0u);
    EXPECT_EQ(tree.at_rank(0), tree.end());
    tree.clear();
    EXPECT_TRUE(Inspect<Accounts>::is_empty_state(tree));
}

TEST(BPlusPlusTree, FirstInsertionMakesOneLeafThatIsRootFirstAndLast) {
    Accounts tree;
    const auto result = tree.insert(std::make_pair(7u, 70u));
    EXPECT_TRUE(result.second);
    EXPECT_EQ(result.first, tree.begin());
    EXPECT_EQ(Inspect<Accounts>::height(tree), 1u);
    EXPECT_EQ(verify_tree(tree), "");
    EXPECT_EQ(tree.size(), 1u);
    EXPECT_EQ(std::next(tree.begin()), tree.end());
    EXPECT_EQ(std::prev(tree.end()), tree.begin());
}

TEST(BPlusPlusTree, LowerBoundFindsTheEqualOrNextKeyAndNothingPastTheLargest) {
    Accounts tree;
    for (std::uint64_t key = 10; key <= 1000; key += 10) {
        tree[key] = key;
    }
    struct Case {
        std::uint64_t sought;
        std::uint64_t found;  // 0: end
    };
    // The tree holds 10, 20, up to 1000. The cases cover a key before the first, exact hits, gaps
    // such as 11 leading to 20, and 1001, which has nothing after it.
    const Case cases[] = {{0, 10},     {10, 10},     {11, 20}, {500, 500},
                          {995, 1000}, {1000, 1000}, {1001, 0}};
    for (const Case& c : cases) {
        const auto at = tree.lower_bound(c.sought);
        if (c.found == 0) {
            EXPECT_EQ(at, tree.end()) << c.sought;
            EXPECT_EQ(tree.find(c.sought), tree.end()) << c.sought;
        } else {
            ASSERT_NE(at, tree.end()) << c.sought;
            EXPECT_EQ(at->first, c.found) << c.sought;
            // Only an exact hit may be found: 11 has the lower bound 20, yet `find` must return
            // the end.
            EXPECT_EQ(tree.find(c.sought) != tree.end(), c.found == c.sought) << c.sought;
        }
    }
}

TEST(BPlusPlusTree, BracketsInsertADefaultValueOnlyForAMissingKey) {
    enum class QueryKind : std::uint32_t { RandomOnline = 1, RecentTeammates = 2 };
    Names tree;
    for (std::uint32_t key = 0; key < 100; key += 2) {
        tree[key] = longText(key);
    }
    EXPECT_EQ(tree[40u], longText(40));
    EXPECT_EQ(tree.size(), 50u);
    // 41 is missing, so merely reading it adds an entry with an empty string, whereas reading 40
    // above left the size at 50.
    EXPECT_EQ(tree[41u], "");
    EXPECT_EQ(tree.size(), 51u);
    EXPECT_EQ(tree[1000u], "");
    EXPECT_EQ((--tree.end())->first, 1000u);
    // An enum key converts to its number. RecentTeammates is 2, a key already present, so the
    // value is replaced and the size stays at 52.
    tree[QueryKind::RecentTeammates] = "teammates";
    EXPECT_EQ(tree.find(2u)->second, "teammates");
    EXPECT_EQ(tree.size(), 52u);
    EXPECT_EQ(verify_tree(tree), "");
}

// One split shape: `run` builds a tree of one capacity, splits at `at` and expects halves of
// `left` and `right`.
struct SplitCase {
    const char* name;
    void (*run)(unsigned at, unsigned left, unsigned right);
    unsigned at;
    unsigned left;
    unsigned right;
};

void runSplitCases(std::initializer_list<SplitCase> cases) {
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(c.at, c.left, c.right);
    }
}

// A full root leaf gets one entry at `index`: it splits at L / 2 first.
template <class Tree>
void expectLeafSplit(unsigned index, unsigned left, unsigned right) {
    Tree tree;
    for (std::uint64_t i = 1; i <= Tree::leaf_capacity; ++i) {
        tree[i * 10] = i;
    }
    ASSERT_EQ(Inspect<Tree>::height(tree), 1u);
    // The tree holds 10, 20 and so on, so this key lands exactly at position `index`: 5 goes
    // before all of them, 35 at position 3, and 85 after the eighth entry.
    const std::uint64_t key = index * 10 + 5;
    tree[key] = 0;
    ASSERT_EQ(verify_tree(tree), "");
    ASSERT_EQ(Inspect<Tree>::height(tree), 2u);
    EXPECT_EQ(Inspect<Tree>::child_sizes(tree), (std::vector<unsigned>{left, right}));
    const auto leftKeys = Inspect<Tree>::leaf_keys(tree, {0});
    // The separator is the largest key of the left half, including the new one. With L = 8 and
    // index 3 the left leaf is 10, 20, 30, 35, 40 and the separator 40.
    EXPECT_EQ(Inspect<Tree>::separators(tree, {}), std::vector<std::uint64_t>{leftKeys.back()});
    EXPECT_EQ(tree.size(), Tree::leaf_capacity + 1);
}

// A position below L / 2 goes into the left half, L / 2 and above into the right. For L = 11 the
// halves start at 5 and 6, so index 4 gives 6 and 6 while index 5 gives 5 and 7.
TEST(BPlusPlusTree, FullLeafSplitsInTheDocumentedShapes) {
    runSplitCases({
        {"L=8 at 0", expectLeafSplit<U64Tree<8, 37>>, 0, 5, 4},
        {"L=8 at 3", expectLeafSplit<U64Tree<8, 37>>, 3, 5, 4},
        {"L=8 at 4 lands right", expectLeafSplit<U64Tree<8, 37>>, 4, 4, 5},
        {"L=8 at the end", expectLeafSplit<U64Tree<8, 37>>, 8, 4, 5},
        {"L=11 at 4", expectLeafSplit<U64Tree<11, 19>>, 4, 6, 6},
        {"L=11 at 5 lands right", expectLeafSplit<U64Tree<11, 19>>, 5, 5, 7},
        {"L=11 at the end", expectLeafSplit<U64Tree<11, 19>>, 11, 5, 7},
        {"L=14 at 6", expectLeafSplit<U64Tree<14, 19>>, 6, 8, 7},
        {"L=14 at 7 lands right", expectLeafSplit<U64Tree<14, 19>>, 7, 7, 8},
    });
}

// A root inner node with K keys over leaves of L = 8 gets its child `child` split.
template <class Tree>
void expectInnerSplit(unsigned child, unsigned left, unsigned right) {
    using I = Inspect<Tree>;
    Tree tree;
    appendUntil(
        tree, [&] { return I::height(tree) == 2 && I::size_at(tree, {}) == Tree::inner_capacity; });
    // K keys mean K + 1 leaves. Their identities are recorded to show that the split hands the
    // same nodes on in the same order.
    std::vector<const void*> before;
    for (unsigned c = 0; c <= Tree::inner_capacity; ++c) {
        before.push_back(I::node_id(tree, {c}));
    }
    // New keys directly above the leaf's first one stay within this leaf. A leaf of 4 takes four
    // more and splits on the fifth, and since the root is full, that split also splits the root
    // and raises the height to 3.
    std::uint64_t key = I::leaf_keys(tree, {child}).front();
    while (I::height(tree) == 2) {
        tree[++key] = 0;
    }
    ASSERT_EQ(verify_tree(tree), "");
    // The split leaf adds one key to the K present and one of them moves up into the new root, so
    // the halves share K keys: 32 and 32 for K = 64.
    EXPECT_EQ(I::child_sizes(tree), (std::vector<unsigned>{left, right}));
    // The leaves keep their order, with the split leaf's new right half after it.
    std::vector<const void*> after;
    for (unsigned half = 0; half < 2; ++half) {
        for (unsigned c = 0; c < I::child_sizes(tree)[half] + 1u; ++c) {
            after.push_back(I::node_id(tree, {half, c}));
        }
    }
    ASSERT_EQ(after.size(), before.size() + 1);
    // The leaf after the split one must be new. With it taken out, the remaining sequence has to
    // match the old one exactly.
    EXPECT_EQ(std::count(before.begin(), before.end(), after[child + 1]), 0);
    after.erase(after.begin() + child + 1);
    EXPECT_EQ(after, before);
}

// With an even K both halves are equal whichever child splits. With an odd K the half containing
// the split child gets the extra key: for K = 37, child 18 gives 19 and 18, child 19 gives 18 and
// 19.
TEST(BPlusPlusTree, FullInnerNodeSplitsIntoHalvesWhicheverChildSplit) {
    runSplitCases({
        {"K=64 first child", expectInnerSplit<U64Tree<8, 64>>, 0, 32, 32},
        {"K=64 child 31", expectInnerSplit<U64Tree<8, 64>>, 31, 32, 32},
        {"K=64 child 32 stays left as last child", expectInnerSplit<U64Tree<8, 64>>, 32, 32, 32},
        {"K=64 child 33 opens the right node", expectInnerSplit<U64Tree<8, 64>>, 33, 32, 32},
        {"K=64 last child", expectInnerSplit<U64Tree<8, 64>>, 64, 32, 32},
        {"K=32 child 16", expectInnerSplit<U64Tree<8, 32>>, 16, 16, 16},
        {"K=32 child 17", expectInnerSplit<U64Tree<8, 32>>, 17, 16, 16},
        {"K=122 child 61", expectInnerSplit<U64Tree<8, 122>>, 61, 61, 61},
        {"K=122 child 62", expectInnerSplit<U64Tree<8, 122>>, 62, 61, 61},
        {"K=37 child 18", expectInnerSplit<U64Tree<8, 37>>, 18, 19, 18},
        {"K=37 child 19", expectInnerSplit<U64Tree<8, 37>>, 19, 18, 19},
        {"K=19 child 9", expectInnerSplit<U64Tree<8, 19>>, 9, 10, 9},
        {"K=19 child 10", expectInnerSplit<U64Tree<8, 19>>, 10, 9, 10},
    });
}

TEST(BPlusPlusTree, PresentKeyKeepsItsEntryAndTheOfferedValueWhateverTheHint) {
    Names tree;
    for (std::uint32_t key = 0; key < 100; key += 2) {
        tree[key] = longText(key);
    }
    struct Case {
        const char* name;
        Names::const_iterator hint;
    };
    // These iterators are shared by all the cases, which works only because no case inserts an
    // entry.
    const Case cases[] = {
        {"right hint", tree.find(40u)},
        {"hint at the next entry", tree.find(42u)},
        {"far hint", tree.begin()},
        {"end hint", tree.end()},
        {"null hint", Names::const_iterator()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::pair<std::uint32_t, std::string> offered(40u, longText(9999));
        const auto result = tree.insert(c.hint, std::move(offered));
        EXPECT_FALSE(result.second);
        EXPECT_EQ(result.first, tree.find(40u));
        // Although the pair was passed as an rvalue, a refused insertion must not have moved the
        // string out of it.
        EXPECT_EQ(offered.second, longText(9999));
        EXPECT_EQ(tree.find(40u)->second, longText(40));
        EXPECT_EQ(tree.size(), 50u);
        EXPECT_EQ(verify_tree(tree), "");
    }
}

TEST(BPlusPlusTree, NewKeyLandsInOrderWhateverTheHint) {
    struct Case {
        const char* name;
        std::uint32_t hintKey;  // 1: begin, 2: end, 3: null
    };
    // 1, 2 and 3 select special hints, so they can't stand for keys here, even though the tree
    // does contain 2.
    const Case cases[] = {{"right hint", 42}, {"hint before the place", 40},
                          {"far hint", 90},   {"first entry", 1},
                          {"end hint", 2},    {"null hint", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since the insertion of 41 succeeds and changes the tree.
        Names tree;
        for (std::uint32_t key = 0; key < 100; key += 2) {
            tree[key] = longText(key);
        }
        const Names::const_iterator hint = c.hintKey == 1   ? tree.cbegin()
                                           : c.hintKey == 2 ? tree.cend()
                                           : c.hintKey == 3 ? Names::const_iterator()
                                                            : tree.find(c.hintKey);
        const auto result = tree.insert(hint, std::make_pair(41u, longText(41)));
        ASSERT_TRUE(result.second);
        EXPECT_EQ(result.first->first, 41u);
        EXPECT_EQ(std::prev(result.first)->first, 40u);
        EXPECT_EQ(std::next(result.first)->first, 42u);
        EXPECT_EQ(tree.size(), 51u);
        EXPECT_EQ(verify_tree(tree), "");
    }
}

TEST(BPlusPlusTree, IteratesInOrderBothWaysAcrossLeavesAndParents) {
    using Tiny = U64Tree<4, 2>;
    Tiny tree;
    std::mt19937 random(3);
    std::map<std::uint64_t, std::uint64_t> model;
    // Counting the model's entries rather than the draws means that repeated random keys don't
    // reduce the 300 distinct ones.
    while (model.size() < 300) {
        const std::uint64_t key = random() % 100000;
        model[key] = key;
        tree[key] = key;
    }
    ASSERT_GE(Inspect<Tiny>::height(tree), 4u);
    std::vector<std::uint64_t> expected;
    for (const auto& entry : model) {
        expected.push_back(entry.first);
    }
    EXPECT_EQ(keysInOrder(tree), expected);
    std::vector<std::uint64_t> backwards;
    for (auto entry = tree.rbegin(); entry != tree.rend(); ++entry) {
        backwards.push_back(entry->first);
    }
    EXPECT_EQ(backwards, std::vector<std::uint64_t>(expected.rbegin(), expected.rend()));
    // Walks that start at a looked-up entry, and that turn around.
    for (std::size_t start = 0; start < expected.size(); start += 7) {
        auto entry = tree.find(expected[start]);
        // Up to 20 steps forward, ending earlier at the last entry, so the end is never
        // dereferenced.
        for (std::size_t i = start; i + 1 < expected.size() && i < start + 20; ++i) {
            ASSERT_EQ((++entry)->first, expected[i + 1]);
        }
        // `i` starts where the forward walk stopped and goes back as far as 30 entries before
        // `start`. The bound is written as a sum because `start - 30` would wrap for small
        // unsigned values.
        for (std::size_t i = std::min(start + 20, expected.size() - 1); i > 0 && i + 30 > start;
             --i) {
            ASSERT_EQ((--entry)->first, expected[i - 1]);
        }
        // The second walk turns the other way: up to 20 back from an entry found by rank, then
        // forward past the starting point again.
        entry = tree.at_rank(static_cast<std::uint32_t>(start));
        std::size_t at = start;
        for (; at > 0 && at + 20 > start; --at) {
            ASSERT_EQ((--entry)->first, expected[at - 1]);
        }
        for (; at + 1 < expected.size() && at < start + 20; ++at) {
            ASSERT_EQ((++entry)->first, expected[at + 1]);
        }
    }
    EXPECT_EQ(std::prev(tree.end())->first, expected.back());
}

TEST(BPlusPlusTree, TextKeysOrderByUnsignedBytesShorterFirst) {
    // Compared as signed characters, "\x80" and the bytes above it would sort before "A". Here
    // they follow "\x7F", and a prefix precedes its longer forms.
    const std::vector<std::string> sorted = {"",  "A",    "a",    "ab",    "abc",       "b",
                                             "z", "\x7F", "\x80", "\xE9t", "\xE9t\xE9", "\xFF"};
    std::vector<std::string> shuffled = sorted;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    IniKeys views;
    Items strings;
    for (const std::string& key : shuffled) {
        // The views point into `shuffled`, which must stay unchanged as long as `views` is used;
        // `strings` holds its own copies.
        views[text(key)] = text(key);
        strings[key] = static_cast<std::uint32_t>(key.size());
    }
    std::vector<std::string> fromViews;
    for (const auto& entry : views) {
        fromViews.push_back(entry.first.str());
    }
    EXPECT_EQ(fromViews, sorted);
    EXPECT_EQ(keysInOrder(strings), sorted);
    EXPECT_NE(views.find(text("ab")), views.end());
    EXPECT_EQ(views.find(text("abcd")), views.end());
    EXPECT_EQ(views.lower_bound(text("abcd"))->first, text("b"));
    // "\xE9" itself is absent, so its lower bound is the next longer key that starts with it.
    EXPECT_EQ(strings.lower_bound(std::string("\xE9")), strings.find(std::string("\xE9t")));
}

TEST(BPlusPlusTree, CopyOfAnEmptyTreeOwnsNoNode) {
    using Tree = Counted<std::string>;
    const Tree empty;
    // Taken after the source is built, so any allocation made by the copy would show.
    const long before = AllocationLedger::live;
    Tree copy(empty);
    EXPECT_EQ(AllocationLedger::live, before);
    EXPECT_TRUE(Inspect<Tree>::is_empty_state(copy));
    copy[1u] = "one";
    EXPECT_EQ(verify_tree(copy), "");
}

TEST(BPlusPlusTree, CopyHoldsTheSameEntriesInHalfFullLeavesAndIsIndependent) {
    using Tree = U64Tree<8, 64, std::string>;
    Tree tree;
    std::mt19937 random(5);
    while (tree.size() < 2000) {
        const std::uint64_t key = random();
        tree[key] = longText(static_cast<std::uint32_t>(key));
    }
    Tree copy(tree);
    ASSERT_EQ(verify_tree(copy), "");
    EXPECT_EQ(keysInOrder(copy), keysInOrder(tree));
    for (const auto& entry : copy) {
        ASSERT_EQ(entry.second, tree.find(entry.first)->second);
    }
    // Appending splits every full last leaf at L / 2.
    std::vector<unsigned> leaves = Inspect<Tree>::leaf_sizes(copy);
    // The last leaf holds the remainder and is left out of the comparison. Copying 2000 entries in
    // order leaves 498 leaves of 4 and a last one of 8.
    leaves.pop_back();
    EXPECT_EQ(leaves, std::vector<unsigned>(leaves.size(), 4u));
    // Changing a value and erasing an entry in the copy must leave the source alone, which would
    // fail if they shared nodes.
    copy.begin()->second = "changed";
    copy.erase(std::prev(copy.end()));
    EXPECT_NE(tree.begin()->second, "changed");
    EXPECT_EQ(tree.size(), 2000u);
    Tree assigned;
    // The target already holds an entry, so the assignment has to replace content and not just
    // fill an empty tree.
    assigned[1u] = "old";
    assigned = tree;
    EXPECT_EQ(keysInOrder(assigned), keysInOrder(tree));
    EXPECT_EQ(verify_tree(assigned), "");
}

TEST(BPlusPlusTree, MovedTreeTakesTheNodesAndLeavesTheSourceEmpty) {
    Names tree;
    for (std::uint32_t key = 0; key < 500; ++key) {
        tree[key] = longText(key);
    }
    Names moved(std::move(tree));
    EXPECT_EQ(verify_tree(moved), "");
    EXPECT_EQ(moved.size(), 500u);
    EXPECT_EQ((--moved.end())->first, 499u);
    EXPECT_TRUE(Inspect<Names>::is_empty_state(tree));
    // The moved-from tree has to be usable again, not merely destructible.
    tree[7u] = "reused";
    EXPECT_EQ(verify_tree(tree), "");

    Names assigned;
    assigned[1u] = "replaced";
    assigned = std::move(moved);
    EXPECT_EQ(verify_tree(assigned), "");
    EXPECT_EQ(assigned.size(), 500u);
    // The value from the source has to win over the "replaced" entry that the target held under
    // the same key.
    EXPECT_EQ(assigned.find(1u)->second, longText(1));
    EXPECT_TRUE(Inspect<Names>::is_empty_state(moved));

    assigned.swap(tree);
    EXPECT_EQ(verify_tree(assigned), "");
    EXPECT_EQ(verify_tree(tree), "");
    EXPECT_EQ(assigned.size(), 1u);
    EXPECT_EQ(tree.size(), 500u);
    // Erasing inside and appending at the end after the swap shows that the root and the last leaf
    // now belong to this tree.
    tree.erase(250u);
    tree[1000u] = "after the move";
    EXPECT_EQ(verify_tree(tree), "");
}

TEST(BPlusPlusTree, TreesStayValidWhileAGrowingHashMapMovesThem) {
    // Like the text readers: key tables of views into text that outlives them.
    std::deque<std::string> texts;
    // Declared after `texts`, so it is destroyed first and the views in it never outlive their
    // strings. The deque keeps those strings in place while more are added.
    contiguous_hash<chash_map_config_t<std::uint32_t, IniKeys>> tables;
    for (std::uint32_t table = 0; table < 300; ++table) {
        IniKeys& keys = tables[table];
        for (std::uint32_t i = 0; i < table % 40 + 1; ++i) {
            // 7919 shares no factor with 1000, so up to 40 consecutive values of `i` give distinct
            // remainders, such as 0, 919 and 838. The size check below depends on having no
            // duplicates.
            texts.push_back("key" + std::to_string(i * 7919 % 1000));
            keys[text(texts.back())] = text(texts.back());
        }
    }
    for (std::uint32_t table = 0; table < 300; ++table) {
        const IniKeys& keys = tables.find(table)->second;
        ASSERT_EQ(verify_tree(keys), "") << table;
        ASSERT_EQ(keys.size(), table % 40 + 1) << table;
        for (const auto& entry : keys) {
            ASSERT_EQ(entry.first, entry.second);
        }
    }
}

TEST(BPlusPlusTree, ClearFreesEveryNodeAndTheTreeCanBeRefilled) {
    using Tree = Counted<std::string>;
    const long before = AllocationLedger::live;
    Tree tree;
    for (std::uint32_t key = 0; key < 300; ++key) {
        tree[key] = longText(key);
    }
    // 300 entries need at least 75 leaves of 4, so more than 50 allocations must be live.
    EXPECT_GT(AllocationLedger::live, before + 50);
    tree.clear();
    EXPECT_EQ(AllocationLedger::live, before);
    EXPECT_TRUE(Inspect<Tree>::is_empty_state(tree));
    // A second clear must cope with a tree that has no nodes left.
    tree.clear();
    tree[3u] = "again";
    EXPECT_EQ(verify_tree(tree), "");
    EXPECT_EQ(tree.size(), 1u);
}

// Every insertion is first tried with the 1st, 2nd, ... allocation failing, until one succeeds.
TEST(BPlusPlusTree, FailedNodeAllocationLeavesTheTreeAsItWas) {
    using Tree = Counted<std::string>;
    Tree tree;
    std::mt19937 random(9);
    long deepestCascade = 0;
    for (unsigned step = 0; step < 400; ++step) {
        const std::uint32_t key = random() % 2000;
        const auto keysBefore = keysInOrder(tree);
        const long liveBefore = AllocationLedger::live;
        // The same insertion is repeated with a later allocation failing each time, so every
        // allocation it makes gets its turn to fail.
        for (long failing = 1;; ++failing) {
            AllocationLedger::failAt(failing);
            try {
                // Steps alternate between the brackets and a hinted insertion, so both ways in are
                // held to the same guarantee.
                if (step % 2 == 0) {
                    tree[key] = longText(key);
                } else {
                    tree.insert(tree.lower_bound(key), std::make_pair(key, longText(key)));
                }
                // Disarmed at once, so that the checks and the next step can't run into a failure
                // still pending.
                AllocationLedger::neverFail();
                // Success on attempt n means that the insertion made n - 1 allocations: none if it
                // succeeds at once, as it does for a key already present or a leaf with room.
                deepestCascade = std::max(deepestCascade, failing - 1);
                break;
            } catch (const std::bad_alloc&) {
                // After a failure the tree must be valid, hold the same keys and own as many
                // allocations as before, so nodes obtained before the failing one have been
                // released.
                ASSERT_EQ(verify_tree(tree), "") << "step " << step;
                ASSERT_EQ(keysInOrder(tree), keysBefore) << "step " << step;
                ASSERT_EQ(AllocationLedger::live, liveBefore) << "step " << step;
            }
        }
        ASSERT_EQ(tree.find(key)->second, longText(key));
    }
    EXPECT_GE(Inspect<Tree>::height(tree), 5u);
    // At least one insertion needed four or more allocations, so failures were also tried in the
    // middle of splits that reach several levels up.
    EXPECT_GE(deepestCascade, 4);
}

}  // namespace
