// One row of the end-of-game ranking list, built from the layout document "RankCell", and the
// fill of a row that the list's own fixed row shares with it.
#pragma once

#include <string>

#include "Server/GameRecords.h"
#include "Util/CCSafeObject.h"
#include "engine/Label.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/LayoutSelectorResolver.h"
#include "engine/Sprite.h"
#include "engine/TableViewCell.h"

// The five widgets of a ranking row; any may be missing from its layout, and is then skipped.
struct RankRowWidgets {
    engine::Label* place;
    engine::Sprite* medal;
    engine::Label* name;
    engine::Label* weight;
    engine::Label* kills;
};

// A medal for places 1 to 3, the number otherwise; both are set every time, so a reused row
// keeps nothing of the entry it showed before.
void fillRankRow(const RankRowWidgets& row, const game::rank_item_ex& entry);

class RankListCell : public engine::LayoutSelectorResolver,
                     public engine::LayoutMemberAssigner,
                     public engine::TableViewCell {
public:
    // Null when the cell or its layout cannot be made.
    static RankListCell* create();

    bool init() override;
    void setData(game::rank_item_ex entry);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    CCSafeObject<engine::Label> m_rankLabel;
    CCSafeObject<engine::Sprite> m_all3Rank;
    CCSafeObject<engine::Label> m_nameLabel;
    CCSafeObject<engine::Label> m_weightLabel;
    CCSafeObject<engine::Label> m_killCntLabel;

private:
    RankListCell() = default;
};
