// The player's own user dialog (UserBGView) and its pages: the information page (name, portrait,
// level with its experience bar, dan tier and rating; a tap on the portrait opens the portrait
// choice), the career page (the career figures under three collapsible sections) and the skin
// and effect choice. Every figure comes from the own account record when a page is made.
#pragma once

#include <array>
#include <string>

#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

class UserInfoView : public BaseCCBLayer {
public:
    // The portrait is drawn this wide.
    static constexpr float kPortraitWidth = 150;
    // What an account without a name shows.
    static constexpr const char* kNamelessText = "YOUR NAME";

    static UserInfoView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // The observer of "changeHead": shows the account's portrait again.
    void changeHead(engine::Ref* object);

    // The filled part of a bar `fullWidth` wide for `into` of `span`, both taken as whole
    // numbers; the whole bar when the span is empty or not finite, as only a corrupt level
    // table gives it.
    static float experienceBarWidth(float fullWidth, double into, double span);

protected:
    UserInfoView() = default;

private:
    void showPortrait(const std::string& face);
    void showLevel(double exp);
    // Opens the portrait choice when the touch ends inside the portrait.
    void onTouchEnded(engine::Touch* touch);

    ScreenTouchListener _touchListener;
    CCSafeObject<engine::Sprite> m_danIcon;
    CCSafeObject<engine::Label> m_danLabel;
    CCSafeObject<engine::Label> m_danName;
    CCSafeObject<engine::Label> m_elo;
    CCSafeObject<engine::Sprite> m_head;
    CCSafeObject<engine::Sprite> m_icon;
    CCSafeObject<engine::Node> m_showNode;
    CCSafeObject<engine::Label> m_name;
    CCSafeObject<engine::Label> m_level;
    CCSafeObject<engine::Label> m_rate;
    CCSafeObject<engine::Scale9Sprite> m_currentAll;
    CCSafeObject<engine::Scale9Sprite> m_current;
};

class UserCareerView : public BaseCCBLayer {
public:
    static constexpr int kNoSection = -1;
    static constexpr int kSectionCount = 3;
    // Distances in design units: between the closed headers, from the open header down to the
    // panel, and how far the headers below an open one move down.
    static constexpr float kHeaderStep = 55;
    static constexpr float kPanelOffset = 30;
    static constexpr float kPanelHeight = 350;
    // How long an arrow takes to turn.
    static constexpr float kArrowSeconds = 0.1f;

    static UserCareerView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Fills portrait, dan tier, rating, captions and figures from the own account record.
    void initSelfInfo();
    // Opens section `section` (0 to 2): its arrow turns, the panel moves under its header and
    // the headers below move down.
    void refresh(int section);

    int getOpenSection() const { return _openSection; }

protected:
    UserCareerView() = default;

private:
    engine::Sprite* arrow(int section) const;
    engine::Node* header(int section) const;
    engine::Node* tapArea(int section) const;
    bool touchesHeader(engine::Touch* touch) const;
    void onTouchEnded(engine::Touch* touch);
    void turnArrow(int section);
    void closeSections();
    // The headers, and the panel under an open one, where they stand while section `open` is
    // open (kNoSection: all closed).
    void placeHeaders(int open);

    ScreenTouchListener _touchListener;
    CCSafeObject<engine::Sprite> m_state1;
    CCSafeObject<engine::Sprite> m_state2;
    CCSafeObject<engine::Sprite> m_state3;
    CCSafeObject<engine::Node> m_title1;
    CCSafeObject<engine::Node> m_title2;
    CCSafeObject<engine::Node> m_title3;
    CCSafeObject<engine::Scale9Sprite> m_click1;
    CCSafeObject<engine::Scale9Sprite> m_click2;
    CCSafeObject<engine::Scale9Sprite> m_click3;
    CCSafeObject<engine::Node> m_content;
    CCSafeObject<engine::Label> m_label1;
    CCSafeObject<engine::Label> m_label2;
    CCSafeObject<engine::Label> m_label3;
    CCSafeObject<engine::Sprite> m_headIcon;
    CCSafeObject<engine::Sprite> m_danIcon;
    CCSafeObject<engine::Label> m_danLabel;
    CCSafeObject<engine::Label> m_danName;
    CCSafeObject<engine::Label> m_elo;
    CCSafeObject<engine::Label> m_gameCntLabel;
    CCSafeObject<engine::Label> m_gameCnt;
    CCSafeObject<engine::Label> m_winCntLabel;
    CCSafeObject<engine::Label> m_winCnt;
    CCSafeObject<engine::Label> m_eatCntLabel;
    CCSafeObject<engine::Label> m_eatCnt;
    CCSafeObject<engine::Label> m_killCntLabel;
    CCSafeObject<engine::Label> m_killCnt;
    CCSafeObject<engine::Label> m_maxWeightLabel;
    CCSafeObject<engine::Label> m_maxWeight;
    int _openSection = kNoSection;
    std::array<bool, kSectionCount> _sectionOpen{};
};

// The dialog: three tab buttons over one content node that holds the page of the disabled
// button. Modal: while it is on the stage it takes every touch its pages leave to it.
class UserBGView : public BaseCCBLayer {
public:
    static constexpr int kInfoTab = 0;
    static constexpr int kSkinEffectTab = 1;

    // Null when the initialisation fails.
    static UserBGView* create(int tab);

    // Opens on `tab`: kInfoTab, kSkinEffectTab, or for any other value no page and the buttons
    // as the layout has them.
    virtual bool init(int tab);
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    // Each tab press drops the page shown and makes a fresh one.
    void onInfoClick(engine::Ref* sender, engine::Control::EventType event);
    void onCareerClick(engine::Ref* sender, engine::Control::EventType event);
    void onSkinEffectClick(engine::Ref* sender, engine::Control::EventType event);

protected:
    UserBGView() = default;
    // The dialog is made only with its tab.
    using BaseCCBLayer::init;

private:
    ScreenTouchListener _touchListener;
    CCSafeObject<engine::Node> m_showNode;
    CCSafeObject<engine::ControlButton> m_careerBtn;
    CCSafeObject<engine::ControlButton> m_InfoBtn;
    CCSafeObject<engine::ControlButton> m_skinEffectBtn;
};
