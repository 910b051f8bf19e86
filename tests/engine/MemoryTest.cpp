/*
 * Pins down when engine objects die: at the end of a frame, on the last release, after a callback
 * that drops them, or at process exit. Tracked objects set a bool when destroyed, and the tests
 * read it around step(), which ends a frame and empties the release pool. A raw pointer from
 * create() is therefore good until the next step() unless something else holds the object.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ObjectHooks.h"
#include "engine/ReleasePool.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"
#include "support/TrackedNode.h"

namespace {

// Reports its destruction through a caller's flag, which it refers to and does not own, so the
// flag has to outlive the object.
class TrackedRef : public engine::Ref {
public:
    explicit TrackedRef(bool& destroyed) : destroyed_(destroyed) {}
    ~TrackedRef() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

using MemoryTest = EngineFixture;

TEST_F(MemoryTest, AutoreleasedObjectLivesUntilTheFrameEnds) {
    bool destroyed = false;
    TrackedNode::create(destroyed);
    EXPECT_EQ(engine::ReleasePool::getInstance().size(), 1u);
    EXPECT_FALSE(destroyed);
    step(0.016f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(engine::ReleasePool::getInstance().size(), 0u);
}

TEST_F(MemoryTest, RetainedObjectOutlivesThePool) {
    bool destroyed = false;
    TrackedNode* node = TrackedNode::create(destroyed);
    // The pool's reference goes during the step below; this extra one keeps the node alive until
    // the matching release().
    node->retain();
    step(0.016f);
    EXPECT_FALSE(destroyed);
    node->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(MemoryTest, ScreenRemovedFromItsOwnButtonHandlerSurvivesUntilTheFrameEnds) {
    bool screenDestroyed = false;
    bool buttonDestroyed = false;
    TrackedNode* screen = TrackedNode::create(screenDestroyed);
    TrackedNode* button = TrackedNode::create(buttonDestroyed);
    button->setContentSize(engine::Size(100, 100));
    screen->addChild(button);
    scene()->addChild(screen);
    // Ends the frame first, so the pool lets go of both nodes and the tree alone holds them: the
    // scene holds the screen, the screen holds the button. Without this step the pool would still
    // protect them, and the removal in the handler would prove nothing.
    step(0.016f);

    bool stateReadAfterRemoval = false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) {
        screen->removeFromParent();
        // The handler goes on using its screen and its button after the removal.
        stateReadAfterRemoval = !screenDestroyed && !buttonDestroyed &&
                                button->getParent() == screen && !screen->isRunning();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, button);

    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleTouchesBegin({{1, {50, 50}}});
    view->handleTouchesEnd({{1, {50, 50}}});
    EXPECT_TRUE(stateReadAfterRemoval);
    EXPECT_FALSE(screenDestroyed);
    step(0.016f);
    EXPECT_TRUE(screenDestroyed);
    EXPECT_TRUE(buttonDestroyed);
}

TEST_F(MemoryTest, SchedulerKeepsTheTargetAliveWhileItsCallbackRuns) {
    bool destroyed = false;
    // The test owns the one reference that comes with new, and the callback gives it up. If the
    // object is still alive right after that release, it is through a reference the scheduler
    // holds, which must be gone again once update() returns.
    auto* target = new TrackedRef(destroyed);
    engine::Scheduler scheduler;
    bool aliveAfterLastRelease = false;
    scheduler.schedule(
        [&](float) {
            target->release();
            aliveAfterLastRelease = !destroyed;
        },
        target, 0.0f, 0, 0.0f, false, "drop");
    scheduler.update(0.016f);
    EXPECT_TRUE(aliveAfterLastRelease);
    EXPECT_TRUE(destroyed);
}

TEST(EngineStatics, EngineObjectsHeldByFunctionLocalStaticsAreDestroyedCleanlyAtExit) {
    // The statement runs in a child process, since std::exit would otherwise end the test runner.
    // Exit destroys static objects but not automatic ones, so ~Holder releases, after the last
    // frame, a sprite that was added to the running scene and scheduled for updates.
    EXPECT_EXIT(
        {
            engine::Director* director = engine::Director::getInstance();
            director->setOpenGLView(engine::GLView::create("exit"));
            engine::Scene* running = engine::Scene::create();
            director->runWithScene(running);
            struct Holder {
                engine::Sprite* sprite = engine::Sprite::create();
                Holder() {
                    sprite->retain();
                    sprite->scheduleUpdate();
                }
                ~Holder() { sprite->release(); }
            };
            static Holder holder;
            running->addChild(holder.sprite);
            static engine::Label* label = [] {
                engine::Label* made = engine::Label::createWithSystemFont("static", "Arial", 20);
                made->retain();
                return made;
            }();
            (void)label;
            director->step(0.016f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace counters {
// At namespace scope because the hooks are lambdas without captures.
int nodes = 0;
int sprites = 0;
}  // namespace counters

TEST_F(MemoryTest, ObjectHooksCountEveryNodeAndSprite) {
    const engine::ObjectHooks previous =
        engine::ObjectHooks::set({[] { ++counters::nodes; }, [] { --counters::nodes; },
                                  [] { ++counters::sprites; }, [] { --counters::sprites; }});
    counters::nodes = counters::sprites = 0;

    engine::Sprite* sprite = engine::Sprite::create();
    engine::Layer* layer = engine::Layer::create();
    layer->addChild(sprite);
    // A sprite is a node too, so the sprite and the layer count as two nodes and one sprite.
    EXPECT_EQ(counters::nodes, 2);
    EXPECT_EQ(counters::sprites, 1);
    step(0.016f);
    EXPECT_EQ(counters::nodes, 0);
    EXPECT_EQ(counters::sprites, 0);
    // The hooks are shared state, so the earlier set goes back for the tests that follow.
    engine::ObjectHooks::set(previous);
}

}  // namespace
