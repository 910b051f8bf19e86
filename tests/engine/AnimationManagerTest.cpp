/*
 * Checks AnimationManager, which plays sequences of keyframe tracks on nodes below a root. SetUp
 * registers one sequence, the tests run it by id or by name, and step moves it along, so the
 * expected values can be worked out from the keys. Other tests cover looping through the
 * completion callback, blending in from the present values, pausing off stage, unknown sequences
 * and the manager's lifetime.
 */
#include <gtest/gtest.h>

#include "engine/AnimationManager.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TrackedNode.h"

namespace {

using engine::AnimationManager;
using Property = engine::AnimationManager::Property;

// A root on stage with one node that sequence 0 fades in over 1 s while it moves it from
// (0, 0) to (100, 50) by 0.5 s, then hides at 0.75 s.
class AnimationManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root = engine::Node::create();
        wave = engine::Node::create();
        // 40 matches neither opacity key, 0 or 200, so a test can tell an untouched node from one
        // that the sequence has set.
        wave->setOpacity(40);
        root->addChild(wave);
        scene()->addChild(root);
        manager = AnimationManager::create(root);
        AnimationManager::Sequence fade;
        fade.id = 0;
        fade.name = "fade";
        fade.duration = 1.0f;
        // Each key is a time and its values: one number for opacity or visibility, two for a
        // position.
        fade.tracks = {
            {wave, Property::OPACITY, {{0.0f, {0}}, {1.0f, {200}}}},
            {wave, Property::POSITION, {{0.0f, {0, 0}}, {0.5f, {100, 50}}}},
            {wave, Property::VISIBLE, {{0.0f, {1}}, {0.75f, {0}}}},
        };
        manager->addSequence(fade);
    }

    engine::Node* root = nullptr;
    engine::Node* wave = nullptr;
    AnimationManager* manager = nullptr;
};

TEST_F(AnimationManagerTest, RunsASequenceByIdThroughItsKeyframes) {
    ASSERT_TRUE(manager->runSequence(0));
    // The first keys apply at once, before time moves: the opacity is already down from 40 to 0.
    EXPECT_EQ(wave->getOpacity(), 0);
    EXPECT_EQ(manager->getRunningSequenceId(), 0);
    step(0.25f);
    // A quarter of the opacity track gives 200 / 4 = 50, while the 0.5 s position track is already
    // half way.
    EXPECT_EQ(wave->getOpacity(), 50);
    EXPECT_EQ(wave->getPosition(), engine::Vec2(50, 25));
    step(0.5f);
    // At 0.75 s the position track is past its last key and holds that value, and the visibility
    // key falls due exactly now.
    EXPECT_EQ(wave->getPosition(), engine::Vec2(100, 50));
    EXPECT_FALSE(wave->isVisible());
    step(0.5f);
    EXPECT_EQ(wave->getOpacity(), 200);
    EXPECT_EQ(manager->getRunningSequenceId(), AnimationManager::NO_SEQUENCE);
    EXPECT_EQ(manager->getLastCompletedSequenceId(), 0);
}

TEST_F(AnimationManagerTest, CompletionCallbackMayStartTheSequenceAgainSoItLoops) {
    int completions = 0;
    manager->setCompletionCallback([this, &completions] {
        ++completions;
        // This starts a run from inside the callback that reports the last one finished, so the
        // manager must not clear the new run when the callback returns.
        manager->runSequence(0);
    });
    manager->runSequence(0);
    // Seven steps of 0.5 s end a run at steps 2, 4 and 6, and the last step takes the fourth run
    // half way, to opacity 100.
    step(0.5f, 7);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(manager->getRunningSequenceId(), 0);
    EXPECT_EQ(wave->getOpacity(), 100);
}

TEST_F(AnimationManagerTest, TweenBlendsFromThePresentValuesBeforeTheSequencePlays) {
    wave->setPosition(200, 100);
    manager->runSequence("fade", 0.5f);
    EXPECT_EQ(wave->getOpacity(), 40);
    step(0.25f);
    // Half of the 0.5 s blend from 40 to the first key, 0, gives 20; the position goes from (200,
    // 100) half way to (0, 0).
    EXPECT_EQ(wave->getOpacity(), 20);
    EXPECT_EQ(wave->getPosition(), engine::Vec2(100, 50));
    step(0.25f);
    EXPECT_EQ(wave->getPosition(), engine::Vec2(0, 0));
    // The sequence's own second starts after the blend, so completion comes at 1.5 s in all.
    step(1.0f);
    EXPECT_EQ(manager->getLastCompletedSequenceId(), 0);
}

TEST_F(AnimationManagerTest, PausesOffStageAndStopsWithoutCompleting) {
    bool completed = false;
    manager->setCompletionCallback([&completed] { completed = true; });
    manager->runSequence(0);
    // This reference keeps the root alive while it has no parent; it is given back once the scene
    // holds the root again.
    root->retain();
    root->removeFromParentAndCleanup(false);
    step(0.5f);
    EXPECT_EQ(wave->getOpacity(), 0);
    scene()->addChild(root);
    root->release();
    step(0.5f);
    EXPECT_EQ(wave->getOpacity(), 100);
    // Stopping leaves the values where they are and does not count as completion.
    manager->stop();
    step(1.0f);
    EXPECT_EQ(wave->getOpacity(), 100);
    EXPECT_FALSE(completed);
}

TEST_F(AnimationManagerTest, UnknownSequenceIsLoggedAndRunsNothing) {
    LogCapture log;
    EXPECT_FALSE(manager->runSequence(5));
    EXPECT_FALSE(manager->runSequence("missing"));
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"AnimationManager: no sequence with id 5",
                                        "AnimationManager: no sequence named missing"}));
    // Still 40: a failed request does not even apply the first keys.
    EXPECT_EQ(wave->getOpacity(), 40);
}

TEST_F(AnimationManagerTest, LivesAsLongAsItsRootAndNoLonger) {
    bool destroyed = false;
    TrackedNode* tracked = TrackedNode::create(destroyed);
    AnimationManager* kept = AnimationManager::create(tracked);
    // The test holds a reference of its own, so the manager can still be inspected once its root
    // is destroyed. A count of 1 then shows that nothing else holds it.
    kept->retain();
    step(0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

}  // namespace
