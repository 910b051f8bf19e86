// An allocator that counts the blocks it hands out and can be told to fail: containers under
// test show that they free what they take and survive an allocation failure.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Shared by every rebound copy of CountingAllocator; tests run one at a time.
struct AllocationLedger {
    static inline long live = 0;
    static inline long total = 0;
    // Allocations that still succeed before one fails; negative for no limit.
    static inline long successes_left = -1;

    // The n-th allocation from now (1 = the next one) throws std::bad_alloc; later ones work.
    static void failAt(long n) { successes_left = n - 1; }
    static void neverFail() { successes_left = -1; }
};

template <class T>
struct CountingAllocator {
    using value_type = T;

    CountingAllocator() = default;
    template <class U>
    CountingAllocator(const CountingAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (AllocationLedger::successes_left == 0) {
            AllocationLedger::neverFail();
            throw std::bad_alloc();
        }
        if (AllocationLedger::successes_left > 0) {
            --AllocationLedger::successes_left;
        }
        T* block = std::allocator<T>().allocate(n);
        ++AllocationLedger::live;
        ++AllocationLedger::total;
        return block;
    }

    void deallocate(T* block, std::size_t n) {
        --AllocationLedger::live;
        std::allocator<T>().deallocate(block, n);
    }

    template <class U>
    friend bool operator==(const CountingAllocator&, const CountingAllocator<U>&) {
        return true;
    }
    template <class U>
    friend bool operator!=(const CountingAllocator&, const CountingAllocator<U>&) {
        return false;
    }
};
