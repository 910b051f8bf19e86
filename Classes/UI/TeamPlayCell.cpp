#include "UI/TeamPlayCell.h"

#include <new>
#include <utility>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/AccountPortrait.h"
#include "UI/AlertPop.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"
#include "UI/RandomName.h"
#include "UI/TeamPlayView.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kBindingSource = "Classes/UI/TeamPlayView";
constexpr float kPortraitHeight = 64.0f;
const engine::Size kEditBoxSize(300.0f, 46.0f);
constexpr float kEditFontSize = 28.0f;
constexpr int kNameLength = 8;
constexpr float kToastSeconds = 2.0f;

DataManager& hub() { return ISingleton<DataManager>::instance(); }

std::string nextName() { return ISingleton<RandomName>::instance().getNextName(); }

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
    _member = std::move(member);
    _leader = leader;
    _view = view;
    _rowPosition = y;
    showAccountPortrait(m_headIcon.get(), _member.face);
    scaleToHeight(m_headIcon.get(), kPortraitHeight);
    setMemberText(m_playerName, _member.name);
    const AccountInfo self = hub()._accountDataManager.getAccountInfo();
    if (_member.uid == self.info.main.uid) {
        showOwnRow(self.info.main.name);
    } else {
        showOtherRow(self.info.main.uid == leader);
    }
}

void TeamPlayCell::showOwnRow(const std::string& ownName) {
    setMemberVisible(m_editNickName, true);
    setMemberVisible(m_extBtn, true);
    if (m_btnIcon &&
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_refresh.png")) {
        m_btnIcon->setSpriteFrame("btn_refresh.png");
    }
    setMemberText(m_tipLabel, LocaleManager::instance().getText("nickname"));
    // The box belongs to m_nickName's tree; without that parent there is none to keep it.
    if (!m_nickName) {
        return;
    }
    engine::EditBox* box = engine::EditBox::create(
        kEditBoxSize, engine::Scale9Sprite::createWithSpriteFrameName("empty.png"));
    if (!box) {
        return;
    }
    m_editBox = box;
    m_nickName->addChild(box);
    box->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    box->setFontSize(kEditFontSize);
    box->setFontColor(engine::Color3B::BLACK);
    box->setPlaceHolder(lang("set_name_hint"));
    box->setPlaceholderFontColor(engine::Color3B::WHITE);
    box->setMaxLength(kNameLength);
    box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(engine::EditBox::ReturnType::DONE);
    box->setDelegate(this);
    box->setText(ownName.empty() ? nextName() : ownName);
}

void TeamPlayCell::showOtherRow(bool viewedByLeader) {
    setMemberVisible(m_editNickName, false);
    setMemberVisible(m_extBtn, viewedByLeader);
    setMemberVisible(m_btnIcon, viewedByLeader);
    if (viewedByLeader && m_btnIcon) {
        m_btnIcon->setSpriteFrame("icon_llipsis.png");
    }
}

bool TeamPlayCell::isOwnRow() const {
    return _member.uid == hub()._accountDataManager.getAccountInfo().info.main.uid;
}

void TeamPlayCell::onExtClick(engine::Ref*, engine::Control::EventType) {
    if (isOwnRow()) {
        if (m_editBox) {
            m_editBox->setText(nextName());
            storeName();
        }
        return;
    }
    const std::uint64_t self = hub()._accountDataManager.getAccountInfo().info.main.uid;
    if (_view && self == _leader) {
        _view->toggleMemberPopup(_rowPosition, _member.uid);
    }
}

void TeamPlayCell::editBoxReturn(engine::EditBox* box) {
    if (!m_editBox) {
        return;
    }
    if (box && !ControlUtil::checkPlayerName(box->getText())) {
        AlertPop::instance().show(lang("empty_name"), kToastSeconds);
        m_editBox->setText(nextName());
    }
    storeName();
}

void TeamPlayCell::storeName() const {
    if (hub()._gameStatus.logined()) {
        hub()._accountDataManager.setPlayerName(m_editBox->getText());
    }
}
