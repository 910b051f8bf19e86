// The screen layers' back key, driven by injected key releases on a replaced wall clock, and
// their toast, sampled over frame steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/BaseLayer.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

using KeyCode = engine::EventKeyboard::KeyCode;

// A screen layer with the back key switched as asked, its toast open to inspection.
class TestLayer : public BaseLayer {
public:
    static TestLayer* create(bool backKeyEnabled) {
        auto* layer = new (std::nothrow) TestLayer(backKeyEnabled);
        return engine::finishCreate(layer, layer && layer->init());
    }

    engine::Label* label() const { return _toastLabel.get(); }
    engine::LayerColor* backdrop() const { return _toastBackground.get(); }
    std::uint64_t lastBackKeyTime() const { return _lastBackKeyTime; }

private:
    // The flag is set in the constructor because create() calls init() straight afterwards, so
    // init() already finds the chosen value.
    explicit TestLayer(bool backKeyEnabled) { _backKeyEnabled = backKeyEnabled; }
};

class BaseLayerTest : public EngineFixture {
protected:
    // The key goes in through the GL view instead of a call on the layer, so a test also covers
    // whether the layer is listening at that moment.
    static void release(KeyCode key) {
        engine::Director::getInstance()->getOpenGLView()->handleKeyReleased(key);
    }
    // Steps frames of 50 ms until `seconds` have passed.
    static void play(float seconds) { step(0.05f, static_cast<int>(seconds / 0.05f + 0.5f)); }

    // Moves when a test sets or advances it, not when frames are stepped, so play() leaves the gap
    // between presses unchanged. It starts well above 1500 because a new layer's last time is 0:
    // the first press then counts as 1,000,000 ms after it and toasts instead of quitting.
    ManualClock clock_{1'000'000};
};

// Quitting goes through a JNI call that finds no such method here. The warning it logs is how the
// tests recognise a quit.
constexpr const char* kQuitWarning = "can not find method ,com/tolv/zup/ZqJni, method : killGame";

TEST_F(BaseLayerTest, BackKeyToastsOnTheFirstPressAndQuitsOnASecondOneWithin1500Ms) {
    struct Press {
        KeyCode key;
        // Counted from the press before, not from the start: gaps of 0, 1000 and 500 put the
        // presses at 0, 1000 and 1500 ms. The second is less than 1500 ms after the toast and
        // quits. The third is exactly 1500 ms after it, which is no longer soon enough, so it
        // toasts.
        std::uint64_t msAfterPrevious;
    };
    struct Case {
        const char* what;
        bool backKeyEnabled;
        std::vector<Press> presses;
        std::size_t toasts;
        std::size_t quits;
        std::uint64_t lastToastAt;  // since the clock's start; 0 when none toasted
    };
    const Case cases[] = {
        {"a layer without the back key",
         false,
         {{KeyCode::KEY_BACK, 0}, {KeyCode::KEY_BACK, 10}},
         0,
         0,
         0},
        {"presses 1500 ms apart",
         true,
         {{KeyCode::KEY_BACK, 0}, {KeyCode::KEY_BACK, 1500}},
         2,
         0,
         1500},
        {"presses 1499 ms apart",
         true,
         {{KeyCode::KEY_BACK, 0}, {KeyCode::KEY_BACK, 1499}},
         1,
         1,
         0},
        // The quitting press leaves the time alone, so the next one counts from the first.
        {"a third press after a quitting one",
         true,
         {{KeyCode::KEY_BACK, 0}, {KeyCode::KEY_BACK, 1000}, {KeyCode::KEY_BACK, 500}},
         2,
         1,
         1500},
        {"other keys", true, {{KeyCode::KEY_MENU, 0}, {KeyCode::KEY_ENTER, 5}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock belongs to the fixture and keeps the advances of the previous case, so it is
        // put back. The layer is new in each case and starts with a last time of 0.
        clock_.set(1'000'000);
        TestLayer* layer = TestLayer::create(c.backKeyEnabled);
        scene()->addChild(layer);
        LogCapture log;
        std::size_t toasts = 0;
        for (const Press& press : c.presses) {
            clock_.advance(press.msAfterPrevious);
            release(press.key);
            // A toast that starts is transparent until the next frame; one shown 0.8 s is not.
            toasts += layer->label() && layer->label()->getOpacity() == 0;
            // Brings the label out of transparency before the next press. Without these frames it
            // would still have opacity 0 from the earlier toast, and a press that quits would be
            // counted as a toast too.
            play(0.8f);
        }
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(log.count(kQuitWarning), c.quits);
        EXPECT_EQ(log.count(", end"), c.quits);
        // A handled press logs its key name whether it toasts or quits, so the two counts add up.
        // With the back key off or for other keys the sum is 0.
        EXPECT_EQ(log.count("KEY_BACK"), c.toasts + c.quits);
        // Toasting is what stores the time. At 1499 ms the second press quits, so the stored time
        // stays at 1,000,000, the time of the first.
        EXPECT_EQ(layer->lastBackKeyTime(), c.toasts ? 1'000'000 + c.lastToastAt : 0);
        // A layer left on the stage would go on listening and answer the presses of the next case
        // as well.
        scene()->removeChild(layer);
    }
}

TEST_F(BaseLayerTest, BackKeyPressesAreLoggedWithTheTimeSinceTheLastToast) {
    TestLayer* layer = TestLayer::create(true);
    scene()->addChild(layer);
    LogCapture log;
    release(KeyCode::KEY_BACK);
    clock_.advance(1499);
    release(KeyCode::KEY_BACK);
    // The whole log is compared, so order and number of lines matter. The first press measures
    // from 0 and logs 1000000. The second logs 1499 twice, the second time with the end mark, and
    // then the failed JNI call follows.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "KEY_BACK",
                               "key back space 1000000",
                               "KEY_BACK",
                               "key back space 1499",
                               "key back space 1499, end",
                               "JniController checkJNI : can not find method ,com/tolv/zup/ZqJni, "
                               "method : killGame , params : ()V",
                           }));
    // The label outlives the press that made it, so the text of the first press can still be read
    // after the second has asked to quit.
    ASSERT_NE(layer->label(), nullptr);
    EXPECT_EQ(layer->label()->getString(), lang("double_tap_to_exit"));
}

TEST_F(BaseLayerTest, TheListenerLivesWhileTheLayerIsOnStage) {
    TestLayer* withKey = TestLayer::create(true);
    TestLayer* withoutKey = TestLayer::create(false);
    // Keeps the layer alive when removal drops the parent's reference, because it is put back on
    // the stage below. The release at the end balances this.
    withKey->retain();
    scene()->addChild(withKey);
    scene()->addChild(withoutKey);
    // Leaving the stage without a listener is harmless.
    withoutKey->removeFromParent();
    withKey->removeFromParent();
    step(0.0f);

    LogCapture log;
    release(KeyCode::KEY_BACK);
    EXPECT_FALSE(log.contains("KEY_BACK"));

    scene()->addChild(withKey);
    release(KeyCode::KEY_BACK);
    // Exactly one line shows that coming back registers the listener again, and that no earlier
    // one is left to answer the same key twice.
    EXPECT_EQ(log.count("KEY_BACK"), 1u);
    withKey->release();
}

// Calls the toast directly on a layer whose back key is off, so no key handling takes part.
class ToastTest : public BaseLayerTest {
protected:
    void SetUp() override {
        BaseLayerTest::SetUp();
        layer_ = TestLayer::create(false);
        scene()->addChild(layer_);
    }

    struct Sample {
        int opacity;
        float y;
    };
    // Label and backdrop are separate nodes with their own animations, so both are held to the
    // same sample to show that they move together. The opacity tolerance of 2 absorbs rounding:
    // half of 255 is 127.5, and the tests write 128.
    void expectBoth(const Sample& expected) const {
        for (engine::Node* node : {static_cast<engine::Node*>(layer_->label()),
                                   static_cast<engine::Node*>(layer_->backdrop())}) {
            EXPECT_NEAR(node->getOpacity(), expected.opacity, 2);
            EXPECT_NEAR(node->getPositionY(), expected.y, 0.01f);
        }
    }

    TestLayer* layer_ = nullptr;
};

TEST_F(ToastTest, IsALabelOnABackdropCentredJustBelowTheBottomEdge) {
    layer_->makeToastText(layer_, "Hello toast", 2.0f);
    engine::Label* label = layer_->label();
    engine::LayerColor* backdrop = layer_->backdrop();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(backdrop, nullptr);

    EXPECT_EQ(label->getString(), "Hello toast");
    EXPECT_EQ(label->getFontName(), GameConfig::instance().defaultFontPath);
    EXPECT_FALSE(label->isTrueType());
    EXPECT_EQ(label->getFontSize(), 24.0f);
    EXPECT_EQ(label->getDimensions(), engine::Size::ZERO);
    EXPECT_EQ(label->getTextColor(), engine::Color4B::WHITE);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // 11 characters of 12 by one line of 30.
    EXPECT_EQ(label->getContentSize(), engine::Size(132, 30));

    EXPECT_EQ(backdrop->getFillColor(), engine::Color4B(130, 120, 120, 0));
    // The backdrop is 20 wider and 15 higher than the label's 132 by 30. Centred on y = -30 it
    // reaches from -52.5 to -7.5, so it lies wholly below the bottom edge at 0.
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(152, 45));
    EXPECT_EQ(backdrop->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(backdrop->isIgnoreAnchorPointForPosition());

    // The order matters for drawing: the backdrop comes first, so the label appears on top of it.
    EXPECT_EQ(layer_->getChildren(), (std::vector<engine::Node*>{backdrop, label}));
    EXPECT_EQ(label->getPosition(), engine::Vec2(426, -30));
    EXPECT_EQ(backdrop->getPosition(), engine::Vec2(426, -30));
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(backdrop->isVisible());
}

// The samples fall at 0, 0.2, 0.4, 1.0, 1.5 and 2.0 s. The rise is 200, from -30 to 170. At 0.2 s
// the eased curve has covered about 58.6 of it, giving y of about 28.6. At 1.5 s the sink has run
// 0.3 of its 0.667 s and covered about 129.9, giving about 40.1.
TEST_F(ToastTest, OfTwoSecondsFadesInRisesHoldsAndSinksBack) {
    const float pi = std::acos(-1.0f);
    layer_->makeToastText(layer_, "Hello", 2.0f);
    expectBoth({0, -30});
    play(0.2f);
    // Half-way through the 0.4 s fade and the eased rise.
    expectBoth({128, -30 + 200 * (1 - std::cos(0.5f * pi / 2))});
    play(0.2f);
    expectBoth({255, 170});
    play(0.6f);
    expectBoth({255, 170});
    play(0.5f);
    // Half-way through the 1 s fade; the sink began at 1.2 s and lasts 2/3 s.
    expectBoth({128, 170 - 200 * std::sin(0.3f / (2.0f / 3.0f) * pi / 2)});
    play(0.5f);
    expectBoth({0, -30});
    // The end values are already reached. One more frame lets the nodes drop their finished
    // actions before these are counted.
    step(0.05f);
    EXPECT_EQ(layer_->label()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(layer_->backdrop()->getNumberOfRunningActions(), 0u);
}

TEST_F(ToastTest, ARestartKeepsTheTextAndRunsOnlyTheNewAnimationFromWhereTheNodesStand) {
    layer_->makeToastText(layer_, "First", 2.0f);
    play(1.0f);
    expectBoth({255, 170});

    layer_->makeToastText(layer_, "Second", 2.0f);
    EXPECT_EQ(layer_->label()->getString(), "First");
    // Opacity jumps back to 0 but the height stays at 170. The moves are relative, so the new
    // toast rises from there to 370 and sinks back to 170, not to -30.
    expectBoth({0, 170});
    // One action on each node means the old animation was stopped. Were both running, their moves
    // would add up and the heights below would be off.
    EXPECT_EQ(layer_->label()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(layer_->backdrop()->getNumberOfRunningActions(), 1u);
    // The first animation would be fading out and sinking by now.
    play(0.8f);
    expectBoth({255, 370});
    play(1.2f);
    expectBoth({0, 170});
}

TEST_F(ToastTest, RemovingHidesBothNodesUntilTheNextToast) {
    // No toast has been made yet, so the call has to cope with a label and a backdrop that do not
    // exist.
    layer_->removeToast();
    layer_->makeToastText(layer_, "Hello", 2.0f);
    play(0.4f);
    // Removing hides the nodes but keeps them, so the next toast has to make them visible again as
    // well as restart the animation.
    layer_->removeToast();
    EXPECT_FALSE(layer_->label()->isVisible());
    EXPECT_FALSE(layer_->backdrop()->isVisible());
    layer_->makeToastText(layer_, "Hello", 2.0f);
    EXPECT_TRUE(layer_->label()->isVisible());
    EXPECT_TRUE(layer_->backdrop()->isVisible());
}

}  // namespace
