// The skin-and-effect choice: what the player owns, in a vertically scrolling grid of four
// sections (skins with the built-in ones after them, halos, ghost trails, spores), each opened
// by a cell for none of its kind. The cell of the item worn carries a frame; a tap frames
// another cell and, while logged in, makes its item the one worn. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Data/MallList.h"
#include "Server/ServerMessages.h"
#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "Util/contiguous_hash.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"

class GaintBallNode;

class UserSkinEffectView : public BaseCCBLayer {
public:
    static constexpr float kCellSize = 200.0f;
    static constexpr float kCellSpacing = 210.0f;
    static constexpr int kCellsPerRow = 5;
    // How far a tap may move on either axis before it counts as a scroll.
    static constexpr float kTapTolerance = 10.0f;

    // Null when the view could not be made.
    static UserSkinEffectView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Effects whose colours cycle get new ones every frame.
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Sorts the owned goods into the sections and finds the index of each item worn.
    void onPropertiesReceived(const game::s2c_property_info& owned);
    void initList();
    // Adds one section of `rows` rows below the running top edge `y`, which it moves down.
    void showList(float& y, const std::vector<MallItem>& list, int type, unsigned long rows);
    void addSkinEffect(MallItem item, engine::Node* cell);
    // Frames cell `index` of section `type` and wears its item.
    void selectSkinEffect(unsigned type, unsigned index);

    // What tests read: per section, the item, the frame and the centre of each cell in order.
    engine::ScrollView* getScrollView() const { return _scrollView; }
    const std::vector<MallItem>& getCellItems(unsigned type) const;
    const std::vector<engine::Scale9Sprite*>& getFrames(unsigned type) const;
    const std::vector<engine::Vec2>& getCellCentres(unsigned type) const;
    // The framed cell of a section; 0 when none was framed yet.
    unsigned getSelected(unsigned type) const;
    const std::vector<GaintBallNode*>& getCyclingPreviews() const { return _cyclingPreviews; }

    // Bound from the layout document; each may be null when the document lacks it.
    CCSafeObject<engine::Node> m_listNode;
    CCSafeObject<engine::Node> m_title1;

private:
    template <class Value>
    using BySection = contiguous_hash<chash_map_config_t<unsigned, Value>>;

    UserSkinEffectView() = default;

    // Rows of a section with `count` items besides its no-item cell.
    static unsigned long rowsFor(std::size_t count, bool shownEmpty);
    void addHeader(float y, int type);
    engine::Node* makeCell(int type, const engine::Vec2& position);
    void wear(const MallItem& item) const;

    ScreenTouchListener _touchListener;
    // A child of m_listNode, which holds it.
    engine::ScrollView* _scrollView = nullptr;
    MallList::table_t _catalogue;
    std::vector<MallItem> _halos;
    std::vector<MallItem> _spores;
    std::vector<MallItem> _trails;
    std::vector<MallItem> _skins;
    BySection<std::vector<MallItem>> _cellItems;
    BySection<unsigned> _selected;
    BySection<std::vector<engine::Vec2>> _cellCentres;
    // Children of the grid's cells, which hold them.
    BySection<std::vector<engine::Scale9Sprite*>> _frames;
    std::vector<GaintBallNode*> _cyclingPreviews;
};
