// The battle's voice button on the real Java bridge: a tap records through it, the voice SDK's
// reports show and hide the recording panel, and the count-down's end stops the recording.
#include <gtest/gtest.h>

#include "Platform/BridgeProbe.h"
#include "Platform/HyphenateManager.h"
#include "UI/ButtonVoice.h"
#include "UI/InteractLayer.h"
#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/Finger.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The voice button's centre on an 852 x 640 screen.
const engine::Vec2 kVoiceButton(70.4f, 70.4f);

// Runs the battle layer on a test engine while the bridge probe plays Java and the SDK object
// sends its reports. The voice manager and the audio engine outlive a test, so SetUp brings both
// back to a known state before the layer is created.
class BattleVoice : public JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        engine::Scene* scene = startTestEngine();
        // The frames are loaded before the layer is created, because its sprites are looked up in
        // this cache.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
        probe.reset();
        // The delegate goes first, so that the stop result, sent only to clear a recording flag
        // left by an earlier test, reaches nobody.
        voice().setDelegate(nullptr);
        voice().onRecordStopResult(kHyphenateSuccess);
        voice().setSpeakerName("Ann");
        engine::AudioEngine::getInstance()->reset();
        layer_ = InteractLayer::create();
        ASSERT_NE(layer_, nullptr);
        scene->addChild(layer_);
    }

    void TearDown() override {
        // The engine stops while the sprite frames are still loaded; only then is the cache
        // emptied.
        stopTestEngine();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        JavaTest::TearDown();
    }

    static HyphenateManager& voice() { return HyphenateManager::instance(); }

    LogCapture quiet_;
    BridgeProbe probe;
    VoiceSdk sdk;
    InteractLayer* layer_ = nullptr;
};

TEST_F(BattleVoice, TapOnTheHiddenButtonRecordsFiveSecondsThroughTheBridge) {
    probe.setAnswer("hyphenateCanDoRecord", "true");
    sdk.report("reportEnterRoom", 0, "");
    finger::tap(kVoiceButton);
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 1);
    EXPECT_TRUE(voice().isRecording());

    // The panel follows the SDK's report and not the tap, and the music is paused by then.
    sdk.report("reportRecordStart", 0, "");
    EXPECT_TRUE(layer_->getVoiceRecordPanel()->isVisible());
    ASSERT_FALSE(engine::AudioEngine::getInstance()->getRequests().empty());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getRequests().back().kind,
              engine::AudioEngine::Request::Kind::PAUSE_MUSIC);

    // 302 frames of 1/60 second make about 5.03 seconds, so the five-second count-down ends even
    // if the summed floats fall slightly short.
    stepTestEngine(kFrame, 5 * 60 + 2);
    EXPECT_EQ(probe.callCount("hyphenateStopVoiceRecord"), 1);
    EXPECT_EQ(probe.lastArgument("hyphenateStopVoiceRecord"), "Ann");
    EXPECT_TRUE(layer_->getButtonVoice()->isCoolingDown());

    sdk.report("reportRecordStop", 0, "sent");
    EXPECT_FALSE(layer_->getVoiceRecordPanel()->isVisible());
    EXPECT_FALSE(voice().isRecording());
}

// The count-down belongs to the button and does not depend on a recording. A refused tap therefore
// shows no panel, but it still runs the full time, sends the stop call and starts the cool-down.
TEST_F(BattleVoice, RefusedRecordingStillCountsDownAndStops) {
    probe.setAnswer("hyphenateCanDoRecord", "false");
    sdk.report("reportEnterRoom", 0, "");
    finger::tap(kVoiceButton);
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 0);
    EXPECT_TRUE(layer_->getButtonVoice()->isCountingDown());
    EXPECT_FALSE(layer_->getVoiceRecordPanel()->isVisible());
    stepTestEngine(kFrame, 5 * 60 + 2);
    EXPECT_EQ(probe.callCount("hyphenateStopVoiceRecord"), 1);
    EXPECT_TRUE(layer_->getButtonVoice()->isCoolingDown());
}

}  // namespace
