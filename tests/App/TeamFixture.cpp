/*
 * Sets up the view, the atlases and the hub for the team tests, and acts for both the player and
 * the server. Server messages go to the hub through receive, and their effects reach the screens
 * when deliver ticks it, while frames steps the engine. Because the two are separate calls, a test
 * chooses whether an answer comes before or after time has passed on screen.
 */
#include "TeamFixture.h"

#include "UI/LoadingPop.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"

void TeamFixture::SetUp() {
    HubFixture::SetUp();
    engine::GLView* view = engine::GLView::create("teams");
    view->setDesignResolutionSize(852.0f, 640.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("skin/default.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Common/Common_1.plist"));
    // The banner manager and the loading pop are shared objects that outlive a test, so what an
    // earlier one left in them is removed before the hub starts.
    invites().rebuild();
    LoadingPop::instance().clear();
    ASSERT_TRUE(hub().start());
}

void TeamFixture::frames(int count, float dt) {
    for (int frame = 0; frame < count; ++frame) {
        engine::Director::getInstance()->step(dt);
    }
}

void TeamFixture::tap(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // Worked out in the node's own space and then converted, so the position and scale of its
    // parents are taken into account.
    const engine::Vec2 middle =
        node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleTouchesBegin({{1, middle}});
    view->handleTouchesEnd({{1, middle}});
}

// Half a second is the full delivery interval of the account queries, so one call is enough.
void TeamFixture::deliver() { hub().onInterval(0.5f); }

game::account_info_main TeamFixture::player(std::uint64_t uid, const std::string& name,
                                            std::uint32_t status, const std::string& face) {
    game::account_info_main record;
    record.uid = uid;
    record.name = name;
    record.status = status;
    record.face = face;
    return record;
}

void TeamFixture::logIn(const game::account_info_main& self) {
    game::s2c_login_account answer;
    answer.token = "token";
    answer.info.main = self;
    receive([&](DataManager& hub) { hub.onLoginAccount(answer); });
}

void TeamFixture::answerAccounts(const std::vector<game::account_info_main>& records) {
    game::s2c_account_info answer;
    answer.main_info = records;
    receive([&](DataManager& hub) { hub.onAccountInfo(answer); });
}

void TeamFixture::pushInvitation(const game::account_info_main& inviter) {
    game::s2c_team_push push;
    push.uid = inviter.uid;
    receive([&](DataManager& hub) { hub.onTeamPush(push); });
    // The push carries only a uid; the inviter's name and status come with this answer, which
    // therefore has to follow the push.
    answerAccounts({inviter});
}

std::uint64_t TeamFixture::lastAcceptToken() {
    const auto accepts = stub().recordsOf<game::c2s_team_accept>();
    // Gives 0 when no accept has been sent.
    return accepts.empty() ? 0 : accepts.back().token;
}

std::string TeamFixture::toastText() {
    for (const engine::Node* shown : slot(SceneSlot::OVERLAY)->getChildren()) {
        // The invitation banner lives in the same slot and may hold labels of its own, so it is
        // passed over.
        if (shown == invites().getContainer()) {
            continue;
        }
        for (engine::Node* part : shown->getChildren()) {
            // Looks only at the direct children of each box, and the first label found wins.
            if (const auto* label = dynamic_cast<const engine::Label*>(part)) {
                return label->getString();
            }
        }
    }
    return "";
}

bool TeamFixture::inputEnabled() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}
