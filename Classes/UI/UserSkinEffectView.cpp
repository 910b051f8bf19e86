/*
 * Shows the owned skins, halos, trails and spores as a scrolling grid and puts on the one that is
 * tapped. The property answer sorts the items by kind and notes the cell of the worn one; the grid
 * is then laid out from those lists, top down, with a no-item cell first in each section. Items,
 * frames and cell centres are stored per kind in the same cell order, so one index fits all three.
 * A tap is matched against the centres, and the selection then moves the frame and stores the
 * choice.
 */
#include "UI/UserSkinEffectView.h"

#include <cmath>
#include <new>

#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/BallRenderer.h"
#include "UI/ControlUtil.h"
#include "UI/GaintBallNode.h"
#include "UI/GoodsPreview.h"
#include "UI/LayoutBinding.h"
#include "UI/ParticleEffectManager.h"
#include "UI/SkinManager.h"
#include "engine/Label.h"
#include "engine/Touch.h"

namespace {

// A section uses this height and kSectionGap besides its rows, which for four sections gives 4 *
// (50 + 10) = 240, the value of kGridMargin. Changing either one means changing the margin too.
constexpr float kHeaderHeight = 50.0f;
constexpr float kHeaderWidth = 1100.0f;
constexpr float kTitleX = 20.0f;
// Measured from the section's top to the bottom of the title, which puts the text 10 above the
// lower edge of the 50 high header.
constexpr float kTitleDrop = 40.0f;
constexpr float kSectionGap = 10.0f;
constexpr float kFirstCellX = 30.0f;
// Room the grid keeps besides its rows: four headers and their gaps.
constexpr float kGridMargin = 240.0f;
constexpr float kFontSize = 24.0f;
const engine::Rect kHeaderInsets(10.0f, 10.0f, 10.0f, 10.0f);
const engine::Rect kCellInsets(15.0f, 15.0f, 15.0f, 15.0f);
// The sections from the top of the grid down.
constexpr int kSectionOrder[] = {GoodsSkin, GoodsHalo, GoodsTrail, GoodsSpore};

DataManager& hub() { return ISingleton<DataManager>::instance(); }

// Stands for "nothing of this kind": only the kind is set, so that wear still knows what is being
// taken off.
MallItem emptyItem(unsigned kind) {
    MallItem item;
    item.kind = kind;
    return item;
}

// The look shared by all previews of the grid. effectRadius, 60, is half of effectBodyWidth, 120.
GoodsPreviewLook gridPreview() {
    GoodsPreviewLook look;
    look.motion = BallSpeedItem{-0.5, 0.03, 0.5};
    look.backdrop = true;
    look.effectBodyWidth = 120.0f;
    look.sporeWidth = 60.0f;
    look.skinWidth = 120.0f;
    look.effectRadius = 60.0;
    return look;
}

// Anchored at its lower left corner, so that a picture placed at the cell's origin covers the
// whole cell. Null when the sprite frame cannot be had; callers test for it.
engine::Scale9Sprite* cellPicture(const char* frameName) {
    engine::Scale9Sprite* picture =
        engine::Scale9Sprite::createWithSpriteFrameName(frameName, kCellInsets);
    if (picture) {
        picture->setAnchorPoint(engine::Vec2::ZERO);
        picture->setPreferredSize(
            engine::Size(UserSkinEffectView::kCellSize, UserSkinEffectView::kCellSize));
    }
    return picture;
}

// Looks up without inserting, unlike operator[]. The result may refer to `none` itself, so `none`
// must live as long as the result is used: the getters pass static empty lists, and the uses with
// 0u copy the number at once.
template <class Table, class Value>
const Value& entryOr(const Table& table, unsigned key, const Value& none) {
    const auto found = table.find(key);
    return found == table.end() ? none : found->second;
}

}  // namespace

UserSkinEffectView* UserSkinEffectView::create() {
    auto* view = new (std::nothrow) UserSkinEffectView();
    return engine::finishCreate(view, view && view->init());
}

bool UserSkinEffectView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    loadCCB("UserSkinEffectView", this);
    // Must be set before the request, because the answer's ids are looked up in it.
    _catalogue = GameConfig::instance().mallList.getData();
    hub()._accountDataManager.requestProperties(
        [this](const game::s2c_property_info& owned) { onPropertiesReceived(owned); });
    // Lays out what the lists hold at this moment. onPropertiesReceived only fills them and builds
    // no cells, so its items appear only if it has run by now.
    initList();
    return true;
}

void UserSkinEffectView::onEnter() {
    BaseCCBLayer::onEnter();
    // Starts the calls of update, which keep the colour-changing previews moving; onExit ends them
    // together with the touch listener.
    scheduleUpdate();
    _touchListener.start(
        this, /*swallow=*/false, [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); });
}

void UserSkinEffectView::onExit() {
    _touchListener.stop();
    unscheduleUpdate();
    BaseCCBLayer::onExit();
}

void UserSkinEffectView::update(float) {
    for (GaintBallNode* preview : _cyclingPreviews) {
        BallRenderer::updateBallVaryColor(preview);
    }
}

// Without m_listNode, initList builds no grid and onTouchBegan claims no touch.
bool UserSkinEffectView::onAssignCCBMemberVariable(engine::Ref* target,
                                                   const std::string& memberName,
                                                   engine::Node* node) {
    if (target != this) {
        return false;
    }
    return bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                            {{"m_listNode", m_listNode}, {"m_title1", m_title1}});
}

// Appends to the four lists, so it expects them to be empty. A kind whose worn id matches no item
// gets no entry in _selected and is later read as 0, its no-item cell.
void UserSkinEffectView::onPropertiesReceived(const game::s2c_property_info& owned) {
    const game::player_skin worn = hub()._accountDataManager.getAccountInfo().skin;
    BySection<unsigned> counters;
    // Cell 0 of a section is its no-item cell, so the cell of an item is its place plus one.
    const auto place = [&](const MallItem& item, const std::string& wornId) {
        unsigned& counter = counters[item.kind];
        if (item.id == wornId) {
            _selected[item.kind] = counter + 1;
        } else {
            ++counter;
        }
    };
    for (const game::property_item& property : owned.list) {
        // An id unknown to the catalogue becomes an empty item of kind 0. Items whose kind matches
        // no case below are left out of the grid.
        const auto found = _catalogue.find(property.id);
        const MallItem item = found == _catalogue.end() ? emptyItem(0) : found->second;
        switch (item.kind) {
            case GoodsHalo:
                _halos.push_back(item);
                place(item, worn.halo);
                break;
            case GoodsTrail:
                _trails.push_back(item);
                place(item, worn.trail);
                break;
            case GoodsSpore:
                _spores.push_back(item);
                // The worn spore's id is kept in the field `weight`, and the worn skin's, further
                // down, in `name`.
                place(item, worn.weight);
                break;
            case GoodsSkin:
                _skins.push_back(item);
                place(item, worn.name);
                break;
            default:
                break;
        }
    }
    // The default skins come after the owned ones and go on with the same counter, so their cells
    // follow directly in the skin section. One string serves as both id and name.
    for (const auto& entry : ISingleton<SkinManager>::instance().getDefaultPlayerSkins()) {
        MallItem item = emptyItem(GoodsSkin);
        item.id = entry.second;
        item.name = entry.second;
        _skins.push_back(item);
        place(item, worn.name);
    }
}

// Rounds up the number of cells, which is one more than the items because of the no-item cell. If
// a row held 5, 4 items would give (4 + 1 + 4) / 5 = 1 row and 5 items would give 10 / 5 = 2.
// Without items, only a section shown empty gets a row.
unsigned long UserSkinEffectView::rowsFor(std::size_t count, bool shownEmpty) {
    if (count == 0) {
        return shownEmpty ? 1 : 0;
    }
    return (count + 1 + kCellsPerRow - 1) / kCellsPerRow;
}

void UserSkinEffectView::initList() {
    // showList stops when this list has reached the number of cells, so entries left over would
    // cut its rows short.
    _cellItems.clear();
    if (!m_listNode) {
        return;
    }
    const engine::Size& area = m_listNode->getContentSize();
    _scrollView = engine::ScrollView::create(area);
    if (!_scrollView) {
        return;
    }
    _scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    m_listNode->addChild(_scrollView);

    // Only skins count a row when empty, which has to agree with the test at the start of
    // showList. The same row counts set the grid's height and the rows drawn.
    const unsigned long skinRows = rowsFor(_skins.size(), true);
    const unsigned long haloRows = rowsFor(_halos.size(), false);
    const unsigned long trailRows = rowsFor(_trails.size(), false);
    const unsigned long sporeRows = rowsFor(_spores.size(), false);
    // The margin is for four sections even if some are left out. With skins alone, 60 of the 240
    // are used and 180 stay blank at the bottom.
    const float height =
        kCellSpacing * static_cast<float>(skinRows + haloRows + trailRows + sporeRows) +
        kGridMargin;
    // Runs down from the top edge; each showList call leaves it at the top of the next section.
    float y = height;
    showList(y, _skins, GoodsSkin, skinRows);
    showList(y, _halos, GoodsHalo, haloRows);
    showList(y, _trails, GoodsTrail, trailRows);
    showList(y, _spores, GoodsSpore, sporeRows);

    // Has to follow the building of the cells, whose frames it shows. It goes through the kind
    // numbers from GoodsHalo up to GoodsSkin, and since selecting also calls wear, building the
    // grid stores the current choices again.
    for (unsigned type = GoodsHalo; type <= GoodsSkin; ++type) {
        selectSkinEffect(type, entryOr(_selected, type, 0u));
    }
    _scrollView->setContentSize(engine::Size(area.width, height));
    // Brings the top of the grid to the top of the view: an area 600 high and a grid of 1000 give
    // an offset of -400.
    _scrollView->setContentOffset(engine::Vec2(0.0f, area.height - height), false);
}

// `y` is the section's top on entry and the next section's top on return: from 1000, the header
// takes it to 950, each row takes kCellSpacing and the gap 10 more. A section that is left out
// does not change it.
void UserSkinEffectView::showList(float& y, const std::vector<MallItem>& list, int type,
                                  unsigned long rows) {
    if (list.empty() && type != GoodsSkin) {
        return;
    }
    addHeader(y, type);
    y -= kHeaderHeight;
    const unsigned key = static_cast<unsigned>(type);
    // This reference is used through the whole loop, so nothing called inside may insert into
    // _cellItems.
    std::vector<MallItem>& items = _cellItems[key];
    // The no-item cell, then one per item.
    const std::size_t cells = list.size() + 1;
    std::size_t next = 0;
    for (unsigned long row = 0; row < rows; ++row) {
        // Lowered before the row is placed, because a cell's position is its lower left corner.
        y -= kCellSpacing;
        for (int column = 0; column < kCellsPerRow && items.size() < cells; ++column) {
            const engine::Vec2 position(kFirstCellX + kCellSpacing * column, y);
            engine::Node* cell = makeCell(type, position);
            if (!cell) {
                return;
            }
            // The first cell gets the caption instead of a preview. From then on `next` stays one
            // behind the number of cells, which pairs cell 1 with item 0.
            if (items.empty()) {
                if (engine::Label* none =
                        makeBlackLabel(LocaleManager::instance().getText("not_use"), kFontSize)) {
                    none->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                    none->setPosition(kCellSize / 2.0f, kCellSize / 2.0f);
                    cell->addChild(none);
                }
                items.push_back(emptyItem(key));
            } else {
                addSkinEffect(list[next], cell);
                items.push_back(list[next]);
                ++next;
            }
            // Stored in the coordinates of the scrolled content, so it stays valid wherever the
            // grid is scrolled.
            _cellCentres[key].push_back(position +
                                        engine::Vec2(kCellSize / 2.0f, kCellSize / 2.0f));
            _scrollView->addChild(cell);
        }
    }
    y -= kSectionGap;
}

// Takes the section's top by value; showList lowers its own `y`. The title is added after the bar
// so that it is drawn over it, and either can be absent without the other.
void UserSkinEffectView::addHeader(float y, int type) {
    if (engine::Scale9Sprite* header =
            engine::Scale9Sprite::createWithSpriteFrameName("xuanKuang.png", kHeaderInsets)) {
        header->setAnchorPoint(engine::Vec2::ZERO);
        header->setPreferredSize(engine::Size(kHeaderWidth, kHeaderHeight));
        header->setPosition(0.0f, y - kHeaderHeight);
        _scrollView->addChild(header);
    }
    if (engine::Label* title = makeBlackLabel(lang(goodsKindTitleKey(type)), kFontSize)) {
        title->setAnchorPoint(engine::Vec2::ZERO);
        title->setPosition(kTitleX, y - kTitleDrop);
        _scrollView->addChild(title);
    }
}

// Builds the ground with the hidden selection frame over it; what showList adds later lies above
// both. Null when no node could be made, in which case no frame is recorded either.
engine::Node* UserSkinEffectView::makeCell(int type, const engine::Vec2& position) {
    engine::Node* cell = engine::Node::create();
    if (!cell) {
        return nullptr;
    }
    cell->setPosition(position);
    if (engine::Scale9Sprite* ground = cellPicture("gray.png")) {
        cell->addChild(ground);
    }
    // A missing frame picture still takes its place, so frames stay in cell order.
    engine::Scale9Sprite* frame = cellPicture("selectFrame.png");
    if (!frame) {
        frame = engine::Scale9Sprite::create();
    }
    frame->setVisible(false);
    cell->addChild(frame);
    // The list holds plain pointers: the frame lives as a child of its cell, so the cells must
    // stay as long as frames are selected.
    _frames[static_cast<unsigned>(type)].push_back(frame);
    return cell;
}

// If no preview can be made, the cell stays without a picture but can still be chosen, since
// showList records its item and centre regardless.
void UserSkinEffectView::addSkinEffect(MallItem item, engine::Node* cell) {
    GaintBallNode* preview = makeGoodsPreview(item, gridPreview());
    if (!preview) {
        return;
    }
    preview->setPosition(kCellSize / 2.0f, kCellSize / 2.0f);
    if (ISingleton<ParticleEffectManager>::instance().isVarible(item.id)) {
        _cyclingPreviews.push_back(preview);
    }
    cell->addChild(preview);
}

// Hides the old frame before showing the new one, so choosing the same cell again leaves its frame
// visible. That is the case in initList, where _selected already holds the index. The size tests
// cover kinds that have no cells.
void UserSkinEffectView::selectSkinEffect(unsigned type, unsigned index) {
    const std::vector<engine::Scale9Sprite*>& frames = getFrames(type);
    const auto previous = _selected.find(type);
    if (previous != _selected.end() && previous->second < frames.size()) {
        frames[previous->second]->setVisible(false);
    }
    if (index < frames.size()) {
        frames[index]->setVisible(true);
    }
    _selected[type] = index;
    const std::vector<MallItem>& items = getCellItems(type);
    if (index < items.size()) {
        wear(items[index]);
    }
}

// Here halo and skin are stored only while logged in, whereas trail and spore go to the data
// manager in either state. The no-item cell takes the same path with its empty item.
void UserSkinEffectView::wear(const MallItem& item) const {
    DataManager& data = hub();
    const bool logined = data._gameStatus.logined();
    switch (item.kind) {
        case GoodsHalo:
            if (logined) {
                data._accountDataManager.setPlayerHalo(item.id);
            }
            break;
        case GoodsTrail:
            data.setPlayerTrail(item.id);
            break;
        case GoodsSpore:
            data.setPlayerWeightSkin(item.id);
            break;
        case GoodsSkin:
            if (logined) {
                data._accountDataManager.setPlayerSkin(item.id);
            }
            break;
        default:
            break;
    }
}

bool UserSkinEffectView::onTouchBegan(engine::Touch* touch) {
    if (!_scrollView || _cellCentres.empty() || !m_listNode) {
        return false;
    }
    // A point in the view, not in the scrolled content: it only has to tell whether the touch
    // begins in the visible part of the list.
    const engine::Vec2 point = _scrollView->convertToNodeSpace(touch->getLocation());
    const engine::Size& area = m_listNode->getContentSize();
    return point.x >= 0.0f && point.x <= area.width && point.y >= 0.0f && point.y <= area.height;
}

// Tells a tap from a scroll by comparing the end point with the start on each axis; the path
// between them does not count.
void UserSkinEffectView::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 moved = touch->getLocation() - touch->getStartLocation();
    if (!_scrollView || std::fabs(moved.x) > kTapTolerance || std::fabs(moved.y) > kTapTolerance) {
        return;
    }
    // Taking off the offset turns the view point into a content point: at an offset of -400, a
    // touch at height 500 in the view lies at 900 in the grid, where the centres are measured.
    const engine::Vec2 point =
        _scrollView->convertToNodeSpace(touch->getLocation()) - _scrollView->getContentOffset();
    const float half = kCellSize / 2.0f;
    for (const int type : kSectionOrder) {
        const std::vector<engine::Vec2>& centres = getCellCentres(static_cast<unsigned>(type));
        for (unsigned index = 0; index < centres.size(); ++index) {
            if (ControlUtil::isInSquare(centres[index], half, point)) {
                selectSkinEffect(static_cast<unsigned>(type), index);
            }
        }
    }
}

// The empty list is static because a reference to it is returned; the two getters below do the
// same.
const std::vector<MallItem>& UserSkinEffectView::getCellItems(unsigned type) const {
    static const std::vector<MallItem> none;
    return entryOr(_cellItems, type, none);
}

const std::vector<engine::Scale9Sprite*>& UserSkinEffectView::getFrames(unsigned type) const {
    static const std::vector<engine::Scale9Sprite*> none;
    return entryOr(_frames, type, none);
}

const std::vector<engine::Vec2>& UserSkinEffectView::getCellCentres(unsigned type) const {
    static const std::vector<engine::Vec2> none;
    return entryOr(_cellCentres, type, none);
}

// Returns 0 both for the no-item cell and for a kind with nothing recorded.
unsigned UserSkinEffectView::getSelected(unsigned type) const {
    return entryOr(_selected, type, 0u);
}
