// The team invitation banner: its queue and timing, its buttons, and the answers to "Yes".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Server/MessageTypes.h"
#include "TeamFixture.h"
#include "UI/TeamPlayView.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "support/LogCapture.h"

namespace {

namespace type = game::message_type;

// The accept's token carries 27 in its upper 32 bits. The cast comes first because shifting a
// 32-bit int by 32 is undefined.
constexpr std::uint64_t kAcceptHighWord = std::uint64_t{27} << 32;
// Frames of kFrame in the first 5 s and in the 15 s that follow.
constexpr int kShowFrames = 20;
// Both counts imply frames of 0.25 s: 20 of them make 5 s and 60 make 15 s.
constexpr int kExtensionFrames = 60;
// The frames from the one that shows a lone banner to the one that removes it: one to show,
// the 5 s, one to extend, the 15 s, one to remove.
constexpr int kLifeFrames = 1 + kShowFrames + 1 + kExtensionFrames + 1;

// Feeds invitations to the manager and steps frames to watch its banner. Keys are the inviter's
// uid as text, and an empty key means that no banner is up.
class InviteManagerTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        invites().setDisplayFlag(true);
    }

    // Hands the invitation straight to the manager, without the server and the account query, so
    // it is queued at once and shows in the next frame.
    static void invite(std::uint64_t uid, const std::string& name = "Ann") {
        invites().onInviteReceived(player(uid, name));
    }
    static std::string shownKey() { return invites().getCurrentKey(); }

    // The banner's button of `tag`.
    static engine::ControlButton* button(int tag) {
        // Null when no banner is up or when no part of it has a button with that tag. The buttons
        // sit one level down, inside the banner's parts.
        engine::Node* banner = invites().getBanner();
        if (!banner) {
            return nullptr;
        }
        for (engine::Node* part : banner->getChildren()) {
            if (auto* found = dynamic_cast<engine::ControlButton*>(part->getChildByTag(tag))) {
                return found;
            }
        }
        return nullptr;
    }

    // The three labels of the banner's line, joined.
    static std::string bannerText() {
        // Needs a banner to be up. Labels that belong to a button are left out, otherwise "Yes"
        // and "No" would be mixed into the line.
        std::string text;
        for (engine::Node* part : invites().getBanner()->getChildren()) {
            for (engine::Node* child : part->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child);
                    label && !dynamic_cast<engine::ControlButton*>(part)) {
                    text += label->getString();
                }
            }
        }
        return text;
    }

    // The team server answers the last accept with `error`, or with the team when 0.
    void answerAccept(std::uint32_t error) {
        // Either answer carries the token of the last accept, so it is matched to that request. It
        // takes effect when deliver() runs the hub, not when it is served.
        if (error == 0) {
            serveTeam(5, {player(5, "Ann")}, lastAcceptToken());
        } else {
            serveTeamError(error, lastAcceptToken());
        }
        deliver();
    }
};

// The banner lives 83 frames: 1 + 20 + 1 + 60 + 1. After the first frame and 81 more it is still
// up, and the 83rd removes it.
TEST_F(InviteManagerTest, OneInvitationShowsFiveSecondsThenFifteenMoreThenGoes) {
    invite(5);
    frames(1);
    ASSERT_EQ(shownKey(), "5");
    engine::Node* banner = invites().getBanner();
    EXPECT_EQ(banner->getParent(), invites().getContainer());
    frames(kLifeFrames - 2);
    EXPECT_EQ(invites().getBanner(), banner) << "the extension runs to its end";
    frames(1);
    EXPECT_EQ(invites().getBanner(), nullptr);
    EXPECT_EQ(shownKey(), "");
    EXPECT_EQ(invites().getContainer()->getChildren(), std::vector<engine::Node*>{&invites()})
        << "the banner left the container";
}

// The first banner shows in frame 1 and goes in frame 22, because another one is waiting. The
// second shows in frame 23 and, with the queue now empty, gets its full 83 frames.
TEST_F(InviteManagerTest, TwoInvitationsAtOnceShowOneAfterTheOtherWithoutAnExtensionForTheFirst) {
    invite(5);
    invite(6);
    frames(1);
    EXPECT_EQ(shownKey(), "5");
    frames(kShowFrames);
    EXPECT_EQ(shownKey(), "5");
    frames(1);
    EXPECT_EQ(shownKey(), "") << "gone when its 5 s ran out";
    frames(1);
    EXPECT_EQ(shownKey(), "6") << "shown from the next frame";
    frames(kShowFrames + 1 + kExtensionFrames);
    EXPECT_EQ(shownKey(), "6") << "the last one is extended";
    frames(1);
    EXPECT_EQ(shownKey(), "");
}

// The extension lasts only while nobody else is waiting. At 10 s the first 5 s are long over, so
// the new arrival ends it, and the new banner follows one frame later.
TEST_F(InviteManagerTest, AnInvitationDuringTheExtensionEndsItAtTheNextFrame) {
    invite(5);
    frames(1 + 40);
    ASSERT_EQ(shownKey(), "5") << "10 s in, extended";
    invite(6);
    frames(1);
    EXPECT_EQ(shownKey(), "");
    frames(1);
    EXPECT_EQ(shownKey(), "6");
}

TEST_F(InviteManagerTest, BannersRunTheirTimesHiddenWhileTheDisplayFlagIsOff) {
    invites().setDisplayFlag(false);
    invite(5);
    frames(1 + 30);
    EXPECT_EQ(shownKey(), "5");
    EXPECT_FALSE(invites().getContainer()->isVisible());
    invites().setDisplayFlag(true);
    frames(1);
    EXPECT_TRUE(invites().getContainer()->isVisible()) << "with the time it has left";
    // 32 frames have passed by now, 31 hidden and 1 visible. Another 50 reach frame 82, the last
    // with the banner, so hiding it did not stop its clock.
    frames(kLifeFrames - 1 - 32);
    EXPECT_EQ(shownKey(), "5");
    frames(1);
    EXPECT_EQ(shownKey(), "");
}

TEST_F(InviteManagerTest, NoRemovesTheBannerAtOnceAndTheNextShowsInTheFollowingFrame) {
    invite(5);
    invite(6);
    frames(1);
    tap(button(InviteManager::kNoTag));
    EXPECT_EQ(shownKey(), "");
    EXPECT_TRUE(stub().recordsOf<game::c2s_team_accept>().empty());
    frames(1);
    EXPECT_EQ(shownKey(), "6");
}

// The banner exists and its key is set, but its container is hidden, so neither tap may remove it
// or send an accept.
TEST_F(InviteManagerTest, ButtonsInAHiddenContainerTakeNoTouch) {
    invites().setDisplayFlag(false);
    invite(5);
    frames(2);
    tap(button(InviteManager::kNoTag));
    tap(button(InviteManager::kYesTag));
    EXPECT_EQ(shownKey(), "5");
    EXPECT_TRUE(stub().recordsOf<game::c2s_team_accept>().empty());
}

TEST_F(InviteManagerTest, TheBannerNamesTheInviterAndCarriesItsTwoButtons) {
    invites().onInviteReceived(player(5, "Ann", 1, "skin_default_0003.png"));
    frames(1);
    engine::Node* banner = invites().getBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getPosition(), engine::Vec2(426, 590));
    EXPECT_EQ(bannerText(), "Player Ann invite you to his team, agree?");
    ASSERT_NE(button(InviteManager::kYesTag), nullptr);
    ASSERT_NE(button(InviteManager::kNoTag), nullptr);
    EXPECT_EQ(button(InviteManager::kYesTag)->getCurrentTitle(), "Yes");
    EXPECT_EQ(button(InviteManager::kNoTag)->getCurrentTitle(), "No");
    EXPECT_EQ(button(InviteManager::kNoTag)->getPositionX(), -170);
}

TEST_F(InviteManagerTest, ThePortraitIsTheInvitersSkinEightyUnitsWideOrNoneWithALogLine) {
    struct Case {
        const char* face;
        bool shown;
        const char* logLine;
    };
    const Case cases[] = {
        {"skin_default_0003.png", true, ""},
        {"", false, "InviteManager::getDisplayNode : face empty!"},
        {"no_such_frame.png", false,
         "InviteManager::getDisplayNode : no such face : no_such_frame.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        LogCapture log;
        engine::Node* banner = invites().getDisplayNode({"Ann", c.face, ""});
        const engine::Sprite* picture = nullptr;
        // The portrait is looked for among the children of the banner's second part, where the
        // first sprite found counts.
        for (engine::Node* child : banner->getChildren()[1]->getChildren()) {
            picture = picture ? picture : dynamic_cast<engine::Sprite*>(child);
        }
        EXPECT_EQ(picture != nullptr, c.shown);
        if (picture) {
            // The frame's own width varies by skin, so it is the scaled width that must come to
            // 80.
            EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScale(), 80);
        } else {
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

// Emptying the slot removes the container that holds the manager, yet the manager must keep a
// reference of its own. rebuild() then puts the container back, and new invitations show again.
TEST_F(InviteManagerTest, ClearingTheOverlaySlotNeverFreesTheManager) {
    invite(5);
    frames(1);
    slot(SceneSlot::OVERLAY)->removeAllChildren();
    frames(1);
    EXPECT_GE(invites().getReferenceCount(), 1u);
    invites().rebuild();
    EXPECT_EQ(invites().getContainer()->getParent(), slot(SceneSlot::OVERLAY));
    invite(6);
    frames(1);
    EXPECT_EQ(shownKey(), "6");
}

TEST_F(InviteManagerTest, AnInvitationFromTheServerReachesTheBannerThroughTheAccountQuery) {
    pushInvitation(player(5, "Ann"));
    frames(1);
    EXPECT_EQ(shownKey(), "") << "not before the hub's tick";
    deliver();
    frames(1);
    EXPECT_EQ(shownKey(), "5");
    EXPECT_EQ(bannerText(), "Player Ann invite you to his team, agree?");
}

// Both invitations share the key "5" and one stored name. Removing the first banner must keep the
// name while the key is still queued, and the last one removes it.
TEST_F(InviteManagerTest, ARepeatedInviterStillShowsItsNameTheSecondTime) {
    LogCapture log;
    invite(5, "Ann");
    invite(5, "Ann");
    frames(1);
    tap(button(InviteManager::kNoTag));
    frames(1);
    ASSERT_EQ(shownKey(), "5");
    EXPECT_EQ(bannerText(), "Player Ann invite you to his team, agree?");
    EXPECT_FALSE(log.contains("info not found"));
    tap(button(InviteManager::kNoTag));
    EXPECT_EQ(invites().getDisplayInfo("5").name, "") << "gone with the last banner of the key";
}

// The first "Yes" settles the banner: a second "Yes" sends nothing, and a "No" after it does not
// take the banner away.
TEST_F(InviteManagerTest, YesPressedTwiceSendsOneJoinRequest) {
    invite(5);
    frames(1);
    tap(button(InviteManager::kYesTag));
    tap(button(InviteManager::kYesTag));
    tap(button(InviteManager::kNoTag));
    const auto accepts = stub().recordsOf<game::c2s_team_accept>();
    ASSERT_EQ(accepts.size(), 1u);
    EXPECT_EQ(accepts[0].uid, 5u);
    EXPECT_EQ(accepts[0].token >> 32, kAcceptHighWord >> 32);
    EXPECT_EQ(shownKey(), "5") << "the banner waits for the answer";
}

// The lobby opens from the team in the answer, so its name comes from that team's id, 5.
TEST_F(InviteManagerTest, AJoinedTeamOpensItsLobbyAndTheBannerGoes) {
    logIn(player(9, "Me"));
    invite(5);
    frames(1);
    tap(button(InviteManager::kYesTag));
    answerAccept(0);
    auto* lobby = dynamic_cast<TeamPlayView*>(currentScreen());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getTeamName(), "Team5");
    EXPECT_EQ(shownKey(), "");
}

TEST_F(InviteManagerTest, AFailedJoinShowsItsReasonForTwoSecondsAndTheBannerGoes) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {1, "This team dismissed!"},
        {2, "This team dismissed!"},
        {65, "This team already start game!"},
        {7, "Can't join this team now!"},
    };
    // Each case gets an inviter of its own, 6 to 9, so that no key is used twice.
    std::uint64_t inviter = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        invite(++inviter);
        frames(1);
        tap(button(InviteManager::kYesTag));
        answerAccept(c.code);
        EXPECT_EQ(shownKey(), "");
        // A case takes two frames, half a second, so the previous toast's 2 s are not yet over
        // when the next failure has to show its own text.
        frames(1);
        EXPECT_EQ(toastText(), c.text);
        EXPECT_EQ(currentScreen(), nullptr) << "no lobby opens";
    }
    // Eight frames of 0.25 s are the 2 s that the last toast lasts.
    frames(8);
    EXPECT_EQ(toastText(), "") << "gone after 2 s";
}

TEST_F(InviteManagerTest, AnAnswerForAnEarlierBannerLeavesTheCurrentOneUp) {
    invite(5);
    invite(6);
    frames(1);
    tap(button(InviteManager::kYesTag));
    // Pressing "Yes" does not stop the clock. The first banner goes in frame 22 as usual and the
    // second shows in frame 23, so the late answer arrives while another banner is up.
    frames(kShowFrames + 2);
    ASSERT_EQ(shownKey(), "6");
    answerAccept(7);
    EXPECT_EQ(shownKey(), "6");
    EXPECT_NE(invites().getBanner(), nullptr);
}

}  // namespace
