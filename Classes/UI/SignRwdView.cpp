/*
 * Runs the sign-in dialog around one number, the cell count, which is worked out once when the
 * dialog is built. The cells are drawn from it, and the claim button hands the same number to the
 * account. After a successful claim the cells are rebuilt, "isSigned" is posted, the button is
 * disabled and a toast names the amount.
 */
#include "UI/SignRwdView.h"

#include <new>

#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/AlertPop.h"
#include "UI/LayoutBinding.h"
#include "UI/SignRwdCell.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

namespace {

// Cell anchors in the list node: days 1 to 4 on the upper row, 5 to 7 on the lower.
const engine::Vec2 kCellPositions[SignRwdView::kDays] = {
    {110, 290}, {320, 290}, {530, 290}, {740, 290}, {180, 90}, {410, 90}, {640, 90}};

AccountDataManager& account() { return DataManager::instance()._accountDataManager; }

// The account keeps counting claims past the first week; the count-th claim grants the day that
// follows count - 1 earlier claims, and the cells follow that day rather than the whole count.
int dayOfWeek(int count) {
    // An eighth claim asks for the day after seven earlier ones and so starts the week again at
    // day 1. Zero is returned as it is, because subtracting 1 from it would wrap round in the
    // unsigned argument.
    return count <= 0 ? count
                      : static_cast<int>(
                            AccountDataManager::signInRewardDay(static_cast<unsigned>(count - 1)));
}

}  // namespace

SignRwdView* SignRwdView::create() {
    auto* view = new (std::nothrow) SignRwdView();
    return engine::finishCreate(view, view && view->init());
}

bool SignRwdView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("SignRwdView", this);
    setMemberText(m_title, lang("daily_log_packs"));
    setMemberText(m_tipLabel, lang("get_reward_tip"));
    const bool todaySigned = account().isTodaySigned();
    setMemberTitle(m_rwdBtn, lang("receive"));
    // The disabled state has its own title, so switching the button off is enough to change its
    // text to the received one.
    setMemberTitle(m_rwdBtn, lang("received"), engine::Control::State::DISABLED);
    setMemberEnabled(m_rwdBtn, !todaySigned);
    _days = GameConfig::instance().dailySignTreasure.getData();
    // Two earlier claims with today open give 3, and three claims with today's among them also
    // give 3. This and the day table must be set before initList, which reads both.
    _cellCount = dayOfWeek(static_cast<int>(account().getDailySignTimes()) + (todaySigned ? 0 : 1));
    initList();
    return true;
}

// Listening starts here and ends in onExit, so touches are claimed only while the dialog is on the
// stage.
void SignRwdView::onEnter() {
    // Claims every touch, so nothing below the dialog hears one.
    _touchListener.start(this, true, ScreenTouchListener::claimAll);
    BaseCCBLayer::onEnter();
}

void SignRwdView::onExit() {
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

DailySignTreatureItem SignRwdView::rowOf(unsigned day) { return _days[day]; }

void SignRwdView::initList() {
    if (!m_listNode) {
        return;
    }
    // The list is also rebuilt after a claim, so the old cells must go first or the new ones would
    // be stacked on them.
    m_listNode->removeAllChildren();
    for (unsigned day = 1; day <= kDays; ++day) {
        SignRwdCell* cell = SignRwdCell::create(_cellCount, rowOf(day));
        if (!cell) {
            // A cell that can't be made leaves a gap; the others keep their places, as each
            // position comes from the day itself.
            continue;
        }
        cell->setPosition(kCellPositions[day - 1]);
        m_listNode->addChild(cell);
    }
}

void SignRwdView::onCloseClick(engine::Ref*, engine::Control::EventType) { closeLayer(); }

void SignRwdView::onReceiveClick(engine::Ref*, engine::Control::EventType) {
    // Read before the claim, because afterwards the flag is set both for a fresh claim and for one
    // made earlier today.
    const bool signedBefore = account().isTodaySigned();
    account().onClaimDailyTreasure(static_cast<unsigned>(_cellCount));
    // The claim grants nothing when today was claimed already or its row is no money reward.
    if (signedBefore || !account().isTodaySigned()) {
        engine::log("SignRwdView: the claim of day %d granted nothing", _cellCount);
        return;
    }
    // The count needs no change: at 3 it meant two claims plus the open one, and now it means
    // three claims. Only the signed flag differs, which turns that day's cell from claimable to
    // claimed.
    initList();
    engine::NotificationCenter::getInstance()->postNotification("isSigned");
    setMemberEnabled(m_rwdBtn, false);
    const std::string amount = std::to_string(rowOf(static_cast<unsigned>(_cellCount)).amount);
    AlertPop::instance().show(
        LocaleManager::instance().getTextWithParam("you_receive_rwd", {amount}), kToastSeconds);
}

engine::Control::Handler SignRwdView::onResolveControlSelector(engine::Ref* target,
                                                               const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &SignRwdView::onCloseClick},
                                 {"onReceiveClick", &SignRwdView::onReceiveClick}});
}

bool SignRwdView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                            engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_listNode", m_listNode},
                                               {"m_rwdBtn", m_rwdBtn},
                                               {"m_title", m_title},
                                               {"m_tipLabel", m_tipLabel}});
}
