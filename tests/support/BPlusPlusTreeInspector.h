// Reads the internals of a b_plus_plus_tree, checks every invariant of its layout and describes
// the shape of its upper levels for the split, borrow and merge tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "Util/b_plus_plus_tree.h"

// Walks a tree's nodes directly. verify settles the empty case first, then check_node_ recurses
// from the root and collects the leaves from left to right; check_chain_ and check_order_ hold the
// linked list and the keys against that collected sequence, so they run only once the recursion
// has found no fault. The other public functions report on the whole tree, on the leaf chain, or
// on one node named by a list of child indices. They check nothing on the way, so a path must name
// children that exist.
template <class Config>
struct b_plus_plus_tree_inspector<b_plus_plus_tree<Config>> {
    using tree_t = b_plus_plus_tree<Config>;
    using node_t = typename tree_t::node_t;
    using leaf_t = typename tree_t::leaf_node_t;
    using inner_t = typename tree_t::inner_node_t;
    using key_t = typename tree_t::key_type;

    // Empty when every invariant holds, else a description of the first one broken.
    static std::string verify(const tree_t& tree) {
        // The sentinel takes the place of a null pointer: it is the root of an empty tree, the
        // parent of the real root and both ends of the leaf chain.
        const node_t* sentinel = &tree.sentinel_;
        if (tree.sentinel_.count != 0 || tree.sentinel_.level != 0) {
            return "the sentinel's count or level is not 0";
        }
        if (tree.root_() == sentinel) {
            if (tree.sentinel_.prev != sentinel || tree.sentinel_.next != sentinel) {
                return "an empty tree's first or last leaf is not the sentinel";
            }
            return std::string();
        }
        if (tree.root_()->parent != sentinel) {
            return "the root's parent is not the sentinel";
        }
        std::vector<const leaf_t*> leaves;
        std::string problem = check_node_(tree, tree.root_(), true, leaves);
        if (!problem.empty()) {
            return problem;
        }
        // check_chain_ calls front() and back(), which is valid here: a check_node_ without a
        // problem has appended at least one leaf.
        problem = check_chain_(tree, leaves);
        if (!problem.empty()) {
            return problem;
        }
        return check_order_(leaves);
    }

    // Stricter than verify, which also accepts a filled tree: root, first leaf and last leaf must
    // all be the sentinel again.
    static bool is_empty_state(const tree_t& tree) {
        const node_t* sentinel = &tree.sentinel_;
        return tree.root_() == sentinel && tree.sentinel_.prev == sentinel &&
               tree.sentinel_.next == sentinel && tree.sentinel_.count == 0;
    }

    // Levels of nodes: 0 for an empty tree, 1 for a root leaf.
    static unsigned height(const tree_t& tree) {
        // Levels count upwards from the leaves at 0, so a root of level 2 gives a height of 3.
        return tree.empty() ? 0 : tree.root_()->level + 1;
    }

    // Entries of each child of the node at `path` (child indices from the root) when the
    // children are leaves, their key counts when they are inner nodes.
    static std::vector<unsigned> child_sizes(const tree_t& tree, std::vector<unsigned> path = {}) {
        // The path must lead to an inner node, as its keys and children are read; the default
        // empty path names the root, which must then not be a leaf.
        const inner_t* inner = tree_t::inner_(node_at_(tree, path));
        std::vector<unsigned> sizes;
        // A node with k keys has k + 1 children, hence the <=: 3 keys give 4 sizes.
        for (unsigned c = 0; c <= inner->key_count; ++c) {
            sizes.push_back(size_of_(inner->children[c]));
        }
        return sizes;
    }

    // Entries of every leaf, along the leaf chain.
    static std::vector<unsigned> leaf_sizes(const tree_t& tree) {
        std::vector<unsigned> sizes;
        // The chain is a ring through the sentinel, so the walk ends on coming back to it, and in
        // an empty tree it ends at once.
        for (const auto* leaf = tree.sentinel_.next; leaf != &tree.sentinel_; leaf = leaf->next) {
            sizes.push_back(leaf->count);
        }
        return sizes;
    }

    // Entries of a leaf, keys of an inner node.
    static unsigned size_at(const tree_t& tree, std::vector<unsigned> path) {
        return size_of_(node_at_(tree, path));
    }

    static bool is_leaf(const tree_t& tree, std::vector<unsigned> path) {
        return node_at_(tree, path)->level == 0;
    }

    // The identity of a node, to follow it through a split.
    static const void* node_id(const tree_t& tree, std::vector<unsigned> path) {
        return node_at_(tree, path);
    }

    static std::vector<key_t> leaf_keys(const tree_t& tree, std::vector<unsigned> path) {
        // The path must end at a leaf, since its entries are read through the leaf type.
        const leaf_t* leaf = tree_t::leaf_(node_at_(tree, path));
        std::vector<key_t> keys;
        for (unsigned i = 0; i < leaf->count; ++i) {
            keys.push_back(leaf->key(i));
        }
        return keys;
    }

    static std::vector<key_t> separators(const tree_t& tree, std::vector<unsigned> path) {
        const inner_t* inner = tree_t::inner_(node_at_(tree, path));
        // Only the first key_count places of the array are separators; what lies behind them is
        // left out.
        return std::vector<key_t>(inner->keys, inner->keys + inner->key_count);
    }

    // A position inside the leaf at `path`, even one without an entry.
    static typename tree_t::iterator position(tree_t& tree, std::vector<unsigned> path,
                                              unsigned index) {
        // The index goes in unchecked, so it may equal or exceed the leaf's count.
        return typename tree_t::iterator(
            typename tree_t::pos_t{tree_t::leaf_(node_at_(tree, path)), index});
    }

private:
    // The path {1, 0} goes to the root's second child and then to that node's first child; an
    // empty path gives the root. Every node stepped through, before the last, must be an inner
    // node.
    static node_t* node_at_(const tree_t& tree, const std::vector<unsigned>& path) {
        node_t* node = tree.root_();
        for (unsigned c : path) {
            node = tree_t::inner_(node)->children[c];
        }
        return node;
    }

    // For an inner node this is the number of its own keys, not its count, which is the total of
    // entries below it.
    static unsigned size_of_(const node_t* node) {
        return node->level == 0 ? node->count : static_cast<const inner_t*>(node)->key_count;
    }

    // Equality comes from the tree's own ordering, neither key being less than the other, so the
    // key type needs no operator==.
    static bool equal_(const key_t& a, const key_t& b) {
        const typename tree_t::key_compare less{};
        return !less(a, b) && !less(b, a);
    }

    // Largest key below `node`.
    static const key_t& largest_(const node_t* node) {
        // Follows the last child on each level, children[key_count], down to the rightmost leaf,
        // whose last entry is the largest.
        while (node->level != 0) {
            const inner_t* inner = static_cast<const inner_t*>(node);
            node = inner->children[inner->key_count];
        }
        const leaf_t* leaf = static_cast<const leaf_t*>(node);
        return leaf->key(leaf->count - 1);
    }

    static std::string check_node_(const tree_t& tree, const node_t* node, bool is_root,
                                   std::vector<const leaf_t*>& leaves) {
        std::ostringstream problem;
        if (node->level == 0) {
            // The root may shrink to a single entry; any other leaf must be at least half full,
            // rounded down, so a capacity of 7 would ask for 3.
            const unsigned minimum = is_root ? 1 : tree_t::leaf_capacity / 2;
            if (node->count < minimum || node->count > tree_t::leaf_capacity) {
                problem << "a leaf holds " << node->count << " entries";
                return problem.str();
            }
            // Children are visited from index 0 upwards, so the leaves arrive here in the order
            // that the chain and the keys must follow.
            leaves.push_back(static_cast<const leaf_t*>(node));
            return std::string();
        }
        const inner_t* inner = static_cast<const inner_t*>(node);
        const unsigned minimum = is_root ? 1 : tree_t::inner_capacity / 2;
        if (inner->key_count < minimum || inner->key_count > tree_t::inner_capacity) {
            problem << "an inner node of level " << node->level << " holds " << inner->key_count
                    << " keys";
            return problem.str();
        }
        unsigned entries = 0;
        for (unsigned c = 0; c <= inner->key_count; ++c) {
            const node_t* child = inner->children[c];
            if (child->parent != node) {
                return "a child's parent link does not point at its parent";
            }
            if (child->level + 1 != node->level) {
                return "a child's level is not one below its parent's";
            }
            // A separator equals the largest key on its left. With integer keys and separators 10
            // and 20, the first child ends at exactly 10, the second at exactly 20, and the third
            // holds what is above 20. That last child has no separator, hence the bound on c.
            if (c < inner->key_count && !equal_(inner->keys[c], largest_(child))) {
                problem << "separator " << c << " of a level " << node->level
                        << " node is not the largest key of its left subtree";
                return problem.str();
            }
            const std::string below = check_node_(tree, child, false, leaves);
            if (!below.empty()) {
                return below;
            }
            // The recursion has just confirmed the child's own count, so adding up the direct
            // children is enough to check the total.
            entries += child->count;
        }
        if (entries != node->count) {
            problem << "a level " << node->level << " node counts " << node->count
                    << " entries for " << entries << " below it";
            return problem.str();
        }
        return std::string();
    }

    static std::string check_chain_(const tree_t& tree, const std::vector<const leaf_t*>& leaves) {
        const auto* sentinel = &tree.sentinel_;
        if (tree.sentinel_.next != leaves.front() || tree.sentinel_.prev != leaves.back()) {
            return "the sentinel does not name the first and last leaf";
        }
        if (leaves.front()->prev != sentinel || leaves.back()->next != sentinel) {
            return "the leaf chain does not end at the sentinel";
        }
        // Each neighbouring pair is checked in both directions, as a split or merge could mend one
        // link and miss the other. A single leaf has no pair and passes.
        for (std::size_t i = 0; i + 1 < leaves.size(); ++i) {
            if (leaves[i]->next != leaves[i + 1]) {
                return "a leaf's next link skips or repeats a leaf";
            }
            if (leaves[i + 1]->prev != leaves[i]) {
                return "a leaf's prev link does not mirror its neighbour's next";
            }
        }
        return std::string();
    }

    static std::string check_order_(const std::vector<const leaf_t*>& leaves) {
        const typename tree_t::key_compare less{};
        const key_t* previous = nullptr;
        for (const leaf_t* leaf : leaves) {
            for (unsigned i = 0; i < leaf->count; ++i) {
                // Strict order means that equal neighbours fail too, so duplicates are reported.
                // previous carries over from one leaf to the next, which compares the last key of
                // a leaf with the first of its successor.
                if (previous != nullptr && !less(*previous, leaf->key(i))) {
                    return "keys are not in strictly ascending order";
                }
                previous = &leaf->key(i);
            }
        }
        return std::string();
    }
};

// Deduces the tree type from the argument, so a test need not spell out the inspector's
// specialization.
template <class Tree>
std::string verify_tree(const Tree& tree) {
    return b_plus_plus_tree_inspector<Tree>::verify(tree);
}
