/*
 * Switches one content area between the account page and the sound page. init() loads the layout,
 * which binds the two tab buttons and the holder node, and then opens the first tab through the
 * same handler a press would use. The listener that claims and swallows every touch lives from
 * onEnter() to onExit().
 */
#include "UI/SettingView.h"

#include <new>

#include "Data/LocaleManager.h"
#include "UI/AccountSettingView.h"
#include "UI/DialogTabs.h"
#include "UI/LayoutBinding.h"
#include "UI/MusicLayer.h"

SettingView* SettingView::create() {
    auto* dialog = new (std::nothrow) SettingView();
    return engine::finishCreate(dialog, dialog && dialog->init());
}

bool SettingView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("SettingView", this);
    setMemberTitle(m_accountBtn, lang("account_setting"));
    setMemberTitle(m_gameBtn, lang("game_setting"));
    // Calls the press handler directly; a null sender will do because the handler ignores both
    // arguments. It has to follow loadCCB(), since the buttons and m_showNode are bound there.
    onAccountClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    return true;
}

void SettingView::onEnter() {
    _touchListener.start(this, true, ScreenTouchListener::claimAll);
    BaseCCBLayer::onEnter();
}

void SettingView::onExit() {
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

void SettingView::onCloseClick(engine::Ref*, engine::Control::EventType) { closeLayer(); }

// The pressed tab's button goes first and the buttons of the other tabs into the list, so a
// further tab would have to join the list in each of these handlers.
void SettingView::onAccountClick(engine::Ref*, engine::Control::EventType) {
    showTabPage(m_accountBtn.get(), {m_gameBtn.get()}, m_showNode.get(),
                [] { return AccountSettingView::create(); });
}

void SettingView::onGameClick(engine::Ref*, engine::Control::EventType) {
    showTabPage(m_gameBtn.get(), {m_accountBtn.get()}, m_showNode.get(),
                [] { return MusicLayer::create(); });
}

engine::Control::Handler SettingView::onResolveControlSelector(engine::Ref* target,
                                                               const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &SettingView::onCloseClick},
                                 {"onAccountClick", &SettingView::onAccountClick},
                                 {"onGameClick", &SettingView::onGameClick}});
}

bool SettingView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                            engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_accountBtn", m_accountBtn},
                                               {"m_gameBtn", m_gameBtn},
                                               {"m_showNode", m_showNode}});
}
