/*
 * Shows the result of the last game as one fixed row and a scrolling table. init loads the layout,
 * writes the localised texts, splits the stored ranking into the own entry and the rest, and then
 * creates the table. The table calls back into this view for the cell count, size and content, all
 * of which rest on `_rows`. Closing removes the view and puts a login scene in the main slot.
 */
#include "RankView.h"

#include <algorithm>
#include <new>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "GameManager.h"
#include "RankListCell.h"
#include "UI/LayoutBinding.h"
#include "UI/ListTable.h"
#include "UI/LoginScene.h"

engine::Node* RankView::scene() {
    auto* view = new (std::nothrow) RankView();
    return holdInPlainNode(engine::finishCreate(view, view && view->init()));
}

bool RankView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    // Comes before the texts and the fixed row, because both write to members that loading the
    // layout binds.
    loadCCB("RankList", this);
    showTexts();
    _rows = DataManager::instance()._battleResultManager.getResult().rank;
    // With an empty result the fixed row is not filled and the table has no cells.
    if (!_rows.empty()) {
        // The own entry comes last; the table fills from the bottom, so the others are reversed
        // to read from the top in the result's order.
        showSelf(_rows.back());
        // For a result of A, B, C and the own entry, the pop leaves A, B, C and the reversal gives
        // C, B, A: index 0 is C at the bottom, and A ends on top.
        _rows.pop_back();
        std::reverse(_rows.begin(), _rows.end());
    }
    // The table takes its count and cells from `_rows`, so it is made only once the rows are in
    // their final order.
    makeTable();
    return true;
}

void RankView::showTexts() {
    setMemberText(m_title, lang("game_finish"));
    setMemberText(m_smallTitle, lang("game_result"));
    setMemberText(m_rank, lang("ranking"));
    setMemberText(m_name, lang("user_name"));
    setMemberText(m_wight, lang("game_result_weight"));
    setMemberText(m_killCnt, lang("game_result_eat"));
    setMemberTitle(m_close, lang("btn_close"));
}

void RankView::makeTable() {
    _tableView = fillWithTable(m_listNode.get(), this, engine::ScrollView::Direction::VERTICAL);
}

void RankView::showSelf(game::rank_item_ex entry) {
    // Same order as the fields of RankRowWidgets; swapped labels would still compile.
    fillRankRow({m_selfRank.get(), m_selfAll3Rank.get(), m_selfName.get(), m_selfWeight.get(),
                 m_selfKillCnt.get()},
                entry);
}

void RankView::onBackClick(engine::Ref*, engine::Control::EventType) {
    // Leaving the parent may release this view, so nothing after this line touches its members.
    removeFromParent();
    GameManager::instance().addSceneBySlot(SceneSlot::MAIN, LoginScene::create(), true);
}

engine::Size RankView::sizeForCellAtIndex(engine::TableView* table, std::size_t) {
    // Every row has the same size, so the index is ignored; five rows take 5 x 60 = 300 in height.
    return sizeForCells(table);
}

engine::Size RankView::sizeForCells(engine::TableView*) {
    return engine::Size(kCellWidth, kCellHeight);
}

engine::TableViewCell* RankView::cellAtIndex(engine::TableView* table, std::size_t index) {
    // Guards the access to `_rows` below; an index past the end yields no cell.
    if (index >= _rows.size()) {
        return nullptr;
    }
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto* cell = dynamic_cast<RankListCell*>(table->dequeueCell());
    if (!cell) {
        cell = RankListCell::create();
    }
    // Creation can fail too, and null is then returned. A reused cell still shows its earlier
    // entry until setData overwrites it.
    if (cell) {
        cell->setData(_rows[index]);
    }
    return cell;
}

std::size_t RankView::numberOfCells(engine::TableView*) { return _rows.size(); }

engine::Control::Handler RankView::onResolveControlSelector(engine::Ref* target,
                                                            const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    // The string is matched against the selector name from the layout, so renaming the method
    // alone leaves the button's binding intact.
    return resolveLayoutHandler(this, selectorName, {{"onBackClick", &RankView::onBackClick}});
}

bool RankView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                         engine::Node* node) {
    // The strings are matched as spelled, "m_wight" included, so a change to one has to be made in
    // the layout as well.
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_listNode", m_listNode},
                                               {"m_selfRank", m_selfRank},
                                               {"m_selfAll3Rank", m_selfAll3Rank},
                                               {"m_selfName", m_selfName},
                                               {"m_selfWeight", m_selfWeight},
                                               {"m_selfKillCnt", m_selfKillCnt},
                                               {"m_title", m_title},
                                               {"m_smallTitle", m_smallTitle},
                                               {"m_rank", m_rank},
                                               {"m_name", m_name},
                                               {"m_wight", m_wight},
                                               {"m_killCnt", m_killCnt},
                                               {"m_close", m_close}});
}
