/*
 * Checks how a GL view fits a design area of 852 x 640 into frames of other shapes. Each test
 * makes a view of its own, sets a resolution policy and reads back the scale, the visible area or
 * the viewport. The views come from factories that leave them to the release pool, and no frame is
 * stepped here, so each test clears up itself by resetting the director or draining the pool.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/ReleasePool.h"

namespace {

// One frame and policy with the results expected of them. A single scale is enough because these
// policies stretch both axes alike.
struct PolicyCase {
    engine::ResolutionPolicy policy;
    engine::Size frame;
    engine::Size visible;
    engine::Vec2 origin;
    float scale;
};

TEST(GLView, DesignResolutionPoliciesGiveTheVisibleArea) {
    using Policy = engine::ResolutionPolicy;
    // Show all takes the smaller ratio: of 1920 / 852 = 2.25 and 1080 / 640 = 1.6875 it uses
    // 1.6875. No border takes the larger: of 1704 / 852 = 2 and 960 / 640 = 1.5 it uses 2, so 960
    // / 2 = 480 of the 640 points show and (640 - 480) / 2 = 80 are cut off below. Fixed width has
    // the same scale but shortens the design area to 480, so its origin stays at zero.
    const PolicyCase cases[] = {
        // Fixed height: the whole 640 points are shown and the width follows the screen.
        {Policy::FIXED_HEIGHT, {852, 640}, {852, 640}, {0, 0}, 1.0f},
        {Policy::FIXED_HEIGHT, {1136, 640}, {1136, 640}, {0, 0}, 1.0f},
        {Policy::FIXED_HEIGHT, {1920, 1080}, {1920.0f / 1.6875f, 640}, {0, 0}, 1.6875f},
        {Policy::FIXED_HEIGHT, {1024, 768}, {1024.0f / 1.2f, 640}, {0, 0}, 1.2f},
        {Policy::FIXED_HEIGHT, {2560, 1080}, {2560.0f / 1.6875f, 640}, {0, 0}, 1.6875f},
        {Policy::FIXED_HEIGHT, {426, 320}, {852, 640}, {0, 0}, 0.5f},
        {Policy::SHOW_ALL, {1920, 1080}, {852, 640}, {0, 0}, 1.6875f},
        {Policy::NO_BORDER, {1704, 960}, {852, 480}, {0, 80}, 2.0f},
        {Policy::FIXED_WIDTH, {1704, 960}, {852, 480}, {0, 0}, 2.0f},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame.width << " x " << c.frame.height);
        engine::GLView* view = engine::GLView::createWithFrameSize("policy", c.frame);
        view->setDesignResolutionSize(852, 640, c.policy);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_EQ(view->getVisibleOrigin(), c.origin);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        // The director passes on the visible size of whichever view it holds. The reset at the end
        // of the pass lets go of this view before the next case makes another.
        engine::Director::getInstance()->setOpenGLView(view);
        EXPECT_EQ(engine::Director::getInstance()->getVisibleSize(), view->getVisibleSize());
        engine::Director::getInstance()->reset();
    }
}

TEST(GLView, ShowAllCentresTheDesignAreaInTheFrame) {
    engine::GLView* view = engine::GLView::createWithFrameSize("letterbox", {1920, 1080});
    view->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::SHOW_ALL);
    // The area is 852 * 1.6875 = 1437.75 pixels wide, which leaves (1920 - 1437.75) / 2 = 241.125
    // on each side.
    EXPECT_FLOAT_EQ(view->getViewPortRect().size.width, 852 * 1.6875f);
    EXPECT_FLOAT_EQ(view->getViewPortRect().getMinX(), (1920 - 852 * 1.6875f) / 2);
    // Unlike fixed height, this policy leaves the design size as it was set.
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(852, 640));
    // The view may be gone after this call, so it must stay the last use.
    engine::ReleasePool::getInstance().drain();
}

TEST(GLView, ChangingTheFrameSizeReappliesThePolicy) {
    engine::GLView* view = engine::GLView::create("resize");
    view->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
    // The new height of 640 gives a scale of 1, so the design width becomes 1280. A view that
    // applied the policy only once would keep the width worked out for its first frame.
    view->setFrameSize(1280, 640);
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1280, 640));
    EXPECT_EQ(view->getGLContextAttrs().depthBits, 24);
    engine::ReleasePool::getInstance().drain();
}

}  // namespace
