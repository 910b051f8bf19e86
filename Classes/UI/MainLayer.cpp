/*
 * Runs the hall panel: init loads the layout, adds the nickname box and fills in the translated
 * texts, and from then on button handlers do the work. The typed name lives only in the box until
 * a battle or team start passes it to the account data through storeNickname. The panel is also
 * delegate and data source of the server table, which is made when the list is first opened.
 */
#include "UI/MainLayer.h"

#include <new>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "Data/TeamInfo.h"
#include "GameManager.h"
#include "UI/LayoutBinding.h"
#include "UI/ListCell.h"
#include "UI/NicknameBox.h"
#include "UI/TeamPlayView.h"
#include "engine/Log.h"

namespace {

// Four rows of 40 fill the table's height of 160 exactly, so a change to kServerRows or to the row
// height needs a matching change here.
const engine::Size kServerTableSize(400, 160);
const engine::Size kServerRowSize(400, 40);

DataManager& hub() { return DataManager::instance(); }

}  // namespace

MainLayer* MainLayer::create() {
    auto* panel = new (std::nothrow) MainLayer();
    return engine::finishCreate(panel, panel && panel->init());
}

bool MainLayer::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("MainScene", this);
    setMemberText(m_teamTip, lang("team_mode"));
    // The box has to exist before the name is set, because setNickname drops the text when there
    // is no box.
    makeNameBox();
    const std::string name = hub()._accountDataManager.getAccountInfo().info.main.name;
    setNickname(name.empty() ? randomNickname() : name);
    setMemberText(m_name_title, lang("nickname"));
    setMemberText(m_server_title, lang("server_list"));
    setMemberTitle(m_start_game_btn, lang("start_game"));
    return true;
}

void MainLayer::makeNameBox() {
    // The box lives in the panel's tree; without its parent there is nothing to hold it.
    if (!m_nameNode) {
        return;
    }
    engine::EditBox* box = makeNicknameBox(this, engine::Color3B::WHITE);
    if (!box) {
        return;
    }
    m_nameNode->addChild(box);
    // The name node owns the box through its tree, and this is only a view, valid as long as that
    // node keeps the child.
    m_editBox = box;
}

// Without a box the nickname is empty, and storeNickname passes that on like any other text.
std::string MainLayer::nickname() const { return m_editBox ? m_editBox->getText() : ""; }

void MainLayer::setNickname(const std::string& name) {
    if (m_editBox) {
        m_editBox->setText(name);
    }
}

// Before the login the typed name is not passed on; it just stays in the box.
void MainLayer::storeNickname() {
    if (hub()._gameStatus.logined()) {
        hub()._accountDataManager.setPlayerName(nickname());
    }
}

void MainLayer::onRefreshClick(engine::Ref*, engine::Control::EventType) {
    setNickname(randomNickname());
}

void MainLayer::onStartGame(engine::Ref*, engine::Control::EventType) {
    // The name is handed over before the game starts, while this panel and its box are certain to
    // exist.
    storeNickname();
    GameManager::instance().onGameStart();
}

void MainLayer::onTeamClick(engine::Ref*, engine::Control::EventType) {
    storeNickname();
    // Read after storeNickname, so that the typed name has been handed over before the team's
    // leader and name are taken from the account. It is a copy and does not depend on this panel.
    const AccountInfo account = hub()._accountDataManager.getAccountInfo();
    TeamInfo team;
    team.leader = account.info.main.uid;
    team.name = account.info.main.name;
    // The team lobby takes the slot and this panel goes with the lobby; only copies are used
    // from here on.
    GameManager::instance().addSceneBySlot(SceneSlot::MAIN, TeamPlayView::create(team), true);
    hub()._teamDataManager.teamCreate(team.name);
}

// Works as a toggle: an open list is only hidden, and a closed one is shown and its rows loaded
// again.
void MainLayer::onDropDownClick(engine::Ref*, engine::Control::EventType) {
    if (!m_droplistNode) {
        return;
    }
    if (m_droplistNode->isVisible()) {
        m_droplistNode->setVisible(false);
        return;
    }
    m_droplistNode->setVisible(true);
    updateServerDropList();
}

// The table is made once, on the first opening, and reused afterwards. Without the list node or
// the table itself this does nothing, and the next opening tries again.
void MainLayer::updateServerDropList() {
    if (!m_tableView && m_infoList) {
        m_tableView = engine::TableView::create(this, kServerTableSize);
        if (m_tableView) {
            m_tableView->setDelegate(this);
            m_tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
            m_tableView->setAnchorPoint(engine::Vec2(0, 0));
            m_tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
            m_infoList->addChild(m_tableView);
        }
    }
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void MainLayer::editBoxReturn(engine::EditBox* box) {
    // The replacement comes first, so the log shows the name that is really kept in the box.
    replaceBlankNickname(box);
    engine::log("the text = %s", box->getText().c_str());
}

engine::Size MainLayer::sizeForCellAtIndex(engine::TableView* table, std::size_t) {
    return sizeForCells(table);
}

engine::Size MainLayer::sizeForCells(engine::TableView*) { return kServerRowSize; }

// Takes a cell that has scrolled out of use if the table has one and makes a new one otherwise.
// Reuse needs no refilling, since every row shows the same content whatever its index.
engine::TableViewCell* MainLayer::cellAtIndex(engine::TableView* table, std::size_t) {
    engine::TableViewCell* reused = table->dequeueCell();
    return reused ? reused : ListCell::create("test");
}

std::size_t MainLayer::numberOfCells(engine::TableView*) { return kServerRows; }

engine::Control::Handler MainLayer::onResolveControlSelector(engine::Ref* target,
                                                             const std::string& selectorName) {
    // Only names addressed to this panel are resolved; for another target the empty handler
    // reports that nothing was found.
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onStartGame", &MainLayer::onStartGame},
                                 {"onRefreshClick", &MainLayer::onRefreshClick},
                                 {"onDropDownClick", &MainLayer::onDropDownClick},
                                 {"onTeamClick", &MainLayer::onTeamClick}});
}

bool MainLayer::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                          engine::Node* node) {
    // The target is compared first, so a foreign target returns false without touching any member.
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_nameNode", m_nameNode},
                                               {"m_droplistNode", m_droplistNode},
                                               {"m_infoList", m_infoList},
                                               {"m_tableView", m_tableView},
                                               {"m_editBox", m_editBox},
                                               {"m_teamTip", m_teamTip},
                                               {"m_name_title", m_name_title},
                                               {"m_server_title", m_server_title},
                                               {"m_start_game_btn", m_start_game_btn},
                                               {"m_teamBtn", m_teamBtn}});
}
