/*
 * Drives the round buttons directly and checks where they can be hit, how size becomes scale,
 * which touch owns a press and how the voice button's countdown and cool-down run. The fixture
 * loads the atlas before a test and empties the frame cache after it, so a test may remove the
 * frames to get a button without an image. Game time moves in explicit steps, which lets the timed
 * states be checked to the frame. The two timed states exclude each other, and the enabled flag
 * may change while one of them runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UI/BasicRoundButton.h"
#include "UI/ButtonConfig.h"
#include "UI/ButtonEmit.h"
#include "UI/ButtonSplit.h"
#include "UI/ButtonVoice.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The atlas frames of the buttons are 64 points wide.
constexpr double kFrameWidth = 64;

class RoundButtons : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing atlas is
        // reported here and not as a series of wrong scales.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    // Creates a button, gives it a centre and a radius and puts it on the scene. The number passed
    // to setSize is the radius, so the image spans twice that width.
    template <class Button>
    Button* placed(const engine::Vec2& centre, double radius) {
        Button* button = Button::create();
        button->setPosition(centre);
        button->setSize(radius);
        scene()->addChild(button);
        return button;
    }

    ButtonVoice* enabledVoice() {
        ButtonVoice* voice = placed<ButtonVoice>({100, 100}, 40);
        voice->changeButtonState(true);
        return voice;
    }
};

TEST_F(RoundButtons, HitOnlyStrictlyInsideTheirTouchCircle) {
    ButtonSplit* split = placed<ButtonSplit>({100, 100}, 40);
    ButtonEmit* emit = placed<ButtonEmit>({300, 100}, 20);
    ButtonConfig* config = ButtonConfig::create();
    config->setPosition(500, 500);
    const double r = config->getRadius();
    struct Case {
        BasicRoundButton* button;
        engine::Vec2 point;
        bool hit;
    };
    // The split button has radius 40 around x = 100: a point at 139.9 hits, while 140 lies exactly
    // on the edge and misses. The configuration button reacts beyond its own radius, up to twice
    // as far: 1.5 r hits and 2.01 r misses.
    const Case cases[] = {
        {split, {100, 100}, true},
        {split, {139.9f, 100}, true},
        {split, {140, 100}, false},
        {split, {100, 60}, false},
        {emit, {300, 119}, true},
        {emit, {300, 120}, false},
        {config, {static_cast<float>(500 + r), 500}, true},
        {config, {500, static_cast<float>(500 + 1.5 * r)}, true},
        {config, {static_cast<float>(500 + 2.01 * r), 500}, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.button->hit(test.point), test.hit) << test.point.x << ", " << test.point.y;
    }
}

TEST_F(RoundButtons, ConfigurationButtonSizesItselfFromTheVisibleHeight) {
    ButtonConfig* config = ButtonConfig::create();
    // With a visible height of 640 the radius is 0.02 * 640 = 12.8. The image must span 25.6
    // points, which for a 64-point frame is a scale of 0.4.
    const double radius = 0.02f * 640.0;
    EXPECT_DOUBLE_EQ(config->getRadius(), radius);
    EXPECT_FLOAT_EQ(config->getScale(), static_cast<float>(2 * radius / kFrameWidth));
}

TEST_F(RoundButtons, VoiceButtonAnswersOnlyWhenEnabledAndIdle) {
    ButtonVoice* voice = placed<ButtonVoice>({100, 100}, 40);
    const engine::Vec2 inside(110, 100);
    EXPECT_FALSE(voice->hit(inside)) << "disabled after creation";
    voice->changeButtonState(true);
    EXPECT_TRUE(voice->hit(inside));
    voice->doCountDown(5, nullptr);
    EXPECT_FALSE(voice->hit(inside)) << "counting down";
    // The cancel is needed before the next start, because a cool-down asked for during a countdown
    // is refused. It ends the timed state but leaves the button enabled, as the last check shows.
    voice->cancel();
    voice->doCoolDown(30);
    EXPECT_FALSE(voice->hit(inside)) << "cooling down";
    voice->cancel();
    EXPECT_TRUE(voice->hit(inside));
}

TEST_F(RoundButtons, OnlyThePressTouchHoversAndReleases) {
    ButtonConfig* config = ButtonConfig::create();
    const float shown = config->getScale();
    // Both touches lie at the same point, so what tells them apart is the touch itself and not its
    // position.
    engine::Touch* finger = engine::Touch::create(1, {0, 0});
    engine::Touch* other = engine::Touch::create(2, {0, 0});

    EXPECT_FALSE(config->onHover(finger)) << "nothing pressed yet";
    EXPECT_FALSE(config->onRelease(finger));
    EXPECT_FLOAT_EQ(config->getScale(), shown);

    EXPECT_TRUE(config->onPress(finger));
    const float pressed = config->getScale();
    EXPECT_FLOAT_EQ(pressed, 0.9f * shown);
    // A second finger neither hovers nor releases. The press stays with the first one and the
    // button keeps its shrunken scale.
    EXPECT_FALSE(config->onHover(other));
    EXPECT_FALSE(config->onRelease(other));
    EXPECT_FLOAT_EQ(config->getScale(), pressed);
    EXPECT_EQ(config->getPressTouch(), finger);

    EXPECT_TRUE(config->onHover(finger));
    EXPECT_TRUE(config->onRelease(finger));
    EXPECT_FLOAT_EQ(config->getScale(), shown);
    EXPECT_EQ(config->getPressTouch(), nullptr);
    EXPECT_FALSE(config->onRelease(finger)) << "released once only";
}

TEST_F(RoundButtons, SizeScalesTheImageAcrossTwiceTheRadiusAndZeroKeepsTheScale) {
    // Radius 32 spans 64 points, exactly the frame width, hence scale 1. Radius 64 spans 128 and
    // gives 2.
    ButtonSplit* split = placed<ButtonSplit>({100, 100}, 32);
    EXPECT_FLOAT_EQ(split->getScale(), 1.0f);
    split->setSize(64);
    EXPECT_FLOAT_EQ(split->getScale(), 2.0f);
    // The radius does become zero, but the scale stays at 2: the image keeps its size while the
    // touch circle is gone.
    split->setSize(0);
    EXPECT_EQ(split->getRadius(), 0);
    EXPECT_FLOAT_EQ(split->getScale(), 2.0f);
    EXPECT_FALSE(split->hit({100, 100})) << "a zero radius hits nothing";
}

TEST_F(RoundButtons, ButtonWithoutImageKeepsItsScaleButStillHits) {
    // The frames must go before the button is created, so that it finds no image. Its content
    // width is then 0, which can't serve as a divisor for the scale. The hit test needs the radius
    // alone: 20 points from the centre is inside 30.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ButtonEmit* emit = placed<ButtonEmit>({100, 100}, 30);
    EXPECT_EQ(emit->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(emit->getScale(), 1.0f);
    EXPECT_DOUBLE_EQ(emit->getButtonScale(), 1.0);
    EXPECT_TRUE(emit->hit({120, 100}));
    ButtonConfig* config = ButtonConfig::create();
    EXPECT_FLOAT_EQ(config->getScale(), 1.0f);
}

TEST_F(RoundButtons, CountDownShowsWholeSecondsAndCompletesOnceWhenTimeRunsOut) {
    ButtonVoice* voice = enabledVoice();
    int completions = 0;
    voice->doCountDown(5, [&completions] { ++completions; });
    engine::Label* digits = voice->getCountDownLabel();
    EXPECT_TRUE(digits->isVisible());
    EXPECT_EQ(digits->getString(), "5");
    EXPECT_EQ(voice->getColor(), engine::Color3B::GRAY);

    // The frame in which 5 s less the frames first drops below zero.
    float remain = 5;
    int lastFrame = 0;
    while (!(remain < 0)) {
        remain -= kFrame;
        ++lastFrame;
    }
    // About 50 frames, or 0.8 s, are left at this point and the label shows "1", so the seconds
    // are rounded up.
    step(kFrame, lastFrame - 50);
    EXPECT_EQ(digits->getString(), "1");
    // Now one frame short of the end: the callback must not have run yet, and the next single step
    // must run it.
    step(kFrame, 49);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(voice->isCountingDown());
    step(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(voice->isCountingDown());
    EXPECT_FALSE(digits->isVisible());
    step(kFrame, 60);
    EXPECT_EQ(completions, 1);
}

TEST_F(RoundButtons, StartsDuringATimedStateAreRefusedWithTheirLogLine) {
    ButtonVoice* voice = enabledVoice();
    int first = 0;
    int refused = 0;
    voice->doCountDown(1, [&first] { ++first; });
    LogCapture log;
    voice->doCountDown(3, [&refused] { ++refused; });
    voice->doCoolDown(3);
    EXPECT_EQ(log.count("Doing stuff , can not doCountDown now!"), 1u);
    EXPECT_EQ(log.count("Doing stuff , can not doCoolDown now!"), 1u);
    EXPECT_FALSE(voice->getCoolDownTimer()->isVisible());
    // Two seconds pass, well beyond the running countdown of one. A refused cool-down that had
    // been queued would be running by now.
    step(kFrame, 120);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(voice->isCoolingDown());
}

TEST_F(RoundButtons, CompletionMayStartTheCoolDownWhoseOverlayShrinksToNothing) {
    ButtonVoice* voice = enabledVoice();
    // The callback starts a cool-down, which would be refused while the countdown still counted as
    // running. The countdown must therefore be over before its callback is called.
    voice->doCountDown(1, [voice] { voice->doCoolDown(2); });
    // Stops in the very frame in which the cool-down begins, so the overlay is still at its
    // starting value. The limit of 90 frames ends the loop if it doesn't begin.
    for (int frame = 0; frame < 90 && !voice->isCoolingDown(); ++frame) {
        step(kFrame);
    }
    ASSERT_TRUE(voice->isCoolingDown());
    EXPECT_FALSE(voice->isCountingDown());
    engine::ProgressTimer* overlay = voice->getCoolDownTimer();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FLOAT_EQ(overlay->getPercentage(), 99.9f);
    EXPECT_TRUE(overlay->isReverseDirection());
    EXPECT_EQ(overlay->getColor(), engine::Color3B::GRAY);
    // Sixty frames are one of the two seconds, so the overlay is near 99.9 / 2 = 49.95.
    step(kFrame, 60);
    EXPECT_NEAR(overlay->getPercentage(), 99.9f / 2, 1.0f);
    // This makes 119 of about 120 frames: still cooling, with almost nothing left of the overlay.
    // The two steps that follow leave room for float rounding.
    step(kFrame, 59);
    ASSERT_TRUE(voice->isCoolingDown());
    EXPECT_NEAR(overlay->getPercentage(), 0, 2.0f);
    step(kFrame, 2);
    EXPECT_FALSE(voice->isCoolingDown());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(voice->hit({100, 100}));
}

TEST_F(RoundButtons, TimedStatesEndInTheTintOfTheLastState) {
    struct Case {
        bool coolDown;
        bool enabledAtEnd;
        engine::Color3B tint;
    };
    const Case cases[] = {
        {false, true, engine::Color3B::WHITE},
        {false, false, engine::Color3B::GRAY},
        {true, true, engine::Color3B::WHITE},
        {true, false, engine::Color3B::GRAY},
    };
    for (const Case& test : cases) {
        ButtonVoice* voice = enabledVoice();
        if (test.coolDown) {
            voice->doCoolDown(1);
            // A cool-down keeps the button white because its overlay does the darkening, while a
            // countdown tints the button itself gray.
            EXPECT_EQ(voice->getColor(), engine::Color3B::WHITE);
        } else {
            voice->doCountDown(1, nullptr);
            EXPECT_EQ(voice->getColor(), engine::Color3B::GRAY);
        }
        const engine::Color3B during = voice->getColor();
        // The new flag is stored at once, but the tint waits until the timed state ends. The 70
        // frames below, about 1.17 s, take the button past that end.
        voice->changeButtonState(test.enabledAtEnd);
        EXPECT_EQ(voice->getColor(), during) << "only the flag changes while timed";
        step(kFrame, 70);
        EXPECT_EQ(voice->getColor(), test.tint) << test.coolDown << test.enabledAtEnd;
        EXPECT_EQ(voice->hit({100, 100}), test.enabledAtEnd);
    }
}

}  // namespace
