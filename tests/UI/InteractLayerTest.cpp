/*
 * Drives the battle's touch controls through the engine's touch handlers and checks what reaches a
 * fake server connection, what the widgets show and which finger holds which control. Fingers
 * enter through the GL view, frames are stepped by hand, and the messages that result are read
 * back from the newest connection. Touches act as they arrive, but the stick's vector is refreshed
 * by a frame and moves and ejects repeat every sixth frame, so the order of touch, step and
 * release decides each outcome. The hub, the voice manager and the tick accumulator outlive a
 * layer, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "Platform/HyphenateManager.h"
#include "UI/ButtonConfig.h"
#include "UI/ButtonEmit.h"
#include "UI/ButtonSplit.h"
#include "UI/ButtonVoice.h"
#include "UI/InteractLayer.h"
#include "UI/KnockDownCounter.h"
#include "UI/LabelGameTime.h"
#include "UI/LabelWeight.h"
#include "UI/TopChart.h"
#include "engine/AnimationManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"
#include "support/FakeConnections.h"
#include "support/Finger.h"
#include "support/FrameCacheInspector.h"
#include "support/LogCapture.h"
#include "support/MapSyncBuilder.h"

namespace {

// Six of these make the 0.1 s between two ticks, which is why the step counts below sit on or just
// beside multiples of six.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float W = 852;
constexpr float H = 640;
// The stick radius, 0.1 of the visible height.
const double R = static_cast<double>(0.1f) * H;
// (426, 320), the point toward which the stick's ring is pulled when a touch starts more than R
// away from it along an axis.
const engine::Vec2 kScreenCentre(W / 2, H / 2);
// Where no control lies, within R of the screen centre: a stick there is centred on its start.
const engine::Vec2 kFree(W / 2 + 10, H / 2 - 20);
// The control centres that the layout gives on an 852 x 640 screen.
const engine::Vec2 kSplit(768.8f, 83.2f);
// The numbers fit a gap of 0.03 of the height, 19.2: from the right edge, 19.2 + 128 across the
// split button + 19.2 + this button's radius of 51.2 make 217.6, and 852 - 217.6 = 634.4.
const engine::Vec2 kEmit(634.4f, 70.4f);
const engine::Vec2 kVoice(70.4f, 70.4f);
const engine::Vec2 kConfig(822.56f, 616.32f);
// The rebirth dialog's rows, and the exit prompt's one row, centred on the screen.
const engine::Vec2 kBackRow(W / 2, 350);
const engine::Vec2 kRebirthRow(W / 2, 285);
const engine::Vec2 kExitRow(W / 2, 280);

DataManager& hub() { return DataManager::instance(); }

// Equal arguments give identical points, so a test can compare the handle exactly with the point
// to which it moved the finger.
engine::Vec2 offsetBy(const engine::Vec2& point, double dx, double dy) {
    return {static_cast<float>(point.x + dx), static_cast<float>(point.y + dy)};
}

// A running hub on fake connections with one layer in the scene. Tests act through fingers and
// frames and judge by the messages recorded, so the hub's own handling of a move or split is
// exercised as well.
class BattleControls : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before the layer is created, because the expected texts, such as "Bob is talking",
        // are the English ones.
        LocaleManager::instance().setLanguage(English);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
        engine::AudioEngine::getInstance()->reset();
        // The factory has to be in place before start(), so that the connections opened from then
        // on are the recording fakes which stub() reads.
        hub().setConnectionFactory(connections_.factory());
        hub().onAppEnterForeground();
        ASSERT_TRUE(hub().start());
        // The accumulator is static, so the remainder of an earlier test would carry over and
        // shift the ticks. From zero, the first tick falls on the sixth frame.
        InteractLayer::hudTickAccumulator = 0;
        layer_ = InteractLayer::create();
        ASSERT_NE(layer_, nullptr);
        scene()->addChild(layer_);
    }

    void TearDown() override {
        // The hub is a singleton: it is stopped before its factory is taken away, then the game
        // status, the hub's data and the current frame are cleared, so that a rebirth wait or an
        // ended battle does not leak into the next test.
        hub().stop();
        hub().setConnectionFactory(nullptr);
        hub()._gameStatus.onClientEndGame();
        hub().reset();
        FrameCacheInspector::clearCurrentFrame(hub()._frameCacheManager);
        // The voice manager also outlives the layer. With no delegate it has no layer left to call
        // between tests.
        HyphenateManager::instance().setDelegate(nullptr);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }
    static void begin(const std::vector<engine::TouchPoint>& points) {
        view()->handleTouchesBegin(points);
    }
    // The id ties the calls together: a move, end or cancel concerns the touch that begin() opened
    // under the same id.
    static void move(int id, const engine::Vec2& to) { view()->handleTouchesMove({{id, to}}); }
    static void end(int id, const engine::Vec2& at) { view()->handleTouchesEnd({{id, at}}); }
    static void cancel(int id, const engine::Vec2& at) { view()->handleTouchesCancel({{id, at}}); }
    // A finger of its own, so that one held on the stick stays down.
    static void tap(const engine::Vec2& at) { finger::tap(at, 9); }

    // Dereferences the newest connection, so one must have been opened. The counts below are
    // totals for that connection since the test began, not since the last action.
    FakeServerStub& stub() { return *connections_.latest(); }
    std::vector<game::c2s_player_move> moves() { return stub().recordsOf<game::c2s_player_move>(); }
    std::size_t ejects() { return stub().recordsOf<game::c2s_player_emit>().size(); }

    // Keeps the hub's and the bridge's lines out of the test output.
    LogCapture quiet_;
    // TearDown() takes the factory away from the hub before this member is destroyed.
    FakeConnections connections_;
    // Not retained here: the scene keeps it alive, so a test that removes it from the scene must
    // not use the pointer afterwards.
    InteractLayer* layer_ = nullptr;
};

// Sizes and margins are fractions of the height, and the width serves only to anchor them
// horizontally. The chart, for example, belongs at x = 852 - 6.4 - 256 = 589.6 and y = 640 - 6.4 -
// 320 = 313.6.
TEST_F(BattleControls, ControlsAndWidgetsSitWhereTheVisibleHeightPutsThem) {
    const float h = 0.01f * H;
    struct Case {
        const char* name;
        engine::Node* node;
        engine::Vec2 position;
    };
    const Case cases[] = {
        {"split", layer_->getButtonSplit(), kSplit},
        {"eject", layer_->getButtonEmit(), kEmit},
        {"voice", layer_->getButtonVoice(), kVoice},
        {"configuration", layer_->getButtonConfig(), kConfig},
        {"weight", layer_->getLabelWeight(), {h, H - h - 0.05f * H}},
        {"time", layer_->getLabelGameTime(), {(W - 0.3f * H) / 2, H - h - 0.05f * H}},
        {"chart", layer_->getTopChart(), {W - h - 0.4f * H, H - h - 0.5f * H}},
        {"dialog", layer_->getKnockDownCounter(), {W / 2 - 0.25f * H, H / 2 - 0.11f * H}},
        {"recording panel", layer_->getVoiceRecordPanel(), {0.5f * W, 0.8f * H}},
        {"talking panel", layer_->getTalkingPanel(), {0.5f * W, 0.8f * H}},
    };
    for (const Case& test : cases) {
        EXPECT_NEAR(test.node->getPositionX(), test.position.x, 1e-3) << test.name;
        EXPECT_NEAR(test.node->getPositionY(), test.position.y, 1e-3) << test.name;
    }
    EXPECT_NEAR(layer_->getButtonSplit()->getRadius(), 0.1 * H, 1e-4);
    EXPECT_NEAR(layer_->getButtonEmit()->getRadius(), 0.08 * H, 1e-4);
    EXPECT_NEAR(layer_->getButtonVoice()->getRadius(), 0.08 * H, 1e-4);

    const engine::DrawNode* ring = layer_->getStickBase();
    ASSERT_EQ(ring->getCommands().size(), 1u);
    EXPECT_EQ(ring->getCommands()[0].kind, engine::DrawNode::Command::Kind::DOT);
    EXPECT_FLOAT_EQ(ring->getCommands()[0].radius, static_cast<float>(R));
    const engine::Sprite* handle = layer_->getStickHandle();
    // The content size leaves out the node's scale, so the width on screen is the product of the
    // two: 64, half the ring's diameter of 128.
    EXPECT_FLOAT_EQ(handle->getContentSize().width * handle->getScale(), 0.1f * H);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(handle->isVisible());
    EXPECT_FALSE(layer_->getKnockDownCounter()->isVisible());
}

// The longer of the two axis offsets decides. If it exceeds R it shrinks by R, and the other
// shrinks in proportion: (3R, R) is scaled by 2/3 to (2R, 2R/3), and (0.5R, -4R) by 3/4 to
// (0.375R, -3R). With (0.9R, -R) neither axis exceeds R, so the ring stays on the touch although
// the distance is about 1.35R.
TEST_F(BattleControls, StickRingIsPulledTowardTheScreenCentreByOneRadius) {
    struct Case {
        engine::Vec2 start;
        engine::Vec2 centre;
    };
    const Case cases[] = {
        {offsetBy(kScreenCentre, 3 * R, R), offsetBy(kScreenCentre, 2 * R, 2 * R / 3)},
        {offsetBy(kScreenCentre, -2 * R, -2 * R), offsetBy(kScreenCentre, -R, -R)},
        {offsetBy(kScreenCentre, 0.5 * R, -4 * R), offsetBy(kScreenCentre, 0.375 * R, -3 * R)},
        {offsetBy(kScreenCentre, 0.9 * R, -R), offsetBy(kScreenCentre, 0.9 * R, -R)},
        {kScreenCentre, kScreenCentre},
    };
    for (const Case& test : cases) {
        begin({{1, test.start}});
        ASSERT_NE(layer_->getStickTouch(), nullptr);
        EXPECT_NEAR(layer_->getStickCenter().x, test.centre.x, 1e-3) << test.start.x;
        EXPECT_NEAR(layer_->getStickCenter().y, test.centre.y, 1e-3) << test.start.y;
        EXPECT_EQ(layer_->getStickBase()->getPosition(), layer_->getStickCenter());
        EXPECT_TRUE(layer_->getStickBase()->isVisible());
        EXPECT_TRUE(layer_->getStickHandle()->isVisible());
        // No frame is stepped in this loop, so showing, placing and hiding the stick must all
        // happen in the touch events themselves.
        end(1, test.start);
        EXPECT_FALSE(layer_->getStickBase()->isVisible());
        EXPECT_FALSE(layer_->getStickHandle()->isVisible());
        EXPECT_EQ(layer_->getStickTouch(), nullptr);
    }
}

TEST_F(BattleControls, StickInsideTheDeadZoneSendsOnlyItsRelease) {
    begin({{1, kFree}});
    move(1, offsetBy(kFree, 0.15 * R, 0));
    step(kFrame, 60);
    EXPECT_TRUE(moves().empty());
    // The vector holds the angle in x and the length in y, counted in radii. The layer keeps the
    // small length as it is, although no tick sends it.
    EXPECT_NEAR(layer_->getStickVector().y, 0.15, 1e-6);
    end(1, offsetBy(kFree, 0.15 * R, 0));
    ASSERT_EQ(moves().size(), 1u);
    EXPECT_EQ(moves()[0].speed, 0) << "the hub sends the dead zone as no deflection";
}

// Sixty frames hold ten ticks of six frames, and the release adds the eleventh move. Straight up
// is an angle of +pi/2, because y grows upwards.
TEST_F(BattleControls, StickBeyondTheDeadZoneMovesOncePerTick) {
    begin({{1, kFree}});
    move(1, offsetBy(kFree, 0, 0.5 * R));
    step(kFrame, 60);
    const std::vector<game::c2s_player_move> sent = moves();
    ASSERT_EQ(sent.size(), 10u) << "ten ticks a second";
    for (const game::c2s_player_move& moved : sent) {
        EXPECT_NEAR(moved.angle, M_PI / 2, 1e-6);
        EXPECT_NEAR(moved.speed, 0.5, 1e-6);
    }
    end(1, offsetBy(kFree, 0, 0.5 * R));
    EXPECT_EQ(moves().size(), 11u) << "and once more on release";
}

// The finger is (3R, 4R) from the ring's centre, a distance of 5R. The handle is drawn at a fifth
// of that, (0.6R, 0.8R), which lies on the ring, while the message still carries the full length
// of 5.
TEST_F(BattleControls, StickPulledBeyondItsRingKeepsTheHandleOnTheRing) {
    begin({{1, kFree}});
    move(1, offsetBy(kFree, 3 * R, 4 * R));
    step(kFrame, 6);
    const engine::Vec2 handle = layer_->getStickHandle()->getPosition();
    EXPECT_NEAR(handle.x, kFree.x + 0.6 * R, 1e-3);
    EXPECT_NEAR(handle.y, kFree.y + 0.8 * R, 1e-3);
    ASSERT_EQ(moves().size(), 1u);
    EXPECT_NEAR(moves()[0].speed, 5, 1e-5) << "the length is not clamped";

    move(1, offsetBy(kFree, -0.5 * R, 0));
    step(kFrame);
    EXPECT_EQ(layer_->getStickHandle()->getPosition(), offsetBy(kFree, -0.5 * R, 0))
        << "inside the ring the handle follows the finger";
}

// The vector is worked out in a frame and not in the touch events, so a tap that no frame sees
// sends whatever the last stick left behind.
TEST_F(BattleControls, StickEndedBeforeAnyFrameSendsThePreviousVector) {
    tap(kFree);
    ASSERT_EQ(moves().size(), 1u);
    EXPECT_EQ(moves()[0].angle, 0);
    EXPECT_EQ(moves()[0].speed, 0) << "no stick before: (0, 0)";

    begin({{1, kFree}});
    move(1, offsetBy(kFree, -0.5 * R, 0));
    step(kFrame);
    end(1, offsetBy(kFree, -0.5 * R, 0));
    // The third move: the first tap sent one and finger 1's release another, while the single
    // frame between them was too short for a tick. It repeats finger 1's vector, pi and 0.5,
    // although this tap never moved.
    tap(offsetBy(kFree, 30, 30));
    ASSERT_EQ(moves().size(), 3u);
    EXPECT_NEAR(moves()[2].angle, M_PI, 1e-6);
    EXPECT_NEAR(moves()[2].speed, 0.5, 1e-6);
}

// When several touches begin in one event, the buttons look at all of them but the stick looks at
// the first. Finger 2 therefore stays without effect even though it lands on free ground.
TEST_F(BattleControls, OnlyAnEventWhoseFirstTouchIsFreeStartsTheStick) {
    begin({{1, kSplit}, {2, kFree}});
    EXPECT_EQ(layer_->getStickTouch(), nullptr);
    EXPECT_FALSE(layer_->getStickBase()->isVisible());
    EXPECT_NE(layer_->getButtonSplit()->getPressTouch(), nullptr);
    end(1, kSplit);
    end(2, kFree);
    EXPECT_EQ(stub().recordsOf<game::c2s_player_split>().size(), 1u);
    EXPECT_TRUE(moves().empty());

    begin({{3, kFree}, {4, kEmit}});
    ASSERT_NE(layer_->getStickTouch(), nullptr);
    EXPECT_EQ(layer_->getStickTouch()->getId(), 3);
    EXPECT_EQ(layer_->getButtonEmit()->getPressTouch()->getId(), 4);
    EXPECT_TRUE(layer_->isEmitHeld());

    // A later free touch takes the stick over; the finger it replaced ends unheard.
    begin({{5, offsetBy(kFree, 20, 0)}});
    EXPECT_EQ(layer_->getStickTouch()->getId(), 5);
    end(3, kFree);
    EXPECT_TRUE(moves().empty());
    EXPECT_TRUE(layer_->getStickBase()->isVisible());
    end(5, offsetBy(kFree, 20, 0));
    EXPECT_EQ(moves().size(), 1u);
}

TEST_F(BattleControls, SplitGoesOutOnlyForAReleaseOverTheButton) {
    begin({{1, kFree}});
    move(1, offsetBy(kFree, 0, -R));
    // One frame is enough to refresh the vector that the split will carry. The stick's finger
    // stays down while others press the button.
    step(kFrame);
    begin({{2, kSplit}});
    end(2, offsetBy(kSplit, 0, 200));
    EXPECT_TRUE(stub().recordsOf<game::c2s_player_split>().empty());
    begin({{3, kSplit}});
    end(3, kSplit);
    const auto splits = stub().recordsOf<game::c2s_player_split>();
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_NEAR(splits[0].angle, -M_PI / 2, 1e-6) << "with the stick's vector";
    EXPECT_NEAR(splits[0].speed, 1, 1e-6);
}

TEST_F(BattleControls, HeldEjectRepeatsEveryTenthOfASecond) {
    struct Case {
        int heldFrames;
        std::size_t ejects;
    };
    // The repeat comes at the sixth frame; a release over the button ejects once more when time
    // was held since.
    const Case cases[] = {{0, 0}, {5, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    // The stub's records add up over the loop, so each case counts from here. Holding for 12
    // frames ejects at the 6th and 12th and leaves no time over, hence 2; the 13th frame leaves
    // some, so the release adds a third. A release at 0 frames has held no time and ejects
    // nothing.
    std::size_t before = 0;
    for (const Case& test : cases) {
        begin({{1, kEmit}});
        step(kFrame, test.heldFrames);
        end(1, kEmit);
        EXPECT_EQ(ejects() - before, test.ejects) << test.heldFrames;
        EXPECT_FALSE(layer_->isEmitHeld());
        before = ejects();
    }
}

TEST_F(BattleControls, EjectStopsWhenItsFingerLeavesTheButton) {
    begin({{1, kEmit}});
    step(kFrame, 3);
    move(1, offsetBy(kEmit, 0, 200));
    EXPECT_FALSE(layer_->isEmitHeld());
    // A hold that survived the move would eject ten times in this second.
    step(kFrame, 60);
    EXPECT_EQ(ejects(), 0u);
    end(1, offsetBy(kEmit, 0, 200));
    EXPECT_EQ(ejects(), 0u);

    // Lifted outside without a move first: the hold ends all the same.
    begin({{2, kEmit}});
    end(2, offsetBy(kEmit, 0, 200));
    EXPECT_FALSE(layer_->isEmitHeld());
    step(kFrame, 60);
    EXPECT_EQ(ejects(), 0u);
}

TEST_F(BattleControls, ExitPromptClosesOnAnyTouchOutsideItAndLeavesTheBattle) {
    KnockDownCounter* dialog = layer_->getKnockDownCounter();
    tap(kConfig);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getMode(), KnockDownCounter::EXIT_PROMPT);
    // The prompt closes when the touch begins, not when it ends, and the touch is not swallowed:
    // the button beneath it is pressed as usual.
    begin({{1, kSplit}});
    EXPECT_FALSE(dialog->isVisible()) << "also a touch that presses a button";
    EXPECT_NE(layer_->getButtonSplit()->getPressTouch(), nullptr);
    end(1, kSplit);

    tap(kConfig);
    // kFree itself, at (436, 300), lies between the heights of the dialog's rows, so the touch
    // goes 200 higher to fall outside the dialog.
    tap(offsetBy(kFree, 0, 200));
    EXPECT_FALSE(dialog->isVisible());

    tap(kConfig);
    tap(kExitRow);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stub().recordsOf<game::c2s_end_game>().size(), 1u);
    EXPECT_TRUE(hub()._gameStatus.stopped());
}

TEST_F(BattleControls, RebirthDialogStaysOpenAndAnswersBothRows) {
    KnockDownCounter* dialog = layer_->getKnockDownCounter();
    hub()._gameStatus.wait4rebirth();
    // The layer picks the wait up from the game status in its frame, so the dialog is not open
    // until one has passed.
    step(kFrame);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getMode(), KnockDownCounter::REBIRTH);
    tap(offsetBy(kFree, 0, 200));
    EXPECT_TRUE(dialog->isVisible()) << "a touch outside leaves it open";

    // The same dialog serves both purposes, so the configuration button changes its mode for as
    // long as no frame has run.
    tap(kConfig);
    EXPECT_EQ(dialog->getMode(), KnockDownCounter::EXIT_PROMPT);
    step(kFrame);
    EXPECT_EQ(dialog->getMode(), KnockDownCounter::REBIRTH) << "the wait turns it back";

    // A row answers when the finger is lifted over it, so a press can still be withdrawn by
    // sliding off.
    begin({{1, kRebirthRow}});
    end(1, offsetBy(kRebirthRow, 0, 200));
    EXPECT_TRUE(dialog->isVisible()) << "released off its row, a press does nothing";
    EXPECT_EQ(stub().recordsOf<game::c2s_new_game>().size(), 0u);

    tap(kRebirthRow);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stub().recordsOf<game::c2s_new_game>().size(), 1u);
    EXPECT_FALSE(hub()._gameStatus.waiting4rebirth());
}

TEST_F(BattleControls, BackRowOfTheRebirthDialogLeavesTheBattle) {
    hub()._gameStatus.wait4rebirth();
    step(kFrame);
    tap(kBackRow);
    EXPECT_FALSE(layer_->getKnockDownCounter()->isVisible());
    EXPECT_EQ(stub().recordsOf<game::c2s_end_game>().size(), 1u);
    EXPECT_EQ(stub().recordsOf<game::c2s_new_game>().size(), 0u);
}

TEST_F(BattleControls, CancelledTouchesEndWithoutTheirActions) {
    // The stick: its last vector once, then nothing.
    begin({{1, kFree}});
    move(1, offsetBy(kFree, R, 0));
    step(kFrame, 6);
    // One move so far, from the tick at the sixth frame. The cancel must add exactly one, and the
    // idle second after it none.
    const std::size_t held = moves().size();
    cancel(1, offsetBy(kFree, R, 0));
    EXPECT_EQ(moves().size(), held + 1);
    EXPECT_NEAR(moves().back().speed, 1, 1e-6);
    EXPECT_EQ(layer_->getStickTouch(), nullptr);
    EXPECT_FALSE(layer_->getStickBase()->isVisible());
    step(kFrame, 60);
    EXPECT_EQ(moves().size(), held + 1);

    // A pressed button: shown unpressed again, and no split.
    ButtonSplit* split = layer_->getButtonSplit();
    // Read before the press, so that the cancelled button is compared with its resting scale,
    // whatever the layout made it.
    const float shown = split->getScale();
    begin({{2, kSplit}});
    cancel(2, kSplit);
    EXPECT_EQ(split->getPressTouch(), nullptr);
    EXPECT_FLOAT_EQ(split->getScale(), shown);
    EXPECT_TRUE(stub().recordsOf<game::c2s_player_split>().empty());

    // A held eject: no repeat and no last eject.
    begin({{3, kEmit}});
    step(kFrame, 3);
    cancel(3, kEmit);
    EXPECT_FALSE(layer_->isEmitHeld());
    EXPECT_EQ(layer_->getButtonEmit()->getPressTouch(), nullptr);
    step(kFrame, 60);
    EXPECT_EQ(ejects(), 0u);

    // A pressed dialog: no answer.
    tap(kConfig);
    // The finger is over the row that would end the battle, so a cancel treated like a release
    // would show up as an end message.
    begin({{4, kExitRow}});
    cancel(4, kExitRow);
    EXPECT_EQ(layer_->getKnockDownCounter()->getPressTouch(), nullptr);
    EXPECT_TRUE(layer_->getKnockDownCounter()->isVisible());
    EXPECT_EQ(stub().recordsOf<game::c2s_end_game>().size(), 0u);
}

TEST_F(BattleControls, HeadUpWidgetsShowTheCurrentSnapshotTenTimesASecond) {
    FrameCacheManager& cache = hub()._frameCacheManager;
    for (const std::uint64_t time : {1000u, 1020u}) {
        cache.onFrameData(MapSyncBuilder(time).weight(10).rank(7, 1).selfRank(7, 1), false);
    }
    // Two snapshots are queued first, and this call must succeed before the widgets are stepped,
    // because they show the cache's current frame.
    ASSERT_TRUE(cache.getIntermediateFrame(kFrame));
    step(kFrame, 5);
    EXPECT_EQ(layer_->getLabelWeight()->getNumberLabel(), nullptr) << "before the first tick";
    step(kFrame);
    ASSERT_NE(layer_->getLabelWeight()->getNumberLabel(), nullptr);
    // The snapshot's weight of 10 is shown as 100, padded with blanks to nine characters.
    EXPECT_EQ(layer_->getLabelWeight()->getNumberLabel()->getString(), "      100");
    EXPECT_TRUE(layer_->getTopChart()->getNameLabel(1)->isVisible());
    EXPECT_TRUE(layer_->getTopChart()->getMedal(1)->isVisible());
}

// Three frames of the first layer leave half a tick in the static accumulator. The next layer's
// third frame fills it up, so its first move comes after three frames, not six.
TEST_F(BattleControls, TheTickGoesOnFromTheLastBattlesRemainder) {
    begin({{1, kFree}});
    move(1, offsetBy(kFree, R, 0));
    step(kFrame, 3);
    scene()->removeChild(layer_);
    // With the layer out of the scene this frame adds nothing, so the remainder stays at three
    // frames.
    step(kFrame);
    EXPECT_NEAR(InteractLayer::hudTickAccumulator, 3 * kFrame, 1e-6);

    InteractLayer* next = InteractLayer::create();
    scene()->addChild(next);
    begin({{2, kFree}});
    move(2, offsetBy(kFree, R, 0));
    const std::size_t before = moves().size();
    step(kFrame, 2);
    EXPECT_EQ(moves().size(), before);
    step(kFrame);
    EXPECT_EQ(moves().size(), before + 1) << "three frames after the last battle's three";
}

class VoiceControls : public BattleControls {
protected:
    HyphenateManager& voice() { return HyphenateManager::instance(); }
    // Needs at least one request since the engine was reset in SetUp(), because back() on an empty
    // list is undefined.
    const engine::AudioEngine::Request& lastAudio() {
        return engine::AudioEngine::getInstance()->getRequests().back();
    }
};

TEST_F(VoiceControls, HiddenVoiceButtonRecordsOnceTheRoomIsEntered) {
    ButtonVoice* button = layer_->getButtonVoice();
    EXPECT_FALSE(button->isVisible());
    tap(kVoice);
    EXPECT_FALSE(button->isCountingDown()) << "disabled until the room is entered";
    // A failed entry leaves the button as it was, so the tap that follows must have no effect
    // either.
    voice().onEnterRoomResult(HyphenateError(3, "refused"));
    tap(kVoice);
    EXPECT_FALSE(button->isCountingDown());

    voice().onEnterRoomResult(kHyphenateSuccess);
    LogCapture log;
    tap(kVoice);
    // No Java bridge here: the bridge refuses, and the button counts down and cools down anyway.
    EXPECT_TRUE(log.contains("hyphenateCanDoRecord"));
    EXPECT_TRUE(button->isCountingDown());
    EXPECT_FALSE(button->hit(kVoice));
    // The countdown lasts 5 s and the cool-down after it 30 s. The two extra frames step past the
    // end of each.
    step(kFrame, 5 * 60 + 2);
    EXPECT_TRUE(log.contains("hyphenateStopVoiceRecord"));
    EXPECT_TRUE(button->isCoolingDown());
    step(kFrame, 30 * 60 + 2);
    EXPECT_FALSE(button->isCoolingDown());
    EXPECT_TRUE(button->hit(kVoice));
}

// The button is disabled for as long as a recording or a playback lasts, and each start pauses the
// music that its stop resumes.
TEST_F(VoiceControls, RecordingAndPlaybackShowTheirPanelsAndPauseTheMusic) {
    ButtonVoice* button = layer_->getButtonVoice();
    voice().onEnterRoomResult(kHyphenateSuccess);
    ASSERT_TRUE(button->isEnabled());

    // The code passed on is an error, yet the panel opens: the start of a recording is shown
    // whatever the result says.
    voice().onRecordStartResult(HyphenateError(5, "any code"));
    EXPECT_TRUE(layer_->getVoiceRecordPanel()->isVisible());
    EXPECT_EQ(lastAudio().kind, engine::AudioEngine::Request::Kind::PAUSE_MUSIC);
    EXPECT_FALSE(button->isEnabled());
    voice().onRecordStopResult(kHyphenateSuccess);
    EXPECT_FALSE(layer_->getVoiceRecordPanel()->isVisible());
    EXPECT_EQ(lastAudio().kind, engine::AudioEngine::Request::Kind::RESUME_MUSIC);
    EXPECT_TRUE(button->isEnabled());

    layer_->onVoicePlayStart(kHyphenateSuccess, "Bob");
    EXPECT_TRUE(layer_->getTalkingPanel()->isVisible());
    EXPECT_EQ(layer_->getTalkingLabel()->getString(), "Bob is talking");
    EXPECT_EQ(lastAudio().kind, engine::AudioEngine::Request::Kind::PAUSE_MUSIC);
    EXPECT_FALSE(button->isEnabled());
    voice().onPlayStopResult(kHyphenateSuccess);
    EXPECT_FALSE(layer_->getTalkingPanel()->isVisible());
    EXPECT_EQ(lastAudio().kind, engine::AudioEngine::Request::Kind::RESUME_MUSIC);
    EXPECT_TRUE(button->isEnabled());
}

// Creating a layer makes it the delegate at once, before it joins a scene. A layer that leaves
// gives the role up only if it still holds it, so battles may overlap in either order.
TEST_F(VoiceControls, NoCallbackReachesALayerThatHasGone) {
    InteractLayer* next = InteractLayer::create();
    EXPECT_EQ(voice().getDelegate(), next) << "the newest layer is the delegate";
    scene()->removeChild(layer_);
    EXPECT_EQ(voice().getDelegate(), next) << "a layer leaving late keeps its successor's";
    // The test's own reference keeps the layer alive after its removal, which shows that leaving
    // the scene clears the delegate, not destruction. After release() the callbacks below must
    // find no delegate.
    next->retain();
    scene()->addChild(next);
    scene()->removeChild(next);
    EXPECT_EQ(voice().getDelegate(), nullptr);
    next->release();
    step(kFrame);
    voice().onPlayStopResult(kHyphenateSuccess);
    voice().onRecordStartResult(kHyphenateSuccess);
    voice().onEnterRoomResult(kHyphenateSuccess);
}

TEST_F(VoiceControls, RecordingAnimationLoops) {
    engine::AnimationManager* animation = layer_->getVoiceAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getRunningSequenceId(), 0);
    step(kFrame, 3 * 60);
    // Sequence 0 has completed at least once and is running again, which together mean that it
    // loops.
    EXPECT_EQ(animation->getLastCompletedSequenceId(), 0);
    EXPECT_EQ(animation->getRunningSequenceId(), 0);
}

}  // namespace
