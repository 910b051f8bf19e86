/*
 * Checks how a scroll view limits, animates and reports the position of its content, and how it
 * answers touches. The fixture puts one view on the scene, and a delegate notes the offset at
 * every scroll call. Tests set offsets directly or send touches through the GL view, as a real
 * finger would, and step the engine by the view's own animation times. Offsets run from zero down
 * to negative values, since the content moves left and down to show its far side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/ScrollView.h"
#include "engine/ScrollViewDelegate.h"
#include "support/EngineFixture.h"
#include "support/TouchWitness.h"

namespace {

using engine::ScrollView;
using engine::Vec2;

class CountingDelegate : public engine::ScrollViewDelegate {
public:
    void scrolled(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    std::vector<Vec2> offsets;
};

// A 200 x 100 view at (50, 50) onto 600 x 300 of content, above a listener that writes down
// what reaches it.
class ScrollViewTest : public EngineFixture {
protected:
    // The witness joins the scene before the view, which puts it underneath: a touch reaches it
    // only if the view lets it through.
    void SetUp() override {
        EngineFixture::SetUp();
        addTouchWitness(scene(), [this] { ++touchesBelow; });
        view = ScrollView::create(engine::Size(200, 100));
        view->setPosition(50, 50);
        view->setContentSize(engine::Size(600, 300));
        view->setDelegate(&delegate);
        scene()->addChild(view);
    }

    // Moves in two equal steps, so a drag is seen as continued movement and not as one jump. The
    // final touch ends where the last move left it and adds no distance.
    void drag(Vec2 from, Vec2 to) {
        engine::GLView* glView = engine::Director::getInstance()->getOpenGLView();
        glView->handleTouchesBegin({{1, from}});
        glView->handleTouchesMove({{1, from + (to - from) * 0.5f}});
        glView->handleTouchesMove({{1, to}});
        glView->handleTouchesEnd({{1, to}});
    }

    ScrollView* view = nullptr;
    // Handed to the view by address, so it is a fixture member that lasts through the whole test.
    CountingDelegate delegate;
    int touchesBelow = 0;
};

TEST_F(ScrollViewTest, ContentOffsetIsClampedBetweenItsMinimumAndMaximum) {
    // View size minus content size on each axis: 200 - 600 = -400 and 100 - 300 = -200.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, -200));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // Each axis is limited by itself: (-401, -199) becomes (-400, -199), leaving the valid y
    // alone.
    struct Case {
        Vec2 asked;
        Vec2 shown;
    };
    const Case cases[] = {
        {{-100, -50}, {-100, -50}}, {{30, 10}, {0, 0}},           {{-900, -900}, {-400, -200}},
        {{-400, 5}, {-400, 0}},     {{-401, -199}, {-400, -199}},
    };
    for (const Case& offset : cases) {
        view->setContentOffset(offset.asked);
        EXPECT_EQ(view->getContentOffset(), offset.shown);
        // Going back to zero first makes the animated call travel to its target instead of already
        // being there.
        view->setContentOffset(Vec2::ZERO);
        view->setContentOffset(offset.asked, true);
        step(ScrollView::kAnimationSeconds);
        EXPECT_EQ(view->getContentOffset(), offset.shown);
    }
}

// Here 200 - 150 = 50 and 100 - 60 = 40 would put the minimum above the maximum, so the minimum is
// held at 0 and both limits meet.
TEST_F(ScrollViewTest, ContentSmallerThanTheViewCannotMove) {
    view->setContentSize(engine::Size(150, 60));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(-20, -20));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereAndTellsTheDelegateEveryStep) {
    view->setContentOffset(Vec2(-200, -100), true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    step(ScrollView::kAnimationSeconds / 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -50));
    step(ScrollView::kAnimationSeconds / 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, -100));
    // One call per step, and none for the animated request itself.
    EXPECT_EQ(delegate.offsets, (std::vector<Vec2>{{-100, -50}, {-200, -100}}));
    // Waiting a full animation time after a direct set shows that no leftover glide pulls the
    // content away again.
    view->setContentOffset(Vec2(-10, 0));
    step(ScrollView::kAnimationSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, 0));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerWhoseSizeIsTheContentSize) {
    engine::Node* cell = engine::Node::create();
    view->addChild(cell);
    EXPECT_EQ(cell->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(600, 300));
    EXPECT_EQ(view->getViewSize(), engine::Size(200, 100));
    EXPECT_EQ(view->getBoundingBox(), engine::Rect(50, 50, 200, 100));
    view->removeAllChildren();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    // The one remaining child is the container, which removeAllChildren empties but does not
    // remove.
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirectionOnceBeyondTheThreshold) {
    view->setContentOffset(Vec2(-100, -100));
    // A movement of 4 on each axis stays under the threshold. Once a drag passes it, the full
    // distance counts: the next one covers (-40, -20) and takes (-100, -100) to (-140, -120).
    drag({100, 100}, {104, 96});
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -100));
    drag({100, 100}, {60, 80});
    EXPECT_EQ(view->getContentOffset(), Vec2(-140, -120));
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // The same diagonal of (-20, 30) is used for both directions. Horizontal takes only x, from
    // -140 to -160; vertical takes only y, from -120 to -90.
    drag({100, 100}, {80, 130});
    EXPECT_EQ(view->getContentOffset(), Vec2(-160, -120));
    view->setDirection(ScrollView::Direction::VERTICAL);
    drag({100, 100}, {80, 130});
    EXPECT_EQ(view->getContentOffset(), Vec2(-160, -90));
    EXPECT_EQ(touchesBelow, 4) << "the view does not swallow its touches";
}

TEST_F(ScrollViewTest, DragPastAnEdgeStopsThereWithoutBounceAndGlidesBackWithIt) {
    view->setBounceable(false);
    drag({100, 100}, {140, 100});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setBounceable(true);
    engine::GLView* glView = engine::Director::getInstance()->getOpenGLView();
    glView->handleTouchesBegin({{1, {100, 100}}});
    glView->handleTouchesMove({{1, {140, 120}}});
    // Past the edge the content follows at half the finger's movement, so (40, 20) gives (20, 10).
    // Lifting the finger starts the glide back to the nearest valid offset.
    EXPECT_EQ(view->getContentOffset(), Vec2(20, 10));
    EXPECT_TRUE(view->isDragging());
    glView->handleTouchesEnd({{1, {140, 120}}});
    EXPECT_FALSE(view->isDragging());
    step(ScrollView::kRelocateSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

// The drags all head for negative offsets, which the limits allow, so an offset of zero means the
// touch was ignored and not merely clamped. The first one starts at (30, 30), outside the view's
// corner at (50, 50).
TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchDisabledMoveNothing) {
    drag({30, 30}, {0, 0});
    view->setTouchEnabled(false);
    drag({100, 100}, {50, 50});
    view->setTouchEnabled(true);
    view->setVisible(false);
    drag({100, 100}, {50, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(delegate.offsets.empty());
}

}  // namespace
