// Fuzzes the frame layer with what a hostile server can send: the input is the byte stream, fed
// in reads of 1 byte, of 2,048 bytes and of random sizes, and checked for the same messages
// each time, each one what a fresh read of its body gives.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"
#include "support/StreamChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_target::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_target::failOn(stream_check::checkFrameStream(data, size));
}
