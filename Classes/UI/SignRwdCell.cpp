/*
 * Dresses one day of the sign-in dialog by comparing that day with the count passed in. Creation
 * loads the layout, whose named nodes are bound to the members, hides the state nodes and then
 * fills in the texts. The comparison ends in one of three looks, and each sets only the nodes it
 * needs, so the hiding has to come first.
 */
#include "UI/SignRwdCell.h"

#include <new>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/LayoutBinding.h"

namespace {

const engine::Color4B kClaimedText(130, 127, 119, 255);
const engine::Color4B kAmountText(111, 76, 10, 255);

}  // namespace

SignRwdCell* SignRwdCell::create(int count, DailySignTreatureItem item) {
    auto* cell = new (std::nothrow) SignRwdCell();
    return engine::finishCreate(cell, cell && cell->init(count, item));
}

bool SignRwdCell::init(int count, DailySignTreatureItem item) {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("SignRwdCell", this);
    // The three looks don't touch every state node: the look of a day to come, for one, never sets
    // m_canReceive or m_receivedTip. Those nodes stay hidden because of these lines.
    setMemberVisible(m_receivedBg, false);
    setMemberVisible(m_receiveBg, false);
    setMemberVisible(m_canReceive, false);
    setMemberVisible(m_receivedTip, false);
    setData(count, item);
    return true;
}

void SignRwdCell::setData(int count, DailySignTreatureItem item) {
    setMemberText(m_dayNum, LocaleManager::instance().getTextWithParam("day_num",
                                                                       {std::to_string(item.day)}));
    setMemberText(m_num, std::to_string(item.amount));
    // The count must not be negative, since the cast would make it huge and every day would look
    // claimed.
    const unsigned cells = static_cast<unsigned>(count);
    const bool todaySigned = DataManager::instance()._accountDataManager.isTodaySigned();
    // With count 3 and today unclaimed, days 1 and 2 are claimed, day 3 is claimable and day 4
    // onwards is to come. Once today is signed, the same count 3 makes day 3 claimed too.
    if (item.day < cells || (item.day == cells && todaySigned)) {
        showClaimed();
    } else if (item.day == cells) {
        showClaimable();
    } else {
        showToCome();
    }
}

void SignRwdCell::showClaimed() {
    setMemberVisible(m_receivedBg, true);
    setMemberVisible(m_receiveSprite, false);
    setMemberVisible(m_receivedTip, true);
    setMemberVisible(m_receiveBg, false);
    setMemberText(m_receivedTipLabel, lang("received"));
    setMemberTextColor(m_dayNum, kClaimedText);
    setMemberTextColor(m_num, kClaimedText);
}

void SignRwdCell::showClaimable() {
    setMemberVisible(m_receiveBg, true);
    setMemberVisible(m_receivedBg, false);
    setMemberTextColor(m_dayNum, engine::Color4B::WHITE);
    setMemberTextColor(m_num, kAmountText);
    setMemberVisible(m_canReceive, true);
}

// Shares m_receivedBg with the claimed look; the normal text colours and the missing tip tell the
// two apart.
void SignRwdCell::showToCome() {
    setMemberVisible(m_receivedBg, true);
    setMemberVisible(m_receiveBg, false);
    setMemberTextColor(m_dayNum, engine::Color4B::WHITE);
    setMemberTextColor(m_num, kAmountText);
}

bool SignRwdCell::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                            engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_receivedBg", m_receivedBg},
                                               {"m_receiveBg", m_receiveBg},
                                               {"m_receivedTip", m_receivedTip},
                                               {"m_dayNum", m_dayNum},
                                               {"m_num", m_num},
                                               {"m_receivedTipLabel", m_receivedTipLabel},
                                               {"m_canReceive", m_canReceive},
                                               {"m_receiveSprite", m_receiveSprite}});
}
