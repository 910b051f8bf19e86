// The shop of cosmetic goods: four kind tabs, a drop-down filter (all goods of the kind or only
// the owned ones), a list paged by the finger four goods at a time with its page dots, the
// three money balances and the way back to the lobby. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Data/MallList.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/TableViewDataSource.h"

class ShopView : public BaseCCBLayer, public engine::TableViewDataSource {
public:
    // One page of the list, four goods wide.
    static constexpr float kPageWidth = 1060.0f;
    static constexpr float kPageHeight = 370.0f;
    static constexpr int kGoodsPerPage = 4;
    // The drag base while the current drag has not read the table's offset yet.
    static constexpr int kNoDragBase = 10000;

    // A plain node holding a new shop; null when the shop could not be made.
    static engine::Node* scene();
    ~ShopView() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    engine::Size sizeForCellAtIndex(engine::TableView* table, std::size_t index) override;
    engine::Size sizeForCells(engine::TableView* table) override;
    engine::TableViewCell* cellAtIndex(engine::TableView* table, std::size_t index) override;
    std::size_t numberOfCells(engine::TableView* table) override;

    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    void onSkinClick(engine::Ref* sender, engine::Control::EventType event);
    void onHaloClick(engine::Ref* sender, engine::Control::EventType event);
    void onSporeClick(engine::Ref* sender, engine::Control::EventType event);
    void onGhostClick(engine::Ref* sender, engine::Control::EventType event);
    void onAllClick(engine::Ref* sender, engine::Control::EventType event);
    void onHaveClick(engine::Ref* sender, engine::Control::EventType event);

    // Rebuilds the goods list of `kind` (all goods, or only the owned ones) and its page table,
    // which shows the first page.
    void updateGoods(int kind, bool all);
    void updateGoodsWhenNotify(engine::Ref* object);
    void updateMoney(engine::Ref* object);
    // The page dots for a horizontal offset of the page table.
    void refrenshPageNode(int offset);
    // The pictures of the two filter buttons: the chosen one yellow.
    void updateMenuState(bool all);

    // What tests and the page cells read.
    int getPageCount() const { return _pageCount; }
    const std::vector<MallItem>& getGoods() const { return _goods; }
    engine::TableView* getPageTable() const { return _pageTable.get(); }

    // Bound from the layout document; each may be null when the document lacks it.
    CCSafeObject<engine::Node> m_listNode;
    CCSafeObject<engine::Node> m_pageNode;
    CCSafeObject<engine::Node> m_open;
    CCSafeObject<engine::Scale9Sprite> m_menuBg;
    CCSafeObject<engine::Label> m_typeText;
    CCSafeObject<engine::Sprite> m_status;
    CCSafeObject<engine::ControlButton> m_skinBtn;
    CCSafeObject<engine::ControlButton> m_haloBtn;
    CCSafeObject<engine::ControlButton> m_sporeBtn;
    CCSafeObject<engine::ControlButton> m_ghostBtn;
    CCSafeObject<engine::ControlButton> m_haveBtn;
    CCSafeObject<engine::ControlButton> m_allBtn;
    CCSafeObject<engine::ControlButton> m_closeBtn;
    CCSafeObject<engine::Label> m_socialNum;
    CCSafeObject<engine::Label> m_buyNum;
    CCSafeObject<engine::Label> m_playNum;

private:
    ShopView() = default;

    // Shows the tab of `kind` (its button disabled, the others enabled) and its goods.
    void selectTab(int kind);
    void showTabButtons(int kind);
    // Closes the drop-down on the filter `all`, while it is open.
    void chooseFilter(const CCSafeObject<engine::ControlButton>& button, bool all);
    void toggleDropDown();
    void showNoGoods();
    void showPageTable();
    // Paging needs a page table showing the current goods.
    bool canPage() const;
    // Snaps the table to a page boundary after a drag that moved `moved` units to the right.
    void snapToPage(int moved);

    CCSafeObject<engine::TableView> _pageTable;
    ScreenTouchListener _touchListener;
    int _pageCount = 0;
    std::vector<MallItem> _goods;
    MallList::table_t _catalogue;
    int _dragBase = kNoDragBase;
    bool _filterAll = true;
    int _kind = GoodsSkin;
};
