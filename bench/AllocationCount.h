// Counts every allocation of the program through a replaced global operator new, and the ones
// made inside a benchmark's timed loop. Replacement operators may not be inline, so include this
// header in exactly one source file of a program (every benchmark is one).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<std::uint64_t> allocations{0};
}

// Out of line, so the compiler never pairs an inlined malloc() with a delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    bench_support::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((noinline)) void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

namespace bench_support {

// Allocations made between begin() and end() calls only, not by the framework around them.
class LoopAllocations {
public:
    void begin() { start_ = allocations.load(std::memory_order_relaxed); }
    void end() { counted_ += allocations.load(std::memory_order_relaxed) - start_; }
    std::uint64_t counted() const { return counted_; }

private:
    std::uint64_t start_ = 0;
    std::uint64_t counted_ = 0;
};

}  // namespace bench_support
