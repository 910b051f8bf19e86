// The process-wide 48-bit random generator that the nickname generator and the colour palette
// draw from on the main and the network thread: the algorithm of POSIX srand48 and lrand48,
// behind a lock, so both threads see one sequence and no draw is lost or repeated.
#pragma once

#include <cstdint>
#include <mutex>

class Random48 {
public:
    // The one generator every caller shares; ISingleton keeps its lifetime.
    static Random48& shared();

    Random48() = default;
    Random48(const Random48&) = delete;
    Random48& operator=(const Random48&) = delete;

    // As srand48: the low 32 bits of `startValue` become the high 32 bits of the state.
    void restart(long startValue);
    // As lrand48: the next value of the sequence, non-negative and below 2^31.
    long next();

private:
    static constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr std::uint64_t kAddend = 0xBULL;
    static constexpr std::uint64_t kStateMask = (std::uint64_t{1} << 48) - 1;
    static constexpr std::uint64_t kLowWord = 0x330EULL;

    std::mutex _mutex;
    // Where srand48(0) would leave it.
    std::uint64_t _state = kLowWord;
};
