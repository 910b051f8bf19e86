// Unordered map over contiguous arrays: the client's keyed tables, caches and listener lists.
//
// Layout: entries live in one slot array (`values_`), each with a link record in the parallel
// array `links_` (31-bit hash, next and prev slot of its bucket chain); `buckets_` holds the
// chain head slot of every bucket. Erased slots form a free list threaded through `next` and
// are reused last-erased-first before the arrays grow. An entry never changes its slot index,
// so iteration (slot order) of a table that was only filled is insertion order.
//
// Costs: no allocation per entry; a lookup touches one bucket head, the link records of its
// chain and only then an entry whose stored hash matched. `find` and `operator[]` test the
// first two slots of a chain before branching, so lookups in random order seldom mispredict.
// Growth reuses the stored hashes, so no key is hashed twice. Growth moves entries to new
// memory: references to entries are invalidated by an insertion that grows the slots, slot
// indices are not.
//
// Limits are reported with std::length_error("contiguous_hash too long") and std::bad_alloc.
// No lock: an owner that shares a table between threads serialises access itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <class K, class V, class Unique = std::integral_constant<bool, true>,
          class H = std::hash<K>, class E = std::equal_to<K>,
          class A = std::allocator<std::pair<const K, V>>>
struct chash_map_config_t {
    using key_type = K;
    using mapped_type = V;
    using unique_keys = Unique;
    using hasher = H;
    using key_equal = E;
    using allocator_type = A;
};

// Tests reach the internals through a specialisation of this template.
template <class Map>
struct contiguous_hash_inspector;

template <class Config>
class contiguous_hash {
public:
    using key_type = typename Config::key_type;
    using mapped_type = typename Config::mapped_type;
    using value_type = std::pair<const key_type, mapped_type>;
    using hasher = typename Config::hasher;
    using key_equal = typename Config::key_equal;
    using allocator_type = typename Config::allocator_type;
    using size_type = std::uint32_t;

    static_assert(Config::unique_keys::value, "contiguous_hash holds unique keys only");

private:
    template <bool Const>
    class iterator_t {
        using map_t = std::conditional_t<Const, const contiguous_hash, contiguous_hash>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = contiguous_hash::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        iterator_t() = default;
        // An iterator converts to a const_iterator, not the reverse.
        template <bool C = Const, class = std::enable_if_t<C>>
        iterator_t(const iterator_t<false>& other) : map_(other.map_), slot_(other.slot_) {}

        reference operator*() const { return map_->values_[slot_]; }
        pointer operator->() const { return &map_->values_[slot_]; }
        iterator_t& operator++() {
            slot_ = map_->next_live_slot_(slot_ + 1);
            return *this;
        }
        iterator_t operator++(int) {
            iterator_t before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator_t& a, const iterator_t& b) {
            return a.slot_ == b.slot_;
        }
        friend bool operator!=(const iterator_t& a, const iterator_t& b) { return !(a == b); }

        // Index of the slot the entry lives in; stays valid while the entry lives.
        size_type slot() const { return slot_; }

    private:
        friend class contiguous_hash;
        template <bool>
        friend class iterator_t;
        iterator_t(map_t* map, size_type slot) : map_(map), slot_(slot) {}

        map_t* map_ = nullptr;
        size_type slot_ = 0;
    };

public:
    using iterator = iterator_t<false>;
    using const_iterator = iterator_t<true>;

    contiguous_hash() = default;

    // Compacting copy: the live entries land in slots 0.. in the source's slot order.
    contiguous_hash(const contiguous_hash& other) : max_load_factor_(other.max_load_factor_) {
        const size_type live = other.size();
        if (live == 0) {
            return;
        }
        try {
            rehash_(live);
            realloc_(live);
            for (size_type i = 0; i < other.used_; ++i) {
                const std::uint32_t hash = other.links_[i].hash;
                if (hash == kNoEntry) {
                    continue;
                }
                // Constructed before the slot is marked live: a throwing copy leaves no
                // half-made entry for the clean-up to destroy.
                ::new (static_cast<void*>(values_ + used_)) value_type(other.values_[i]);
                link_at_head_(used_, hash);
                ++used_;
            }
        } catch (...) {
            dealloc_all_();
            throw;
        }
    }

    contiguous_hash(contiguous_hash&& other) noexcept { take_over_(other); }

    contiguous_hash& operator=(const contiguous_hash& other) {
        if (this != &other) {
            contiguous_hash copy(other);
            swap(copy);
        }
        return *this;
    }

    contiguous_hash& operator=(contiguous_hash&& other) noexcept {
        if (this != &other) {
            contiguous_hash taken(std::move(other));
            swap(taken);
        }
        return *this;
    }

    ~contiguous_hash() { dealloc_all_(); }

    void swap(contiguous_hash& other) noexcept {
        std::swap(bucket_count_, other.bucket_count_);
        std::swap(capacity_, other.capacity_);
        std::swap(used_, other.used_);
        std::swap(free_count_, other.free_count_);
        std::swap(free_head_, other.free_head_);
        std::swap(max_load_factor_, other.max_load_factor_);
        std::swap(buckets_, other.buckets_);
        std::swap(links_, other.links_);
        std::swap(values_, other.values_);
    }

    // Find-or-insert. The argument (the key type, a string view, a literal, a character
    // buffer, an enumeration, an int) is converted to the key type before hashing.
    template <class Arg>
    mapped_type& operator[](Arg&& key) {
        const auto& k = as_key_(key);
        const std::uint32_t hash = hash_of_(k);
        if (used_ != 0) {
            const std::int32_t found = find_slot_(k, hash);
            if (found >= 0) {
                return values_[found].second;
            }
        }
        mapped_type value = mapped_type();
        check_grow_();
        const bool reuses_erased = free_head_ != -1;
        const size_type slot = reuses_erased ? static_cast<size_type>(free_head_) : used_;
        construct_entry_(slot, std::forward<Arg>(key), k, std::move(value));
        if (reuses_erased) {
            free_head_ = links_[slot].next;
            --free_count_;
        } else {
            ++used_;
        }
        link_at_head_(slot, hash);
        return values_[slot].second;
    }

    template <class Arg>
    iterator find(const Arg& key) {
        return iterator(this, find_or_end_(key));
    }
    template <class Arg>
    const_iterator find(const Arg& key) const {
        return const_iterator(this, find_or_end_(key));
    }

    template <class Arg>
    void erase(const Arg& key) {
        if (used_ == 0) {
            return;
        }
        const auto& k = as_key_(key);
        const std::uint32_t hash = hash_of_(k);
        // A plain walk: unlinking needs the slot at once, and a predicted branch hands it over
        // before the chain's loads return, where the two-slot test of find_slot_ would wait.
        const std::int32_t slot = find_in_chain_(buckets_[hash % bucket_count_], k, hash);
        if (slot < 0) {
            return;
        }
        unlink_(static_cast<size_type>(slot));
        link_t& link = links_[slot];
        link.next = free_head_;
        link.hash = kNoEntry;
        ++free_count_;
        free_head_ = slot;
        values_[slot].~value_type();
    }

    // Removes every entry; the arrays and their sizes stay.
    void clear() {
        destroy_live_entries_();
        for (size_type i = 0; i < bucket_count_; ++i) {
            buckets_[i] = -1;
        }
        for (size_type i = 0; i < capacity_; ++i) {
            links_[i] = link_t{kNoEntry, -1, -1};
        }
        used_ = 0;
        free_count_ = 0;
        free_head_ = -1;
    }

    size_type size() const { return used_ - free_count_; }
    bool empty() const { return size() == 0; }
    size_type bucket_count() const { return bucket_count_; }
    size_type capacity() const { return capacity_; }
    float max_load_factor() const { return max_load_factor_; }

    iterator begin() { return iterator(this, next_live_slot_(0)); }
    iterator end() { return iterator(this, used_); }
    const_iterator begin() const { return const_iterator(this, next_live_slot_(0)); }
    const_iterator end() const { return const_iterator(this, used_); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Walk by slot index for callers that insert or erase while they walk (listener lists):
    // re-read slot_count() and at_slot() at every step, since an insertion may move the
    // entries. Slots below slot_count() hold an entry or were erased (null).
    size_type slot_count() const { return used_; }
    value_type* at_slot(size_type slot) {
        return const_cast<value_type*>(static_cast<const contiguous_hash&>(*this).at_slot(slot));
    }
    const value_type* at_slot(size_type slot) const {
        return slot < used_ && links_[slot].hash != kNoEntry ? values_ + slot : nullptr;
    }

private:
    template <class Map>
    friend struct contiguous_hash_inspector;

    struct link_t {
        std::uint32_t hash;  // kNoEntry for a slot without an entry
        std::int32_t next;   // next slot of the chain, or of the free list for an erased slot
        std::int32_t prev;   // previous slot of the chain, -1 at the head
    };

    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
    static constexpr std::uint32_t kHashMask = 0x7FFFFFFFu;
    static constexpr std::uint32_t kMaxSlots = 0xFFFFFFFEu;
    static constexpr std::uint32_t kMaxBucketHeads = 0x3FFFFFFFu;

    using entry_allocator_t =
        typename std::allocator_traits<allocator_type>::template rebind_alloc<value_type>;
    using link_allocator_t =
        typename std::allocator_traits<allocator_type>::template rebind_alloc<link_t>;
    using head_allocator_t =
        typename std::allocator_traits<allocator_type>::template rebind_alloc<std::int32_t>;

    template <class Arg>
    static decltype(auto) as_key_(const Arg& key) {
        if constexpr (std::is_same<std::decay_t<Arg>, key_type>::value) {
            return static_cast<const key_type&>(key);
        } else {
            return static_cast<key_type>(key);
        }
    }

    static std::uint32_t hash_of_(const key_type& key) {
        return static_cast<std::uint32_t>(hasher()(key)) & kHashMask;
    }

    template <class Arg>
    size_type find_or_end_(const Arg& key) const {
        if (used_ == 0) {
            return used_;
        }
        const auto& k = as_key_(key);
        const std::int32_t slot = find_slot_(k, hash_of_(k));
        return slot < 0 ? used_ : static_cast<size_type>(slot);
    }

    // Most entries sit first or second in their chain, so both stored hashes are tested before
    // a single branch: a lookup in random order then seldom mispredicts. Keys are still compared
    // only where the stored hash is equal, each at most once, in chain order.
    std::int32_t find_slot_(const key_type& key, std::uint32_t hash) const {
        const std::int32_t head = buckets_[hash % bucket_count_];
        if (head == -1) {
            return -1;
        }
        const std::int32_t second = next_or_self_(head);
        const std::uint32_t head_differs = links_[head].hash ^ hash;
        const std::uint32_t second_differs = links_[second].hash ^ hash;
        // Zero exactly when one of the two matches; one product keeps the compiler from
        // splitting the test back into two unpredictable branches.
        if (std::uint64_t(head_differs) * second_differs != 0) {
            return find_in_chain_(links_[second].next, key, hash);
        }
        const std::int32_t candidate = head_differs == 0 ? head : second;
        if (key_equal()(values_[candidate].first, key)) {
            return candidate;
        }
        return find_in_chain_(links_[candidate].next, key, hash);
    }

    // The slot after `slot` in its chain, or `slot` itself at the chain's end. Chosen by a mask:
    // a branch here would follow the chain lengths, which random lookups do not repeat.
    std::int32_t next_or_self_(std::int32_t slot) const {
        const std::int32_t next = links_[slot].next;
        const std::uint32_t at_end = 0u - static_cast<std::uint32_t>(next == -1);
        const std::uint32_t both = static_cast<std::uint32_t>(next ^ slot);
        return next ^ static_cast<std::int32_t>(both & at_end);
    }

    std::int32_t find_in_chain_(std::int32_t slot, const key_type& key, std::uint32_t hash) const {
        for (; slot != -1; slot = links_[slot].next) {
            if (links_[slot].hash == hash && key_equal()(values_[slot].first, key)) {
                return slot;
            }
        }
        return -1;
    }

    size_type next_live_slot_(size_type slot) const {
        while (slot < used_ && links_[slot].hash == kNoEntry) {
            ++slot;
        }
        return slot;
    }

    // A key given as an rvalue of the key type is moved into the entry; anything else is
    // converted (or copied) from its converted form.
    template <class Arg>
    void construct_entry_(size_type slot, Arg&& original, const key_type& converted,
                          mapped_type&& value) {
        void* place = static_cast<void*>(values_ + slot);
        if constexpr (std::is_same<std::decay_t<Arg>, key_type>::value &&
                      !std::is_lvalue_reference<Arg>::value) {
            (void)converted;
            ::new (place) value_type(std::move(original), std::move(value));
        } else {
            ::new (place) value_type(converted, std::move(value));
        }
    }

    void link_at_head_(size_type slot, std::uint32_t hash) {
        std::int32_t& head = buckets_[hash % bucket_count_];
        link_t& link = links_[slot];
        link.hash = hash;
        link.next = head;
        link.prev = -1;
        if (head != -1) {
            links_[head].prev = static_cast<std::int32_t>(slot);
        }
        head = static_cast<std::int32_t>(slot);
    }

    void unlink_(size_type slot) {
        const link_t& link = links_[slot];
        if (link.prev != -1) {
            links_[link.prev].next = link.next;
        } else {
            buckets_[link.hash % bucket_count_] = link.next;
        }
        if (link.next != -1) {
            links_[link.next].prev = link.prev;
        }
    }

    // Runs before every insertion; buckets and slots grow in single-precision steps.
    void check_grow_() {
        const size_type needed = used_ - free_count_ + 1;
        if (static_cast<float>(needed) > static_cast<float>(bucket_count_) * max_load_factor_) {
            if (bucket_count_ > 0xFFFFFFFDu) {
                throw std::length_error("contiguous_hash too long");
            }
            rehash_(static_cast<size_type>(std::ceil(2.0f * static_cast<float>(bucket_count_))));
        }
        if (needed > capacity_) {
            if (capacity_ == kMaxSlots) {
                throw std::length_error("contiguous_hash too long");
            }
            const float doubled = 2.0f * static_cast<float>(capacity_);
            const float loaded = static_cast<float>(bucket_count_) * max_load_factor_;
            realloc_(static_cast<size_type>(std::ceil(doubled > loaded ? doubled : loaded)));
        }
    }

    void rehash_(size_type request) {
        size_type count = get_prime_(request);
        if (count > kMaxSlots) {
            count = kMaxSlots;
        }
        if (count > kMaxBucketHeads) {
            throw std::bad_alloc();
        }
        head_allocator_t allocator;
        std::int32_t* heads = std::allocator_traits<head_allocator_t>::allocate(allocator, count);
        for (size_type i = 0; i < count; ++i) {
            heads[i] = -1;
        }
        release_heads_();
        buckets_ = heads;
        bucket_count_ = count;
        // Ascending pushes at the chain heads: each chain then lists its slots in descending
        // slot order.
        for (size_type slot = 0; slot < used_; ++slot) {
            if (links_[slot].hash != kNoEntry) {
                link_at_head_(slot, links_[slot].hash);
            }
        }
    }

    // Slot counts are rounded up to whole byte blocks, so small tables do not creep up by one.
    static std::uint64_t round_slot_bytes_(std::uint64_t bytes) {
        const std::uint64_t block = bytes <= 256 ? 16 : (bytes <= 4096 ? 256 : 4096);
        return (bytes + block - 1) / block * block;
    }

    void realloc_(size_type request) {
        const std::uint64_t bytes = round_slot_bytes_(std::uint64_t(request) * sizeof(value_type));
        const std::uint64_t slots = bytes / sizeof(value_type);
        if (slots > kMaxSlots) {
            throw std::length_error("contiguous_hash too long");
        }
        const size_type new_capacity = static_cast<size_type>(slots);

        link_allocator_t link_allocator;
        entry_allocator_t entry_allocator;
        link_t* new_links =
            std::allocator_traits<link_allocator_t>::allocate(link_allocator, new_capacity);
        value_type* new_values = nullptr;
        try {
            new_values =
                std::allocator_traits<entry_allocator_t>::allocate(entry_allocator, new_capacity);
        } catch (...) {
            std::allocator_traits<link_allocator_t>::deallocate(link_allocator, new_links,
                                                                new_capacity);
            throw;
        }
        for (size_type i = 0; i < capacity_; ++i) {
            new_links[i] = links_[i];
        }
        for (size_type i = capacity_; i < new_capacity; ++i) {
            new_links[i] = link_t{kNoEntry, -1, -1};
        }
        if (capacity_ != 0) {
            try {
                relocate_entries_(new_values);
            } catch (...) {
                std::allocator_traits<entry_allocator_t>::deallocate(entry_allocator, new_values,
                                                                     new_capacity);
                std::allocator_traits<link_allocator_t>::deallocate(link_allocator, new_links,
                                                                    new_capacity);
                throw;
            }
            release_slots_();
        }
        links_ = new_links;
        values_ = new_values;
        capacity_ = new_capacity;
    }

    // Moves every live entry into the same slot of `target` (the key is copied, being const).
    // When that can throw, the values already moved are moved back, so the map keeps its
    // entries.
    void relocate_entries_(value_type* target) {
        constexpr bool cannot_throw = std::is_nothrow_copy_constructible<key_type>::value &&
                                      std::is_nothrow_move_constructible<mapped_type>::value;
        size_type done = 0;
        try {
            for (; done < used_; ++done) {
                if (links_[done].hash != kNoEntry) {
                    ::new (static_cast<void*>(target + done))
                        value_type(values_[done].first, std::move(values_[done].second));
                }
            }
        } catch (...) {
            if constexpr (!cannot_throw) {
                for (size_type i = 0; i < done; ++i) {
                    if (links_[i].hash != kNoEntry) {
                        values_[i].second = std::move(target[i].second);
                        target[i].~value_type();
                    }
                }
            }
            throw;
        }
        destroy_live_entries_();
    }

    void destroy_live_entries_() {
        for (size_type slot = 0; slot < used_; ++slot) {
            if (links_[slot].hash != kNoEntry) {
                values_[slot].~value_type();
            }
        }
    }

    void release_heads_() {
        if (bucket_count_ != 0) {
            head_allocator_t allocator;
            std::allocator_traits<head_allocator_t>::deallocate(allocator, buckets_, bucket_count_);
        }
    }

    void release_slots_() {
        link_allocator_t link_allocator;
        entry_allocator_t entry_allocator;
        std::allocator_traits<link_allocator_t>::deallocate(link_allocator, links_, capacity_);
        std::allocator_traits<entry_allocator_t>::deallocate(entry_allocator, values_, capacity_);
    }

    // Ends the map's storage; the fields are left as they are.
    void dealloc_all_() {
        destroy_live_entries_();
        release_heads_();
        if (capacity_ != 0) {
            release_slots_();
        }
    }

    void take_over_(contiguous_hash& other) noexcept {
        bucket_count_ = other.bucket_count_;
        capacity_ = other.capacity_;
        used_ = other.used_;
        free_count_ = other.free_count_;
        free_head_ = other.free_head_;
        max_load_factor_ = other.max_load_factor_;
        buckets_ = other.buckets_;
        links_ = other.links_;
        values_ = other.values_;
        other.bucket_count_ = 0;
        other.capacity_ = 0;
        other.used_ = 0;
        other.free_count_ = 0;
        other.free_head_ = -1;
        other.max_load_factor_ = 1.0f;
        other.buckets_ = nullptr;
        other.links_ = nullptr;
        other.values_ = nullptr;
    }

    static bool is_prime_(std::uint32_t odd) {
        const std::uint32_t limit = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(odd)));
        if (limit <= 2) {
            return true;
        }
        if (odd % 3 == 0) {
            return false;
        }
        for (std::uint32_t divisor = 5; divisor <= limit; divisor += 2) {
            if (odd % divisor == 0) {
                return false;
            }
        }
        return true;
    }

    // Bucket counts come from a fixed table of primes; beyond it, the next prime p with
    // (p - 1) not a multiple of 101.
    static size_type get_prime_(size_type request) {
        static constexpr std::uint32_t prime_array[] = {
            7,       11,      17,      23,      29,      37,      47,      59,      71,
            89,      107,     131,     163,     197,     239,     293,     353,     431,
            521,     631,     761,     919,     1103,    1327,    1597,    1931,    2333,
            2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,   12143,
            14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,
            75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,  324449,
            389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319,
            2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
        for (std::uint32_t prime : prime_array) {
            if (prime >= request) {
                return prime;
            }
        }
        for (std::uint32_t candidate = request | 1u; candidate != 0xFFFFFFFFu; candidate += 2) {
            if (is_prime_(candidate) && (candidate - 1) % 101 != 0) {
                return candidate;
            }
        }
        return request;
    }

    size_type bucket_count_ = 0;
    size_type capacity_ = 0;
    size_type used_ = 0;
    size_type free_count_ = 0;
    std::int32_t free_head_ = -1;
    float max_load_factor_ = 1.0f;
    std::int32_t* buckets_ = nullptr;
    link_t* links_ = nullptr;
    value_type* values_ = nullptr;
};
