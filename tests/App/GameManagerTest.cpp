/*
 * Checks the screen switcher by itself: which screen, music and invitation setting each change
 * leaves, and how nodes enter and leave the slots. The changes are rows of one table, and the same
 * rows are run with working screens, with screens that fail to open and with an overlay on top.
 * fromBothSwitchPositions does the shared work for the first two, preparing the stage, running the
 * change and comparing music and invitations, while the caller's check looks at the screens.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UI/GuideScene.h"
#include "UI/LoadingScene.h"
#include "UI/LoginScene.h"
#include "UI/RankLayer.h"
#include "UI/WorldScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/ScreenSwitchFixture.h"
#include "support/TrackedNode.h"

namespace {

// This and the battle music must stay above kChanges, which copies them: objects at namespace
// scope in one file are initialised in the order they are defined.
const std::string kMainMusic = "sounds/background/bgm_default_main.mp3";
const std::string kBattleMusic = "sounds/background/bgm_default_battle.mp3";

// Gives each screen type a plain function whose address fits Change::shows. A null node gives
// false, as dynamic_cast of null is null.
template <class Screen>
bool isA(engine::Node* node) {
    return dynamic_cast<Screen*>(node) != nullptr;
}

// The result screen is a node wrapped around a single RankLayer, so the type to test is that of
// the child. The count is checked before front(), which needs a child to exist.
bool isResultScreen(engine::Node* node) {
    return node != nullptr && node->getChildrenCount() == 1 &&
           isA<RankLayer>(node->getChildren().front());
}

// One row of the table: the call to make and what must hold after it. screen names the factory
// that the failure test replaces, so it has to be the one the operation uses.
struct Change {
    const char* name;
    void (GameManager::*operation)();
    GameManager::Screen screen;
    bool (*shows)(engine::Node*);
    // The music asked for; empty when the music stays as it was.
    std::string music;
    // The invitation switch afterwards; none when it stays as it was.
    std::optional<bool> invitations;
};

const Change kChanges[] = {
    {"first screen", &GameManager::onInitial, GameManager::Screen::Loading, &isA<LoadingScene>,
     kMainMusic, std::nullopt},
    {"lobby", &GameManager::onLoadingFinished, GameManager::Screen::Lobby, &isA<LoginScene>,
     kMainMusic, true},
    {"battle", &GameManager::onGameStart, GameManager::Screen::Battle, &isA<WorldScene>,
     kBattleMusic, false},
    {"result", &GameManager::onGameEnd, GameManager::Screen::Result, &isResultScreen, kMainMusic,
     true},
    {"back to the lobby", &GameManager::onGameExit, GameManager::Screen::Lobby, &isA<LoginScene>,
     kMainMusic, true},
    {"tutorial", &GameManager::onGuideStart, GameManager::Screen::Guide, &isA<GuideScene>, "",
     std::nullopt},
};

class GameManagerTest : public ScreenSwitchFixture {
protected:
    // Brings the invitation switch to `shown` through a screen change, then forgets the music
    // and the previous screen.
    void startWithInvitations(bool shown) {
        // The setup relies on two of the changes under test: the lobby turns invitations on and
        // the battle turns them off. It works even while one of their factories is made to fail,
        // since the switch moves regardless.
        if (shown) {
            screens().onLoadingFinished();
        } else {
            screens().onGameStart();
        }
        freshStage();
    }

    // Runs `change` from both positions of the invitation switch; `check` sees each outcome.
    template <class Check>
    void fromBothSwitchPositions(const Change& change, Check check) {
        // Both positions are needed for the rows without a value: starting from one alone, a
        // change that wrongly set that same value would pass.
        for (const bool shownBefore : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (shownBefore ? ", invitations on" : ", off"));
            startWithInvitations(shownBefore);
            engine::Node* previous = engine::Node::create();
            screens().addSceneBySlot(SceneSlot::MAIN, previous, true);
            (screens().*change.operation)();
            // Runs before the frame ends, while a previous screen that was taken off the stage can
            // still be read.
            check(previous);
            // A row without a value expects the position from before the change.
            EXPECT_EQ(screens().isInvitationShown(), change.invitations.value_or(shownBefore));
            const std::vector<std::string> expected = change.music.empty()
                                                          ? std::vector<std::string>{}
                                                          : std::vector<std::string>{change.music};
            EXPECT_EQ(musicPlayed(), expected);
        }
    }
};

TEST_F(GameManagerTest, EachChangeOpensItsScreenWithItsMusicAndInvitationSwitch) {
    for (const Change& change : kChanges) {
        fromBothSwitchPositions(change, [&](engine::Node* previous) {
            engine::Node* shown = currentScreen();
            EXPECT_TRUE(change.shows(shown));
            EXPECT_NE(shown, previous);
            EXPECT_EQ(previous->getParent(), nullptr);
        });
    }
}

TEST_F(GameManagerTest, AChangeWhoseScreenFailsKeepsTheScreenButStillSwitchesTheRest) {
    for (const Change& change : kChanges) {
        // A factory that returns null stands for a screen that could not be built. The old screen
        // must then stay and keep running, while music and invitations change as in the table.
        screens().setScreenFactory(change.screen, [] { return nullptr; });
        fromBothSwitchPositions(change, [](engine::Node* previous) {
            EXPECT_EQ(currentScreen(), previous);
            EXPECT_TRUE(previous->isRunning());
        });
        // Takes the failing factory out again so that it does not carry over into the following
        // rows.
        screens().setScreenFactory(change.screen, nullptr);
    }
}

TEST_F(GameManagerTest, AddSceneBySlotWithANullNodeNeitherClearsNorAdds) {
    engine::Node* screen = engine::Node::create();
    screens().addSceneBySlot(SceneSlot::MAIN, screen, true);
    // Asks for a clear as well, which must not happen when there is no node to put in its place.
    screens().addSceneBySlot(SceneSlot::MAIN, nullptr, true);
    screens().addSceneBySlot(SceneSlot::OVERLAY, nullptr, false);
    EXPECT_EQ(currentScreen(), screen);
    EXPECT_EQ(slot(SceneSlot::OVERLAY)->getChildrenCount(), 0u);
}

TEST_F(GameManagerTest, AddSceneBySlotClearsOnlyWhenAsked) {
    bool shopFreed = false;
    bool detailFreed = false;
    TrackedNode* shop = TrackedNode::create(shopFreed);
    TrackedNode* detail = TrackedNode::create(detailFreed);
    screens().addSceneBySlot(SceneSlot::MAIN, shop, true);
    screens().addSceneBySlot(SceneSlot::MAIN, detail, false);
    ASSERT_EQ(slot(SceneSlot::MAIN)->getChildren(), (std::vector<engine::Node*>{shop, detail}));
    endFrame();

    engine::Node* lobby = engine::Node::create();
    screens().addSceneBySlot(SceneSlot::MAIN, lobby, true);
    EXPECT_EQ(currentScreen(), lobby);
    // shop can still be asked here because removal only takes it off the stage; after the next
    // endFrame the pointer is dead and just the flags may be read.
    EXPECT_FALSE(shop->isRunning()) << "a cleared screen leaves the stage at once";
    EXPECT_FALSE(shopFreed) << "and is freed with the frame";
    endFrame();
    EXPECT_TRUE(shopFreed);
    EXPECT_TRUE(detailFreed);
}

TEST_F(GameManagerTest, AMissingSlotIsNullAndTakesNothing) {
    // A value that names neither of the two slots. The node offered to it finds no parent, so it
    // must be freed with the frame and not leak.
    const auto missing = static_cast<SceneSlot>(2);
    EXPECT_EQ(screens().getSlot(missing), nullptr);
    bool freed = false;
    screens().addSceneBySlot(missing, TrackedNode::create(freed), true);
    endFrame();
    EXPECT_TRUE(freed);
}

TEST_F(GameManagerTest, OverlaysOutliveEveryScreenChangeAboveTheScreen) {
    engine::Node* toast = engine::Node::create();
    screens().addSceneBySlot(SceneSlot::OVERLAY, toast, false);
    // Runs all the rows in a row on one stage, ending the frame after each, so an overlay wrongly
    // released by any change would be gone by the checks below.
    for (const Change& change : kChanges) {
        (screens().*change.operation)();
        endFrame();
    }
    EXPECT_EQ(slot(SceneSlot::OVERLAY)->getChildren(), std::vector<engine::Node*>{toast});
    EXPECT_TRUE(toast->isRunning());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), screens().getRootScene());
    const auto& slots = screens().getRootScene()->getChildren();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], slot(SceneSlot::MAIN));
    EXPECT_EQ(slots[1], slot(SceneSlot::OVERLAY)) << "drawn above the screen";
}

}  // namespace
