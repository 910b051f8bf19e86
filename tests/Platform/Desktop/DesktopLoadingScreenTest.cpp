// The loading screen over the desktop Java side: its corner label shows the version the bridge
// answers.
#include <gtest/gtest.h>

#include "Data/DataManager.h"
#include "Platform/support/JavaVm.h"
#include "UI/LoadingLayer.h"
#include "Util/CCSafeObject.h"
#include "support/EngineFixture.h"

namespace {

class DesktopLoadingScreenTest : public JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        freshTestDirector();
    }

    void TearDown() override {
        // The layer is released and the selector pointer cleared while the engine still runs, so
        // that neither outlasts the engine it was made with.
        layer_ = nullptr;
        ISingleton<DataManager>::instance()._serverSelector = nullptr;
        stopTestEngine();
        JavaTest::TearDown();
    }

    // Holds the layer for the length of the test, as it is never added to a scene.
    CCSafeObject<LoadingLayer> layer_;
};

TEST_F(DesktopLoadingScreenTest, TheVersionLabelShowsTheBridgesVersionInTheTopRightCorner) {
    layer_ = LoadingLayer::create();
    ASSERT_TRUE(layer_);
    const engine::Label* version = layer_->getVersionLabel();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), RONDIVEL_VERSION);
    // The origin is at the bottom left, so on the 852 x 640 screen this point is the top right
    // corner.
    EXPECT_EQ(version->getPosition(), engine::Vec2(852, 640));
}

}  // namespace
