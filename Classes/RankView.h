// The end-of-game ranking list, built from the layout document "RankList": the player's own
// final entry in a fixed row, every other player's in a scrolling table of RankListCell rows in
// the order the result listed them, and the close button back to the lobby. The entries are
// copied from the stored result of the last game once, when the list is made.
#pragma once

#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "UI/BaseCCBLayer.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"

class RankView : public BaseCCBLayer, public engine::TableViewDataSource {
public:
    static constexpr float kCellWidth = 640;
    static constexpr float kCellHeight = 60;

    // A plain node holding a new list; null when either could not be made.
    static engine::Node* scene();

    bool init() override;

    void showSelf(game::rank_item_ex entry);
    // Leaves the slot, then puts a new lobby in it.
    void onBackClick(engine::Ref* sender, engine::Control::EventType event);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    engine::Size sizeForCellAtIndex(engine::TableView* table, std::size_t index) override;
    engine::Size sizeForCells(engine::TableView* table) override;
    engine::TableViewCell* cellAtIndex(engine::TableView* table, std::size_t index) override;
    std::size_t numberOfCells(engine::TableView* table) override;

    engine::TableView* getTableView() const { return _tableView.get(); }

    CCSafeObject<engine::Node> m_listNode;
    CCSafeObject<engine::Label> m_selfRank;
    CCSafeObject<engine::Sprite> m_selfAll3Rank;
    CCSafeObject<engine::Label> m_selfName;
    CCSafeObject<engine::Label> m_selfWeight;
    CCSafeObject<engine::Label> m_selfKillCnt;
    CCSafeObject<engine::Label> m_title;
    CCSafeObject<engine::Label> m_smallTitle;
    CCSafeObject<engine::Label> m_rank;
    CCSafeObject<engine::Label> m_name;
    CCSafeObject<engine::Label> m_wight;
    CCSafeObject<engine::Label> m_killCnt;
    CCSafeObject<engine::ControlButton> m_close;

private:
    RankView() = default;

    void showTexts();
    void makeTable();

    CCSafeObject<engine::TableView> _tableView;
    // The other players' entries, top row first.
    std::vector<game::rank_item_ex> _rows;
};
