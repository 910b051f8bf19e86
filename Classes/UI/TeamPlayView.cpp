/*
 * Shows a team as a list of rows and keeps it in step with the team data manager. While the view
 * is on stage, update drives the data hub, and the two callbacks registered in onEnter bring team
 * records to getTeamInfo and errors to onTeamError. A record rebuilds the whole list, while an
 * error may replace the scene. Member pop-ups live under m_rootNode, apart from the rows under
 * m_listNode, so toggling one leaves the rows alone.
 */
#include "UI/TeamPlayView.h"

#include <cstdio>
#include <new>
#include <utility>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "GameManager.h"
#include "UI/AlertPop.h"
#include "UI/InviteManager.h"
#include "UI/LayoutBinding.h"
#include "UI/LoginScene.h"
#include "UI/TeamInviteView.h"
#include "UI/TeamPlayCell.h"
#include "UI/TeamPlayCellTemp.h"
#include "engine/Utf8.h"

namespace {

constexpr const char* kBindingSource = "Classes/UI/TeamPlayView";
// Rows are placed from the top of the list node downwards. In a list 400 high the leader's row is
// at 400 - 40 - 10 = 350 and the next ones are at 270, 190, 110 and 30.
constexpr float kFirstRowTop = 40.0f;
constexpr float kRowStep = 80.0f;
constexpr float kRowDrop = 10.0f;
// The toast holds at most this many characters of the formatted text.
constexpr std::size_t kBreakupTextLength = 199;
constexpr float kToastSeconds = 2.0f;

// The team error codes that mean the team is gone.
constexpr std::uint32_t kTeamLeft = 1;
constexpr std::uint32_t kTeamBrokenUp = 3;

DataManager& hub() { return ISingleton<DataManager>::instance(); }
std::uint64_t ownUid() { return hub()._accountDataManager.getAccountInfo().info.main.uid; }

std::string memberCount(std::size_t members) {
    // Three members give "(3/5)". Even a 20-digit count needs only 25 bytes with the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "(%zu/5)", members);
    return text;
}

void showLobby() {
    ISingleton<GameManager>::instance().addSceneBySlot(SceneSlot::MAIN, LoginScene::create(), true);
}

}  // namespace

TeamPlayView* TeamPlayView::create(const TeamInfo& team) {
    auto* view = new (std::nothrow) TeamPlayView();
    return engine::finishCreate(view, view && view->initWithTeamInfo(team));
}

bool TeamPlayView::initWithTeamInfo(TeamInfo team) {
    if (!engine::Layer::init() || !loadCCB("TeamPlayView", this)) {
        return false;
    }
    setMemberTitle(m_startBtn, lang("start_game"));
    const AccountInfo self = hub()._accountDataManager.getAccountInfo();
    // The team was passed by value, so adding the leader changes neither the caller's record nor
    // its count. With one other member listed, the title reads "(2/5)".
    if (self.info.main.uid == team.leader) {
        team.members.push_back(self.info.main);
    }
    getTeamInfo(team);
    return true;
}

void TeamPlayView::onEnter() {
    BaseCCBLayer::onEnter();
    ISingleton<InviteManager>::instance().setDisplayFlag(false);
    // Every touch that reaches the screen stops here.
    _touchListener.start(this, true, ScreenTouchListener::claimAll);
    scheduleUpdate();
    TeamDataManager& teams = hub()._teamDataManager;
    // Both callbacks capture this and are keyed by it. onExit has to unregister them under the
    // same key, or a later team answer would call into a view that has left the stage and may be
    // gone.
    teams.RegisterTeamInfoCallback(this, [this](const TeamInfo& team) { getTeamInfo(team); });
    teams.RegisterTeamErrorCallback(
        this, [this](const game::s2c_team_error& error) { onTeamError(error); });
}

void TeamPlayView::onExit() {
    unscheduleUpdate();
    _touchListener.stop();
    TeamDataManager& teams = hub()._teamDataManager;
    teams.UnregisterTeamInfoCallback(this);
    teams.UnregisterTeamErrorCallback(this);
    ISingleton<InviteManager>::instance().setDisplayFlag(true);
    BaseCCBLayer::onExit();
}

void TeamPlayView::update(float dt) { hub().onInterval(dt); }

engine::Control::Handler TeamPlayView::onResolveControlSelector(engine::Ref* target,
                                                                const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &TeamPlayView::onCloseClick},
                                 {"onStartGame", &TeamPlayView::onStartGame},
                                 {"onInviteClick", &TeamPlayView::onInviteClick}});
}

bool TeamPlayView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                             engine::Node* node) {
    if (target != this) {
        return false;
    }
    return bindLayoutMember(LayoutBindingSite{kBindingSource, __func__, __LINE__}, memberName, node,
                            {{"m_startBtn", m_startBtn},
                             {"m_inviteBtn", m_inviteBtn},
                             {"m_listNode", m_listNode},
                             {"m_teamName", m_teamName},
                             {"m_add", m_add},
                             {"m_showNode", m_showNode},
                             {"m_rootNode", m_rootNode}});
}

void TeamPlayView::getTeamInfo(const TeamInfo& team) {
    if (m_listNode) {
        m_listNode->removeAllChildren();
    }
    if (m_rootNode) {
        m_rootNode->removeAllChildren();
    }
    _teamName = team.name;
    setMemberText(m_teamName, team.name + memberCount(team.members.size()));
    if (m_listNode && !team.members.empty()) {
        const float top = m_listNode->getContentSize().height - kFirstRowTop;
        for (const game::account_info_main& member : team.members) {
            // The leader takes the top row wherever he stands in the list, and the break keeps a
            // duplicate entry from drawing him twice. The others keep their list order from row 1
            // down, even when no entry matches the leader.
            if (member.uid == team.leader) {
                addRow(member, team.leader, top);
                break;
            }
        }
        int row = 1;
        for (const game::account_info_main& member : team.members) {
            if (member.uid != team.leader) {
                addRow(member, team.leader, top - kRowStep * static_cast<float>(row));
                ++row;
            }
        }
    }
    if (ownUid() != team.leader) {
        setMemberVisible(m_startBtn, false);
        setMemberVisible(m_inviteBtn, false);
        setMemberVisible(m_add, false);
    }
}

void TeamPlayView::addRow(const game::account_info_main& member, std::uint64_t leader, float y) {
    TeamPlayCell* row = TeamPlayCell::create();
    if (!row) {
        return;
    }
    row->setPosition(m_listNode->getContentSize().width * 0.5f, y - kRowDrop);
    // The position must be set first, since the row is given its own Y here. That value identifies
    // a row in toggleMemberPopup.
    row->setData(member, leader, this, row->getPositionY());
    m_listNode->addChild(row);
}

// Code 1 goes to the lobby without a message, and code 3 also shows a toast naming the team. With
// any other code the screen stays as it is.
void TeamPlayView::onTeamError(const game::s2c_team_error& error) {
    if (error.error != kTeamLeft && error.error != kTeamBrokenUp) {
        return;
    }
    // The lobby replaces this screen: nothing of it is touched after the switch.
    const std::string teamName = _teamName;
    showLobby();
    if (error.error == kTeamBrokenUp) {
        const std::string text = engine::utf8::prefix(
            LocaleManager::instance().getTextWithParam("army_breakup", {teamName}),
            kBreakupTextLength);
        AlertPop::instance().show(text, kToastSeconds);
    }
}

void TeamPlayView::onStartGame(engine::Ref*, engine::Control::EventType) {
    ISingleton<GameManager>::instance().onGameStart();
}

void TeamPlayView::onInviteClick(engine::Ref*, engine::Control::EventType) {
    // Without a node to hold it, the dialog is not even created.
    if (m_showNode) {
        if (TeamInviteView* dialog = TeamInviteView::create()) {
            m_showNode->addChild(dialog);
        }
    }
}

void TeamPlayView::onCloseClick(engine::Ref*, engine::Control::EventType) {
    hub()._teamDataManager.teamQuit();
    // Leaving the parent may release the last reference to this view. What follows is therefore a
    // free function that uses no member.
    removeFromParent();
    showLobby();
}

void TeamPlayView::toggleMemberPopup(float rowY, std::uint64_t uid) {
    if (!m_rootNode) {
        return;
    }
    m_rootNode->removeAllChildren();
    // An exact float comparison is enough as long as a row passes the same stored Y each time. A
    // first click on the row at 270 opens its pop-up and stores 270; a second click matches,
    // stores kNoPopup and leaves the node empty.
    if (_popupRowPosition == rowY) {
        _popupRowPosition = kNoPopup;
        return;
    }
    TeamPlayCellTemp* popup = TeamPlayCellTemp::create(uid);
    if (!popup) {
        return;
    }
    popup->setPositionY(rowY);
    m_rootNode->addChild(popup);
    _popupRowPosition = rowY;
}
