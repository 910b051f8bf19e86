/*
 * Fills one table row with a player's data and turns touches in its tick box into ticks. Loading
 * the layout binds the nodes through onAssignCCBMemberVariable, then setData fills them and keeps
 * the uid and status that the touch handlers need. The table reuses rows for other players, so a
 * tick is handed to the TeamInviteView, which passes it back with the next setData.
 */
#include "UI/TeamInviteCell.h"

#include <iterator>
#include <new>

#include "Data/LocaleManager.h"
#include "UI/AccountPortrait.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"
#include "UI/NodeScaling.h"
#include "UI/TeamInviteView.h"
#include "engine/Log.h"

namespace {

constexpr const char* kBindingSource = "Classes/UI/TeamInviteView";
constexpr float kPortraitHeight = 64.0f;
constexpr std::uint32_t kOffline = 0;
constexpr std::uint32_t kOnline = 1;

// How a row shows each status, by status; only an online player can be ticked.
struct StatusLook {
    const char* textKey;
    const char* light;
};
// Indexed by status, so the order is fixed: entry 0 belongs to kOffline and entry 1 to kOnline.
// With five entries, 4 is the highest status that may be looked up.
constexpr StatusLook kStatusLooks[] = {
    {"off_line", "prompt_gray.png"},     {"on_line", "prompt_green.png"},
    {"free_style", "prompt_red.png"},    {"team_contest", "prompt_red.png"},
    {"ready_to_play", "prompt_red.png"},
};

}  // namespace

TeamInviteCell* TeamInviteCell::create() {
    auto* row = new (std::nothrow) TeamInviteCell();
    return engine::finishCreate(row, row && row->init());
}

bool TeamInviteCell::init() {
    if (!engine::TableViewCell::init() || !BaseCCBLayer::loadCCB("TeamInviteCell", this)) {
        return false;
    }
    setMemberVisible(m_unselect, false);
    setMemberVisible(m_select, false);
    return true;
}

void TeamInviteCell::onEnter() {
    engine::TableViewCell::onEnter();
    _touchListener.start(
        this, true, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); });
}

void TeamInviteCell::onExit() {
    _touchListener.stop();
    engine::TableViewCell::onExit();
}

engine::Control::Handler TeamInviteCell::onResolveControlSelector(engine::Ref*,
                                                                  const std::string&) {
    return {};
}

bool TeamInviteCell::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                               engine::Node* node) {
    if (target != static_cast<engine::Ref*>(this)) {
        return false;
    }
    return bindLayoutMember(LayoutBindingSite{kBindingSource, __func__, __LINE__}, memberName, node,
                            {{"m_select", m_select},
                             {"m_unselect", m_unselect},
                             {"m_headIcon", m_headIcon},
                             {"m_stateIcon", m_stateIcon},
                             {"m_playerName", m_playerName},
                             {"m_state", m_state}});
}

void TeamInviteCell::setData(game::account_info_main player, TeamInviteView* view, bool ticked) {
    _view = view;
    showAccountPortrait(m_headIcon.get(), player.face);
    scaleToHeight(m_headIcon.get(), kPortraitHeight);
    setMemberText(m_playerName, player.name);
    showStatus(player.status, ticked);
    _uid = player.uid;
    _status = player.status;
}

void TeamInviteCell::showStatus(std::uint32_t status, bool ticked) {
    if (status >= std::size(kStatusLooks)) {
        return;
    }
    const bool online = status == kOnline;
    // m_unselect is the box and m_select the mark on it. Status 1 unticked shows the box alone;
    // status 2 shows neither, even when `ticked` is true.
    setMemberVisible(m_unselect, online);
    setMemberVisible(m_select, online && ticked);
    if (status == kOffline) {
        engine::log("-------%d", m_unselect && m_unselect->isVisible() ? 1 : 0);
    }
    const StatusLook& look = kStatusLooks[status];
    setMemberText(m_state, LocaleManager::instance().getText(look.textKey));
    if (m_stateIcon) {
        m_stateIcon->setSpriteFrame(look.light);
    }
}

bool TeamInviteCell::onTouchBegan(engine::Touch* touch) {
    // Only a touch claimed here is followed by onTouchEnded.
    return ControlUtil::isTouchInside(m_unselect.get(), touch, 0);
}

void TeamInviteCell::onTouchEnded(engine::Touch* touch) {
    // The place is tested again because the finger may have slid off the box since the touch
    // began; lifting it elsewhere changes nothing.
    if (_status != kOnline || !_view || !m_select ||
        !ControlUtil::isTouchInside(m_unselect.get(), touch, 0)) {
        return;
    }
    // The view makes a tick state for each online player a list brings. Without one, setTicked
    // would create an entry for a player it never listed as online.
    if (!_view->hasTickState(_uid)) {
        engine::log("TeamInviteCell::onTouchEnded : error , can not find Selected cell state!");
        return;
    }
    // The mark's visibility is the row's own record of the tick: hidden gives true, so the mark
    // appears and the view adds the uid. Mark and view must change together, or the next setData
    // would undo what the player sees.
    const bool ticked = !m_select->isVisible();
    m_select->setVisible(ticked);
    _view->setTicked(_uid, ticked);
}
