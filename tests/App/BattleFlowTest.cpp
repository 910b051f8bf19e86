// A battle played through its controls against the real data hub behind fake connections: the
// screen switcher opens it, the fingers steer, split and eject, a death is answered by the
// rebirth dialog, and the exit prompt returns to the lobby.
#include <gtest/gtest.h>

#include <cstdint>

#include "DeviceFixture.h"
#include "Platform/HyphenateManager.h"
#include "Server/MessageTypes.h"
#include "UI/InteractLayer.h"
#include "UI/KnockDownCounter.h"
#include "UI/LoginScene.h"
#include "UI/WorldScene.h"
#include "engine/SpriteFrameCache.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/MapSyncBuilder.h"

namespace {

namespace type = game::message_type;

// Places on an 852 x 640 screen: free of controls, the split and eject buttons, the
// configuration button, the rebirth dialog's rebirth row and the exit prompt's row.
const engine::Vec2 kFree(436, 300);
const engine::Vec2 kSplit(768.8f, 83.2f);
const engine::Vec2 kEmit(634.4f, 70.4f);
const engine::Vec2 kConfig(822.56f, 616.32f);
const engine::Vec2 kRebirthRow(426, 285);
const engine::Vec2 kExitRow(426, 280);

class BattleFlowTest : public DeviceFixture {
protected:
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        DeviceFixture::TearDown();
    }

    // The battle screen open and the server's game prepared.
    InteractLayer* openBattle() {
        if (!hub().start()) {
            return nullptr;
        }
        screens().onGameStart();
        auto* battle = dynamic_cast<WorldScene*>(currentScreen());
        if (!battle) {
            return nullptr;
        }
        const game::s2c_new_game message = newGameMessage(syncTime_);
        receive([&](DataManager& hub) { hub.onNewGame(message); });
        feed(2, 10);
        return framesUntil([] { return status().inBattle(); }) > 0 ? battle->interactLayer()
                                                                   : nullptr;
    }

    void feed(int count, float weight) {
        for (int sync = 0; sync < count; ++sync) {
            syncTime_ += 50;
            const game::s2c_map_sync message = MapSyncBuilder(syncTime_).weight(weight);
            receive([&](DataManager& hub) { hub.onWorldData(message); });
        }
    }

    LogCapture quiet_;
    std::uint64_t syncTime_ = 1000;
};

TEST_F(BattleFlowTest, ABattleIsSteeredRebornAndLeftThroughItsControls) {
    InteractLayer* layer = openBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(HyphenateManager::instance().getDelegate(), layer);

    InteractLayer::hudTickAccumulator = 0;
    touchDown(kFree, 1);
    touchMove({kFree.x + 64, kFree.y}, 1);
    frame(12);
    finger::tap(kSplit, 2);
    touchDown(kEmit, 3);
    frame(6);
    touchEnd(kEmit, 3);
    touchEnd({kFree.x + 64, kFree.y}, 1);
    EXPECT_EQ(stub().countOf(type::c2s_player_move), 4u)
        << "a tick each 0.1 s held, and the release";
    ASSERT_EQ(stub().recordsOf<game::c2s_player_split>().size(), 1u);
    EXPECT_NEAR(stub().recordsOf<game::c2s_player_split>()[0].speed, 1, 1e-5);
    EXPECT_EQ(stub().countOf(type::c2s_player_emit), 1u);

    feed(4, 0);
    ASSERT_GT(framesUntil([] { return status().waiting4rebirth(); }), 0);
    frame();
    KnockDownCounter* dialog = layer->getKnockDownCounter();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getMode(), KnockDownCounter::REBIRTH);
    finger::tap(kRebirthRow);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 2u);
    EXPECT_FALSE(status().waiting4rebirth());

    finger::tap(kConfig);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getMode(), KnockDownCounter::EXIT_PROMPT);
    finger::tap(kExitRow);
    EXPECT_EQ(stub().requestTypes().back(), type::c2s_end_game);
    EXPECT_TRUE(status().stopped());
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
    EXPECT_EQ(HyphenateManager::instance().getDelegate(), nullptr) << "the layer has left";
    // The battle screen goes with the frame; a late voice report then reaches nobody.
    frame();
    HyphenateManager::instance().onPlayStopResult(kHyphenateSuccess);
}

}  // namespace
