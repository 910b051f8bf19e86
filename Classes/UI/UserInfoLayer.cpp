/*
 * Builds the player's own user dialog and two of its pages from layouts, with figures and pictures
 * taken from the own account record. The dialog makes a page only when its tab is chosen, and
 * opening on a tab runs the same handler as a press. In each class the layout is loaded first,
 * because loading binds the node members that the later steps fill. Touch listeners and the
 * portrait observer live from onEnter to onExit. The career page keeps an open section number and
 * a flag per section, and moves its headers, panel and arrows to match them.
 */
#include "UI/UserInfoLayer.h"

#include <new>
#include <string>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/AccountPortrait.h"
#include "UI/ControlUtil.h"
#include "UI/DialogTabs.h"
#include "UI/LayoutBinding.h"
#include "UI/NodeScaling.h"
#include "UI/PlayerStanding.h"
#include "UI/UserHeadView.h"
#include "UI/UserSkinEffectView.h"
#include "Util/truncate_in_range.h"
#include "engine/NotificationCenter.h"
#include "engine/RotateTo.h"

namespace {

// The arrow's absolute angle for an open section; a closed one stands at 0.
constexpr float kArrowOpenDegrees = 180;

// Asks the data manager anew on each call and returns a value, so callers that keep references
// into the record must hold the result in a local first.
AccountInfo ownAccount() {
    return ISingleton<DataManager>::instance()._accountDataManager.getAccountInfo();
}

}  // namespace

// With nothrow a failed allocation gives null instead of an exception, and the && keeps init from
// being called on that null.
UserInfoView* UserInfoView::create() {
    auto* page = new (std::nothrow) UserInfoView();
    return engine::finishCreate(page, page && page->init());
}

bool UserInfoView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("UserInfoView", this);
    // The local record has to outlive `main`, which only refers into it.
    const AccountInfo account = ownAccount();
    const game::account_info_main& main = account.info.main;
    setMemberText(m_name, main.name.empty() ? kNamelessText : main.name);
    showPortrait(main.face);
    showLevel(main.exp);
    setMemberText(m_danLabel, lang("dan"));
    showDanAndRating(main.elo, m_danName.get(), m_danIcon.get(), m_elo.get());
    return true;
}

// The width is set again after each picture change, so portraits of different source sizes all
// come out kPortraitWidth wide.
void UserInfoView::showPortrait(const std::string& face) {
    showAccountPortrait(m_icon.get(), face);
    scaleToWidth(m_icon.get(), kPortraitWidth);
}

// Multiplies in double and narrows only the result. A share of 0.25 on a bar 400 wide gives 100.
float UserInfoView::experienceBarWidth(float fullWidth, double into, double span) {
    return static_cast<float>(fullWidth * experienceShare(into, span));
}

// Splits the total experience into a level and the progress within it. The two texts are set even
// when the layout lacks a bar; the bar itself needs both its full-size node and its filled node.
void UserInfoView::showLevel(double exp) {
    const LevelProgress progress = levelProgress(exp);
    setMemberText(m_level, "Lv." + std::to_string(progress.level));
    setMemberText(m_rate, experienceText(progress.into, progress.span));
    if (!m_current || !m_currentAll) {
        return;
    }
    // The full width is cut to a whole number before the share is taken: 300.7 becomes 300, and a
    // share of one half then fills 150.
    const float fullWidth =
        static_cast<float>(truncate_in_range<int>(m_currentAll->getContentSize().width));
    // Only the width follows the progress; the filled part keeps its own height.
    m_current->setPreferredSize(
        engine::Size(experienceBarWidth(fullWidth, progress.into, progress.span),
                     m_current->getContentSize().height));
}

// The notification's object is ignored: the portrait is read from the account again, so the
// account must hold the new one before "changeHead" is posted.
void UserInfoView::changeHead(engine::Ref*) { showPortrait(ownAccount().info.main.face); }

void UserInfoView::onEnter() {
    BaseCCBLayer::onEnter();
    // The callback captures this page, so the registration must end in onExit, or a later
    // notification would reach a page that has left the stage.
    engine::NotificationCenter::getInstance()->addObserver(
        this, "changeHead", [this](engine::Ref* object) { changeHead(object); });
    // Claims touches wherever they begin, without swallowing them, and leaves the hit test to
    // onTouchEnded.
    _touchListener.start(this, false, ScreenTouchListener::claimAll,
                         [this](engine::Touch* touch) { onTouchEnded(touch); });
}

void UserInfoView::onExit() {
    _touchListener.stop();
    engine::NotificationCenter::getInstance()->removeObserver(this, "changeHead");
    BaseCCBLayer::onExit();
}

// Only the end point is tested, against m_head and not the picture m_icon, so a touch that began
// elsewhere and ends there opens the choice too. Without m_showNode there is nothing to hold the
// new dialog, so nothing is made.
void UserInfoView::onTouchEnded(engine::Touch* touch) {
    if (!m_showNode || !ControlUtil::isTouchInside(m_head.get(), touch, 0)) {
        return;
    }
    if (UserHeadView* choice = UserHeadView::create()) {
        m_showNode->addChild(choice);
    }
}

// The page offers its layout no control handlers; its input comes through the touch listener
// alone.
engine::Control::Handler UserInfoView::onResolveControlSelector(engine::Ref*, const std::string&) {
    return {};
}

// Binds nodes by the names used in the layout. A new node member needs an entry here, otherwise it
// stays null after loading. Nodes meant for another target are refused before the table is
// searched.
bool UserInfoView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                             engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_danIcon", m_danIcon},
                                               {"m_danLabel", m_danLabel},
                                               {"m_danName", m_danName},
                                               {"m_elo", m_elo},
                                               {"m_head", m_head},
                                               {"m_icon", m_icon},
                                               {"m_showNode", m_showNode},
                                               {"m_name", m_name},
                                               {"m_level", m_level},
                                               {"m_rate", m_rate},
                                               {"m_currentAll", m_currentAll},
                                               {"m_current", m_current}});
}

UserCareerView* UserCareerView::create() {
    auto* page = new (std::nothrow) UserCareerView();
    return engine::finishCreate(page, page && page->init());
}

bool UserCareerView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("UserCareerView", this);
    initSelfInfo();
    // refresh moves the panel but does not show it, so it is made visible here. The page thus
    // starts with section 0 open: its flag goes from false to true and the two headers below it
    // move down.
    setMemberVisible(m_content, true);
    refresh(0);
    return true;
}

// Fills the page once, from a single copy of the record, so that all the figures belong to the
// same state of the account.
void UserCareerView::initSelfInfo() {
    const AccountInfo account = ownAccount();
    showAccountPortrait(m_headIcon.get(), account.info.main.face);
    setMemberText(m_gameCntLabel, lang("total_number_of_matches"));
    setMemberText(m_winCntLabel, lang("total_champion"));
    setMemberText(m_eatCntLabel, lang("total_player_number_of_phagocytic"));
    setMemberText(m_killCntLabel, lang("total_number_of_phagocytic"));
    setMemberText(m_maxWeightLabel, lang("maximum_weight"));
    setMemberText(m_danLabel, lang("dan"));
    setMemberText(m_label1, lang("game_data"));
    setMemberText(m_label2, lang("personal_honor"));
    setMemberText(m_label3, lang("game_record"));
    showDanAndRating(account.info.main.elo, m_danName.get(), m_danIcon.get(), m_elo.get());

    const game::achievement_info& career = account.info.achievement;
    setMemberText(m_gameCnt, std::to_string(career.game_count));
    setMemberText(m_winCnt, std::to_string(career.win_count));
    setMemberText(m_eatCnt, std::to_string(career.eat_count));
    setMemberText(m_killCnt, std::to_string(career.kill_count));
    std::string unit;
    std::string number;
    // The unit comes before the number in the arguments but after it in the shown text. Both are
    // strings, so swapping them would still compile.
    ControlUtil::getUnitFormat(career.max_weight, unit, number, false);
    setMemberText(m_maxWeight, number + unit);
}

// The index is not checked here, so `section` must lie within 0 to 2. The result is null when the
// layout did not bind that arrow, which turnArrow tests for.
engine::Sprite* UserCareerView::arrow(int section) const {
    const std::array<engine::Sprite*, kSectionCount> arrows{m_state1.get(), m_state2.get(),
                                                            m_state3.get()};
    return arrows[section];
}

// Same range rule as arrow; placeHeaders skips a header that is null.
engine::Node* UserCareerView::header(int section) const {
    const std::array<engine::Node*, kSectionCount> headers{m_title1.get(), m_title2.get(),
                                                           m_title3.get()};
    return headers[section];
}

// The node whose bounds decide a tap on the section, separate from the header node that gets
// moved.
engine::Node* UserCareerView::tapArea(int section) const {
    const std::array<engine::Node*, kSectionCount> areas{m_click1.get(), m_click2.get(),
                                                         m_click3.get()};
    return areas[section];
}

// Reads the section's flag as it was before the change: an open section's arrow goes to 0, a
// closed one's to 180. Callers must therefore flip _sectionOpen after this call, not before it.
// The angles are absolute, so a turn cut short still ends exactly right.
void UserCareerView::turnArrow(int section) {
    engine::Sprite* turning = arrow(section);
    if (!turning) {
        return;
    }
    // A turn still running from a quick earlier tap must not fight this one.
    turning->stopAllActions();
    turning->runAction(
        engine::RotateTo::create(kArrowSeconds, _sectionOpen[section] ? 0 : kArrowOpenDegrees));
}

// Computes each position from the first header, which never moves, so repeated calls do not add
// up. With the first at y 600 and section 0 open, the others stand at 600 - 55 - 350 = 195 and 600
// - 110 - 350 = 140; with all closed they stand at 545 and 490.
void UserCareerView::placeHeaders(int open) {
    if (!m_title1) {
        return;
    }
    const engine::Vec2 first = m_title1->getPosition();
    for (int section = 1; section < kSectionCount; ++section) {
        const bool belowOpen = open != kNoSection && section > open;
        const float y =
            first.y - kHeaderStep * static_cast<float>(section) - (belowOpen ? kPanelHeight : 0);
        if (engine::Node* moved = header(section)) {
            moved->setPosition(first.x, y);
        }
    }
    // With the first header at 600 and section 1 open, the panel goes to 600 - 30 - 55 = 515. When
    // all are closed it stays where it was, and closeSections hides it.
    if (open != kNoSection && m_content) {
        m_content->setPosition(0, first.y - kPanelOffset - kHeaderStep * static_cast<float>(open));
    }
}

// Expects a closed section, since the flag is flipped and not set. An index out of range changes
// nothing, which also protects the unchecked array accesses below. The arrow is turned before the
// flip because turnArrow reads the old flag.
void UserCareerView::refresh(int section) {
    if (section < 0 || section >= kSectionCount) {
        return;
    }
    turnArrow(section);
    placeHeaders(section);
    _sectionOpen[section] = !_sectionOpen[section];
    _openSection = section;
}

// Turns no arrow: the caller has to turn back the open one first, while its flag is still set.
void UserCareerView::closeSections() {
    placeHeaders(kNoSection);
    _sectionOpen.fill(false);
    _openSection = kNoSection;
    setMemberVisible(m_content, false);
}

// Decides at the start of a touch whether the page claims it; touches outside the three tap areas
// are left alone.
bool UserCareerView::touchesHeader(engine::Touch* touch) const {
    for (int section = 0; section < kSectionCount; ++section) {
        if (ControlUtil::isTouchInside(tapArea(section), touch, 0)) {
            return true;
        }
    }
    return false;
}

// Acts on the section under the end point, which may differ from the one where the touch began.
// With section 0 open, a tap on 1 turns arrow 0 back, clears its flag and opens 1. A second tap on
// 1 turns its arrow back and closes everything.
void UserCareerView::onTouchEnded(engine::Touch* touch) {
    for (int section = 0; section < kSectionCount; ++section) {
        if (!ControlUtil::isTouchInside(tapArea(section), touch, 0)) {
            continue;
        }
        if (_openSection != kNoSection) {
            const int open = _openSection;
            turnArrow(open);
            _sectionOpen[open] = !_sectionOpen[open];
            if (open == section) {
                closeSections();
                continue;
            }
        }
        // closeSections may have hidden the panel earlier, so it is shown again before a section
        // opens.
        setMemberVisible(m_content, true);
        refresh(section);
    }
}

void UserCareerView::onEnter() {
    BaseCCBLayer::onEnter();
    _touchListener.start(
        this, false, [this](engine::Touch* touch) { return touchesHeader(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); });
}

void UserCareerView::onExit() {
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

engine::Control::Handler UserCareerView::onResolveControlSelector(engine::Ref*,
                                                                  const std::string&) {
    return {};
}

// The keys are the layout's node names, and the helpers that pick by section rely on the numbered
// ones being bound to the members with the same number.
bool UserCareerView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                               engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_state1", m_state1},
                                               {"m_state2", m_state2},
                                               {"m_state3", m_state3},
                                               {"m_title1", m_title1},
                                               {"m_title2", m_title2},
                                               {"m_title3", m_title3},
                                               {"m_click1", m_click1},
                                               {"m_click2", m_click2},
                                               {"m_click3", m_click3},
                                               {"m_content", m_content},
                                               {"m_label1", m_label1},
                                               {"m_label2", m_label2},
                                               {"m_label3", m_label3},
                                               {"m_headIcon", m_headIcon},
                                               {"m_danIcon", m_danIcon},
                                               {"m_danLabel", m_danLabel},
                                               {"m_danName", m_danName},
                                               {"m_elo", m_elo},
                                               {"m_gameCntLabel", m_gameCntLabel},
                                               {"m_gameCnt", m_gameCnt},
                                               {"m_winCntLabel", m_winCntLabel},
                                               {"m_winCnt", m_winCnt},
                                               {"m_eatCntLabel", m_eatCntLabel},
                                               {"m_eatCnt", m_eatCnt},
                                               {"m_killCntLabel", m_killCntLabel},
                                               {"m_killCnt", m_killCnt},
                                               {"m_maxWeightLabel", m_maxWeightLabel},
                                               {"m_maxWeight", m_maxWeight}});
}

UserBGView* UserBGView::create(int tab) {
    auto* dialog = new (std::nothrow) UserBGView();
    return engine::finishCreate(dialog, dialog && dialog->init(tab));
}

bool UserBGView::init(int tab) {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    // Centred on its position, so that the root covers the window whatever its size.
    if (engine::Node* root = loadCCB("UserBGView", this)) {
        root->setIgnoreAnchorPointForPosition(false);
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    setMemberTitle(m_InfoBtn, lang("information"));
    setMemberTitle(m_careerBtn, lang("record"));
    setMemberTitle(m_skinEffectBtn, lang("skin_effect"));
    // Calls the press handlers directly, which works because they ignore their sender. It has to
    // follow loadCCB, since the handlers pass on the bound buttons and content node.
    if (tab == kInfoTab) {
        onInfoClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    } else if (tab == kSkinEffectTab) {
        onSkinEffectClick(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
    }
    return true;
}

void UserBGView::onEnter() {
    BaseCCBLayer::onEnter();
    // Swallows what it claims, unlike the listeners of the pages here, and needs no end callback
    // because taking the touch is its whole effect.
    _touchListener.start(this, true, ScreenTouchListener::claimAll);
}

void UserBGView::onExit() {
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

void UserBGView::onCloseClick(engine::Ref*, engine::Control::EventType) { closeLayer(); }

// The page's own button goes first and the other tabs' buttons into the list, so a new tab must be
// added to the list of every tab handler. The page comes from a function, which leaves the moment
// of its creation to showTabPage.
void UserBGView::onInfoClick(engine::Ref*, engine::Control::EventType) {
    showTabPage(m_InfoBtn.get(), {m_careerBtn.get(), m_skinEffectBtn.get()}, m_showNode.get(),
                [] { return UserInfoView::create(); });
}

void UserBGView::onCareerClick(engine::Ref*, engine::Control::EventType) {
    showTabPage(m_careerBtn.get(), {m_InfoBtn.get(), m_skinEffectBtn.get()}, m_showNode.get(),
                [] { return UserCareerView::create(); });
}

void UserBGView::onSkinEffectClick(engine::Ref*, engine::Control::EventType) {
    showTabPage(m_skinEffectBtn.get(), {m_InfoBtn.get(), m_careerBtn.get()}, m_showNode.get(),
                [] { return UserSkinEffectView::create(); });
}

// Connects the layout's selector names to the handlers; a selector aimed at another target gets an
// empty handler.
engine::Control::Handler UserBGView::onResolveControlSelector(engine::Ref* target,
                                                              const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &UserBGView::onCloseClick},
                                 {"onInfoClick", &UserBGView::onInfoClick},
                                 {"onCareerClick", &UserBGView::onCareerClick},
                                 {"onSkinEffectClick", &UserBGView::onSkinEffectClick}});
}

bool UserBGView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                           engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_showNode", m_showNode},
                                               {"m_careerBtn", m_careerBtn},
                                               {"m_InfoBtn", m_InfoBtn},
                                               {"m_skinEffectBtn", m_skinEffectBtn}});
}
