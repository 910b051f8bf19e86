// Fuzzes the record readers over untrusted bytes: the first input byte chooses a server message
// or the frame header, the rest is what its reader gets. What reads whole must end where its
// record size says, read as incomplete when cut short, and write and read back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"
#include "support/StreamChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_target::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_target::failOn(stream_check::checkReaderInput(data, size));
}
