/*
 * Runs the shop screen: a tab chooses the kind of goods, a drop-down chooses all or only owned
 * ones, and the result is paged sideways. Changes of tab or filter go through updateGoods(), which
 * rebuilds _goods and _pageCount and from them the table and the page dots. As the table's data
 * source, the view serves pages from the same two fields. Its own touch listener drags the list
 * and snaps it to a page. Purchases reach it as notifications, heard between onEnter() and
 * onExit().
 */
#include "UI/ShopView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "Data/InventoryManager.h"
#include "Data/LocaleManager.h"
#include "GameManager.h"
#include "UI/ControlUtil.h"
#include "UI/GoodsPreview.h"
#include "UI/LayoutBinding.h"
#include "UI/ListTable.h"
#include "UI/LoginScene.h"
#include "UI/ShopGoodsNewCell.h"
#include "UI/ShopGoodsView.h"
#include "engine/NotificationCenter.h"
#include "engine/RotateTo.h"
#include "engine/Touch.h"

namespace {

constexpr float kNoGoodsFontSize = 28.0f;
// A drag moves the list only beyond this many units either way.
constexpr int kDeadBand = 20;
// A leftward drag longer than this turns the page on release.
constexpr int kPageTurnDistance = 40;
constexpr float kArrowSeconds = 0.1f;
constexpr float kArrowOpen = 180.0f;
constexpr int kDotSpacing = 30;

AccountDataManager& account() { return ISingleton<DataManager>::instance()._accountDataManager; }

void showNumber(const CCSafeObject<engine::Label>& label, std::uint64_t value) {
    char text[64];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    setMemberText(label, text);
}

void setBackground(const CCSafeObject<engine::ControlButton>& button,
                   engine::Scale9Sprite* background) {
    if (button && background) {
        button->setBackgroundSpriteForState(background, engine::Control::State::NORMAL);
    }
}

void turnArrow(const CCSafeObject<engine::Sprite>& arrow, float degrees) {
    if (arrow) {
        arrow->runAction(engine::RotateTo::create(kArrowSeconds, degrees));
    }
}

bool isShown(const CCSafeObject<engine::Node>& node) { return node && node->isVisible(); }

void addDot(engine::Node* parent, const char* frameName, int x) {
    if (engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName(frameName)) {
        dot->setPosition(static_cast<float>(x), 0.0f);
        parent->addChild(dot);
    }
}

}  // namespace

engine::Node* ShopView::scene() {
    auto* view = new (std::nothrow) ShopView();
    return holdInPlainNode(engine::finishCreate(view, view && view->init()));
}

ShopView::~ShopView() {
    // A running page animation keeps the table alive, and it asks its data source for cells.
    if (_pageTable) {
        _pageTable->stopAllActions();
    }
}

bool ShopView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    loadCCB("ShopView", this);
    // The catalogue has to be there before updateGoods(), which picks the goods out of it;
    // loadCCB() comes earlier still, because it binds the list node that the table goes into.
    _catalogue = GameConfig::instance().mallList.getData();
    showTabButtons(GoodsSkin);
    updateGoods(GoodsSkin, true);
    setMemberText(m_typeText, lang("all"));
    setMemberTitle(m_skinBtn, lang(goodsKindTitleKey(GoodsSkin)));
    setMemberTitle(m_allBtn, lang("all"));
    setMemberTitle(m_haveBtn, lang("own"));
    setMemberTitle(m_haloBtn, lang(goodsKindTitleKey(GoodsHalo)));
    setMemberTitle(m_sporeBtn, lang(goodsKindTitleKey(GoodsSpore)));
    setMemberTitle(m_ghostBtn, lang(goodsKindTitleKey(GoodsTrail)));
    setMemberVisible(m_open, false);
    updateMoney(nullptr);
    return true;
}

void ShopView::onEnter() {
    BaseCCBLayer::onEnter();
    _touchListener.start(
        this, /*swallow=*/true, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); },
        [this](engine::Touch* touch) { onTouchMoved(touch); });
    // Both observers call into this view, so onExit() has to remove them under the same names.
    engine::NotificationCenter* notifications = engine::NotificationCenter::getInstance();
    notifications->addObserver(this, ShopGoodsView::kChangeShopView,
                               [this](engine::Ref* object) { updateGoodsWhenNotify(object); });
    notifications->addObserver(this, ShopGoodsView::kUpdateMoney,
                               [this](engine::Ref* object) { updateMoney(object); });
}

void ShopView::onExit() {
    engine::NotificationCenter* notifications = engine::NotificationCenter::getInstance();
    notifications->removeObserver(this, ShopGoodsView::kChangeShopView);
    notifications->removeObserver(this, ShopGoodsView::kUpdateMoney);
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

// Claims touches that start on the list or the menu and lets others pass to later listeners. A
// touch on the list also forgets the last drag's base, so that the next drag measures from where
// the list then stands.
bool ShopView::onTouchBegan(engine::Touch* touch) {
    if (ControlUtil::isTouchInside(m_listNode.get(), touch, 0)) {
        _dragBase = kNoDragBase;
        return true;
    }
    return ControlUtil::isTouchInside(m_menuBg.get(), touch, 0);
}

void ShopView::onTouchMoved(engine::Touch* touch) {
    if (!ControlUtil::isTouchInside(m_listNode.get(), touch, 0) || !canPage()) {
        return;
    }
    const int dx = static_cast<int>(touch->getLocation().x - touch->getStartLocation().x);
    // The band of 20 either way is wider than ShopGoodsCell::kTapTolerance of 10, so a finger that
    // stays within tap range does not shift the list.
    if (dx >= -kDeadBand && dx <= kDeadBand) {
        return;
    }
    // The base is taken once per drag, at the first move beyond the band. dx counts from the start
    // of the touch, so adding it to the current offset on each move would count the same distance
    // again and again.
    if (_dragBase == kNoDragBase) {
        _dragBase = static_cast<int>(_pageTable->getContentOffset().x);
    }
    // Offsets are 0 at the first page and fall towards minContainerOffset() at the last; the two
    // clamps keep the list in that range.
    int x = std::min(0, dx + _dragBase);
    x = std::max(x, static_cast<int>(_pageTable->minContainerOffset().x));
    _pageTable->setContentOffset(engine::Vec2(static_cast<float>(x), 0.0f), false);
}

void ShopView::onTouchEnded(engine::Touch* touch) {
    if (ControlUtil::isTouchInside(m_menuBg.get(), touch, 0)) {
        toggleDropDown();
    }
    if (!canPage()) {
        return;
    }
    snapToPage(static_cast<int>(touch->getStartLocation().x - touch->getLocation().x));
}

// Both halves matter: showNoGoods() takes the table out of the list node without clearing
// _pageTable, so then it is the empty goods list that stops paging.
bool ShopView::canPage() const { return _pageTable && !_goods.empty(); }

// Moves the list to a whole page after a release. The cast rounds towards 0, to the lower page, so
// a backward drag needs no shift while a long enough forward one gets an extra page. From page 1,
// with W for the page width: an offset of -0.9 W after a drag to the right gives page 0; -1.1 W
// after a leftward drag of more than 40 units becomes -2.1 W and gives page 2; a leftward drag of
// 30 units gets no shift and falls back to page 1.
void ShopView::snapToPage(int movedLeft) {
    const int page = static_cast<int>(kPageWidth);
    const int shift = movedLeft > kPageTurnDistance ? -page : 0;
    const double offset = _pageTable->getContentOffset().x;
    int target = static_cast<int>((shift + offset) / kPageWidth) * page;
    target = std::min(target, 0);
    target = std::max(target, static_cast<int>(_pageTable->minContainerOffset().x));
    _pageTable->setContentOffset(engine::Vec2(static_cast<float>(target), 0.0f), true);
    // With a single page the dot stays as updateGoods() drew it.
    if (_pageCount > 1) {
        refrenshPageNode(target);
    }
}

void ShopView::toggleDropDown() {
    if (isShown(m_open)) {
        turnArrow(m_status, 0.0f);
        setMemberVisible(m_open, false);
        return;
    }
    turnArrow(m_status, kArrowOpen);
    // The button colours are set from the filter in force before the menu appears.
    updateMenuState(_filterAll);
    setMemberVisible(m_open, true);
}

engine::Control::Handler ShopView::onResolveControlSelector(engine::Ref* target,
                                                            const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &ShopView::onCloseClick},
                                 {"onSkinClick", &ShopView::onSkinClick},
                                 {"onHaloClick", &ShopView::onHaloClick},
                                 {"onSporeClick", &ShopView::onSporeClick},
                                 {"onGhostClick", &ShopView::onGhostClick},
                                 {"onAllClick", &ShopView::onAllClick},
                                 {"onHaveClick", &ShopView::onHaveClick}});
}

bool ShopView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                         engine::Node* node) {
    if (target != this) {
        return false;
    }
    return bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                            {{"m_listNode", m_listNode},
                             {"m_pageNode", m_pageNode},
                             {"m_open", m_open},
                             {"m_menuBg", m_menuBg},
                             {"m_typeText", m_typeText},
                             {"m_status", m_status},
                             {"m_skinBtn", m_skinBtn},
                             {"m_haloBtn", m_haloBtn},
                             {"m_sporeBtn", m_sporeBtn},
                             {"m_ghostBtn", m_ghostBtn},
                             {"m_haveBtn", m_haveBtn},
                             {"m_allBtn", m_allBtn},
                             {"m_closeBtn", m_closeBtn},
                             {"m_socialNum", m_socialNum},
                             {"m_buyNum", m_buyNum},
                             {"m_playNum", m_playNum}});
}

engine::Size ShopView::sizeForCellAtIndex(engine::TableView* table, std::size_t) {
    return sizeForCells(table);
}

engine::Size ShopView::sizeForCells(engine::TableView*) {
    return engine::Size(kPageWidth, kPageHeight);
}

engine::TableViewCell* ShopView::cellAtIndex(engine::TableView* table, std::size_t index) {
    if (_pageCount <= 0 || index >= static_cast<std::size_t>(_pageCount)) {
        return nullptr;
    }
    // With nothing to reuse, the cast gives null and a page is made. A page keeps the copy of
    // _goods it was made with; that stays right because updateGoods() gives a new list a new
    // table.
    auto* page = dynamic_cast<ShopGoodsNewCell*>(table->dequeueCell());
    if (!page) {
        page = ShopGoodsNewCell::create(_goods);
    }
    if (page) {
        page->setData(static_cast<long>(index));
    }
    return page;
}

std::size_t ShopView::numberOfCells(engine::TableView*) {
    return _pageCount > 0 ? static_cast<std::size_t>(_pageCount) : 0;
}

void ShopView::onCloseClick(engine::Ref*, engine::Control::EventType) {
    ISingleton<GameManager>::instance().addSceneBySlot(SceneSlot::MAIN, LoginScene::create(), true);
}

void ShopView::onSkinClick(engine::Ref*, engine::Control::EventType) { selectTab(GoodsSkin); }

void ShopView::onHaloClick(engine::Ref*, engine::Control::EventType) { selectTab(GoodsHalo); }

void ShopView::onSporeClick(engine::Ref*, engine::Control::EventType) { selectTab(GoodsSpore); }

void ShopView::onGhostClick(engine::Ref*, engine::Control::EventType) { selectTab(GoodsTrail); }

void ShopView::onAllClick(engine::Ref*, engine::Control::EventType) {
    chooseFilter(m_allBtn, true);
}

void ShopView::onHaveClick(engine::Ref*, engine::Control::EventType) {
    chooseFilter(m_haveBtn, false);
}

// The filter chosen earlier stays in force across tabs. Storing the kind lets chooseFilter() and a
// later notification rebuild the same tab.
void ShopView::selectTab(int kind) {
    showTabButtons(kind);
    _kind = kind;
    updateGoods(kind, _filterAll);
}

void ShopView::showTabButtons(int kind) {
    const struct {
        int kind;
        const CCSafeObject<engine::ControlButton>& button;
    } tabs[] = {{GoodsSkin, m_skinBtn},
                {GoodsHalo, m_haloBtn},
                {GoodsSpore, m_sporeBtn},
                {GoodsTrail, m_ghostBtn}};
    for (const auto& tab : tabs) {
        // The chosen tab's button is disabled and the other three are enabled, so the open tab
        // cannot be pressed again.
        setMemberEnabled(tab.button, tab.kind != kind);
    }
}

void ShopView::chooseFilter(const CCSafeObject<engine::ControlButton>& button, bool all) {
    if (!isShown(m_open)) {
        return;
    }
    setMemberVisible(m_open, false);
    if (m_status) {
        // A turn still running from the tap that opened the drop-down would undo this one.
        m_status->stopAllActions();
        m_status->setRotation(0.0f);
    }
    if (button) {
        setMemberText(m_typeText, button->getCurrentTitle());
    }
    _filterAll = all;
    updateMenuState(all);
    updateGoods(_kind, all);
}

void ShopView::updateGoods(int kind, bool all) {
    // The lambda holds kind and all by reference, so requestProperties() has to call it before
    // this method returns; an answer kept for later would need copies.
    account().requestProperties([&](const game::s2c_property_info& owned) {
        _goods.clear();
        for (const auto& entry : _catalogue) {
            const MallItem& item = entry.second;
            if (static_cast<int>(item.kind) == kind && (all || isOwnedIn(owned, item.id))) {
                _goods.push_back(item);
            }
        }
        // Rounds up: 9 goods give (9 + 3) / 4 = 3 pages, 8 give 2 and none gives 0. It is set
        // before the table is made, because numberOfCells() and cellAtIndex() answer the table
        // from it.
        _pageCount = static_cast<int>((_goods.size() + kGoodsPerPage - 1) / kGoodsPerPage);
        if (_goods.empty()) {
            showNoGoods();
        } else {
            showPageTable();
        }
        // A new list starts on its first page, so the dots are drawn for offset 0.
        refrenshPageNode(0);
    });
}

void ShopView::showNoGoods() {
    if (!m_listNode) {
        return;
    }
    engine::Label* label = makeBlackLabel(lang("no_goods"), kNoGoodsFontSize);
    if (!label) {
        return;
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& area = m_listNode->getContentSize();
    label->setPosition(area.width / 2.0f, area.height / 2.0f);
    m_listNode->removeAllChildren();
    m_listNode->addChild(label);
}

void ShopView::showPageTable() {
    // The old page table leaves only once its successor exists.
    fillWithTable(m_listNode.get(), this, engine::ScrollView::Direction::HORIZONTAL,
                  [this](engine::TableView& table) {
                      _pageTable = &table;
                      table.setBounceable(false);
                      // The table's own touch handling is off because onTouchMoved() and
                      // snapToPage() set its offset from this view's listener.
                      table.setTouchEnabled(false);
                      m_listNode->removeAllChildren();
                  });
}

void ShopView::updateGoodsWhenNotify(engine::Ref*) { updateGoods(_kind, _filterAll); }

// Also called by init() with null, which works because the argument is not used.
void ShopView::updateMoney(engine::Ref*) {
    const AccountInfo info = account().getAccountInfo();
    showNumber(m_buyNum, info.money.pay_point);
    showNumber(m_socialNum, info.money.social_point);
    showNumber(m_playNum, info.money.battle_point);
}

void ShopView::refrenshPageNode(int offset) {
    if (!m_pageNode) {
        return;
    }
    m_pageNode->removeAllChildren();
    const int pages = std::max(_pageCount, 1);
    // Centres the row of dots on 0: 3 pages start at -30 and lie at -30, 0 and 30; 4 pages start
    // at -60 + 15 = -45 and lie at -45, -15, 15 and 45.
    const int start = -kDotSpacing * (pages / 2) + (pages % 2 == 0 ? kDotSpacing / 2 : 0);
    // Offsets are 0 or negative, so minus two page widths means page 2, counted from 0.
    const int current = std::abs(offset) / static_cast<int>(kPageWidth);
    for (int page = 0; page < _pageCount; ++page) {
        const int x = start + kDotSpacing * page;
        addDot(m_pageNode.get(), "shop_gray_dot.png", x);
        if (page == current) {
            addDot(m_pageNode.get(), "shop_green_dot.png", x);
        }
    }
}

// Yellow marks the filter in force and blue the other one. Both sprites are made anew in each
// call, and setBackground() leaves a button as it is when the button or its sprite is null.
void ShopView::updateMenuState(bool all) {
    engine::Scale9Sprite* blue =
        engine::Scale9Sprite::createWithSpriteFrameName("Button_small_blue.png");
    engine::Scale9Sprite* yellow =
        engine::Scale9Sprite::createWithSpriteFrameName("Button_yellow.png");
    setBackground(m_allBtn, all ? yellow : blue);
    setBackground(m_haveBtn, all ? blue : yellow);
}
