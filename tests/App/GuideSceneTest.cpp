// The tutorial as the screen switcher opens it, frame by frame with injected touches: its steps
// and their change, both demonstrations, their touch rules, the backdrop and the bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "DeviceFixture.h"
#include "Server/MessageTypes.h"
#include "UI/ButtonSplit.h"
#include "UI/GaintBallNode.h"
#include "UI/GuideIntro.h"
#include "UI/GuideMove.h"
#include "UI/GuideScene.h"
#include "UI/GuideSplit.h"
#include "UI/LoadingScene.h"
#include "UI/WorldScene.h"
#include "Util/CCSafeObject.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"
#include "support/Finger.h"
#include "support/TemporaryResourceRoot.h"
#include "support/TouchWitness.h"

namespace {

using Command = engine::DrawNode::Command;

const GameConfig& config() { return GameConfig::instance(); }

// The radius a ball shows: its skin is scaled to twice the radius across.
double shownRadius(const GaintBallNode* ball) {
    // Taken from the skin as drawn, so the tests judge the size on screen: a skin 100 points wide
    // at scale 1.2 gives a radius of 60.
    const engine::Sprite* skin = ball->skinSprite();
    return skin->getScale() * skin->getContentSize().width / 2.0;
}

bool allHidden(const std::vector<CCSafeObject<engine::Sprite>>& snacks) {
    for (const auto& snack : snacks) {
        if (snack->isVisible()) {
            return false;
        }
    }
    return true;
}

class GuideSceneTest : public DeviceFixture {
protected:
    // The battle's recorder goes in before the tutorial opens, so that the last step's change of
    // screen is noted in opened_ as "battle".
    void SetUp() override {
        DeviceFixture::SetUp();
        recordOpening(GameManager::Screen::Battle, "battle");
        openTutorial();
        ASSERT_NE(scene_, nullptr);
    }

    // A new tutorial in place of the screen shown.
    void openTutorial() {
        screens().onGuideStart();
        // Any other screen gives null here. The pointer has to be renewed with each new tutorial,
        // because step() reads the current step through it.
        scene_ = dynamic_cast<GuideScene*>(currentScreen());
        endFrame();
    }

    float W() const { return visibleSize().width; }
    float H() const { return visibleSize().height; }
    engine::Vec2 at(float x, float y) const { return engine::Vec2(x * W(), y * H()); }
    // A point no control of the tutorial lies on.
    engine::Vec2 open() const { return at(0.1f, 0.9f); }

    template <class Step>
    Step* step() const {
        // Null when the current step is of another type, which is how callers notice that a change
        // of step did not happen.
        return dynamic_cast<Step*>(scene_->getCurrentGuide());
    }

    // From the start of the tutorial to its step 2 or 3, waiting where the player acts.
    GuideMove* toTheMove() {
        // The tap finishes the introduction, but the scene swaps steps only in the next frame;
        // without that frame the cast would still meet the introduction and give null.
        tap(open());
        frame();
        return step<GuideMove>();
    }
    GuideSplit* toTheSplit() {
        GuideMove* move = toTheMove();
        dragTheStick(move, 30);
        // A tap counts only once the ball is past its end line, so the wait has to stand between
        // drag and tap. If the ball never gets there, the move stays current and the caller
        // receives null.
        framesUntil([move] { return move->hasReached(); });
        tap(open());
        frame();
        return step<GuideSplit>();
    }

    // Puts a finger on the stick's home, moves it `left` points to the left and lifts it.
    static void dragTheStick(const GuideMove* move, float left) {
        const engine::Vec2 home = move->getStickHome();
        // A positive left means towards smaller x, the direction that starts the ball.
        finger::drag({home, home - engine::Vec2(left, 0)});
    }
    static void pressTheButton(const GuideSplit* split) {
        tap(split->getSplitButton()->getPosition());
    }

    GuideScene* scene_ = nullptr;
};

TEST_F(GuideSceneTest, EachStepGivesWayInTheFrameAfterItFinishesAndTheLastStartsOneBattle) {
    ASSERT_NE(step<GuideIntro>(), nullptr);
    EXPECT_EQ(scene_->getCurrentGuideId(), 1);
    // Held, because the step is still asked about after the scene has dropped it.
    CCSafeObject<GuideIntro> intro;
    intro = step<GuideIntro>();
    tap(open());
    EXPECT_TRUE(intro->finished());
    EXPECT_EQ(scene_->getCurrentGuideId(), 1) << "not before the next frame";
    frame();
    EXPECT_EQ(scene_->getCurrentGuideId(), 2);
    EXPECT_FALSE(intro->isRunning()) << "the finished step left the scene";
    EXPECT_EQ(scene_->getChildrenCount(), 1u);

    GuideMove* move = step<GuideMove>();
    ASSERT_NE(move, nullptr);
    dragTheStick(move, 30);
    // Ten frames set the ball off but leave it short of its end line, so the tap that follows must
    // not finish the step.
    frame(10);
    tap(open());
    frame();
    EXPECT_FALSE(move->finished()) << "a tap before the end line";
    ASSERT_GT(framesUntil([move] { return move->hasReached(); }), 0);
    // The plain pointer is read only up to the next frame, in which the scene lets the step go.
    tap(open());
    EXPECT_TRUE(move->finished());
    EXPECT_EQ(scene_->getCurrentGuideId(), 2);
    frame();
    EXPECT_EQ(scene_->getCurrentGuideId(), 3);

    GuideSplit* split = step<GuideSplit>();
    ASSERT_NE(split, nullptr);
    pressTheButton(split);
    ASSERT_TRUE(split->isMoving());
    frame(3);
    tap(open());
    EXPECT_FALSE(split->finished());
    ASSERT_GT(framesUntil([split] { return split->hasReached(); }), 0);
    tap(open());
    // The last step keeps the rule of the others: the tap marks it finished, and the change comes
    // one frame later.
    EXPECT_TRUE(opened_.empty());
    frame();
    EXPECT_EQ(opened_, std::vector<std::string>{"battle"});
    EXPECT_NE(currentScreen(), nullptr) << "the battle itself, nothing between";
    EXPECT_EQ(dynamic_cast<GuideScene*>(currentScreen()), nullptr);
    frame(5);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(GuideSceneTest, TheMovingBallEatsThePelletsThenTheTargetBeforeItsEndLineAndKeepsRolling) {
    GuideMove* move = toTheMove();
    ASSERT_NE(move, nullptr);
    GaintBallNode* ball = move->getPlayerBall();
    EXPECT_NEAR(shownRadius(ball), 60, 1e-3);
    EXPECT_EQ(ball->getPosition(), at(0.75f, 0.6f));
    // Let go at once: the ball rolls on by itself.
    dragTheStick(move, 30);
    // Lifting the finger sends the handle home without stopping the ball.
    EXPECT_EQ(move->getStickHandle()->getPosition(), move->getStickHome());
    ASSERT_TRUE(move->isMoving());

    ASSERT_GT(framesUntil([move] { return allHidden(move->getSnacks()); }), 0);
    // Eating adds areas, so squared radii add up: 60 squared is 3600, the three pellets bring 768,
    // and the root of 4368 is 66.09.
    EXPECT_NEAR(shownRadius(ball), 66.09, 0.005);
    EXPECT_TRUE(move->getTargetBall()->isVisible());
    ASSERT_GT(framesUntil([move] { return !move->getTargetBall()->isVisible(); }), 0);
    // The target brings 1296, the square of 36: 4368 + 1296 = 5664, whose root is 75.26.
    EXPECT_NEAR(shownRadius(ball), 75.26, 0.005);
    EXPECT_GE(ball->getPositionX(), 0.15f * W()) << "before the end line";
    EXPECT_FALSE(move->hasReached());

    ASSERT_GT(framesUntil([move] { return move->hasReached(); }), 0);
    const engine::Vec2 stop = ball->getPosition();
    EXPECT_LT(stop.x, 0.15f * W());
    // The ball stops in the first frame that finds it left of the line. One frame earlier it was
    // not yet past, so at 150 points a second and 60 frames a second it overshoots by 2.5 points
    // at most; the 0.01 allows for rounding.
    EXPECT_GT(stop.x, 0.15f * W() - 150.0f / 60 - 0.01f) << "one frame's way past it";
    EXPECT_EQ(stop.y, 0.6f * H());
    frame(10);
    EXPECT_EQ(ball->getPosition(), stop);
}

TEST_F(GuideSceneTest, TheSplitHalvesTheBallsAreaAndOnlyTheShotHalfRollsAndEats) {
    GuideSplit* split = toTheSplit();
    ASSERT_NE(split, nullptr);
    GaintBallNode* moving = split->getMovingBall();
    EXPECT_FALSE(moving->isVisible());
    pressTheButton(split);
    ASSERT_TRUE(moving->isVisible());
    // Each half takes half the area, not half the radius: 3600 / 2 = 1800, and the root of 1800 is
    // 42.43.
    EXPECT_NEAR(shownRadius(moving), 42.43, 0.005);
    EXPECT_NEAR(shownRadius(split->getSplitBall()), 42.43, 0.005);

    ASSERT_GT(framesUntil([split] { return !split->getTargetBall()->isVisible(); }), 0);
    // The target's area goes to the shot half alone: 1800 + 1296 = 3096, whose root is 55.64. The
    // half left behind keeps its 1800.
    EXPECT_NEAR(shownRadius(moving), 55.64, 0.005);
    EXPECT_NEAR(shownRadius(split->getSplitBall()), 42.43, 0.005);
    ASSERT_GT(framesUntil([split] { return split->hasReached(); }), 0);
    EXPECT_LT(moving->getPositionX(), 0.3f * W());
    EXPECT_EQ(split->getSplitBall()->getPosition(), at(0.6f, 0.6f)) << "the other half stays";
}

TEST_F(GuideSceneTest, TheStickClaimsOnlyTouchesInItsRingAndStartsTheBallOnlyWhenDraggedLeft) {
    const struct Case {
        const char* name;
        // From the stick's home, in points.
        engine::Vec2 start;
        float move;
        bool claimed;
        bool moving;
        // The handle's offset from home while the finger is down.
        float handle;
    } cases[] = {
        {"a drag to the right", {0, 0}, 30, true, false, 0},
        {"a start outside the ring", {0, 64.1f}, -30, false, false, 0},
        {"a drag of 0.05 points", {0, 0}, -0.05f, true, false, -0.05f},
        {"a drag of 0.06 points", {0, 0}, -0.06f, true, true, -0.06f},
        {"a drag past the ring", {0, 0}, -200, true, true, -64},
    };
    // The cases sit on the edges. The handle goes no further than 64 from home, and a touch 64.1
    // away is already missed. A pull of exactly 0.05 moves the handle but not the ball, while 0.06
    // starts it. A pull to the right is claimed, yet the handle stays at home.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A ball once started keeps rolling, so each case needs a new tutorial.
        openTutorial();
        GuideMove* move = toTheMove();
        ASSERT_NE(move, nullptr);
        int witnessed = 0;
        // The witness lies beneath the step and is reached only by touches the stick lets through,
        // so a count of zero means claimed. It is added after toTheMove(), whose own tap would
        // otherwise be counted.
        addTouchWitness(scene_, [&witnessed] { ++witnessed; })->setLocalZOrder(-1);
        const engine::Vec2 home = move->getStickHome();
        const engine::Vec2 start = home + c.start;
        touchDown(start);
        touchMove(start + engine::Vec2(c.move, 0));
        EXPECT_EQ(witnessed == 0, c.claimed);
        EXPECT_NEAR(move->getStickHandle()->getPositionX() - home.x, c.handle, 1e-3);
        touchUp(start + engine::Vec2(c.move, 0));
        EXPECT_EQ(move->isMoving(), c.moving);
        EXPECT_EQ(move->getStickHandle()->getPosition(), home);
        frame(5);
        // The start position comes from the same expression, so a ball that never moved compares
        // equal, not less.
        EXPECT_EQ(move->getPlayerBall()->getPositionX() < at(0.75f, 0).x, c.moving);
    }
}

TEST_F(GuideSceneTest, TheButtonSplitsOnceAndOnlyWhenReleasedOnIt) {
    GuideSplit* split = toTheSplit();
    ASSERT_NE(split, nullptr);
    const engine::Vec2 button = split->getSplitButton()->getPosition();
    // The button's centre lies its own extent s plus the margin m away from the right and bottom
    // edges. If s were 48 and m 24, it would be at (W - 72, 72).
    const double s = config().splitButtonRatio * H();
    const double m = 3 * config().controlMarginRatio * H();
    EXPECT_NEAR(button.x, W() - s - m, 1e-3);
    EXPECT_NEAR(button.y, s + m, 1e-3);

    touchDown(button);
    // The press begins on the button and ends 5 points beyond its extent, so only the place of
    // release can call off the split.
    touchUp(button + engine::Vec2(0, static_cast<float>(s) + 5));
    EXPECT_FALSE(split->isMoving()) << "released outside";
    EXPECT_EQ(split->getSplitButton()->getPressTouch(), nullptr);

    pressTheButton(split);
    ASSERT_TRUE(split->isMoving());
    // Two frames carry the ball away from its start, so a restart by the second press would show
    // in its position; a second halving would show as a radius of 30.
    frame(2);
    const engine::Vec2 rolling = split->getMovingBall()->getPosition();
    pressTheButton(split);
    EXPECT_NEAR(shownRadius(split->getMovingBall()), 42.43, 0.005) << "a second split";
    EXPECT_EQ(split->getMovingBall()->getPosition(), rolling);
    EXPECT_FALSE(split->finished());
}

TEST_F(GuideSceneTest, AMissingPictureLeavesTheColouredBackdropAndTheRestOfTheStep) {
    const engine::Size size = visibleSize();
    // The text table is loaded from the shipped resources before any step looks without them.
    ASSERT_NE(lang("guide_move_001"), "guide_move_001");
    const struct Case {
        const char* name;
        bool pictures;
    } cases[] = {{"shipped pictures", true}, {"no pictures", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCSafeObject<GuideMove> move;
        if (c.pictures) {
            move = GuideMove::create();
        } else {
            // The empty root lasts only to the end of this block: the step is built without its
            // picture, and later lookups find the shipped files again.
            const TemporaryResourceRoot nothing("guide-nothing");
            move = GuideMove::create();
        }
        ASSERT_TRUE(move);
        const std::vector<Command>& backdrop = move->getBackground()->getCommands();
        ASSERT_EQ(backdrop.size(), 1u);
        EXPECT_EQ(backdrop[0].kind, Command::Kind::SOLID_RECT);
        EXPECT_EQ(backdrop[0].points,
                  (engine::DrawNode::PointList{{0, 0}, {size.width, size.height}}));
        EXPECT_EQ(backdrop[0].fillColor, config().guideBackgroundColor);
        EXPECT_EQ(move->getPicture() != nullptr, c.pictures);
        if (const engine::Sprite* picture = move->getPicture()) {
            const engine::Size original = picture->getContentSize();
            // The larger ratio makes the picture cover the screen without distortion. A picture of
            // 1000 by 500 on a screen of 800 by 600 takes max(0.8, 1.2) = 1.2 and becomes 1200 by
            // 600; anchored at the bottom left, it runs over on the right.
            EXPECT_FLOAT_EQ(picture->getScale(),
                            std::max(size.width / original.width, size.height / original.height));
            EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2::ZERO);
            EXPECT_EQ(picture->getPosition(), engine::Vec2::ZERO);
        }
        EXPECT_EQ(move->getSnacks().size(), 3u);
        EXPECT_NE(move->getStickHandle(), nullptr);
        EXPECT_NE(move->getComment(), nullptr);
        EXPECT_NEAR(shownRadius(move->getPlayerBall()), 60, 1e-3);
    }
}

TEST_F(GuideSceneTest, EachBubbleIsDrawnAroundItsCommentWithTheTailOnItsSide) {
    CCSafeObject<GuideMove> move;
    move = GuideMove::create();
    CCSafeObject<GuideSplit> split;
    split = GuideSplit::create();
    const struct Case {
        const char* name;
        GuideDemonstration* step;
        const char* key;
        engine::Vec2 centre;
        bool tailLeft;
    } cases[] = {
        {"the move's, tail on the left", move.get(), "guide_move_001", at(0.8f, 0.15f), true},
        {"the split's, tail on the right", split.get(), "guide_split_001", at(0.65f, 0.15f),
         false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Label* comment = c.step->getComment();
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->getString(), lang(c.key));
        EXPECT_EQ(comment->getPosition(), c.centre);
        EXPECT_EQ(comment->getDimensions().width, 360);
        // The box leaves 4 points on each side of the text. For a text of 360 by 92 it is 368 by
        // 100: the tail joins the side between 40 and 60 above the bottom, and its tip stands 36.8
        // points out.
        const engine::Size S(comment->getContentSize().width + 8,
                             comment->getContentSize().height + 8);
        const float L = c.centre.x - S.width / 2, R = c.centre.x + S.width / 2;
        const float B = c.centre.y - S.height / 2, T = c.centre.y + S.height / 2;
        const float side = c.tailLeft ? L : R;
        const float other = c.tailLeft ? R : L;
        const float tip = c.tailLeft ? L - 0.1f * S.width : R + 0.1f * S.width;
        const engine::Vec2 upper(side, B + 0.6f * S.height), lower(side, B + 0.4f * S.height);
        // The points go once around and end where they began, which makes seven lines. They run by
        // the tip of the tail, the bottom, the far side and the top; the stretch between upper and
        // lower has no line, so the tail opens into the box.
        const engine::Vec2 outline[] = {upper,      {tip, c.centre.y}, lower,     {side, B},
                                        {other, B}, {other, T},        {side, T}, upper};

        const std::vector<Command>& drawn = c.step->getBubble()->getCommands();
        // One rectangle, one triangle for the tail and seven lines. The fills come first, so the
        // lines are drawn over their edges.
        ASSERT_EQ(drawn.size(), 9u);
        EXPECT_EQ(drawn[0].kind, Command::Kind::SOLID_RECT);
        EXPECT_EQ(drawn[0].points, (engine::DrawNode::PointList{{L, B}, {R, T}}));
        EXPECT_EQ(drawn[1].kind, Command::Kind::POLYGON);
        EXPECT_EQ(drawn[1].points,
                  (engine::DrawNode::PointList{outline[0], outline[1], outline[2]}));
        for (const std::size_t shape : {0u, 1u}) {
            EXPECT_EQ(drawn[shape].fillColor, config().guideHighlightColor);
        }
        for (std::size_t line = 0; line < 7; ++line) {
            const Command& stroke = drawn[2 + line];
            EXPECT_EQ(stroke.kind, Command::Kind::LINE) << line;
            EXPECT_EQ(stroke.points,
                      (engine::DrawNode::PointList{outline[line], outline[line + 1]}))
                << line;
            EXPECT_EQ(stroke.borderColor, config().guideLineColor) << line;
        }
    }
}

// A fresh install against the fake server, the real screens all the way: the loading screen,
// the tutorial, then the battle.
class FirstRunTest : public GuideSceneTest {
protected:
    void SetUp() override {
        // Goes past GuideSceneTest's own set-up on purpose: with no recorder for the battle the
        // real screen opens, and scene_ stays null until the test has reached the tutorial.
        DeviceFixture::SetUp();
        engine::UserDefault& store = engine::UserDefault::getInstance();
        store.setStringForKey(config()._userReferenceKey.userToken.c_str(), "");
        store.setIntegerForKey(config()._userReferenceKey.loginTimes.c_str(), 0);
    }
};

TEST_F(FirstRunTest, AFreshInstallGoesFromLoadingThroughTheTutorialToABattle) {
    screens().onInitial();
    ASSERT_NE(dynamic_cast<LoadingScene*>(currentScreen()), nullptr);
    // The first frame starts the connection; before it there is none to deliver messages.
    frame();
    ASSERT_NE(connections_.latest(), nullptr);
    // Word that the connection has started makes the hub send its login request. receive() waits
    // for the network thread, so the count can be read at once.
    receive([](DataManager& hub) { hub.onDataSourceStart(hub.getServerStub().get(), 0); });
    EXPECT_EQ(stub().countOf(game::message_type::c2s_login_account), 1u);
    game::s2c_login_account answer;
    answer.token = "issued";
    answer.server_tag = "s1";
    answer.info.main.uid = 5;
    receive([&answer](DataManager& hub) { hub.onLoginAccount(answer); });
    frame();

    // The helpers work through scene_, so it must be set before toTheSplit().
    scene_ = dynamic_cast<GuideScene*>(currentScreen());
    ASSERT_NE(scene_, nullptr) << "the first login opens the tutorial";
    GuideSplit* split = toTheSplit();
    ASSERT_NE(split, nullptr);
    pressTheButton(split);
    ASSERT_GT(framesUntil([split] { return split->hasReached(); }), 0);
    tap(open());
    frame();
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    EXPECT_EQ(stub().countOf(game::message_type::c2s_new_game), 1u);
    EXPECT_TRUE(status().running());
}

}  // namespace
