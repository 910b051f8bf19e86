// Every platform test program keeps its writable files (the key-value store, sound overrides,
// the desktop device id) in a temporary folder of its own.
#include <gtest/gtest.h>

#include <memory>

#include "support/TemporaryWritableFolder.h"

namespace {

class WritableFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { folder_ = std::make_unique<TemporaryWritableFolder>("platform"); }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<TemporaryWritableFolder> folder_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new WritableFolderEnvironment());

}  // namespace
