/*
 * Asks the data hub for a list of players, shows it as a table and collects the ticks that decide
 * who is invited. The request starts in init; while the dialog is on stage update pumps the hub,
 * and the answer reaches getAccountInfo, which refills _listedPlayers and builds a new table over
 * it. The table then calls back into cellAtIndex for its rows. Two records hold the ticks:
 * _tickedPlayers is what onInviteClick sends, _tickStates is what the rows display. _awaitingList
 * marks the time in which this dialog has input blocked.
 */
#include "UI/TeamInviteView.h"

#include <new>
#include <utility>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"
#include "UI/ListTable.h"
#include "UI/LoadingPop.h"
#include "UI/TeamInviteCell.h"

namespace {

constexpr const char* kBindingSource = "Classes/UI/TeamInviteView";
// The players who can be invited.
constexpr std::uint32_t kOnline = 1;

DataManager& hub() { return ISingleton<DataManager>::instance(); }

}  // namespace

TeamInviteView* TeamInviteView::create() {
    auto* dialog = new (std::nothrow) TeamInviteView();
    return engine::finishCreate(dialog, dialog && dialog->init());
}

TeamInviteView::~TeamInviteView() {
    // The answer holds a bare pointer to the dialog. onExit cancels for a dialog that was on
    // stage; this covers one destroyed before it ever entered.
    if (_awaitingList) {
        cancelQueries();
    }
}

bool TeamInviteView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Node* root = loadCCB("TeamInviteView", this);
    if (!root) {
        return false;
    }
    // With the anchor honoured and set to the middle, the root's centre, not its lower left
    // corner, lies at its position.
    root->setIgnoreAnchorPointForPosition(false);
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Comes after loadCCB because the answer puts its table into m_listNode, which loading the
    // layout binds.
    getData(true);
    showTab(true);
    const LocaleManager& texts = LocaleManager::instance();
    setMemberText(m_nameLabel, texts.getText("user_name"));
    setMemberText(m_stateLabel, texts.getText("state"));
    setMemberText(m_selectLabel, texts.getText("select"));
    setMemberVisible(m_select, false);
    // showTab keeps one of the two tab buttons disabled, so both states get the title.
    for (const auto state : {engine::Control::State::NORMAL, engine::Control::State::DISABLED}) {
        setMemberTitle(m_onlineBtn, lang("online_player"), state);
        setMemberTitle(m_recentBtn, lang("recent_teammates"), state);
    }
    setMemberTitle(m_inviteBtn, texts.getText("send_invitation"));
    return true;
}

void TeamInviteView::onEnter() {
    BaseCCBLayer::onEnter();
    _touchListener.start(
        this, true, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); });
    scheduleUpdate();
}

void TeamInviteView::onExit() {
    cancelQueries();
    unscheduleUpdate();
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

void TeamInviteView::update(float dt) { hub().onInterval(dt); }

// Cancels both kinds of list whichever was asked for, but clears the loading pop-up only when this
// dialog is waiting, since that pop-up is shared.
void TeamInviteView::cancelQueries() {
    AccountDataManager& accounts = hub()._accountDataManager;
    accounts.cancelFindingOnlineUsers();
    accounts.cancelFindingRecentBuddies();
    // A cancelled list never comes, so its answer cannot give input back.
    if (_awaitingList) {
        // Reset so that the destructor, running after onExit, does not cancel again.
        _awaitingList = false;
        LoadingPop::instance().clear();
    }
}

engine::Control::Handler TeamInviteView::onResolveControlSelector(engine::Ref* target,
                                                                  const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &TeamInviteView::onCloseClick},
                                 {"onRecentClick", &TeamInviteView::onRecentClick},
                                 {"onOnlineClick", &TeamInviteView::onOnlineClick},
                                 {"onInviteClick", &TeamInviteView::onInviteClick}});
}

bool TeamInviteView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                               engine::Node* node) {
    if (target != this) {
        return false;
    }
    return bindLayoutMember(LayoutBindingSite{kBindingSource, __func__, __LINE__}, memberName, node,
                            {{"m_recentBtn", m_recentBtn},
                             {"m_onlineBtn", m_onlineBtn},
                             {"m_inviteBtn", m_inviteBtn},
                             {"m_select", m_select},
                             {"m_unselect", m_unselect},
                             {"m_listNode", m_listNode},
                             {"m_nameLabel", m_nameLabel},
                             {"m_stateLabel", m_stateLabel},
                             {"m_selectLabel", m_selectLabel}});
}

void TeamInviteView::getData(bool online) {
    LoadingPop::instance().startLoading(true);
    // Set before the request goes out: an answer given at once resets it, and setting it
    // afterwards would leave the dialog waiting for a list already received.
    _awaitingList = true;
    auto answer = [this](unsigned code, std::vector<game::account_info_main> list) {
        getAccountInfo(code, std::move(list));
    };
    if (online) {
        hub()._accountDataManager.findOnlineUsers(answer);
    } else {
        hub()._teamDataManager.getRecentBuddies(answer);
    }
}

void TeamInviteView::getAccountInfo(unsigned, std::vector<game::account_info_main> list) {
    LoadingPop::instance().clear();
    _awaitingList = false;
    const std::uint64_t self = hub()._accountDataManager.getAccountInfo().info.main.uid;
    _listedPlayers.clear();
    for (game::account_info_main& player : list) {
        if (player.status == kOnline) {
            // emplace leaves an existing entry alone, so a player ticked on one tab is still
            // ticked when the other tab lists them. The record is read here before it is moved
            // into _listedPlayers below.
            _tickStates.emplace(player.uid, false);
        }
        if (player.uid != self) {
            _listedPlayers.push_back(std::move(player));
        }
    }
    if (!m_listNode) {
        return;
    }
    // Removes the previous list's table, which would otherwise stay beneath the new one.
    m_listNode->removeAllChildren();
    // The table takes its row count and rows from this dialog, so _listedPlayers must be complete
    // by now.
    _tableView = fillWithTable(m_listNode.get(), this, engine::ScrollView::Direction::VERTICAL);
}

// Disables the button of the tab being shown: true leaves only the recent button enabled, false
// only the online one.
void TeamInviteView::showTab(bool online) {
    setMemberEnabled(m_recentBtn, online);
    setMemberEnabled(m_onlineBtn, !online);
}

void TeamInviteView::onOnlineClick(engine::Ref*, engine::Control::EventType) {
    hub()._accountDataManager.cancelFindingRecentBuddies();
    getData(true);
    showTab(true);
}

void TeamInviteView::onRecentClick(engine::Ref*, engine::Control::EventType) {
    // An online list still under way would otherwise arrive later and fill the recent tab with the
    // wrong players.
    hub()._accountDataManager.cancelFindingOnlineUsers();
    getData(false);
    showTab(false);
}

void TeamInviteView::onInviteClick(engine::Ref*, engine::Control::EventType) {
    TeamDataManager& teams = hub()._teamDataManager;
    // Reads the set rather than the rows, so a player ticked singly on the other tab is invited
    // too. With ticks on 9 and 4 the calls go to 4, then 9; with none the dialog just closes.
    for (const std::uint64_t uid : _tickedPlayers) {
        teams.teamInvite(uid);
    }
    closeLayer();
}

void TeamInviteView::onCloseClick(engine::Ref*, engine::Control::EventType) { closeLayer(); }

// Claims touches anywhere, which is why the tick-all box is tested only when the touch ends.
bool TeamInviteView::onTouchBegan(engine::Touch*) { return true; }

void TeamInviteView::onTouchEnded(engine::Touch* touch) {
    if (!m_select || !ControlUtil::isTouchInside(m_unselect.get(), touch, 0)) {
        return;
    }
    tickAll(!m_select->isVisible());
    // Rows take their marks from setData, so visible ones change only once the table asks for them
    // again.
    if (!_listedPlayers.empty() && _tableView) {
        _tableView->reloadData();
    }
}

// Uses m_select unchecked; the caller must have made sure it is bound, as onTouchEnded does.
void TeamInviteView::tickAll(bool ticked) {
    m_select->setVisible(ticked);
    // Unticking needs no more than this for the invitations; ticking refills the set from the
    // online players now listed.
    _tickedPlayers.clear();
    if (ticked) {
        for (const game::account_info_main& player : _listedPlayers) {
            if (player.status == kOnline) {
                _tickedPlayers.insert(player.uid);
            }
        }
    }
    for (auto& state : _tickStates) {
        state.second = ticked;
    }
}

bool TeamInviteView::hasTickState(std::uint64_t uid) const {
    return _tickStates.find(uid) != _tickStates.end();
}

// Unticking erases the uid from the set but keeps its _tickStates entry as false, so hasTickState
// still answers true and the row can be ticked again.
void TeamInviteView::setTicked(std::uint64_t uid, bool ticked) {
    if (ticked) {
        _tickedPlayers.insert(uid);
    } else {
        _tickedPlayers.erase(uid);
    }
    _tickStates[uid] = ticked;
}

engine::Size TeamInviteView::sizeForCellAtIndex(engine::TableView* table, std::size_t) {
    return sizeForCells(table);
}

engine::Size TeamInviteView::sizeForCells(engine::TableView*) {
    return engine::Size(kCellWidth, kCellHeight);
}

engine::TableViewCell* TeamInviteView::cellAtIndex(engine::TableView* table, std::size_t index) {
    // With three players listed, index 3 already gives null.
    if (index >= _listedPlayers.size()) {
        return nullptr;
    }
    // Null when the table has no row to reuse, in which case a new one is made.
    auto* cell = dynamic_cast<TeamInviteCell*>(table->dequeueCell());
    if (!cell) {
        cell = TeamInviteCell::create();
    }
    if (!cell) {
        return nullptr;
    }
    const game::account_info_main& player = _listedPlayers[index];
    // Uses find because operator[] would add an entry, and hasTickState would then answer true for
    // a player who was never online. No entry counts as unticked.
    const auto state = _tickStates.find(player.uid);
    cell->setData(player, this, state != _tickStates.end() && state->second);
    return cell;
}

std::size_t TeamInviteView::numberOfCells(engine::TableView*) { return _listedPlayers.size(); }
