// The portrait choice: the dialog UserHeadView and its page HeadView, a horizontal strip of the
// six default portraits. A touch that begins on a portrait marks it and, while logged in,
// makes it the account's portrait at once; the page posts "changeHead" whenever it leaves the
// stage, so that the pages showing the portrait show it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "Util/contiguous_hash.h"
#include "engine/ControlButton.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

class HeadView : public BaseCCBLayer {
public:
    static constexpr unsigned kPortraitCount = 6;
    // Portraits fill this share of their square.
    static constexpr float kPortraitShare = 0.7f;

    static HeadView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Fills the strip: one square of the list's height per portrait, the strip scrolled to its
    // start.
    void createList();
    // Marks portrait `n` (1 to 6) alone and, while logged in, stores it as the account's.
    void selectHeadIcon(unsigned n);

    // 0 while none is marked.
    unsigned getSelectedHead() const { return _selectedHead; }
    engine::ScrollView* getScrollView() const { return _scrollView; }

protected:
    HeadView() = default;

private:
    using Positions = contiguous_hash<chash_map_config_t<unsigned, engine::Vec2>>;

    // Claims the touch only when it begins on a portrait, which it then selects.
    bool onTouchBegan(engine::Touch* touch);
    float listHeight() const;

    ScreenTouchListener _touchListener;
    // A child of m_listNode, which keeps it.
    engine::ScrollView* _scrollView = nullptr;
    CCSafeObject<engine::Node> m_listNode;
    // Each portrait's centre in the strip's content.
    Positions _positions;
    unsigned _selectedHead = 0;
    // Index: portrait number - 1.
    std::vector<CCSafeObject<engine::Sprite>> _selectionFrames;
};

class UserHeadView : public BaseCCBLayer {
public:
    static UserHeadView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);

protected:
    UserHeadView() = default;

private:
    ScreenTouchListener _touchListener;
    CCSafeObject<engine::Node> m_showNode;
    // The tab of the portrait page, the only tab with a page.
    CCSafeObject<engine::ControlButton> m_headBtn;
};
