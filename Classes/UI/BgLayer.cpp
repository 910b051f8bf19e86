/*
 * Builds a screen from a layout document, shows the account's name, level, portrait and sign-in
 * mark on it, and opens the user info, settings, sign-in and shop views from its buttons. init
 * loads the document before it fills anything in, because loading binds the members. While on
 * stage, the layer follows the notifications in kObserved and passes frame time to DataManager.
 * The login panel and the dialogs share m_tipsNode as their parent.
 */
#include "UI/BgLayer.h"

#include <new>

#include "Data/DataManager.h"
#include "GameManager.h"
#include "UI/AccountPortrait.h"
#include "UI/LayoutBinding.h"
#include "UI/MainLayer.h"
#include "UI/NodeScaling.h"
#include "UI/PlayerStanding.h"
#include "UI/SettingView.h"
#include "UI/ShopView.h"
#include "UI/SignRwdView.h"
#include "UI/UserInfoLayer.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr int kInfoTab = 0;
constexpr int kSkinTab = 1;

AccountDataManager& account() { return DataManager::instance()._accountDataManager; }

// The notifications the frame follows while it is on the stage, with their handlers.
struct Observed {
    const char* name;
    void (BgLayer::*handler)();
};
const Observed kObserved[] = {{"changeHead", &BgLayer::changeHead},
                              {"isSigned", &BgLayer::setIsSigned},
                              {"enableTips", &BgLayer::enableTips},
                              {"disableTips", &BgLayer::disableTips}};

}  // namespace

// Read by BaseLayer::onEnter: on this screen a double press of the back key quits the app.
BgLayer::BgLayer() { _backKeyEnabled = true; }

BgLayer* BgLayer::create() {
    auto* frame = new (std::nothrow) BgLayer();
    // The allocation may give null; the && then keeps init from being called on it.
    return engine::finishCreate(frame, frame && frame->init());
}

bool BgLayer::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common/Common_1.plist");
    // The loader calls back into onAssignCCBMemberVariable here, so the steps that use m_tipsNode,
    // the labels or the portrait must come after.
    loadCCB("BgView", this);
    createLoginPanel();
    const AccountInfo info = account().getAccountInfo();
    setMemberText(m_userNameLabel, info.info.main.name);
    // The level is worked out from the experience points; level 7 reads "Lv.7".
    setMemberText(m_level, "Lv." + std::to_string(levelProgress(info.info.main.exp).level));
    setMemberVisible(m_signTip, !account().isTodaySigned());
    showPortrait(info.info.main.face);
    return true;
}

void BgLayer::showPortrait(const std::string& face) {
    if (!m_userPortrait) {
        return;
    }
    showAccountPortrait(m_userPortrait.get(), face);
    // Anchored at the middle of its left edge, so portraits of different heights stay lined up on
    // the left and centred vertically.
    m_userPortrait->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Scaled after the new picture is shown, because it is that picture's width that has to fit.
    scaleToWidth(m_userPortrait.get(), kPortraitWidth);
}

void BgLayer::createLoginPanel() {
    if (!m_tipsNode) {
        return;
    }
    _loginPanel = MainLayer::create();
    if (_loginPanel) {
        m_tipsNode->addChild(_loginPanel);
    }
}

void BgLayer::onEnter() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    // The closures hold a bare `this`, so every name added here must be removed in onExit; both
    // loops run over kObserved, which keeps them in step when an entry is added.
    for (const Observed& observed : kObserved) {
        const auto handler = observed.handler;
        center->addObserver(this, observed.name,
                            [this, handler](engine::Ref*) { (this->*handler)(); });
    }
    BaseCCBLayer::onEnter();
    scheduleUpdate();
}

void BgLayer::onExit() {
    unscheduleUpdate();
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    for (const Observed& observed : kObserved) {
        center->removeObserver(this, observed.name);
    }
    BaseCCBLayer::onExit();
}

// Runs only between scheduleUpdate in onEnter and unscheduleUpdate in onExit, so DataManager gets
// no time from this layer while it is off stage.
void BgLayer::update(float dt) { DataManager::instance().onInterval(dt); }

void BgLayer::changeHead() { showPortrait(account().getAccountInfo().info.main.face); }

// Takes the notification itself as proof of the sign-in; only init asks the account.
void BgLayer::setIsSigned() { setMemberVisible(m_signTip, false); }

void BgLayer::enableTips() { setPanelScale(1); }

// A scale of 0 makes the panel vanish but keeps it in the tree with its state, and enableTips
// brings the same panel back.
void BgLayer::disableTips() { setPanelScale(0); }

void BgLayer::setPanelScale(float scale) {
    if (_loginPanel) {
        _loginPanel->setScale(scale);
    }
}

void BgLayer::replaceTagged(engine::Node* dialog, int tag) {
    if (!m_tipsNode) {
        return;
    }
    // The old dialog goes first, so at most one per tag is open and a second click on a button
    // replaces its dialog. When `dialog` is null the old one is still removed.
    m_tipsNode->removeChildByTag(tag);
    if (dialog) {
        m_tipsNode->addChild(dialog, 0, tag);
    }
}

// Both tabs use one tag, so the skin button replaces a dialog opened by the info button, and the
// other way round.
void BgLayer::showUserInfo(int tab) { replaceTagged(UserBGView::create(tab), kUserInfoTag); }

void BgLayer::onInfoClick(engine::Ref*, engine::Control::EventType) { showUserInfo(kInfoTab); }

void BgLayer::onSkinClick(engine::Ref*, engine::Control::EventType) { showUserInfo(kSkinTab); }

void BgLayer::onMusicClick(engine::Ref*, engine::Control::EventType) {
    if (m_tipsNode) {
        if (SettingView* settings = SettingView::create()) {
            m_tipsNode->addChild(settings);
        }
    }
}

void BgLayer::onShopClick(engine::Ref*, engine::Control::EventType) {
    // The shop is handed to GameManager as a scene for the MAIN slot, not hung under m_tipsNode,
    // so it opens even when that node is missing.
    GameManager::instance().addSceneBySlot(SceneSlot::MAIN, ShopView::scene(), true);
}

void BgLayer::onSignClick(engine::Ref*, engine::Control::EventType) {
    replaceTagged(SignRwdView::create(), kSignInTag);
}

engine::Control::Handler BgLayer::onResolveControlSelector(engine::Ref* target,
                                                           const std::string& selectorName) {
    // Names asked for on behalf of another target get an empty handler, even if they match one in
    // the table.
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onSkinClick", &BgLayer::onSkinClick},
                                 {"onMusicClick", &BgLayer::onMusicClick},
                                 {"onShopClick", &BgLayer::onShopClick},
                                 {"onSignClick", &BgLayer::onSignClick},
                                 {"onInfoClick", &BgLayer::onInfoClick}});
}

bool BgLayer::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                        engine::Node* node) {
    // The && stops before the table for another target, so its nodes cannot overwrite this layer's
    // members. A new member of the document needs its entry here, under the exact name the
    // document uses.
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_tipsNode", m_tipsNode},
                                               {"m_userPortrait", m_userPortrait},
                                               {"m_signTip", m_signTip},
                                               {"m_userNameLabel", m_userNameLabel},
                                               {"m_level", m_level},
                                               {"m_infoBtn", m_infoBtn},
                                               {"m_skinBtn", m_skinBtn},
                                               {"m_shopBtn", m_shopBtn},
                                               {"m_musicBtn", m_musicBtn},
                                               {"m_signBtn", m_signBtn}});
}
