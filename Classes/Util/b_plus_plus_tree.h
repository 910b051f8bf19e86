// Ordered map with order statistics: the client's sorted key tables (text readers, account
// caches and pending queries, owned items).
//
// Layout: a B+ tree. Leaves hold up to `leaf_capacity` entries (std::pair<const key, mapped>)
// in ascending key order and are linked both ways; inner nodes hold up to `inner_capacity`
// separator keys and one child more, keys[i] being the largest key below children[i] (the last
// child has no separator of its own). Every node's `count` is the number of entries below it,
// so the root's count is the size and a rank converts to a position (and back) in one walk.
// The tree object holds the sentinel, a leaf header whose `parent` is the root and whose
// `count` and `level` are 0; its `prev` and `next` (last and first leaf) close the leaf chain
// into a ring. The root's parent, the first leaf's prev and the last leaf's next point at it,
// and every upward walk and every walk along the leaves stops there. An empty tree owns no
// node: root, first and last leaf are the sentinel.
//
// Capacities are configuration constants, not derived from the host's type sizes, so that the
// split and merge shapes are the same on every target. A full leaf splits at L / 2 before the
// new entry is placed; a full inner node splits so that both halves end with K / 2 keys (one
// more on one side for odd K). Below the root a leaf keeps at least L / 2 entries and an inner
// node at least K / 2 keys; a node that drops under that borrows half the difference from a
// sibling that has more, or merges with it. Nodes under another parent are never used.
//
// Costs: a lookup descends once, halving each node's keys (without branches for integer keys).
// Insertion at a correct hint, and operator[] after its lookup, place the entry without a
// second descent. Entries move by move construction (the key, being const, is copied), never by
// copy of the mapped value. Rank and position-of-rank read, at each level, the counts of the
// siblings on the nearer side. Copying appends in order, which leaves the copy's leaves about
// half full.
//
// Failures: a node allocation failure (std::bad_alloc from the allocator) leaves the tree as it
// was: an insertion gets every node its split cascade needs before it changes anything.
// Entries relocate inside and between leaves by move construction plus destruction; a key type
// whose copy can throw (std::string when memory runs out) can therefore leave the tree broken,
// so keys copied that way should be short enough not to allocate.
//
// Iterators are positions (leaf, index) that also keep the leaf's parent once known, so a walk
// steps to the next leaf through the parent (in cache) and can fetch leaves ahead. Any insertion
// or erasure may move entries between leaves and invalidates iterators; a rank stays
// meaningful. No lock: owners serialise access.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

template <class K, class V, std::uint32_t LeafCapacity, std::uint32_t InnerCapacity,
          class Unique = std::integral_constant<bool, true>, class C = std::less<K>,
          class A = std::allocator<std::pair<const K, V>>>
struct bpptree_map_config_t {
    using key_type = K;
    using mapped_type = V;
    using unique_keys = Unique;
    using key_compare = C;
    using allocator_type = A;
    static constexpr std::uint32_t leaf_capacity = LeafCapacity;
    static constexpr std::uint32_t inner_capacity = InnerCapacity;
};

// Tests reach the internals through a specialisation of this template.
template <class Tree>
struct b_plus_plus_tree_inspector;

template <class Config>
class b_plus_plus_tree {
public:
    using key_type = typename Config::key_type;
    using mapped_type = typename Config::mapped_type;
    using value_type = std::pair<const key_type, mapped_type>;
    using key_compare = typename Config::key_compare;
    using allocator_type = typename Config::allocator_type;
    using size_type = std::uint32_t;

    static constexpr size_type leaf_capacity = Config::leaf_capacity;
    static constexpr size_type inner_capacity = Config::inner_capacity;

    static_assert(Config::unique_keys::value, "b_plus_plus_tree holds unique keys only");
    // Smaller leaves would let a leaf run empty before it rebalances, losing its largest key.
    static_assert(leaf_capacity >= 4, "a leaf needs room for at least four entries");
    static_assert(inner_capacity >= 2, "an inner node needs room for at least two keys");
    static_assert(std::is_nothrow_default_constructible<key_type>::value,
                  "inner nodes keep default-constructed keys in their unused places");

private:
    struct node_t {
        node_t* parent;
        std::uint32_t count;
        std::uint32_t level;
    };

    struct leaf_base_t : node_t {
        leaf_base_t* prev;
        leaf_base_t* next;
    };

    struct leaf_node_t : leaf_base_t {
        alignas(value_type) unsigned char storage[leaf_capacity * sizeof(value_type)];

        void* place(std::uint32_t i) { return storage + i * sizeof(value_type); }
        value_type& entry(std::uint32_t i) {
            return *std::launder(reinterpret_cast<value_type*>(place(i)));
        }
        const value_type& entry(std::uint32_t i) const {
            return *std::launder(
                reinterpret_cast<const value_type*>(storage + i * sizeof(value_type)));
        }
        const key_type& key(std::uint32_t i) const { return entry(i).first; }
    };

    struct inner_node_t : node_t {
        std::uint32_t key_count;
        node_t* children[inner_capacity + 1];
        key_type keys[inner_capacity];
    };

    struct pos_t {
        leaf_base_t* leaf;
        std::uint32_t index;
    };

    // A leaf's parent and the leaf's place among its children, as a descent found them; no
    // parent for a root leaf, or when not known.
    struct via_t {
        const inner_node_t* parent = nullptr;
        std::uint32_t slot = 0;
    };

    // A position that also remembers its leaf's parent and place there once it has looked them
    // up: the step to the next leaf then reads the next child from the parent, which is in
    // cache, instead of the current leaf's `next`, so a walk over leaves that are not in cache
    // fetches several at once instead of one after another.
    template <bool Const>
    class iterator_t {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = b_plus_plus_tree::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        iterator_t() = default;
        // An iterator converts to a const_iterator, not the reverse.
        template <bool C = Const, class = std::enable_if_t<C>>
        iterator_t(const iterator_t<false>& other)
            : leaf_(other.leaf_),
              index_(other.index_),
              parent_(other.parent_),
              slot_(other.slot_) {}

        reference operator*() const { return static_cast<leaf_node_t*>(leaf_)->entry(index_); }
        pointer operator->() const { return &**this; }

        iterator_t& operator++() {
            if (++index_ == leaf_->count) {
                step_to_next_leaf_();
                index_ = 0;
            }
            return *this;
        }
        iterator_t operator++(int) {
            iterator_t before = *this;
            ++*this;
            return before;
        }
        // From the end (the sentinel) the step back lands in the last leaf, its `prev`.
        iterator_t& operator--() {
            if (index_ == 0) {
                step_to_previous_leaf_();
                index_ = leaf_->count;
            }
            --index_;
            return *this;
        }
        iterator_t operator--(int) {
            iterator_t before = *this;
            --*this;
            return before;
        }

        friend bool operator==(const iterator_t& a, const iterator_t& b) {
            return a.leaf_ == b.leaf_ && a.index_ == b.index_;
        }
        friend bool operator!=(const iterator_t& a, const iterator_t& b) { return !(a == b); }

    private:
        friend class b_plus_plus_tree;
        template <bool>
        friend class iterator_t;
        template <class Tree>
        friend struct b_plus_plus_tree_inspector;
        explicit iterator_t(pos_t pos) : leaf_(pos.leaf), index_(pos.index) {}
        iterator_t(pos_t pos, via_t via)
            : leaf_(pos.leaf), index_(pos.index), parent_(via.parent), slot_(via.slot) {}
        pos_t pos() const { return pos_t{leaf_, index_}; }
        via_t via() const { return via_t{parent_, slot_}; }

        // How far ahead a forward walk asks for leaves it will reach.
        static constexpr size_type kLeavesAhead = 3;

        // Leaves the parent unknown for the sentinel and for a root leaf.
        void find_parent_() {
            if (leaf_->count != 0 && leaf_->parent->count != 0) {
                parent_ = inner_(leaf_->parent);
                slot_ = index_of_(parent_, leaf_);
            }
        }

        void step_to_next_leaf_() {
            if (parent_ == nullptr) {
                find_parent_();
            }
            if (parent_ != nullptr && slot_ < parent_->key_count) {
                leaf_ = static_cast<leaf_node_t*>(parent_->children[++slot_]);
                if (slot_ + kLeavesAhead <= parent_->key_count) {
                    __builtin_prefetch(parent_->children[slot_ + kLeavesAhead]);
                }
                return;
            }
            leaf_ = leaf_->next;
            parent_ = nullptr;
        }

        void step_to_previous_leaf_() {
            if (parent_ == nullptr) {
                find_parent_();
            }
            if (parent_ != nullptr && slot_ > 0) {
                leaf_ = static_cast<leaf_node_t*>(parent_->children[--slot_]);
                return;
            }
            leaf_ = leaf_->prev;
            parent_ = nullptr;
        }

        leaf_base_t* leaf_ = nullptr;
        std::uint32_t index_ = 0;
        // The leaf's parent and the leaf's place in it; null while not looked up.
        const inner_node_t* parent_ = nullptr;
        std::uint32_t slot_ = 0;
    };

public:
    using iterator = iterator_t<false>;
    using const_iterator = iterator_t<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    b_plus_plus_tree() { reset_empty_(); }

    // Appends the source's entries in order; an empty source gives a copy that owns no node.
    b_plus_plus_tree(const b_plus_plus_tree& other) : b_plus_plus_tree() {
        for (const value_type& entry : other) {
            insert_hint_(end_pos_(), entry);
        }
    }

    b_plus_plus_tree(b_plus_plus_tree&& other) noexcept : b_plus_plus_tree() { take_over_(other); }

    b_plus_plus_tree& operator=(const b_plus_plus_tree& other) {
        if (this != &other) {
            b_plus_plus_tree copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    b_plus_plus_tree& operator=(b_plus_plus_tree&& other) noexcept {
        if (this != &other) {
            clear();
            take_over_(other);
        }
        return *this;
    }

    ~b_plus_plus_tree() { clear(); }

    void swap(b_plus_plus_tree& other) noexcept {
        b_plus_plus_tree held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }

    size_type size() const { return root_()->count; }
    bool empty() const { return size() == 0; }

    iterator begin() { return iterator(pos_t{sentinel_.next, 0}); }
    iterator end() { return iterator(end_pos_()); }
    const_iterator begin() const { return const_iterator(pos_t{sentinel_.next, 0}); }
    const_iterator end() const { return const_iterator(end_pos_()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // The first entry whose key is not less than `key`, or end().
    template <class Arg>
    iterator lower_bound(const Arg& key) {
        via_t via;
        const pos_t found = lower_bound_pos_(as_key_(key), &via);
        return found.leaf != nullptr ? iterator(found, via) : end();
    }
    template <class Arg>
    const_iterator lower_bound(const Arg& key) const {
        via_t via;
        const pos_t found = lower_bound_pos_(as_key_(key), &via);
        return found.leaf != nullptr ? const_iterator(found, via) : end();
    }

    template <class Arg>
    iterator find(const Arg& key) {
        via_t via;
        const pos_t found = find_pos_(as_key_(key), &via);
        return iterator(found, via);
    }
    template <class Arg>
    const_iterator find(const Arg& key) const {
        via_t via;
        const pos_t found = find_pos_(as_key_(key), &via);
        return const_iterator(found, via);
    }

    // Find-or-insert of a default-constructed mapped value. The argument is converted to the
    // key type (an enumeration or a narrower integer, a text for string keys).
    template <class Arg>
    mapped_type& operator[](const Arg& key) {
        const auto& k = as_key_(key);
        const pos_t found = lower_bound_pos_(k);
        if (found.leaf != nullptr && !key_compare()(k, leaf_of_(found)->key(found.index))) {
            return leaf_of_(found)->entry(found.index).second;
        }
        // The lower bound is the insertion point: no second descent.
        const auto key_only = std::forward_as_tuple(k);
        const pos_t placed =
            empty() ? insert_first_(std::piecewise_construct, key_only, std::tuple<>())
                    : insert_pos_(found.leaf != nullptr ? leaf_of_(found) : last_leaf_(),
                                  found.leaf != nullptr ? found.index : last_leaf_()->count,
                                  std::piecewise_construct, key_only, std::tuple<>());
        return leaf_of_(placed)->entry(placed.index).second;
    }

    // Inserts `value` (a pair whose first member converts to the key type) near `hint`, which
    // may be any position, end() or a default iterator. A present key keeps its entry, `value`
    // is left untouched and the result's second is false.
    template <class Pair>
    std::pair<iterator, bool> insert(const_iterator hint, Pair&& value) {
        const auto result = insert_hint_(hint.pos(), std::forward<Pair>(value));
        return {iterator(result.first), result.second};
    }
    template <class Pair>
    std::pair<iterator, bool> insert(Pair&& value) {
        return insert(cend(), std::forward<Pair>(value));
    }

    // Erases the entry at `pos` and returns the position of the one that followed it (end()
    // after the last). end() erases nothing; a position without an entry is a caller's fault,
    // reported by assertion, and erases nothing either.
    iterator erase(iterator pos) { return erase(const_iterator(pos)); }
    iterator erase(const_iterator pos) {
        const pos_t at = pos.pos();
        if (at.leaf == &sentinel_) {
            return end();
        }
        const bool holds_entry = at.leaf != nullptr && at.index < at.leaf->count;
        ENGINE_ASSERT(holds_entry, "b_plus_plus_tree: erase at a position without an entry");
        if (!holds_entry) {
            return end();
        }
        const size_type rank = rank_of_pos_(at, pos.via());
        erase_pos_(leaf_of_(at), at.index);
        return iterator(pos_of_rank_(rank));
    }

    // Returns the number of entries erased, 0 or 1.
    template <class Arg>
    size_type erase(const Arg& key) {
        const pos_t found = find_pos_(as_key_(key));
        if (found.leaf == &sentinel_) {
            return 0;
        }
        erase_pos_(leaf_of_(found), found.index);
        return 1;
    }

    // Number of entries before `pos`; size() for end().
    size_type rank_of(const_iterator pos) const { return rank_of_pos_(pos.pos(), pos.via()); }
    // The entry with `rank` entries before it, or end() when rank is not below size().
    iterator at_rank(size_type rank) { return iterator(pos_of_rank_(rank)); }
    const_iterator at_rank(size_type rank) const { return const_iterator(pos_of_rank_(rank)); }

    void clear() {
        if (root_() != &sentinel_) {
            free_node_(root_());
            reset_empty_();
        }
    }

private:
    template <class Tree>
    friend struct b_plus_plus_tree_inspector;

    // Flags of the report an erasure hands up to the parents.
    static constexpr std::uint32_t kLargestKeyChanged = 2;
    static constexpr std::uint32_t kChildEmptied = 4;

    struct result_t {
        std::uint32_t flags = 0;
        key_type key{};
    };

    static constexpr size_type leaf_min_ = leaf_capacity / 2;
    static constexpr size_type inner_min_ = inner_capacity / 2;
    // Integers and enumerations compare in a register.
    static constexpr bool branch_free_search_ =
        std::is_arithmetic<key_type>::value || std::is_enum<key_type>::value;
    // Nodes a split cascade can need: one per level of a tree whose inner nodes have at least
    // two children and whose size fits a u32, and one for a new root.
    static constexpr size_type kMaxSpareInners = 40;

    using leaf_allocator_t =
        typename std::allocator_traits<allocator_type>::template rebind_alloc<leaf_node_t>;
    using inner_allocator_t =
        typename std::allocator_traits<allocator_type>::template rebind_alloc<inner_node_t>;

    // The nodes one split cascade needs, got before the tree changes; whatever the cascade
    // does not take goes back to the allocator.
    class spare_nodes_t {
    public:
        explicit spare_nodes_t(size_type inners) : leaf_(allocate_leaf_()) {
            try {
                for (; count_ < inners; ++count_) {
                    inners_[count_] = allocate_inner_();
                }
            } catch (...) {
                release_();
                throw;
            }
        }
        ~spare_nodes_t() { release_(); }
        spare_nodes_t(const spare_nodes_t&) = delete;
        spare_nodes_t& operator=(const spare_nodes_t&) = delete;

        leaf_node_t* take_leaf() { return std::exchange(leaf_, nullptr); }
        inner_node_t* take_inner() { return inners_[taken_++]; }

    private:
        void release_() {
            if (leaf_ != nullptr) {
                deallocate_leaf_(leaf_);
            }
            for (size_type i = taken_; i < count_; ++i) {
                deallocate_inner_(inners_[i]);
            }
        }

        leaf_node_t* leaf_;
        inner_node_t* inners_[kMaxSpareInners];
        size_type count_ = 0;
        size_type taken_ = 0;
    };

    // --- access ---

    node_t* root_() const { return sentinel_.parent; }
    leaf_node_t* last_leaf_() const { return static_cast<leaf_node_t*>(sentinel_.prev); }
    pos_t end_pos_() const { return pos_t{const_cast<leaf_base_t*>(&sentinel_), 0}; }

    static leaf_node_t* leaf_of_(pos_t pos) { return static_cast<leaf_node_t*>(pos.leaf); }
    static inner_node_t* inner_(node_t* node) { return static_cast<inner_node_t*>(node); }
    static leaf_node_t* leaf_(node_t* node) { return static_cast<leaf_node_t*>(node); }

    // Null for the root, whose parent is the sentinel.
    inner_node_t* parent_of_(const node_t* node) const {
        return node->parent == &sentinel_ ? nullptr : inner_(node->parent);
    }

    static size_type index_of_(const inner_node_t* parent, const node_t* child) {
        size_type i = 0;
        while (parent->children[i] != child) {
            ++i;
        }
        return i;
    }

    template <class Arg>
    static decltype(auto) as_key_(const Arg& key) {
        if constexpr (std::is_same<std::decay_t<Arg>, key_type>::value) {
            return static_cast<const key_type&>(key);
        } else {
            return static_cast<key_type>(key);
        }
    }

    void reset_empty_() {
        sentinel_.parent = &sentinel_;
        sentinel_.count = 0;
        sentinel_.level = 0;
        sentinel_.prev = &sentinel_;
        sentinel_.next = &sentinel_;
    }

    // Takes `other`'s nodes and points their links to the sentinel at this tree's sentinel.
    void take_over_(b_plus_plus_tree& other) noexcept {
        if (other.root_() == &other.sentinel_) {
            return;
        }
        sentinel_.parent = other.sentinel_.parent;
        sentinel_.prev = other.sentinel_.prev;
        sentinel_.next = other.sentinel_.next;
        root_()->parent = &sentinel_;
        sentinel_.prev->next = &sentinel_;
        sentinel_.next->prev = &sentinel_;
        other.reset_empty_();
    }

    // --- search ---

    // Number of the first `n` keys that go before the sought key: below it for a lower bound,
    // not above it for an upper bound. Integer keys are halved without branches (a conditional
    // move per step), so a lookup costs no mispredicted jump per node; keys whose bytes live
    // elsewhere (texts) are halved with branches, which lets the next key's text load early.
    template <bool Upper, class KeyAt>
    static size_type bound_in_(size_type n, const key_type& key, KeyAt key_at) {
        const key_compare less{};
        const auto goes_before = [&](size_type i) {
            return Upper ? !less(key, key_at(i)) : less(key_at(i), key);
        };
        size_type first = 0;
        if constexpr (branch_free_search_) {
            while (n > 1) {
                const size_type half = n / 2;
                first = goes_before(first + half - 1) ? first + half : first;
                n -= half;
            }
            first += n == 1 && goes_before(first) ? 1 : 0;
        } else {
            while (n > 0) {
                const size_type half = n / 2;
                if (goes_before(first + half)) {
                    first += half + 1;
                    n -= half + 1;
                } else {
                    n = half;
                }
            }
        }
        return first;
    }

    template <bool Upper>
    static size_type bound_in_inner_(const inner_node_t* node, const key_type& key) {
        return bound_in_<Upper>(node->key_count, key,
                                [node](size_type i) -> const key_type& { return node->keys[i]; });
    }

    template <bool Upper>
    static size_type bound_in_leaf_(const leaf_node_t* leaf, const key_type& key) {
        return bound_in_<Upper>(leaf->count, key,
                                [leaf](size_type i) -> const key_type& { return leaf->key(i); });
    }

    template <bool Upper>
    leaf_node_t* descend_(const key_type& key, via_t* via = nullptr) const {
        node_t* node = root_();
        via_t last;
        while (node->level != 0) {
            const inner_node_t* inner = inner_(node);
            last = via_t{inner, bound_in_inner_<Upper>(inner, key)};
            node = inner->children[last.slot];
        }
        if (via != nullptr) {
            *via = last;
        }
        return leaf_(node);
    }

    // The first entry not less than `key`, or the null position when there is none. `via`
    // receives the way to the leaf.
    pos_t lower_bound_pos_(const key_type& key, via_t* via = nullptr) const {
        if (root_()->count == 0) {
            return pos_t{nullptr, 0};
        }
        leaf_node_t* leaf = descend_<false>(key, via);
        const size_type i = bound_in_leaf_<false>(leaf, key);
        return i < leaf->count ? pos_t{leaf, i} : pos_t{nullptr, 0};
    }

    // The entry of `key`, or the end position (with no way to it).
    pos_t find_pos_(const key_type& key, via_t* via = nullptr) const {
        const pos_t found = lower_bound_pos_(key, via);
        if (found.leaf == nullptr || key_compare()(key, leaf_of_(found)->key(found.index))) {
            if (via != nullptr) {
                *via = via_t{};
            }
            return end_pos_();
        }
        return found;
    }

    // --- insertion ---

    template <class Pair>
    std::pair<pos_t, bool> insert_hint_(pos_t hint, Pair&& value) {
        if (empty()) {
            return {insert_first_(std::forward<Pair>(value)), true};
        }
        const auto& key = as_key_(value.first);
        const pos_t at = hinted_place_(hint, key);
        if (at.leaf != nullptr) {
            return {insert_pos_(leaf_of_(at), at.index, std::forward<Pair>(value)), true};
        }
        return insert_searched_(key, std::forward<Pair>(value));
    }

    // The place the hint proves right for `key`, or the null position.
    pos_t hinted_place_(pos_t hint, const key_type& key) const {
        const key_compare less{};
        if (hint.leaf == nullptr || hint.leaf == &sentinel_) {
            leaf_node_t* last = last_leaf_();
            return less(last->key(last->count - 1), key) ? pos_t{last, last->count}
                                                         : pos_t{nullptr, 0};
        }
        leaf_node_t* leaf = leaf_of_(hint);
        if (hint.index >= leaf->count) {
            return pos_t{nullptr, 0};
        }
        if (less(key, leaf->key(hint.index))) {
            if (hint.index > 0) {
                return less(leaf->key(hint.index - 1), key) ? hint : pos_t{nullptr, 0};
            }
            if (leaf->prev == &sentinel_) {
                return hint;
            }
            const leaf_node_t* before = leaf_(leaf->prev);
            return less(before->key(before->count - 1), key) ? hint : pos_t{nullptr, 0};
        }
        if (less(leaf->key(hint.index), key)) {
            pos_t after{leaf, hint.index + 1};
            if (after.index == leaf->count) {
                if (leaf->next == &sentinel_) {
                    return after;
                }
                after = pos_t{leaf->next, 0};
            }
            return less(key, leaf_of_(after)->key(after.index)) ? after : pos_t{nullptr, 0};
        }
        return pos_t{nullptr, 0};
    }

    // The hint was wrong, or the key equals a neighbour: find the place from the root.
    template <class Pair>
    std::pair<pos_t, bool> insert_searched_(const key_type& key, Pair&& value) {
        const key_compare less{};
        leaf_node_t* leaf = descend_<true>(key);
        const size_type upper = bound_in_leaf_<true>(leaf, key);
        if (upper > 0 && !less(leaf->key(upper - 1), key)) {
            return {pos_t{leaf, upper - 1}, false};
        }
        if (upper == 0 && leaf->prev != &sentinel_) {
            leaf_node_t* before = leaf_(leaf->prev);
            if (!less(before->key(before->count - 1), key)) {
                return {pos_t{before, before->count - 1}, false};
            }
        }
        return {insert_pos_(leaf, upper, std::forward<Pair>(value)), true};
    }

    // The first leaf of an empty tree: root, first and last leaf at once.
    template <class... Args>
    pos_t insert_first_(Args&&... args) {
        leaf_node_t* leaf = allocate_leaf_();
        try {
            construct_entry_(leaf->place(0), std::forward<Args>(args)...);
        } catch (...) {
            deallocate_leaf_(leaf);
            throw;
        }
        leaf->parent = &sentinel_;
        leaf->count = 1;
        leaf->level = 0;
        leaf->prev = &sentinel_;
        leaf->next = &sentinel_;
        sentinel_.parent = leaf;
        sentinel_.prev = leaf;
        sentinel_.next = leaf;
        return pos_t{leaf, 0};
    }

    // Inserts at exactly (leaf, index), which the caller has found right for the key.
    template <class... Args>
    pos_t insert_pos_(leaf_node_t* leaf, size_type index, Args&&... args) {
        pos_t at{leaf, index};
        if (leaf->count == leaf_capacity) {
            at = split_leaf_(leaf, index);
        }
        leaf_node_t* target = leaf_of_(at);
        place_entry_(target, at.index, std::forward<Args>(args)...);
        for (node_t* node = target->parent; node != &sentinel_; node = node->parent) {
            ++node->count;
        }
        return at;
    }

    // Splits a full leaf and its full ancestors; returns where the entry meant for (leaf,
    // index) now goes. The entry is placed afterwards, so the counts here cover only the
    // entries already present.
    pos_t split_leaf_(leaf_node_t* leaf, size_type index) {
        constexpr size_type m = leaf_capacity / 2;
        spare_nodes_t spare(inners_needed_for_split_(leaf));
        key_type separator(leaf->key(m - 1));

        leaf_node_t* right = spare.take_leaf();
        right->parent = nullptr;
        right->level = 0;
        right->count = leaf_capacity - m;
        right->next = leaf->next;
        right->prev = leaf;
        leaf->next->prev = right;
        leaf->next = right;
        relocate_forward_(leaf, m, right, 0, leaf_capacity - m);
        leaf->count = m;

        inner_node_t* parent = parent_of_(leaf);
        insert_pos_descend_(parent, parent != nullptr ? index_of_(parent, leaf) : 0,
                            std::move(separator), right, spare);
        return index >= m ? pos_t{right, index - m} : pos_t{leaf, index};
    }

    // One node for every full ancestor that will split, one more for a new root.
    size_type inners_needed_for_split_(const leaf_node_t* leaf) const {
        size_type needed = 0;
        for (node_t* node = leaf->parent;; node = node->parent) {
            if (node == &sentinel_) {
                return needed + 1;
            }
            if (inner_(node)->key_count < inner_capacity) {
                return needed;
            }
            ++needed;
        }
    }

    // Adds `added`, the upper half of a split of parent's children[i], to parent with
    // `separator` (the largest key left in children[i]); a null parent means the root split.
    void insert_pos_descend_(inner_node_t* parent, size_type i, key_type separator, node_t* added,
                             spare_nodes_t& spare) {
        for (;;) {
            if (parent == nullptr) {
                grow_root_(std::move(separator), added, spare.take_inner());
                return;
            }
            if (parent->key_count < inner_capacity) {
                insert_child_(parent, i, std::move(separator), added);
                return;
            }
            inner_node_t* grandparent = parent_of_(parent);
            const size_type g = grandparent != nullptr ? index_of_(grandparent, parent) : 0;
            inner_node_t* right = spare.take_inner();
            key_type up = split_inner_(parent, i, std::move(separator), added, right);
            parent = grandparent;
            i = g;
            separator = std::move(up);
            added = right;
        }
    }

    void grow_root_(key_type separator, node_t* added, inner_node_t* root) {
        node_t* old_root = root_();
        root->parent = &sentinel_;
        root->level = old_root->level + 1;
        root->count = old_root->count + added->count;
        root->key_count = 1;
        root->keys[0] = std::move(separator);
        root->children[0] = old_root;
        root->children[1] = added;
        old_root->parent = root;
        added->parent = root;
        sentinel_.parent = root;
    }

    // Puts `separator` at keys[i] and `added` at children[i + 1] of a node with room; the
    // entries below `added` are already counted in the node.
    static void insert_child_(inner_node_t* node, size_type i, key_type separator, node_t* added) {
        std::move_backward(node->keys + i, node->keys + node->key_count,
                           node->keys + node->key_count + 1);
        node->keys[i] = std::move(separator);
        std::copy_backward(node->children + i + 1, node->children + node->key_count + 1,
                           node->children + node->key_count + 2);
        node->children[i + 1] = added;
        ++node->key_count;
        added->parent = node;
    }

    // Splits the full node P around children[i], whose split produced `added`: keys from h + 1
    // go to `right`, and both end with K / 2 keys (odd K: one more on the side that takes the
    // new key). Returns the key that goes up to P's parent.
    key_type split_inner_(inner_node_t* node, size_type i, key_type separator, node_t* added,
                          inner_node_t* right) {
        constexpr size_type K = inner_capacity;
        const size_type h = (K - 1) / 2 + ((K % 2 == 0 && i > K / 2) ? 1 : 0);
        right->parent = node->parent;
        right->level = node->level;
        right->key_count = K - h - 1;
        std::move(node->keys + h + 1, node->keys + K, right->keys);
        std::copy(node->children + h + 1, node->children + K + 1, right->children);
        node->key_count = h;
        key_type up = std::move(node->keys[h]);
        const size_type moved = adopt_children_(right, 0, right->key_count + 1);
        right->count = moved;
        node->count -= moved;
        // `added` is not a child yet, so its entries are still counted in `node`.
        if (i <= h) {
            insert_child_(node, i, std::move(separator), added);
            return up;
        }
        if (i == h + 1 && node->key_count < right->key_count) {
            // The split child stays on the left as its last child, `added` opens the right.
            node_t* split = right->children[0];
            node->keys[h] = std::move(up);
            node->children[h + 1] = split;
            node->key_count = h + 1;
            split->parent = node;
            right->children[0] = added;
            added->parent = right;
            node->count = node->count + split->count - added->count;
            right->count = right->count + added->count - split->count;
            return separator;
        }
        insert_child_(right, i - h - 1, std::move(separator), added);
        node->count -= added->count;
        right->count += added->count;
        return up;
    }

    // Sets the parent of children [first, first + n) of `node` to `node`; returns the sum of
    // their counts.
    static size_type adopt_children_(inner_node_t* node, size_type first, size_type n) {
        size_type entries = 0;
        for (size_type c = first; c < first + n; ++c) {
            node->children[c]->parent = node;
            entries += node->children[c]->count;
        }
        return entries;
    }

    // Places a new entry at `index` of a leaf with room.
    template <class... Args>
    static void place_entry_(leaf_node_t* leaf, size_type index, Args&&... args) {
        if constexpr (std::is_nothrow_constructible<value_type, Args&&...>::value) {
            open_gap_(leaf, index, 1);
            construct_entry_(leaf->place(index), std::forward<Args>(args)...);
        } else {
            // Built first, so a throwing conversion leaves the leaf untouched.
            value_type entry(make_entry_(std::forward<Args>(args)...));
            open_gap_(leaf, index, 1);
            ::new (leaf->place(index)) value_type(std::move(entry));
        }
        ++leaf->count;
    }

    // A pair of any types that convert is converted member by member (a scoped enumeration
    // to an integer key, say); anything else constructs the entry directly.
    template <class... Args>
    static void construct_entry_(void* place, Args&&... args) {
        ::new (place) value_type(make_entry_(std::forward<Args>(args)...));
    }

    template <class... Args>
    static value_type make_entry_(Args&&... args) {
        if constexpr (sizeof...(Args) == 1 &&
                      !std::is_constructible<value_type, Args&&...>::value) {
            return convert_pair_(std::forward<Args>(args)...);
        } else {
            return value_type(std::forward<Args>(args)...);
        }
    }

    template <class Pair>
    static value_type convert_pair_(Pair&& value) {
        return value_type(as_key_(value.first), std::forward<Pair>(value).second);
    }

    // --- moving entries ---

    static void relocate_(leaf_node_t* from, size_type i, leaf_node_t* to, size_type j) {
        value_type& source = from->entry(i);
        ::new (to->place(j)) value_type(std::move(source));
        source.~value_type();
    }

    // Entries [i, i + n) of `from` to [j, j + n) of `to`, front first (j <= i in one leaf).
    static void relocate_forward_(leaf_node_t* from, size_type i, leaf_node_t* to, size_type j,
                                  size_type n) {
        for (size_type k = 0; k < n; ++k) {
            relocate_(from, i + k, to, j + k);
        }
    }

    // Moves entries [index, count) of a leaf `n` places up, back first.
    static void open_gap_(leaf_node_t* leaf, size_type index, size_type n) {
        for (size_type k = leaf->count; k > index; --k) {
            relocate_(leaf, k - 1, leaf, k - 1 + n);
        }
    }

    // --- erasure ---

    void erase_pos_(leaf_node_t* leaf, size_type index) {
        leaf->entry(index).~value_type();
        relocate_forward_(leaf, index + 1, leaf, index, leaf->count - index - 1);
        const size_type m = --leaf->count;
        inner_node_t* parent = parent_of_(leaf);
        if (parent == nullptr) {
            if (m == 0) {
                deallocate_leaf_(leaf);
                reset_empty_();
            }
            return;
        }
        const bool largest_erased = index == m;
        if (!largest_erased && m >= leaf_min_) {
            subtract_one_up_(parent);
            return;
        }
        const size_type c = index_of_(parent, leaf);
        result_t report;
        if (largest_erased) {
            if (c < parent->key_count) {
                parent->keys[c] = leaf->key(m - 1);
            } else {
                report.flags |= kLargestKeyChanged;
                report.key = leaf->key(m - 1);
            }
        }
        if (m < leaf_min_) {
            rebalance_leaf_(leaf, parent, c, report);
        }
        if (report.flags != 0) {
            erase_pos_descend_(parent, c, std::move(report));
        } else {
            subtract_one_up_(parent);
        }
    }

    enum class rebalance_t { borrow_from_right, borrow_from_left, merge_into_left, absorb_right };

    // A sibling lends when it holds more than the minimum; of two that can, the fuller one
    // (the right one on a tie). Without a lender the node merges into its left sibling, or,
    // being the first child, absorbs its right one.
    static rebalance_t choose_rebalance_(const node_t* left, size_type left_size,
                                         const node_t* right, size_type right_size,
                                         size_type minimum) {
        const bool left_lends = left != nullptr && left_size > minimum;
        const bool right_lends = right != nullptr && right_size > minimum;
        if (right_lends && (!left_lends || right_size >= left_size)) {
            return rebalance_t::borrow_from_right;
        }
        if (left_lends) {
            return rebalance_t::borrow_from_left;
        }
        return left != nullptr ? rebalance_t::merge_into_left : rebalance_t::absorb_right;
    }

    void rebalance_leaf_(leaf_node_t* leaf, inner_node_t* parent, size_type c, result_t& report) {
        leaf_node_t* left = c > 0 ? leaf_(parent->children[c - 1]) : nullptr;
        leaf_node_t* right = c < parent->key_count ? leaf_(parent->children[c + 1]) : nullptr;
        switch (choose_rebalance_(left, left ? left->count : 0, right, right ? right->count : 0,
                                  leaf_min_)) {
            case rebalance_t::borrow_from_right:
                shift_left_leaf_(leaf, right, parent, c);
                return;
            case rebalance_t::borrow_from_left:
                shift_right_leaf_(left, leaf, parent, c - 1);
                return;
            case rebalance_t::merge_into_left:
                merge_leaves_(left, leaf);
                break;
            case rebalance_t::absorb_right:
                merge_leaves_(leaf, right);
                break;
        }
        report.flags |= kChildEmptied;
    }

    // Moves half the difference from `right` to the end of `left`, `index` being left's place
    // in parent; left is never the last child here, so its separator is stored directly.
    static void shift_left_leaf_(leaf_node_t* left, leaf_node_t* right, inner_node_t* parent,
                                 size_type index) {
        const size_type n = (right->count - left->count) / 2;
        relocate_forward_(right, 0, left, left->count, n);
        left->count += n;
        relocate_forward_(right, n, right, 0, right->count - n);
        right->count -= n;
        parent->keys[index] = left->key(left->count - 1);
    }

    // Moves half the difference from the end of `left` to the front of `right`; `index` is
    // left's place in parent. Right's largest key stays.
    static void shift_right_leaf_(leaf_node_t* left, leaf_node_t* right, inner_node_t* parent,
                                  size_type index) {
        const size_type n = (left->count - right->count) / 2;
        open_gap_(right, 0, n);
        relocate_forward_(left, left->count - n, right, 0, n);
        right->count += n;
        left->count -= n;
        parent->keys[index] = left->key(left->count - 1);
    }

    // Appends every entry of `right` to `left` and marks `right` emptied for its parent.
    void merge_leaves_(leaf_node_t* left, leaf_node_t* right) {
        relocate_forward_(right, 0, left, left->count, right->count);
        left->count += right->count;
        left->next = right->next;
        right->next->prev = left;
        right->count = 0;
        right->parent = nullptr;
    }

    // Applies the report of children[j] to `node` and hands the node's own report upwards.
    void erase_pos_descend_(inner_node_t* node, size_type j, result_t report) {
        for (;;) {
            --node->count;
            inner_node_t* parent = parent_of_(node);
            const size_type g = parent != nullptr ? index_of_(parent, node) : 0;
            result_t up;
            if (report.flags & kLargestKeyChanged) {
                if (parent != nullptr && g < parent->key_count) {
                    parent->keys[g] = std::move(report.key);
                } else {
                    up.flags |= kLargestKeyChanged;
                    up.key = std::move(report.key);
                }
            }
            if (report.flags & kChildEmptied) {
                remove_emptied_child_(node, j);
            }
            if (parent == nullptr) {
                if (node->key_count == 0) {
                    collapse_root_(node);
                }
                return;
            }
            if (node->key_count < inner_min_) {
                rebalance_inner_(node, parent, g, up);
            }
            if (up.flags == 0) {
                subtract_one_up_(parent);
                return;
            }
            node = parent;
            j = g;
            report = std::move(up);
        }
    }

    // The emptied child is children[j] when its parent link is cleared, else children[j + 1];
    // the separator that followed it now bounds the node that took its entries.
    static void remove_emptied_child_(inner_node_t* node, size_type j) {
        const size_type e = node->children[j]->parent == nullptr ? j : j + 1;
        deallocate_emptied_(node->children[e]);
        std::move(node->keys + e, node->keys + node->key_count, node->keys + e - 1);
        std::copy(node->children + e + 1, node->children + node->key_count + 1, node->children + e);
        --node->key_count;
    }

    void collapse_root_(inner_node_t* root) {
        node_t* child = root->children[0];
        child->parent = &sentinel_;
        sentinel_.parent = child;
        deallocate_inner_(root);
    }

    void rebalance_inner_(inner_node_t* node, inner_node_t* parent, size_type g, result_t& up) {
        inner_node_t* left = g > 0 ? inner_(parent->children[g - 1]) : nullptr;
        inner_node_t* right = g < parent->key_count ? inner_(parent->children[g + 1]) : nullptr;
        switch (choose_rebalance_(left, left ? left->key_count : 0, right,
                                  right ? right->key_count : 0, inner_min_)) {
            case rebalance_t::borrow_from_right:
                shift_left_inner_(node, right, parent, g);
                return;
            case rebalance_t::borrow_from_left:
                shift_right_inner_(left, node, parent, g - 1);
                return;
            case rebalance_t::merge_into_left:
                merge_inners_(left, node, parent, g - 1);
                break;
            case rebalance_t::absorb_right:
                merge_inners_(node, right, parent, g);
                break;
        }
        up.flags |= kChildEmptied;
    }

    // Moves keys and children from the front of `right` to the end of `node`; `i` is node's
    // place in parent, whose separator rotates through.
    static void shift_left_inner_(inner_node_t* node, inner_node_t* right, inner_node_t* parent,
                                  size_type i) {
        const size_type n = (right->key_count - node->key_count) / 2;
        const size_type kc = node->key_count;
        node->keys[kc] = std::move(parent->keys[i]);
        std::move(right->keys, right->keys + n - 1, node->keys + kc + 1);
        std::copy(right->children, right->children + n, node->children + kc + 1);
        parent->keys[i] = std::move(right->keys[n - 1]);
        std::move(right->keys + n, right->keys + right->key_count, right->keys);
        std::copy(right->children + n, right->children + right->key_count + 1, right->children);
        node->key_count += n;
        right->key_count -= n;
        const size_type moved = adopt_children_(node, kc + 1, n);
        node->count += moved;
        right->count -= moved;
    }

    // Moves keys and children from the end of `left` to the front of `node`; `i` is left's
    // place in parent.
    static void shift_right_inner_(inner_node_t* left, inner_node_t* node, inner_node_t* parent,
                                   size_type i) {
        const size_type n = (left->key_count - node->key_count) / 2;
        const size_type lc = left->key_count;
        std::move_backward(node->keys, node->keys + node->key_count,
                           node->keys + node->key_count + n);
        std::copy_backward(node->children, node->children + node->key_count + 1,
                           node->children + node->key_count + 1 + n);
        node->keys[n - 1] = std::move(parent->keys[i]);
        std::move(left->keys + lc - n + 1, left->keys + lc, node->keys);
        std::copy(left->children + lc - n + 1, left->children + lc + 1, node->children);
        parent->keys[i] = std::move(left->keys[lc - n]);
        left->key_count -= n;
        node->key_count += n;
        const size_type moved = adopt_children_(node, 0, n);
        node->count += moved;
        left->count -= moved;
    }

    // Moves parent's separator keys[i] and everything of `right` into `left`, and marks
    // `right` emptied; `i` is left's place in parent.
    static void merge_inners_(inner_node_t* left, inner_node_t* right, inner_node_t* parent,
                              size_type i) {
        const size_type lc = left->key_count;
        left->keys[lc] = std::move(parent->keys[i]);
        std::move(right->keys, right->keys + right->key_count, left->keys + lc + 1);
        std::copy(right->children, right->children + right->key_count + 1, left->children + lc + 1);
        left->key_count = lc + 1 + right->key_count;
        left->count += adopt_children_(left, lc + 1, right->key_count + 1);
        right->key_count = 0;
        right->count = 0;
        right->parent = nullptr;
    }

    void subtract_one_up_(node_t* node) {
        for (; node != &sentinel_; node = node->parent) {
            --node->count;
        }
    }

    // --- order statistics ---

    // Each level adds the entries of the siblings before the node, counted from whichever end
    // of the parent has fewer siblings to read. `via`, when known, spares the search for the
    // leaf among its parent's children.
    size_type rank_of_pos_(pos_t pos, via_t via = via_t{}) const {
        if (pos.leaf->count == 0) {
            return size();
        }
        size_type rank = pos.index;
        for (const node_t* node = pos.leaf; node->parent != &sentinel_; node = node->parent) {
            const inner_node_t* parent = inner_(node->parent);
            const size_type c = parent == via.parent ? via.slot : index_of_(parent, node);
            rank += entries_before_(parent, c);
        }
        return rank;
    }

    static size_type entries_before_(const inner_node_t* parent, size_type c) {
        size_type before = 0;
        if (c <= parent->key_count / 2) {
            for (size_type i = 0; i < c; ++i) {
                before += parent->children[i]->count;
            }
            return before;
        }
        size_type from_c = 0;
        for (size_type i = c; i <= parent->key_count; ++i) {
            from_c += parent->children[i]->count;
        }
        return parent->count - from_c;
    }

    // Each level descends into the child that holds the rank, searched from the nearer end.
    pos_t pos_of_rank_(size_type rank) const {
        if (rank >= size()) {
            return end_pos_();
        }
        node_t* node = root_();
        while (node->level != 0) {
            const inner_node_t* inner = inner_(node);
            if (rank < inner->count / 2) {
                node_t* const* child = inner->children;
                while (rank >= (*child)->count) {
                    rank -= (*child)->count;
                    ++child;
                }
                node = *child;
            } else {
                // `beyond` counts the entries from the rank to the node's end.
                size_type beyond = inner->count - rank;
                node_t* const* child = inner->children + inner->key_count;
                while (beyond > (*child)->count) {
                    beyond -= (*child)->count;
                    --child;
                }
                node = *child;
                rank = node->count - beyond;
            }
        }
        return pos_t{leaf_(node), rank};
    }

    // --- nodes ---

    static leaf_node_t* allocate_leaf_() {
        leaf_allocator_t allocator;
        leaf_node_t* leaf = std::allocator_traits<leaf_allocator_t>::allocate(allocator, 1);
        return ::new (static_cast<void*>(leaf)) leaf_node_t;
    }

    static inner_node_t* allocate_inner_() {
        inner_allocator_t allocator;
        inner_node_t* inner = std::allocator_traits<inner_allocator_t>::allocate(allocator, 1);
        return ::new (static_cast<void*>(inner)) inner_node_t;
    }

    static void deallocate_leaf_(leaf_node_t* leaf) {
        leaf->~leaf_node_t();
        leaf_allocator_t allocator;
        std::allocator_traits<leaf_allocator_t>::deallocate(allocator, leaf, 1);
    }

    static void deallocate_inner_(inner_node_t* inner) {
        inner->~inner_node_t();
        inner_allocator_t allocator;
        std::allocator_traits<inner_allocator_t>::deallocate(allocator, inner, 1);
    }

    // A node a merge emptied: no entries, and its children (if any) belong to its sibling.
    static void deallocate_emptied_(node_t* node) {
        if (node->level == 0) {
            deallocate_leaf_(leaf_(node));
        } else {
            deallocate_inner_(inner_(node));
        }
    }

    // Destroys the entries below `node` and frees its whole subtree.
    static void free_node_(node_t* node) {
        if (node->level != 0) {
            inner_node_t* inner = inner_(node);
            for (size_type c = 0; c <= inner->key_count; ++c) {
                free_node_(inner->children[c]);
            }
            deallocate_inner_(inner);
            return;
        }
        leaf_node_t* leaf = leaf_(node);
        for (size_type i = 0; i < leaf->count; ++i) {
            leaf->entry(i).~value_type();
        }
        deallocate_leaf_(leaf);
    }

    leaf_base_t sentinel_;
};
