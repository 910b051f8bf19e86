/*
 * Checks how queued game actions turn into sound effects. An action gets its time from the last
 * setMostRecentTimeStamp() call, so the stamp has to be set before addData(); onFrameUpdated()
 * then takes out the actions its time has reached and plays at most one sound. The result is read
 * from the requests the shared audio engine recorded, which is why the tests reset that engine
 * between steps. The last test runs queueing and playback on two threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Data/ActionDataManager.h"
#include "Data/GameConfig.h"
#include "Platform/SoundController.h"
#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "support/FakeNetworkThread.h"

namespace {

const std::string kSplit = "sounds/effects/se_default_action_split.ogg";
const std::string kEmit = "sounds/effects/se_default_action_emit.ogg";
const std::string kEat = "sounds/effects/se_default_action_eat.ogg";

// Judged by the audio engine's record of the effects played.
class ActionDataManagerTest : public ::testing::Test {
protected:
    // The effect switch is a stored user setting, so it is turned on here rather than left to what
    // an earlier run saved. The engine's record is cleared last, so nothing the preparation
    // requested is counted.
    void SetUp() override {
        SoundController::sharedSound();
        engine::UserDefault::getInstance().setBoolForKey(
            GameConfig::instance()._userReferenceKey.isEffectOn.c_str(), true);
        engine::AudioEngine::getInstance()->reset();
    }

    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> paths;
        for (const auto& request : engine::AudioEngine::getInstance()->getRequests()) {
            if (request.kind == engine::AudioEngine::Request::Kind::PLAY_EFFECT) {
                paths.push_back(request.path);
            }
        }
        return paths;
    }

    // `other` defaults to 1 because an eat with 0 is not queued at all and would make no sound.
    void queueAt(std::uint64_t stamp, std::uint32_t type, std::uint32_t other = 1) {
        actions_.setMostRecentTimeStamp(stamp);
        actions_.addData(game::s2c_action{type, other});
    }

    ActionDataManager actions_;
};

TEST_F(ActionDataManagerTest, OnlyAnEatOfNothingIsLeftOutOfTheQueue) {
    struct Case {
        std::uint32_t type;
        std::uint32_t other;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {5, 0, {}},
        {5, 7, {kEat}},
        {2, 0, {kSplit}},
    };
    for (const Case& c : cases) {
        engine::AudioEngine::getInstance()->reset();
        ActionDataManager actions;
        actions.setMostRecentTimeStamp(1000);
        actions.addData(game::s2c_action{c.type, c.other});
        actions.onFrameUpdated(1000);
        EXPECT_EQ(effectsPlayed(), c.played) << c.type << "/" << c.other;
    }
}

TEST_F(ActionDataManagerTest, AnActionSoundsOnTheFirstFrameAtItsStampUnlessThatFrameIs75MsLate) {
    struct Frame {
        std::uint64_t time;
        bool sounds;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    // 1010 is 10 ms late and sounds; 1080 is 80 ms late and does not. A late action is dropped,
    // not tried again: the frame at 1100 stays silent too.
    const Case cases[] = {
        {"waits, sounds once", {{900, false}, {990, false}, {1010, true}, {1080, false}}},
        {"reached late", {{900, false}, {1080, false}, {1100, false}}},
        {"at its stamp", {{1000, true}}},
        {"74 ms late", {{1074, true}}},
        {"75 ms late", {{1075, false}, {1076, false}}},
    };
    for (const Case& c : cases) {
        ActionDataManager actions;
        actions.setMostRecentTimeStamp(1000);
        actions.addData(game::s2c_action{2, 1});
        for (const Frame& frame : c.frames) {
            engine::AudioEngine::getInstance()->reset();
            actions.onFrameUpdated(frame.time);
            EXPECT_EQ(effectsPlayed().size(), frame.sounds ? 1u : 0u)
                << c.what << ", frame " << frame.time;
        }
    }
}

TEST_F(ActionDataManagerTest, OfActionsReachedByOneFrameOnlyTheLastSounds) {
    queueAt(1000, 2);
    queueAt(1005, 5);
    queueAt(1020, 3);
    // This frame reaches the stamps 1000 and 1005. Only the later one, the eat, sounds, and the
    // split is discarded with it. The engine is not reset before the next frame, so the second
    // list holds both sounds.
    actions_.onFrameUpdated(1010);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kEat});
    actions_.onFrameUpdated(1020);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{kEat, kEmit}));
}

TEST_F(ActionDataManagerTest, BeyondTheCapTheOldestActionsAreDropped) {
    // Stamps 1 to 300 go in and 256 fit, so 1 to 44 are pushed out. The frame at 300 then reaches
    // 46 to 300 together and adds a single sound.
    for (std::uint64_t stamp = 1; stamp <= ActionDataManager::kCapacity + 44; ++stamp) {
        queueAt(stamp, 2);
    }
    // Action 44 would sound here had it been kept; 45 to 300 are.
    actions_.onFrameUpdated(44);
    EXPECT_TRUE(effectsPlayed().empty());
    actions_.onFrameUpdated(45);
    EXPECT_EQ(effectsPlayed().size(), 1u);
    actions_.onFrameUpdated(300);
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

// The network thread stamps and queues while the main thread plays frames back.
TEST_F(ActionDataManagerTest, TheNetworkThreadQueuesWhileTheMainThreadPlays) {
    constexpr std::uint64_t kActions = 2000;
    std::atomic<std::uint64_t> newestStamp{0};
    FakeNetworkThread network;
    network.post([&] {
        for (std::uint64_t stamp = 1; stamp <= kActions; ++stamp) {
            queueAt(stamp * 10, 2);
            // Published only after the action is queued, so a frame time read by the main thread
            // always has its action waiting.
            newestStamp = stamp * 10;
        }
    });
    std::uint64_t frame = 0;
    while (frame < kActions * 10) {
        frame = newestStamp.load();
        actions_.onFrameUpdated(frame);
    }
    network.drain();
    // How many sounds play depends on the timing of the threads, but one is certain: the frame at
    // 20,000 finds the last action exactly at its stamp. That action would be only 1 ms late in
    // the closing frame, so silence there shows it was taken out of the queue.
    EXPECT_FALSE(effectsPlayed().empty());
    engine::AudioEngine::getInstance()->reset();
    actions_.onFrameUpdated(kActions * 10 + 1);
    EXPECT_TRUE(effectsPlayed().empty());
}

}  // namespace
