/*
 * Fills the account page from the stored account and answers its buttons. Creation loads the
 * layout, which hands its nodes back through onAssignCCBMemberVariable and its button handlers
 * through onResolveControlSelector; after that the portrait and texts can be set. A share leaves
 * through FacebookManager, and its result comes back to onShareResult, which credits the daily
 * reward and shows a toast even when the page has gone.
 */
#include "UI/AccountSettingView.h"

#include <new>
#include <string>

#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Platform/FacebookManager.h"
#include "UI/AccountPortrait.h"
#include "UI/AlertPop.h"
#include "UI/LayoutBinding.h"
#include "UI/NodeScaling.h"
#include "engine/UserDefault.h"

namespace {

// Today's reward, unless the stored day says it was given: false then. The reward is decided
// here on the device, and the stored day is the only record of it.
bool claimShareReward() {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const char* const key = GameConfig::instance()._userReferenceKey.shareDays.c_str();
    const int today = static_cast<int>(AccountDataManager::getNowDays());
    // A device without a stored day reads 0 and so gets the reward. With 19999 stored and today
    // 20000 the claim goes on; a second share that day finds 20000 and ends here.
    if (store.getIntegerForKey(key, 0) == today) {
        return false;
    }
    // The day is written and flushed before the money changes, so an interruption in between costs
    // the reward instead of allowing it twice.
    store.setIntegerForKey(key, today);
    store.flush();
    AccountDataManager& accounts = ISingleton<DataManager>::instance()._accountDataManager;
    // Works on a copy of the whole purse, so that updateMoney gets the other amounts unchanged: a
    // pay_point of 50 goes in as 60.
    game::money money = accounts.getAccountInfo().money;
    money.pay_point += AccountSettingView::kShareReward;
    accounts.updateMoney(money);
    return true;
}

// The share's result, whether or not the page that asked for it is still there.
void onShareResult(int code, const std::string& message) {
    AlertPop& toast = AlertPop::instance();
    // Zero means success; with another code the message is shown as it came. The claim below runs
    // as part of the condition, so the money is already credited when the toast is chosen.
    if (code != 0) {
        toast.show(message, AccountSettingView::kToastSeconds);
    } else if (claimShareReward()) {
        toast.show(LocaleManager::instance().getTextWithParam(
                       "share_success_tip", {std::to_string(AccountSettingView::kShareReward)}),
                   AccountSettingView::kToastSeconds);
    } else {
        toast.show(lang("share_success_tip1"), AccountSettingView::kToastSeconds);
    }
}

}  // namespace

AccountSettingView* AccountSettingView::create() {
    auto* page = new (std::nothrow) AccountSettingView();
    // init is skipped when the allocation gave null, and finishCreate gets false for either
    // failure.
    return engine::finishCreate(page, page && page->init());
}

bool AccountSettingView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    // Must come before the setters below: the members they fill are bound while the layout loads.
    loadCCB("AccountSettingView", this);
    const AccountInfo account =
        ISingleton<DataManager>::instance()._accountDataManager.getAccountInfo();
    // The portrait goes on first, since the scale to kPortraitWidth depends on the width of the
    // picture shown.
    showAccountPortrait(m_icon.get(), account.info.main.face);
    scaleToWidth(m_icon.get(), kPortraitWidth);
    setMemberText(m_userName, account.info.main.name);
    setMemberTitle(m_likeBtn, lang("like"));
    setMemberTitle(m_shareBtn, lang("share"));
    setMemberTitle(m_logoutBtn, lang("logout"));
    setMemberText(m_tips, lang("setting_tip1"));
    setMemberText(m_tip1, lang("setting_tip2"));
    setMemberText(m_tip2, lang("setting_tip3"));
    setMemberText(m_tip3, lang("setting_tip4"));
    setMemberText(m_tip4, lang("setting_tip5"));
    return true;
}

void AccountSettingView::onFacebookClick(engine::Ref*, engine::Control::EventType) {}

void AccountSettingView::onLogoutClick(engine::Ref*, engine::Control::EventType) {}

void AccountSettingView::onLikeClick(engine::Ref*, engine::Control::EventType) {
    if (_openingStore) {
        return;
    }
    // Set only for the length of the call, so a press delivered while jumpToStore is still running
    // is dropped by the test above.
    _openingStore = true;
    FacebookManager::instance().jumpToStore();
    _openingStore = false;
}

void AccountSettingView::onShareClick(engine::Ref*, engine::Control::EventType) {
    // Disabled before the share starts: if the answer came from within the call, enabling the
    // button would still be the last step.
    setMemberEnabled(m_shareBtn, false);
    // The callback holds this weak pointer and not the page, so it neither keeps the page alive
    // nor touches it once it is destroyed.
    const std::weak_ptr<AccountSettingView*> page = _liveness;
    FacebookManager::instance().share(
        {kShareTitle, kShareTagline, kShareProduct}, [page](int code, const std::string& message) {
            onShareResult(code, message);
            if (const std::shared_ptr<AccountSettingView*> alive = page.lock()) {
                setMemberEnabled((*alive)->m_shareBtn, true);
            }
        });
}

engine::Control::Handler AccountSettingView::onResolveControlSelector(
    engine::Ref* target, const std::string& selectorName) {
    // Only names addressed to this page are resolved; another target gets an empty handler.
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onFacebookClick", &AccountSettingView::onFacebookClick},
                                 {"onLikeClick", &AccountSettingView::onLikeClick},
                                 {"onShareClick", &AccountSettingView::onShareClick},
                                 {"onLogoutClick", &AccountSettingView::onLogoutClick}});
}

bool AccountSettingView::onAssignCCBMemberVariable(engine::Ref* target,
                                                   const std::string& memberName,
                                                   engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_facebookBtn", m_facebookBtn},
                                               {"m_likeBtn", m_likeBtn},
                                               {"m_shareBtn", m_shareBtn},
                                               {"m_logoutBtn", m_logoutBtn},
                                               {"m_infoNode", m_infoNode},
                                               {"m_visitorNode", m_visitorNode},
                                               {"m_icon", m_icon},
                                               {"m_userName", m_userName},
                                               {"m_uid", m_uid},
                                               {"m_tips", m_tips},
                                               {"m_tip1", m_tip1},
                                               {"m_tip2", m_tip2},
                                               {"m_tip3", m_tip3},
                                               {"m_tip4", m_tip4}});
}
