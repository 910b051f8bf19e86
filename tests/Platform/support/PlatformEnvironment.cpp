// Every platform test program keeps its writable files (the key-value store, sound overrides,
// the desktop device id) in a temporary folder of its own.
#include "support/TemporaryWritableFolder.h"

namespace {

const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new WritableFolderEnvironment("platform"));

}  // namespace
