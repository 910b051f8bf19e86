/*
 * Makes a ranking row and writes an entry into its widgets. create runs init, which loads the
 * layout; onAssignCCBMemberVariable ties the layout's named nodes to the members, and setData
 * passes those to fillRankRow. That function works on plain pointers, so RankView can use it for
 * its fixed row too.
 */
#include "RankListCell.h"

#include <new>

#include "Data/TeamDataManager.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"

namespace {

// Place 0 is no medal place and is shown as a number.
bool isMedalPlace(std::uint32_t place) { return place >= 1 && place <= 3; }

std::string shownName(const game::rank_item_ex& entry) {
    // Team 0 means no team. Otherwise the team name goes in front: name "Ann" in team "Reds" gives
    // "[Reds]Ann".
    if (entry.team == 0) {
        return entry.name;
    }
    return "[" + TeamDataManager::getTeamName(entry.team) + "]" + entry.name;
}

}  // namespace

void fillRankRow(const RankRowWidgets& row, const game::rank_item_ex& entry) {
    const bool medal = isMedalPlace(entry.rank);
    setMemberVisible(row.place, !medal);
    setMemberVisible(row.medal, medal);
    // Place 2 selects "icon_2.png"; place 4 goes to the other branch and writes "4".
    if (medal && row.medal) {
        row.medal->setSpriteFrame("icon_" + std::to_string(entry.rank) + ".png");
    } else {
        setMemberText(row.place, std::to_string(entry.rank));
    }
    setMemberText(row.name, shownName(entry));
    std::string unit;
    std::string number;
    ControlUtil::getUnitFormat(entry.weight, unit, number, true);
    setMemberText(row.weight, number + unit);
    setMemberText(row.kills, std::to_string(entry.kill));
}

RankListCell* RankListCell::create() {
    auto* cell = new (std::nothrow) RankListCell();
    // The flag is false when the allocation failed, so init is never called on a null cell.
    return engine::finishCreate(cell, cell && cell->init());
}

bool RankListCell::init() {
    if (!engine::TableViewCell::init()) {
        return false;
    }
    BaseCCBLayer::loadCCB("RankCell", this);
    return true;
}

void RankListCell::setData(game::rank_item_ex entry) {
    // The order must follow the fields of RankRowWidgets. Name, weight and kills are all labels,
    // so the compiler would accept them swapped.
    fillRankRow({m_rankLabel.get(), m_all3Rank.get(), m_nameLabel.get(), m_weightLabel.get(),
                 m_killCntLabel.get()},
                entry);
}

engine::Control::Handler RankListCell::onResolveControlSelector(engine::Ref*, const std::string&) {
    // The row offers no click handlers, so every selector gets an empty one.
    return {};
}

bool RankListCell::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                             engine::Node* node) {
    // Nodes meant for another target are refused. The strings are compared with the layout's names
    // and have to change together with them.
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_rankLabel", m_rankLabel},
                                               {"m_all3Rank", m_all3Rank},
                                               {"m_nameLabel", m_nameLabel},
                                               {"m_weightLabel", m_weightLabel},
                                               {"m_killCntLabel", m_killCntLabel}});
}
