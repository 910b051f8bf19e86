// First-in first-out queue of fixed capacity over one array, for streams of which only the
// newest entries matter (the diagnostic log, the action queue): appending to a full ring drops
// its oldest entry.
//
// Layout: `slots_` holds N entries; the oldest lives at `head_`, the others follow it, wrapping
// at the end of the array. Costs: the array is allocated once, at construction; an append or a
// removal afterwards allocates nothing and touches one slot. Entries are assigned into slots,
// so T must be default-constructible and copy-assignable. No lock.
#pragma once

#include <cstddef>
#include <vector>

template <class T, std::size_t N>
class ring_queue {
public:
    static_assert(N > 0, "a ring_queue holds at least one entry");
    using size_type = std::size_t;

    ring_queue() : slots_(N) {}

    static constexpr size_type capacity() { return N; }
    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == N; }

    // Appends after the newest entry; a full ring first drops its oldest.
    void push_back(const T& value) {
        if (full()) {
            pop_front();
        }
        slots_[slot_of_(size_)] = value;
        ++size_;
    }

    // The oldest entry; the ring must not be empty.
    const T& front() const { return slots_[head_]; }
    // Drops the oldest entry; the ring must not be empty.
    void pop_front() {
        head_ = slot_of_(1);
        --size_;
    }

    // The i-th entry counted from the oldest, i below size().
    const T& operator[](size_type i) const { return slots_[slot_of_(i)]; }

private:
    size_type slot_of_(size_type i) const {
        const size_type slot = head_ + i;
        return slot >= N ? slot - N : slot;
    }

    std::vector<T> slots_;
    size_type head_ = 0;
    size_type size_ = 0;
};
