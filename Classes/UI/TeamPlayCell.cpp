/*
 * Shows one team member in a row whose controls depend on who is looking: the player's own row
 * gets a name box and a button for a random name, another row a pop-up button for the leader
 * alone. setData makes that choice and keeps the member, leader, view and position for later
 * clicks. New names go from the edit box through storeName to the account data, while pop-up
 * requests go to the TeamPlayView.
 */
#include "UI/TeamPlayCell.h"

#include <new>
#include <utility>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/AccountPortrait.h"
#include "UI/BaseCCBLayer.h"
#include "UI/LayoutBinding.h"
#include "UI/NicknameBox.h"
#include "UI/NodeScaling.h"
#include "UI/TeamPlayView.h"

namespace {

constexpr const char* kBindingSource = "Classes/UI/TeamPlayView";
constexpr float kPortraitHeight = 64.0f;

DataManager& hub() { return ISingleton<DataManager>::instance(); }

}  // namespace

TeamPlayCell* TeamPlayCell::create() {
    auto* row = new (std::nothrow) TeamPlayCell();
    return engine::finishCreate(row, row && row->init());
}

bool TeamPlayCell::init() {
    return engine::TableViewCell::init() && BaseCCBLayer::loadCCB("TeamPlayCell", this);
}

engine::Control::Handler TeamPlayCell::onResolveControlSelector(engine::Ref* target,
                                                                const std::string& selectorName) {
    if (target != static_cast<engine::Ref*>(this)) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName, {{"onExtClick", &TeamPlayCell::onExtClick}});
}

bool TeamPlayCell::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                             engine::Node* node) {
    if (target != static_cast<engine::Ref*>(this)) {
        return false;
    }
    return bindLayoutMember(LayoutBindingSite{kBindingSource, __func__, __LINE__}, memberName, node,
                            {{"m_headIcon", m_headIcon},
                             {"m_sexIcon", m_sexIcon},
                             {"m_btnIcon", m_btnIcon},
                             {"m_playerName", m_playerName},
                             {"m_tipLabel", m_tipLabel},
                             {"m_nickName", m_nickName},
                             {"m_editNickName", m_editNickName},
                             {"m_extBtn", m_extBtn},
                             {"m_editBox", m_editBox}});
}

void TeamPlayCell::setData(game::account_info_main member, std::uint64_t leader, TeamPlayView* view,
                           float y) {
    // `member` is spent after this move, so the code below reads _member.
    _member = std::move(member);
    _leader = leader;
    _view = view;
    _rowPosition = y;
    showAccountPortrait(m_headIcon.get(), _member.face);
    scaleToHeight(m_headIcon.get(), kPortraitHeight);
    setMemberText(m_playerName, _member.name);
    const AccountInfo self = hub()._accountDataManager.getAccountInfo();
    // If the player is uid 5 and leads the team, row 5 is the own row and row 8 gets the leader's
    // button; if 8 leads, row 8 shows no button.
    if (_member.uid == self.info.main.uid) {
        showOwnRow(self.info.main.name);
    } else {
        showOtherRow(self.info.main.uid == leader);
    }
}

void TeamPlayCell::showOwnRow(const std::string& ownName) {
    setMemberVisible(m_editNickName, true);
    setMemberVisible(m_extBtn, true);
    if (m_btnIcon) {
        m_btnIcon->setSpriteFrame("btn_refresh.png");
    }
    setMemberText(m_tipLabel, LocaleManager::instance().getText("nickname"));
    // The box belongs to m_nickName's tree; without that parent there is none to keep it.
    if (!m_nickName) {
        return;
    }
    engine::EditBox* box = makeNicknameBox(this, engine::Color3B::BLACK);
    if (!box) {
        return;
    }
    m_editBox = box;
    // The parent keeps the box alive. m_editBox is a plain pointer, valid only while m_nickName
    // holds its child.
    m_nickName->addChild(box);
    // A generated name is only put in the box here; onExtClick and editBoxReturn are what store a
    // name.
    box->setText(ownName.empty() ? randomNickname() : ownName);
}

void TeamPlayCell::showOtherRow(bool viewedByLeader) {
    setMemberVisible(m_editNickName, false);
    setMemberVisible(m_extBtn, viewedByLeader);
    setMemberVisible(m_btnIcon, viewedByLeader);
    if (viewedByLeader && m_btnIcon) {
        m_btnIcon->setSpriteFrame("icon_llipsis.png");
    }
}

void TeamPlayCell::onExtClick(engine::Ref*, engine::Control::EventType) {
    const std::uint64_t self = hub()._accountDataManager.getAccountInfo().info.main.uid;
    if (_member.uid == self) {
        if (m_editBox) {
            m_editBox->setText(randomNickname());
            // storeName reads the box, so the new name has to be set there first.
            storeName();
        }
        return;
    }
    // Leadership is checked again at the click, against the leader last given to setData.
    if (_view && self == _leader) {
        // Passes the y given to setData, so a row that moves needs setData again.
        _view->toggleMemberPopup(_rowPosition, _member.uid);
    }
}

void TeamPlayCell::editBoxReturn(engine::EditBox* box) {
    if (!m_editBox) {
        return;
    }
    // The delegate of the own row's box alone, so `box` is m_editBox.
    if (box) {
        // Has to precede storeName, which would otherwise read the blank text.
        replaceBlankNickname(box);
    }
    storeName();
}

// Reads m_editBox unchecked, so callers test it first.
void TeamPlayCell::storeName() const {
    if (hub()._gameStatus.logined()) {
        hub()._accountDataManager.setPlayerName(m_editBox->getText());
    }
}
