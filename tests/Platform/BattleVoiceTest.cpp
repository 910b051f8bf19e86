// The battle's voice button on the real Java bridge: a tap records through it, the voice SDK's
// reports show and hide the recording panel, and the count-down's end stops the recording, also
// when the battle is left before it ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Data/DataManager.h"
#include "GameManager.h"
#include "Platform/BridgeProbe.h"
#include "Platform/HyphenateManager.h"
#include "UI/ButtonVoice.h"
#include "UI/InteractLayer.h"
#include "UI/WorldScene.h"
#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/SettledGameStatus.h"
#include "support/WitnessedScreen.h"

namespace {

// Drives the battle's voice button with taps and engine steps, and checks both the calls that
// reach the Java bridge and the state that the voice manager and the layer then show. One fixture
// puts the button's layer alone in a scene; the other opens whole battles through the screen
// switcher and leaves them in different ways. The SDK never answers by itself: a test reports the
// room entry, the start and the stop when it wants them. Manager, switcher and hub live as long as
// the process, so the fixtures put their state back around each test.
constexpr float kFrame = 1.0f / 60.0f;
// The voice button's centre on an 852 x 640 screen.
const engine::Vec2 kVoiceButton(70.4f, 70.4f);

class BattleVoice : public JavaTest {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        engine::Scene* scene = startTestEngine();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
        probe.reset();
        // The manager may still carry an earlier test's delegate or recording. The delegate goes
        // first, so the stop result on the next line finds no old listener.
        voice().setDelegate(nullptr);
        voice().onRecordStopResult(kHyphenateSuccess);
        // The name comes back as the argument of the bridge's stop call.
        voice().setSpeakerName("Ann");
        engine::AudioEngine::getInstance()->reset();
        layer_ = InteractLayer::create();
        ASSERT_NE(layer_, nullptr);
        scene->addChild(layer_);
    }

    void TearDown() override {
        stopTestEngine();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // The base class checks what the VM printed, so it runs last: a warning raised while the
        // engine stops still fails the test.
        JavaTest::TearDown();
    }

    static HyphenateManager& voice() { return HyphenateManager::instance(); }

    LogCapture quiet_;
    BridgeProbe probe;
    VoiceSdk sdk;
    // Not owned here: the layer is a child of the scene, so it must not be used after the engine
    // is stopped.
    InteractLayer* layer_ = nullptr;
};

TEST_F(BattleVoice, TapOnTheHiddenButtonRecordsFiveSecondsThroughTheBridge) {
    probe.setAnswer("hyphenateCanDoRecord", "true");
    sdk.report("reportEnterRoom", 0, "");
    finger::tap(kVoiceButton);
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 1);
    EXPECT_TRUE(voice().isRecording());

    sdk.report("reportRecordStart", 0, "");
    EXPECT_TRUE(layer_->getVoiceRecordPanel()->isVisible());
    ASSERT_FALSE(engine::AudioEngine::getInstance()->getRequests().empty());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getRequests().back().kind,
              engine::AudioEngine::Request::Kind::PAUSE_MUSIC);

    // 302 frames of 1/60 s are about 5.03 s, two frames past the five-second count-down, so
    // rounding in the summed time cannot leave it just short.
    stepTestEngine(kFrame, 5 * 60 + 2);
    EXPECT_EQ(probe.callCount("hyphenateStopVoiceRecord"), 1);
    EXPECT_EQ(probe.lastArgument("hyphenateStopVoiceRecord"), "Ann");
    EXPECT_TRUE(layer_->getButtonVoice()->isCoolingDown());

    sdk.report("reportRecordStop", 0, "sent");
    EXPECT_FALSE(layer_->getVoiceRecordPanel()->isVisible());
    EXPECT_FALSE(voice().isRecording());
}

// The refusal holds back the start call and the panel, but the count-down runs all the same and
// its end still sends one stop.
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

struct Case {
    const char* name;
    // What leaves the battle screen: the exit prompt's choice or the end of the game.
    void (*leave)();
    // Seconds played between the tap and leaving: 2 falls inside the five-second count-down, 6
    // after its end.
    int secondsRecorded;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// raw bytes.
void PrintTo(const Case& leaving, std::ostream* out) { *out << leaving.name; }

// Battles opened and left through the screen switcher, as a session plays them; the lobby and
// the result screen are empty stand-ins.
class LeavingTheBattle : public JavaTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        JavaTest::SetUp();
        freshTestDirector();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
        for (const GameManager::Screen screen : kStandIns) {
            screens().setScreenFactory(screen, [] { return engine::Node::create(); });
        }
        // The switcher outlives the tests, so a screen left in the slot would otherwise stand
        // beside the battle opened next.
        screens().getSlot(SceneSlot::MAIN)->removeAllChildren();
        engine::Director::getInstance()->runWithScene(screens().getRootScene());
        probe.reset();
        voice().setDelegate(nullptr);
        voice().onRecordStopResult(kHyphenateSuccess);
        probe.setAnswer("hyphenateCanDoRecord", "true");
    }

    void TearDown() override {
        screens().getSlot(SceneSlot::MAIN)->removeAllChildren();
        for (const GameManager::Screen screen : kStandIns) {
            screens().setScreenFactory(screen, nullptr);
        }
        settleGameStatus(hub()._gameStatus);
        stopTestEngine();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        JavaTest::TearDown();
    }

    static GameManager& screens() { return ISingleton<GameManager>::instance(); }
    static DataManager& hub() { return ISingleton<DataManager>::instance(); }
    static HyphenateManager& voice() { return HyphenateManager::instance(); }

    // A new battle screen whose voice room the SDK has entered.
    void openBattle() const {
        // A failed assertion returns from this helper only; the room entry is then not reported,
        // but the calling test goes on.
        screens().onGameStart();
        ASSERT_NE(dynamic_cast<WorldScene*>(onlyChild(screens().getSlot(SceneSlot::MAIN))),
                  nullptr);
        sdk.report("reportEnterRoom", 0, "");
    }

    // The SDK answers every stop it was asked for, as it does once the recording is sent.
    void answerStops() {
        // The counter is kept between calls, so each stop gets one report: with one stop counted
        // and none answered this sends one, and a second call sends nothing.
        for (; stopsAnswered_ < probe.callCount("hyphenateStopVoiceRecord"); ++stopsAnswered_) {
            sdk.report("reportRecordStop", 0, "sent");
        }
    }

    static constexpr GameManager::Screen kStandIns[] = {GameManager::Screen::Lobby,
                                                        GameManager::Screen::Result};

    LogCapture quiet_;
    BridgeProbe probe;
    VoiceSdk sdk;
    int stopsAnswered_ = 0;
};

const Case kLeavings[] = {
    {"ExitPromptDuringTheCountDown", [] { ISingleton<DataManager>::instance().onGameExit(); }, 2},
    {"EndOfTheGameDuringTheCountDown", [] { ISingleton<GameManager>::instance().onGameEnd(); }, 2},
    {"ExitPromptAfterTheCountDown", [] { ISingleton<DataManager>::instance().onGameExit(); }, 6},
};

TEST_P(LeavingTheBattle, StopsTheRecordingOnceAndTheNextBattleRecordsAgain) {
    openBattle();
    finger::tap(kVoiceButton);
    ASSERT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 1);
    stepTestEngine(kFrame, GetParam().secondsRecorded * 60);

    GetParam().leave();
    // One stop in every case, by different ways: after 2 s leaving itself must send it, after 6 s
    // the count-down has already done so and leaving must add none.
    EXPECT_EQ(probe.callCount("hyphenateStopVoiceRecord"), 1);
    answerStops();
    // After 2 s, 180 of the count-down's 300 frames were left. Running 360 more would bring out a
    // stop from a count-down that outlived its battle.
    stepTestEngine(kFrame, 6 * 60);
    EXPECT_EQ(probe.callCount("hyphenateStopVoiceRecord"), 1) << "the battle left stops no more";
    EXPECT_FALSE(voice().isRecording());

    openBattle();
    finger::tap(kVoiceButton);
    // The probe is not reset between the battles, so the second start makes the count 2.
    EXPECT_EQ(probe.callCount("hyphenateStartVoiceRecord"), 2);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Leavings, LeavingTheBattle, ::testing::ValuesIn(kLeavings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
