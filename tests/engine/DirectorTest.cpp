/*
 * Steps the engine by hand and checks what one frame does to the director, its scheduler and the
 * running scene, then checks the application, clock and audio singletons on their own. The
 * director tests get a scene from the fixture and pass time with step, so a frame lasts exactly as
 * long as the test says. The later tests use no fixture, and the objects they touch are shared by
 * the whole program. They therefore put back the language, the clock source and the audio record
 * before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

namespace {

using DirectorTest = EngineFixture;

TEST_F(DirectorTest, StatisticsDisplayAsksTheHookForItsLinesEveryFrame) {
    engine::Director* director = engine::Director::getInstance();
    int calls = 0;
    // The hook holds references to this test's locals, so it must be taken off the director before
    // the test returns. The call with nullptr further down does that and also brings the built-in
    // lines back.
    director->setStatisticsFormatter([&](const engine::Director::FrameStatistics& figures) {
        ++calls;
        char line[64];
        std::snprintf(line, sizeof line, "%.1f / %.3f node %d", figures.framesPerSecond,
                      figures.secondsPerFrame, calls);
        return std::vector<std::string>{line};
    });
    // With the display off, a frame neither calls the hook nor stores lines, even though a hook is
    // set.
    step(0.02f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(director->getStatisticsLines().empty());

    director->setDisplayStats(true);
    // Two frames of 0.02 s give 1 / 0.02 = 50.0 frames per second. The text ends in "node 2"
    // because the hook ran once per frame, and the single line shows that the second frame
    // replaced the first one's lines instead of adding to them.
    step(0.02f);
    step(0.02f);
    EXPECT_EQ(director->getStatisticsLines(), std::vector<std::string>{"50.0 / 0.020 node 2"});
    director->setStatisticsFormatter(nullptr);
    // Without a hook the director writes its own two lines, and a 0.5 s frame reads as 1 / 0.5 =
    // 2.0 frames per second.
    step(0.5f);
    EXPECT_EQ(director->getStatisticsLines(),
              (std::vector<std::string>{"GL 0 / 0", "2.0 / 0.500"}));
}

TEST_F(DirectorTest, MainLoopStepsOneFrameIntervalOnlyWhileTheAnimationRuns) {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    director->stopAnimation();
    // While the animation is stopped, mainLoop returns without counting a frame, so the total
    // stays at zero.
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    // The delta is the interval set above, not measured time: next to no real time passes between
    // these calls, yet the frame reports 1/60 s.
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.0f / 60.0f);
}

TEST_F(DirectorTest, FrameStepRunsHandedOverFunctionsThenUpdatesThenActions) {
    std::vector<std::string> order;
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    // The three pieces of work are registered in the reverse of the order expected below, so a
    // scheduler that merely followed registration order would fail.
    node->runAction(engine::CallFunc::create([&] { order.push_back("action"); }));
    node->schedule([&](float) { order.push_back("task"); }, "task");
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [&] { order.push_back("handed over"); });
    // A single step has to run all three. The task has no interval and the action is instant, so
    // neither needs a second frame.
    step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"handed over", "task", "action"}));
}

TEST_F(DirectorTest, ResetDropsFunctionsStillWaitingForTheMainThread) {
    bool ran = false;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [&] { ran = true; });
    // The function is still queued here because no frame has run since it was handed over. Reset
    // must empty that queue, or the next step would run a function left over from before it.
    engine::Director::getInstance()->reset();
    step(0.016f);
    EXPECT_FALSE(ran);
}

TEST_F(DirectorTest, RunningAnotherSceneTakesTheFirstOffStage) {
    engine::Scene* first = scene();
    engine::Scene* second = engine::Scene::create();
    // The switch happens inside this call. No frame is stepped before the checks, so the first
    // scene has already left the stage and the second has already entered it.
    engine::Director::getInstance()->runWithScene(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), second);
    // A new scene takes its size from the director, here the fixture's 852 x 640 area, without
    // being given one.
    EXPECT_EQ(second->getContentSize(), engine::Size(852, 640));
}

// Records the hooks in the order they are called and lets a test choose the launch result. The
// background and foreground hooks record too, so a run that called them would show up as extra
// entries.
class LaunchingApplication : public engine::Application {
public:
    std::vector<std::string> calls;
    bool launches = true;

    void initGLContextAttrs() override {
        calls.push_back("attributes");
        engine::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
    }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return launches;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

TEST(Application, RunSetsTheContextAttributesThenLaunches) {
    LaunchingApplication application;
    // Constructing the object is enough to make it the shared instance; nothing else registers it.
    EXPECT_EQ(engine::Application::getInstance(), &application);
    // The launch result becomes the exit status: true gives 0 and false gives 1. Both runs set the
    // context attributes first, since a view needs them before it is created during launch.
    EXPECT_EQ(application.run(), 0);
    application.launches = false;
    EXPECT_EQ(application.run(), 1);
    EXPECT_EQ(application.calls,
              (std::vector<std::string>{"attributes", "launch", "attributes", "launch"}));
}

TEST(Application, LanguageCodeIsEnglishUntilATestSetsIt) {
    EXPECT_EQ(engine::Application::getCurrentLanguageCode(), "en");
    engine::Application::setCurrentLanguageCode("zh");
    EXPECT_EQ(engine::Application::getCurrentLanguageCode(), "zh");
    // The code is static and outlives this test, so the default goes back for tests that run
    // later.
    engine::Application::setCurrentLanguageCode("en");
}

TEST(Clock, WallClockCanBeReplacedAndRestored) {
    const std::uint64_t before = engine::Clock::nowMilliseconds();
    // The bound tells milliseconds from seconds: a count of seconds since 1970 is a thousand times
    // smaller and would fail.
    EXPECT_GT(before, 1600000000000u);
    // setSource hands back the source it replaces. Keep it, because it is what restores the real
    // time for the rest of the program.
    engine::Clock::Source previous = engine::Clock::setSource([] { return 1500u; });
    EXPECT_EQ(engine::Clock::nowMilliseconds(), 1500u);
    engine::Clock::setSource(std::move(previous));
    EXPECT_GE(engine::Clock::nowMilliseconds(), before);
}

TEST(AudioEngine, RecordsEveryRequestAndKeepsThePlayerState) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The engine is a singleton, so requests from earlier tests would shift the indexes checked
    // below.
    audio->reset();
    audio->preloadBackgroundMusic("sounds/background/bgm_default_main.mp3");
    audio->setBackgroundMusicVolume(0.9f);
    audio->playBackgroundMusic("sounds/background/bgm_default_main.mp3", true);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    const unsigned effect =
        audio->playEffect("sounds/effects/se_default_action_eat.ogg", false, 1.0f, 0.0f, 1.0f);
    audio->setEffectsVolume(2.0f);
    audio->stopBackgroundMusic();

    using Kind = engine::AudioEngine::Request::Kind;
    // The requests in order are preload, music volume, play, pause, resume, effect, effects volume
    // and stop, at indexes 0 to 7. The calls that only ask for state add no entry.
    const auto& requests = audio->getRequests();
    ASSERT_EQ(requests.size(), 8u);
    EXPECT_EQ(requests[0].kind, Kind::PRELOAD_MUSIC);
    EXPECT_FLOAT_EQ(requests[1].volume, 0.9f);
    EXPECT_TRUE(requests[2].loop);
    EXPECT_EQ(requests[5].path, "sounds/effects/se_default_action_eat.ogg");
    EXPECT_EQ(requests[5].effectId, effect);
    // The volume of 2.0 asked for above is limited to 1.0.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    // Stopping without an argument keeps the music data loaded.
    EXPECT_FALSE(requests[7].releaseData);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->reset();
}

}  // namespace
