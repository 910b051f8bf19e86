/*
 * Plays whole stretches of the game from screen to screen, with the hub wired to a stub that
 * records requests. Server answers are handed in through receive, and the hub's onInterval, called
 * directly or through tickUntil, carries out what has to wait for a tick. The checks then compare
 * three things that must move together: the screen on show, the game status and the requests sent.
 * The hub has to be started before any of this, so each test begins with start().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixture.h"
#include "RankView.h"
#include "Server/MessageTypes.h"
#include "UI/BgLayer.h"
#include "UI/InviteManager.h"
#include "UI/LoginScene.h"
#include "UI/MainLayer.h"
#include "UI/RankLayer.h"
#include "UI/WorldScene.h"
#include "support/ManualClock.h"
#include "support/MapSyncBuilder.h"

namespace {

namespace type = game::message_type;

const std::string kMainMusic = "sounds/background/bgm_default_main.mp3";

using GameFlowTest = HubFixture;

TEST_F(GameFlowTest, TheBattleScreenAsksTheHubForAGame) {
    ASSERT_TRUE(hub().start());
    screens().onGameStart();
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    EXPECT_TRUE(status().running());
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);

    screens().onGameEnd();
    EXPECT_TRUE(status().stopped());
    EXPECT_FALSE(status().waiting4endGame()) << "the result screen leaves the game idle";
}

TEST_F(GameFlowTest, ATeamStartFromTheServerOpensTheBattleOnTheNextTick) {
    ASSERT_TRUE(hub().start());
    screens().onLoadingFinished();
    // The message alone only leaves a start pending; the screen is opened by the next onInterval.
    // The second tick below shows that the pending start is used up, as the count of new-game
    // requests stays at 1.
    receive([](DataManager& hub) { hub.onTeamStart({}); });
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr) << "nothing before the tick";

    hub().onInterval(0.016f);
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    EXPECT_FALSE(status().waiting4teamStart());
    EXPECT_FALSE(ISingleton<InviteManager>::instance().getDisplayFlag());
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);
    hub().onInterval(0.016f);
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u) << "once";
}

TEST_F(GameFlowTest, LeavingABattleTellsTheServerAndReturnsToTheLobby) {
    ASSERT_TRUE(hub().start());
    screens().onGameStart();
    const game::s2c_new_game message = newGameMessage(1000);
    receive([&](DataManager& hub) { hub.onNewGame(message); });
    // A result of -1 means that the battle never began, and the rest of the test would then prove
    // nothing.
    ASSERT_NE(tickUntil([] { return status().inBattle(); }), -1);
    // Forgets the music asked for so far, so the list checked below holds just what the exit
    // itself requested.
    freshStage();

    hub().onGameExit();
    EXPECT_TRUE(status().stopped());
    EXPECT_EQ(stub().requestTypes().back(), type::c2s_end_game);
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{kMainMusic});
    EXPECT_TRUE(ISingleton<InviteManager>::instance().getDisplayFlag());
    const FrameCacheManager::Reader reader(hub()._frameCacheManager);
    EXPECT_EQ(reader.worldSize(), engine::Size(0, 0)) << "the hub was reset";
}

TEST_F(GameFlowTest, AnUnansweredAccountRefreshStillEndsTheGameWithoutAGain) {
    // Put in place before the game begins, so that the test decides when the wait for the account
    // runs out.
    ManualClock clock(1'700'000'000'000);
    ASSERT_TRUE(hub().start());
    screens().onGameStart();
    const game::s2c_new_game message = newGameMessage(1000);
    receive([&](DataManager& hub) { hub.onNewGame(message); });
    ASSERT_NE(tickUntil([] { return status().inBattle(); }), -1);

    game::s2c_end_game end;
    end.rank.resize(2);
    receive([&](DataManager& hub) { hub.onEndGame(end); });
    EXPECT_EQ(stub().countOf(type::c2s_account_info), 1u) << "the refresh of the own account";
    // One tick with the refresh unanswered must not open the result yet.
    hub().onInterval(0.5f);
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr) << "still waiting";

    // Moves the clock just past 30 seconds. The two ticks around it add up to only one second, so
    // it is the clock that ends the wait and not the sum of the intervals.
    clock.advance(30'001);
    hub().onInterval(0.5f);
    engine::Node* shown = currentScreen();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<RankLayer*>(shown->getChildren().front()), nullptr);
    EXPECT_TRUE(status().stopped());
    EXPECT_FALSE(status().waiting4endGame());
    // Without a refreshed account there is nothing to compare, so the gain is 0, while the two
    // rank entries of the result are still kept.
    EXPECT_EQ(hub()._battleResultManager.getGainExp(), 0);
    EXPECT_EQ(hub()._battleResultManager.getResult().rank.size(), 2u);
}

TEST_F(GameFlowTest, AGameLoopsFromTheLobbyThroughTheResultAndTheRankingBackToTheLobby) {
    ASSERT_TRUE(hub().start());
    screens().onLoadingFinished();
    auto* lobby = dynamic_cast<LoginScene*>(currentScreen());
    ASSERT_NE(lobby, nullptr);
    lobby->getFrame()->getLoginPanel()->m_start_game_btn->sendEvents(
        engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_NE(dynamic_cast<WorldScene*>(currentScreen()), nullptr);
    EXPECT_EQ(stub().countOf(type::c2s_new_game), 1u);
    // Ends the frame after a change of screen so that the screen left behind is freed; lobby must
    // not be used from here on.
    endFrame();

    const game::s2c_new_game message = newGameMessage(1000);
    receive([&](DataManager& hub) { hub.onNewGame(message); });
    ASSERT_NE(tickUntil([] { return status().inBattle(); }), -1);
    game::s2c_end_game end;
    end.rank.resize(3);
    // The last of the three entries is the one given a rank, and the result screen is expected to
    // show this 2.
    end.rank.back().rank = 2;
    receive([&](DataManager& hub) { hub.onEndGame(end); });
    game::s2c_account_info refreshed;
    // Works on a copy, so the hub still holds the old figures when the answer arrives; the 40
    // added next is the difference shown as "+40".
    refreshed.info.push_back(hub()._accountDataManager.getAccountInfo().info);
    refreshed.info.back().main.exp += 40;
    receive([&](DataManager& hub) { hub.onAccountInfo(refreshed); });
    // The result opens on a later tick, so this waits for a screen with a RankLayer as its single
    // child. The null and count checks come first because front() needs a child to return.
    ASSERT_NE(tickUntil([] {
                  return currentScreen() && currentScreen()->getChildrenCount() == 1 &&
                         dynamic_cast<RankLayer*>(currentScreen()->getChildren().front()) !=
                             nullptr;
              }),
              -1);
    auto* result = static_cast<RankLayer*>(currentScreen()->getChildren().front());
    EXPECT_EQ(result->m_rank->getString(), "2");
    EXPECT_EQ(result->m_addExp->getString(), "+40");
    endFrame();

    result->onCloseClick();
    auto* ranking = dynamic_cast<RankView*>(currentScreen()->getChildren().front());
    ASSERT_NE(ranking, nullptr);
    // Three rank entries were sent, but the table has two cells.
    EXPECT_EQ(ranking->getTableView()->getNumberOfCells(), 2u);
    endFrame();

    ranking->m_close->sendEvents(engine::Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_NE(dynamic_cast<LoginScene*>(currentScreen()), nullptr);
    endFrame();
    EXPECT_TRUE(status().stopped());
}

}  // namespace
