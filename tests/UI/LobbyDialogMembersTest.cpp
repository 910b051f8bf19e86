// Every lobby dialog built from a document that lacks all its members: made, touched, pressed
// and closed without reaching a missing node, each missing member logged once.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "UI/AccountSettingView.h"
#include "UI/MusicLayer.h"
#include "UI/SettingView.h"
#include "UI/UserHeadView.h"
#include "UI/UserInfoLayer.h"
#include "Util/CCSafeObject.h"
#include "support/DialogFixture.h"
#include "support/LogCapture.h"
#include "support/WitnessedScreen.h"

namespace {

constexpr auto kPress = engine::Control::EventType::TOUCH_UP_INSIDE;

class LobbyDialogMembersTest : public DialogFixture {
protected:
    // Makes the screen once as the document has it, to learn its members, then once without
    // any of them, and works it; `initArguments` go to each initialisation.
    template <class Screen, class... InitArguments>
    void expectItCopesWithoutMembers(const std::function<void(Screen*)>& press = {},
                                     InitArguments... initArguments) {
        const std::set<std::string> members =
            WitnessedScreen<Screen>::create({}, initArguments...)->memberNames();
        ASSERT_FALSE(members.empty());
        LogCapture log;
        WitnessedScreen<Screen>* screen =
            WitnessedScreen<Screen>::create(members, initArguments...);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(log.count(" function:"), members.size());
        // Held here, as a press may close the screen, which then removes itself.
        CCSafeObject<WitnessedScreen<Screen>> held;
        held = screen;
        stage()->addChild(screen);
        for (const engine::Vec2& at : {engine::Vec2(426, 320), engine::Vec2(200, 500)}) {
            drag({at, at + engine::Vec2(40, 0)});
        }
        if (press) {
            press(screen);
        }
        step(0.2f, 2);
        screen->removeFromParent();
        step(0.016f);
    }
};

TEST_F(LobbyDialogMembersTest, TheSettingsDialogAndItsPages) {
    expectItCopesWithoutMembers<SettingView>([](SettingView* dialog) {
        dialog->onGameClick(nullptr, kPress);
        dialog->onAccountClick(nullptr, kPress);
    });
    expectItCopesWithoutMembers<AccountSettingView>([](AccountSettingView* page) {
        page->onLikeClick(nullptr, kPress);
        page->onShareClick(nullptr, kPress);
    });
    expectItCopesWithoutMembers<MusicLayer>();
}

TEST_F(LobbyDialogMembersTest, TheUserDialogItsPagesAndThePortraitChoice) {
    for (int tab : {UserBGView::kInfoTab, UserBGView::kSkinEffectTab}) {
        expectItCopesWithoutMembers<UserBGView>(
            [](UserBGView* dialog) {
                dialog->onCareerClick(nullptr, kPress);
                dialog->onSkinEffectClick(nullptr, kPress);
                dialog->onInfoClick(nullptr, kPress);
                dialog->onCloseClick(nullptr, kPress);
            },
            tab);
    }
    expectItCopesWithoutMembers<UserInfoView>(
        [](UserInfoView* page) { page->changeHead(nullptr); });
    expectItCopesWithoutMembers<UserCareerView>([](UserCareerView* page) {
        for (int section = 0; section < UserCareerView::kSectionCount; ++section) {
            page->refresh(section);
        }
    });
    expectItCopesWithoutMembers<UserHeadView>();
    expectItCopesWithoutMembers<HeadView>([](HeadView* page) { page->selectHeadIcon(2); });
}

}  // namespace
