/*
 * Runs the application's launch against the hub fixture and checks what it leaves behind: the
 * view, the first screen, the telemetry, the object counters and the statistics lines. Most tests
 * call run() on the application and then read the director, the hub or the recorded audio
 * requests. The application, the director and the telemetry logger are reached through global
 * accessors, so a test that points one of them at its own objects puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "HubFixture.h"
#include "LogPoint.h"
#include "ObjectCountStat.h"
#include "Platform/HyphenateManager.h"
#include "Server/ServerSelector.h"
#include "StartHook.h"
#include "UI/LoadingScene.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpListener.h"

namespace {

using Kind = engine::AudioEngine::Request::Kind;

class GameApplicationTest : public HubFixture {
protected:
    // Creates the application through the start hook when there is none yet, so a test needs no
    // other test to have run before it.
    static engine::Application& application() {
        if (engine::Application::getInstance() == nullptr) {
            rondivel_app_init();
        }
        return *engine::Application::getInstance();
    }

    static engine::Director& director() { return *engine::Director::getInstance(); }

    // Counts over the whole recorded list, so the result covers every request of that kind still
    // held there, not just the latest.
    static int audioRequestsOf(Kind kind) {
        int count = 0;
        for (const auto& request : engine::AudioEngine::getInstance()->getRequests()) {
            count += request.kind == kind ? 1 : 0;
        }
        return count;
    }
};

// Calls the hook directly and not through application(), which might add a call of its own and
// upset the count of two log lines. The hook logs on both calls, but the second must leave the
// same instance in place.
TEST_F(GameApplicationTest, StartHookLogsItsNameAndCreatesTheApplicationOnce) {
    const LogCapture log;
    rondivel_app_init();
    const engine::Application* first = engine::Application::getInstance();
    ASSERT_NE(first, nullptr);
    rondivel_app_init();
    EXPECT_EQ(engine::Application::getInstance(), first);
    int named = 0;
    for (const engine::LogLine& line : log.lines()) {
        named += line.tag == "main" && line.text == "rondivel_app_init" &&
                 line.priority == engine::LogPriority::Debug;
    }
    EXPECT_EQ(named, 2);
}

TEST_F(GameApplicationTest, LaunchSetsUpTheViewTheFrameAndTheFirstScreen) {
    // With no view set beforehand, the one checked below must have been made by the launch itself.
    ASSERT_EQ(director().getOpenGLView(), nullptr);
    ASSERT_EQ(application().run(), 0);

    const engine::GLView* view = director().getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "My Game");
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(852, 640));
    const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attributes.redBits + attributes.greenBits + attributes.blueBits, 24);
    EXPECT_EQ(attributes.alphaBits, 8);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
    EXPECT_TRUE(director().isDisplayStats());
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director().getRunningScene(), screens().getRootScene());
    EXPECT_NE(dynamic_cast<LoadingScene*>(currentScreen()), nullptr);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"sounds/background/bgm_default_main.mp3"});
}

TEST_F(GameApplicationTest, AfterTheLaunchEveryLoginAnswerPostsTheTelemetryRecord) {
    LoopbackHttpListener telemetry;
    const std::string previousEndpoint = LogPoint::GetSingle().getEndpoint();
    LogPoint::GetSingle().setEndpoint(telemetry.url(""));
    ASSERT_EQ(application().run(), 0);

    game::s2c_login_account answer;
    answer.token = "token";
    hub()._accountDataManager.onLoginAccount(answer);
    const auto record = telemetry.nextRequest();
    // Put back before the record is checked, because a failed ASSERT returns from the test at once
    // and would leave the logger pointing at a listener that is gone.
    LogPoint::GetSingle().setEndpoint(previousEndpoint);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->method, "POST");
    EXPECT_EQ(record->path, "/client/loading");
}

TEST_F(GameApplicationTest, AViewThatExistsIsKeptAndShowsTheWholeDesignHeight) {
    engine::GLView* view = engine::GLView::createWithFrameSize("device", engine::Size(1920, 1080));
    director().setOpenGLView(view);
    ASSERT_EQ(application().run(), 0);
    EXPECT_EQ(director().getOpenGLView(), view);
    // The height is fixed at 640, so the width follows the frame's shape: 640 * 1920 / 1080 is
    // about 1137.8.
    EXPECT_NEAR(director().getVisibleSize().width, 1137.8f, 0.05f);
    EXPECT_FLOAT_EQ(director().getVisibleSize().height, 640);
}

TEST_F(GameApplicationTest, NodesAreCountedFromTheLaunchOn) {
    // Raises both counters without making any object. The zeros expected at the end can hold only
    // if the launch discards these five.
    for (int stale = 0; stale < 5; ++stale) {
        increaseNodeCount();
        increaseSpriteCount();
    }
    // The voice manager lives as long as the process: made before the launch, it is not counted.
    ISingleton<HyphenateManager>::instance();
    ASSERT_EQ(application().run(), 0);
    endFrame();
    EXPECT_GT(getNodeCount(), 0) << "the loading screen";
    EXPECT_GT(getSpriteCount(), 0) << "its bar";
    // The screen switcher's root and slots were made before, in the fixture; so once the
    // loading screen has gone, nothing counted is left.
    slot(SceneSlot::MAIN)->removeAllChildren();
    // Removed nodes are freed with the frame and not at the removal, so the counters are read only
    // after it ends.
    endFrame();
    EXPECT_EQ(getNodeCount(), 0);
    EXPECT_EQ(getSpriteCount(), 0);
}

TEST_F(GameApplicationTest, BackgroundAndForegroundKeepTheScreenAndTheConnection) {
    ASSERT_EQ(application().run(), 0);
    ASSERT_TRUE(hub().start());
    engine::Node* screen = currentScreen();

    application().applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(audioRequestsOf(Kind::PAUSE_MUSIC), 1);
    EXPECT_EQ(currentScreen(), screen);
    const unsigned frames = director().getTotalFrames();
    // Drives the loop by hand while in the background, to show that the loop itself holds back the
    // frame and not merely that nobody called it.
    director().mainLoop();
    EXPECT_EQ(director().getTotalFrames(), frames) << "no frame runs in the background";
    EXPECT_TRUE(status().inBackground());

    application().applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(audioRequestsOf(Kind::RESUME_MUSIC), 1);
    EXPECT_EQ(currentScreen(), screen);
    EXPECT_FALSE(status().inBackground());
    // No stop and the very same stub: the connection was neither closed nor replaced by a new one.
    EXPECT_EQ(stub().stopCount(), 0);
    EXPECT_EQ(hub().getServerStub().get(), &stub());
}

TEST_F(GameApplicationTest, TheStatisticsDisplayShowsTheCountersTheServerAndTheWorld) {
    ASSERT_EQ(application().run(), 0);
    // The loading screen's selector; the line without one first.
    hub()._serverSelector = nullptr;
    // A step of 0.02 s gives the figures that open the second line: 1 / 0.02 = 50.0, then 0.020.
    // With no selector the brackets stay empty.
    director().step(0.02f);
    std::vector<std::string> lines = director().getStatisticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GL 0 / 0 node " + std::to_string(getNodeCount()) + " sprite " +
                            std::to_string(getSpriteCount()));
    EXPECT_EQ(lines[1], "50.0 / 0.020 [] snack 0 weight 0 virus 0 other 0 self 0 buff 0 [0 : 0]");

    ServerSelector selector([](std::string) {});
    hub()._serverSelector = &selector;
    director().step(0.02f);
    lines = director().getStatisticsLines();
    // The brackets and the word after them tie the match to the server field, so the host name
    // turning up elsewhere in the line would not do.
    EXPECT_NE(lines.at(1).find(std::string("[") + RONDIVEL_GAME_SERVER_HOST + "] snack"),
              std::string::npos)
        << lines[1];
    // The selector is a local of this test, so the hub must drop its pointer before the object
    // goes out of scope.
    hub()._serverSelector = nullptr;
}

}  // namespace
