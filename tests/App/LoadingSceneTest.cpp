// The loading screen as the app opens it: its bar against the hub's selector and login, the
// start-up tasks it runs, the next screen it chooses, the debug box and the version label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "DeviceFixture.h"
#include "Platform/JniController.h"
#include "UI/LoadingLayer.h"
#include "UI/LoadingScene.h"
#include "Util/CCSafeObject.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

using TaskId = LoadingLayer::TaskId;

// The bar's first value with a server named at once, and where its creep stops.
constexpr float kNetworkStarted = 50.4f;
// From 50.4 the bar gains 0.4 a frame and stops at the first value of 95 or more: 111 steps reach
// 94.8, so the 112th, to 95.2, is the last.
constexpr float kCreepEnd = 95.2f;

const GameConfig& config() { return GameConfig::instance(); }
engine::UserDefault& store() { return engine::UserDefault::getInstance(); }

class LoadingSceneTest : public DeviceFixture {
protected:
    // A wide device: the window is wider than the design.
    LoadingSceneTest() : DeviceFixture({1920, 1080}) {}

    void SetUp() override {
        DeviceFixture::SetUp();
        // The store belongs to the whole process, so both values are set before a screen opens:
        // the login count decides the next screen and the address fills the debug box.
        store().setIntegerForKey(config()._userReferenceKey.loginTimes.c_str(), 0);
        store().setStringForKey(config()._userReferenceKey.debugIpAddress.c_str(), "");
        recordOpening(GameManager::Screen::Guide, "tutorial");
        recordOpening(GameManager::Screen::Lobby, "lobby");
    }

    // The loading screen opened as at launch; held, so that it can be read after it has left.
    LoadingLayer* open() {
        screens().onInitial();
        auto* scene = dynamic_cast<LoadingScene*>(currentScreen());
        // Another kind of screen leaves layer_ null, and the caller's ASSERT_NE stops there.
        layer_ = scene ? scene->getLayer() : nullptr;
        endFrame();
        return layer_.get();
    }

    float shown() const { return layer_->getProgressBar()->getPercentage(); }
    // Marks the login in the status itself, with no message through the hub; the layer notices it
    // in a later frame.
    static void logIn() { status().onServerLogined(); }

    CCSafeObject<LoadingLayer> layer_;
};

TEST_F(LoadingSceneTest,
       TheBarJumpsPastHalfWhenTheConnectionStartsCreepsToItsEndAndFillsAtTheLogin) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(shown(), 0);
    // A server is already named at creation, but the connection waits for the first frame, which
    // both closes the selection and starts the network task.
    EXPECT_EQ(layer_->getTaskState(TaskId::NETWORK), LoadingTask::IDLE);
    EXPECT_TRUE(connections_.hosts.empty());

    frame();
    EXPECT_FLOAT_EQ(shown(), kNetworkStarted);
    // The step is a float 0.4 widened to double, 0.4000000059604645, so the first frame gives 50
    // plus that and not 50.4 exactly.
    EXPECT_DOUBLE_EQ(layer_->getProgress(), 50.4000000059604645) << "the widened step";
    EXPECT_EQ(layer_->getTaskState(TaskId::SERVER_SELECTION), LoadingTask::DONE);
    EXPECT_EQ(layer_->getTaskState(TaskId::NETWORK), LoadingTask::STARTED);
    EXPECT_EQ(connections_.hosts, std::vector<std::string>{RONDIVEL_GAME_SERVER_HOST});

    int frames = 0;
    // The limit of 200 ends the loop should the bar stand still.
    while (layer_->getProgress() < 95 && frames < 200) {
        const double before = layer_->getProgress();
        frame();
        ++frames;
        ASSERT_DOUBLE_EQ(layer_->getProgress() - before, LoadingLayer::kProgressStep);
    }
    EXPECT_EQ(frames, 112);
    EXPECT_FLOAT_EQ(shown(), kCreepEnd);
    for (int waiting = 0; waiting < 30; ++waiting) {
        frame();
    }
    EXPECT_FLOAT_EQ(shown(), kCreepEnd) << "the bar waits for the login";
    EXPECT_EQ(connections_.hosts.size(), 1u) << "the connection starts once";
    EXPECT_TRUE(opened_.empty());

    logIn();
    frame();
    EXPECT_EQ(shown(), 100);
    EXPECT_EQ(layer_->getTaskState(TaskId::NETWORK), LoadingTask::DONE);
    EXPECT_EQ(opened_, std::vector<std::string>{"tutorial"});
    EXPECT_FALSE(layer_->isRunning()) << "the next screen took the slot";
}

TEST_F(LoadingSceneTest, ALoginSeenInTheFrameAfterTheConnectionStartedFillsTheBarAtOnce) {
    ASSERT_NE(open(), nullptr);
    std::vector<float> bar{shown()};
    frame();
    bar.push_back(shown());
    // Set before the second frame, so the bar never creeps: it reads 0, 50.4 and 100 over two
    // frames.
    logIn();
    frame();
    bar.push_back(shown());
    EXPECT_EQ(bar, (std::vector<float>{0, kNetworkStarted, 100}));
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(LoadingSceneTest, ASlowServerSelectionLetsTheBarCreepAndStartsTheConnectionWithoutAJump) {
    ASSERT_NE(open(), nullptr);
    // Without a selector in the hub the selection counts as unfinished. The pointer is kept so
    // that the same selector can be put back below.
    ServerSelector* const selector = hub()._serverSelector.exchange(nullptr);
    ASSERT_NE(selector, nullptr);
    for (int creeping = 0; creeping < 149; ++creeping) {
        frame();
    }
    // The 150th frame runs with the login already in. 150 steps of 0.4 make 60, so the login has
    // neither filled the bar nor opened a screen: the selection has to end first.
    logIn();
    frame();
    EXPECT_NEAR(layer_->getProgress(), 60, 1e-5);
    EXPECT_EQ(layer_->getTaskState(TaskId::SERVER_SELECTION), LoadingTask::STARTED);
    EXPECT_TRUE(connections_.hosts.empty()) << "no connection before a server";
    EXPECT_TRUE(opened_.empty()) << "nor a login";

    hub()._serverSelector = selector;
    frame();
    // The bar is already past 50, so the start of the connection brings only the usual step, 60 +
    // 0.4, in place of the jump.
    EXPECT_NEAR(layer_->getProgress(), 60.4, 1e-5);
    EXPECT_FLOAT_EQ(shown(), static_cast<float>(layer_->getProgress()));
    EXPECT_EQ(connections_.hosts.size(), 1u);
    EXPECT_TRUE(opened_.empty()) << "the login counts from the next frame";
    frame();
    EXPECT_EQ(shown(), 100);
}

TEST_F(LoadingSceneTest, TheStoredLoginCountChoosesTheTutorialOrTheLobby) {
    const struct Case {
        int logins;
        const char* next;
    } cases[] = {{0, "tutorial"}, {1, "tutorial"}, {2, "lobby"}, {5, "lobby"}};
    // The choice turns between 1 and 2: stored counts of 0 and 1 open the tutorial, 2 and 5 the
    // lobby.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logins);
        opened_.clear();
        store().setIntegerForKey(config()._userReferenceKey.loginTimes.c_str(), c.logins);
        ASSERT_NE(open(), nullptr);
        frame();
        logIn();
        frame();
        EXPECT_EQ(opened_, std::vector<std::string>{c.next});
        // Takes the login back, or the next case would begin logged in and not depend on its own
        // logIn().
        status().onServerDisconnected();
    }
}

TEST_F(LoadingSceneTest, CreationSelectsTheServerAndLoadsTheTablesAndTheSkinAtlas) {
    {
        const TemporaryResourceRoot nothing("loading-empty");
        // Loading against an empty root empties the tables, and the sprite frames are dropped
        // below, so what is found after open() was loaded by creating the screen. The block gives
        // the shipped files back before that.
        GameConfig::instance().loadConfig();
    }
    ASSERT_TRUE(config().mallList.getData().empty());
    ASSERT_TRUE(config().levelInfo.getData().empty());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();

    ASSERT_NE(open(), nullptr);
    // Both tasks are still only STARTED, as no frame() has run to look at them; what they load is
    // there all the same.
    EXPECT_EQ(layer_->getTaskState(TaskId::SERVER_SELECTION), LoadingTask::STARTED);
    EXPECT_EQ(layer_->getTaskState(TaskId::LOCAL_CONFIG), LoadingTask::STARTED);
    const ServerSelector* selector = hub()._serverSelector.load();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getServer(), RONDIVEL_GAME_SERVER_HOST);
    EXPECT_FALSE(config().mallList.getData().empty());
    EXPECT_FALSE(config().levelInfo.getData().empty());
    EXPECT_FALSE(config().dailySignTreasure.getData().empty());
    EXPECT_NE(frames->getSpriteFrameByName("skin_default_0001.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("loading_progress.png"), nullptr) << "the bar's own";
}

TEST_F(LoadingSceneTest, TheVersionSitsInTheWindowsTopRightCorner) {
    ASSERT_NE(open(), nullptr);
    const engine::Label* version = layer_->getVersionLabel();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getParent(), layer_.get());
    EXPECT_EQ(version->getString(), JniController::getInstance()->getVersion());
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // With the anchor at its own top right corner the label hangs from this point, so a longer
    // version text grows to the left.
    EXPECT_EQ(version->getPosition(), engine::Vec2(window.width, window.height));
    EXPECT_GT(window.width, 852) << "the wide device's whole width";
    EXPECT_EQ(version->getAnchorPoint(), engine::Vec2(1, 1));
    EXPECT_EQ(version->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(version->getVerticalAlignment(), engine::TextVAlignment::TOP);
    EXPECT_EQ(version->getFontSize(), 30);
}

TEST_F(LoadingSceneTest, TheDebugControlsShowAndTheBackKeyIsHandledOnStage) {
    ASSERT_NE(open(), nullptr);
    // Walks the whole tree with a stack of its own, so a hidden node at any depth is found. An
    // edit box is checked itself but not entered.
    std::vector<engine::Node*> pending{layer_.get()};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        EXPECT_TRUE(node->isVisible()) << "every node of the document, its debug controls too";
        // The box shows its text or its placeholder, never both.
        if (dynamic_cast<engine::EditBox*>(node) == nullptr) {
            pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
        }
    }
    // The capture has to exist before the key is released, or the line would be logged unseen.
    const LogCapture log;
    engine::Director::getInstance()->getOpenGLView()->handleKeyReleased(
        engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(log.contains("KEY_BACK"));
}

class LoadingDebugBoxTest : public LoadingSceneTest {
protected:
    void press(const char* selector) {
        // Finds the handler by name and calls it without a sender or a finger. A failed
        // ASSERT_TRUE leaves only this helper, not the test that called it.
        const engine::Control::Handler handler =
            layer_->onResolveControlSelector(layer_.get(), selector);
        ASSERT_TRUE(handler) << selector;
        handler(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    }
    std::string storedAddress() const {
        // The fallback "?" tells a value that is not in the store from one stored as empty.
        return store().getStringForKey(config()._userReferenceKey.debugIpAddress.c_str(), "?");
    }
};

TEST_F(LoadingDebugBoxTest, TheBoxShowsTheStoredAddressOrElseTheDefault) {
    const struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"", RONDIVEL_GAME_SERVER_HOST}, {"10.1.2.3", "10.1.2.3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before open(), because the box takes its text while the screen is created.
        store().setStringForKey(config()._userReferenceKey.debugIpAddress.c_str(), c.stored);
        ASSERT_NE(open(), nullptr);
        const engine::EditBox* box = layer_->getDebugEditBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getText(), c.shown);
        EXPECT_EQ(box->getPlaceHolder(), c.shown);
        EXPECT_EQ(box->getFontColor(), engine::Color3B(0, 255, 0));
        EXPECT_EQ(box->getPlaceholderFontColor(), engine::Color3B::WHITE);
        EXPECT_EQ(box->getMaxLength(), 16);
        EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::SINGLE_LINE);
        EXPECT_EQ(box->getReturnType(), engine::EditBox::ReturnType::DONE);
        EXPECT_EQ(box->getContentSize(), engine::Size(280, 40));
    }
}

TEST_F(LoadingDebugBoxTest, RefreshWalksTheThreeDebugAddressesInTurn) {
    const std::vector<std::string> addresses{RONDIVEL_DEBUG_SERVER_1, RONDIVEL_DEBUG_SERVER_2,
                                             RONDIVEL_DEBUG_SERVER_3};
    ASSERT_NE(open(), nullptr);
    std::vector<std::string> shown;
    // Four presses for three addresses make the walk pass its end once. If the first press shows
    // the second address, the others must show the third, the first and the second.
    for (int presses = 0; presses < 4; ++presses) {
        press("onDebugRefresh");
        shown.push_back(layer_->getDebugEditBox()->getText());
    }
    // The walk is the process's: it starts at the first address, but earlier presses move it.
    std::size_t at = 0;
    while (at < addresses.size() && addresses[at] != shown.front()) {
        ++at;
    }
    // An index equal to the size means the text is none of the three, and the comparison below
    // would have no true start.
    ASSERT_LT(at, addresses.size()) << shown.front();
    for (std::size_t press = 0; press < shown.size(); ++press) {
        EXPECT_EQ(shown[press], addresses[(at + press) % addresses.size()]) << press;
    }
}

TEST_F(LoadingDebugBoxTest, GoStoresTheTypedAddressEvenEmptyAndRecordsItWithTheSelector) {
    ASSERT_NE(open(), nullptr);
    const ServerSelector* selector = hub()._serverSelector.load();
    ASSERT_NE(selector, nullptr);
    // The empty text comes second, so it has to replace the address stored by the first pass.
    for (const std::string typed : {"10.9.8.7", ""}) {
        SCOPED_TRACE(typed);
        layer_->getDebugEditBox()->setText(typed);
        press("onDebugGo");
        EXPECT_EQ(storedAddress(), typed);
        // Taken anew after the press, since a copy made earlier would lack the typed address.
        const ServerSelector::ServerTable table = selector->getServerStatus();
        EXPECT_NE(table.find(typed), table.end());
        EXPECT_EQ(selector->getServer(), RONDIVEL_GAME_SERVER_HOST) << "the host stays";
    }
}

}  // namespace
