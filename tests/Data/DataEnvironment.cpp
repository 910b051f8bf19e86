// The data test program keeps its writable files (the key-value store with the recent
// teammates, sound overrides) in a temporary folder of its own.
#include "support/TemporaryWritableFolder.h"

namespace {

const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new WritableFolderEnvironment("data"));

}  // namespace
