/*
 * Checks how actions move, turn, fade and remove nodes as time passes. A test starts actions with
 * runAction and then calls step with chosen seconds, so the expected values follow from the sum of
 * the steps since the start. The tests also cover what happens at the borders: steps longer than
 * an action, actions started or nodes removed in the middle of a step, and nodes that are off
 * stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EaseSineIn.h"
#include "engine/EaseSineOut.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "support/EngineFixture.h"
#include "support/TrackedNode.h"

namespace {

class ActionTest : public EngineFixture {
protected:
    // Actions advance just while their node is on stage, so tests that expect movement start from
    // a node in the scene.
    engine::Node* stagedNode() {
        engine::Node* node = engine::Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ActionTest, IntervalActionsAdvanceByEveryFrameStepIncludingTheFirst) {
    engine::Node* node = stagedNode();
    node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
    // The first step already counts: 0.25 s of a 1 s move by 100 gives 25.
    const float expected[] = {25, 50, 75, 100};
    for (float x : expected) {
        step(0.25f);
        EXPECT_FLOAT_EQ(node->getPositionX(), x);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // One more step after the end shows that the finished move does not overshoot.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTest, SequenceFinishesEveryActionThatALargeStepPassesOver) {
    engine::Node* node = stagedNode();
    std::vector<std::string> calls;
    node->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(10, 0)),
                                 engine::CallFunc::create([&] { calls.push_back("a"); }),
                                 engine::MoveBy::create(0.5f, engine::Vec2(0, 10)),
                                 engine::CallFunc::create([&] { calls.push_back("b"); })));
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_TRUE(calls.empty());
    // This step runs to 2.25 s, past the whole 1 s sequence. Both moves must still land on their
    // full distance, and both calls must run, in order.
    step(2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getPosition(), engine::Vec2(10, 10));
}

// The toast's animation: fade in, hold, fade out, while it rises and sinks back.
engine::Spawn* toastAnimation(float seconds) {
    // For 2 s, d is 0.4: the fades run to 0.4 s, hold to 1.0 s and end at 2.0 s. The rise ends at
    // 0.4 s, the wait at 1.2 s and the sinking at about 1.87 s.
    const float d = seconds / 5.0f;
    return engine::Spawn::create(
        engine::Sequence::create(engine::FadeIn::create(d), engine::DelayTime::create(1.5f * d),
                                 engine::FadeOut::create(2.5f * d)),
        engine::Sequence::create(
            engine::EaseSineIn::create(engine::MoveBy::create(d, engine::Vec2(0, 200))),
            engine::DelayTime::create(2.0f * d),
            engine::EaseSineOut::create(
                engine::MoveBy::create(seconds / 3.0f, engine::Vec2(0, -200)))));
}

TEST_F(ActionTest, SpawnRunsFadesAndEasedMovesSideBySideAndACloneRunsOnItsOwn) {
    engine::Node* backdrop = stagedNode();
    engine::Node* label = stagedNode();
    for (engine::Node* node : {backdrop, label}) {
        node->setOpacity(0);
    }
    engine::Spawn* animation = toastAnimation(2.0f);
    backdrop->runAction(animation);
    step(0.2f);
    // The animation is already 0.2 s into its run on the backdrop; the clone starts from the
    // beginning and keeps its own time.
    label->runAction(animation->clone());

    step(0.2f);  // 0.4 s for the backdrop, 0.2 s for the label
    EXPECT_EQ(backdrop->getOpacity(), 255);
    EXPECT_NEAR(backdrop->getPositionY(), 200, 1e-3);
    // Half of the 0.4 s fade in gives 127.5, rounded to 128.
    EXPECT_EQ(label->getOpacity(), 128);
    // At half time the eased rise has covered 1 - cos(45°), about 0.293 of the way, so the label
    // is near 58.6.
    EXPECT_NEAR(label->getPositionY(), 200 * (1 - std::cos(3.14159265f / 4)), 1e-3);

    step(0.6f);  // 1.0 s: the fade out begins, the move down not yet
    EXPECT_EQ(backdrop->getOpacity(), 255);
    step(0.5f);  // 1.5 s
    // The fade out lasts from 1.0 s to 2.0 s, so it is half done here.
    EXPECT_EQ(backdrop->getOpacity(), 128);
    EXPECT_LT(backdrop->getPositionY(), 200);
    step(0.5f);  // 2.0 s
    EXPECT_EQ(backdrop->getOpacity(), 0);
    EXPECT_NEAR(backdrop->getPositionY(), 0, 1e-3);
    EXPECT_EQ(backdrop->getNumberOfRunningActions(), 0u);
    // The label began 0.2 s later and stands at 1.8 s, so its fade is still running.
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverTurnsTheSpinnerThirtyDegreesEveryTenthOfASecond) {
    engine::Node* spinner = stagedNode();
    // The turn takes no time, so it jumps by 30 degrees at once, and the delay fills the rest of
    // the round. With steps of 0.05 s a round lasts two steps, which is why each expected angle
    // appears twice.
    engine::RepeatForever* spin = engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(0.0f, 30.0f), engine::DelayTime::create(0.1f)));
    spinner->runAction(spin->clone());
    const float expected[] = {30, 30, 60, 60, 90, 90};
    for (float rotation : expected) {
        step(0.05f);
        EXPECT_FLOAT_EQ(spinner->getRotation(), rotation);
    }
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SineEasesBendTheProgress) {
    engine::Node* easedIn = stagedNode();
    engine::Node* easedOut = stagedNode();
    easedIn->runAction(engine::EaseSineIn::create(engine::MoveBy::create(1, {100, 0})));
    easedOut->runAction(engine::EaseSineOut::create(engine::MoveBy::create(1, {100, 0})));
    step(0.5f);
    // At half time the ease in stands at 1 - cos(45°) = 0.2929 and the ease out at sin(45°) =
    // 0.7071.
    EXPECT_NEAR(easedIn->getPositionX(), 29.2893f, 1e-3);
    EXPECT_NEAR(easedOut->getPositionX(), 70.7107f, 1e-3);
}

TEST_F(ActionTest, RotateToTurnsTheShortWayRound) {
    engine::Node* node = stagedNode();
    // From 350 to 10 the short way is 20 degrees forward, through 360, and not 340 back.
    node->setRotation(350);
    node->runAction(engine::RotateTo::create(1.0f, 10.0f));
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 360);
    step(0.5f);
    // The fmod accepts the end angle as either 370 or 10, since both point the same way.
    EXPECT_FLOAT_EQ(std::fmod(node->getRotation(), 360.0f), 10);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeAwayAndTheRestOfTheStepStillRuns) {
    bool destroyed = false;
    TrackedNode* box = TrackedNode::create(destroyed);
    scene()->addChild(box);
    bool cleared = false;
    // RemoveSelf detaches the node whose own sequence is running. The call behind it must still
    // run, and the node must be gone once the step is over, so box may not be used after the
    // second step.
    box->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                            engine::RemoveSelf::create(),
                                            engine::CallFunc::create([&] { cleared = true; })));
    step(0.25f);
    EXPECT_EQ(box->getParent(), scene());
    step(0.25f);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionTest, ActionStartedDuringAStepFirstMovesInTheNextStep) {
    engine::Node* node = stagedNode();
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.25f), engine::CallFunc::create([node] {
            node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
        })));
    // The new move begins at the very end of this step. Were it given this step's time too, the
    // node would already stand at 25.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsOffStage) {
    engine::Node* node = engine::Node::create();
    node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene()->addChild(node);
    // The half second spent off stage is not made up: the move has covered 50, not 100.
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionTest, StoppedActionsNoLongerMoveTheirNode) {
    engine::Node* node = stagedNode();
    // runAction returns the action it started, so a tag can still be set while it runs.
    engine::Action* move = node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
    move->setTag(5);
    EXPECT_EQ(node->getActionByTag(5), move);
    step(0.5f);
    node->stopActionByTag(5);
    // Without the stop, this step would complete the move at 100.
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}

}  // namespace
