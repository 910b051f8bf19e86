// The app test program keeps its writable files (the key-value store with the sound switches
// and the login token) in a temporary folder of its own.
#include "support/TemporaryWritableFolder.h"

namespace {

const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new WritableFolderEnvironment("app"));

}  // namespace
