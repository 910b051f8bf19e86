// Heap allocations made through operator new on the calling thread, to show that a steady path
// allocates nothing. The counting operator new is in AllocationCounter.cpp, which only the
// executables that measure link in (see tests/CMakeLists.txt and bench/CMakeLists.txt).
#pragma once

#include <cstdint>

// Allocations the calling thread has made since it started.
std::uint64_t allocationsOnThisThread();

// Counts from its construction on.
class AllocationCount {
public:
    AllocationCount() : start_(allocationsOnThisThread()) {}
    std::uint64_t made() const { return allocationsOnThisThread() - start_; }

private:
    std::uint64_t start_;
};

// Allocations made between begin() and end() calls only, summed: a benchmark's timed loop
// without the framework around it.
class LoopAllocations {
public:
    void begin() { start_ = allocationsOnThisThread(); }
    void end() { counted_ += allocationsOnThisThread() - start_; }
    std::uint64_t counted() const { return counted_; }

private:
    std::uint64_t start_ = 0;
    std::uint64_t counted_ = 0;
};
