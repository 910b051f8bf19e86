// Every layout document the screens load by name, checked against what its screen binds: the
// member names with the kind of node each expects, the handler names, the control event that
// fires them, and the sizes and placements the screens' code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/AnimationManager.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingLayoutOwner.h"

namespace {

using engine::Control;

// N any node, S sprite, NINE nine-slice sprite, L text label, B push button.
enum class Kind { N, S, NINE, L, B };

// One name that a document assigns to its owner, with the kind of node it must turn out to be. The
// check goes by dynamic type, so a subclass of the expected class passes as well.
struct Member {
    const char* name;
    Kind kind;
};

// One row of the census. The order within both lists is free, because the test sorts them before
// comparing, but they must be complete and duplicates count: a name the document binds twice would
// have to stand here twice.
struct Document {
    const char* name;
    std::vector<Member> members;
    std::vector<const char*> selectors;
};

// Each row becomes one run of the EveryDocument test, so adding a document here is enough to have
// it checked. An empty list is a claim too: VoiceRecord must bind no member and ask for no
// handler, and ListCell must bind its one label and have no control that fires anything.
const Document kCensus[] = {
    {"LoadingScene",
     {{"m_progressNode", Kind::N},
      {"m_debugNode", Kind::N},
      {"m_btnRefresh", Kind::B},
      {"m_refresh", Kind::S},
      {"m_debugBtnGo", Kind::B}},
     {"onDebugGo", "onDebugRefresh"}},
    {"BgView",
     {{"m_tipsNode", Kind::N},
      {"m_userPortrait", Kind::S},
      {"m_signTip", Kind::S},
      {"m_userNameLabel", Kind::L},
      {"m_level", Kind::L},
      {"m_infoBtn", Kind::B},
      {"m_skinBtn", Kind::B},
      {"m_shopBtn", Kind::B},
      {"m_musicBtn", Kind::B},
      {"m_signBtn", Kind::B}},
     {"onSkinClick", "onMusicClick", "onShopClick", "onSignClick", "onInfoClick"}},
    {"MainScene",
     {{"m_nameNode", Kind::N},
      {"m_droplistNode", Kind::N},
      {"m_infoList", Kind::N},
      {"m_teamTip", Kind::L},
      {"m_name_title", Kind::L},
      {"m_server_title", Kind::L},
      {"m_start_game_btn", Kind::B},
      {"m_teamBtn", Kind::B}},
     {"onStartGame", "onRefreshClick", "onDropDownClick", "onTeamClick"}},
    {"ListCell", {{"m_cellNameLabel", Kind::L}}, {}},
    {"Rank",
     {{"m_title", Kind::L},
      {"m_rank", Kind::L},
      {"m_close", Kind::L},
      {"m_level", Kind::L},
      {"m_rate", Kind::L},
      {"m_addExp", Kind::L},
      {"m_currentAll", Kind::NINE},
      {"m_current", Kind::S},
      {"m_currentNode", Kind::N},
      {"m_danIcon", Kind::S},
      {"m_danLabel", Kind::L},
      {"m_danName", Kind::L},
      {"m_elo", Kind::L}},
     {}},
    {"RankList",
     {{"m_listNode", Kind::N},
      {"m_selfRank", Kind::L},
      {"m_selfAll3Rank", Kind::S},
      {"m_selfName", Kind::L},
      {"m_selfWeight", Kind::L},
      {"m_selfKillCnt", Kind::L},
      {"m_title", Kind::L},
      {"m_smallTitle", Kind::L},
      {"m_rank", Kind::L},
      {"m_name", Kind::L},
      {"m_wight", Kind::L},
      {"m_killCnt", Kind::L},
      {"m_close", Kind::B}},
     {"onBackClick"}},
    {"RankCell",
     {{"m_rankLabel", Kind::L},
      {"m_all3Rank", Kind::S},
      {"m_nameLabel", Kind::L},
      {"m_weightLabel", Kind::L},
      {"m_killCntLabel", Kind::L}},
     {}},
    {"SettingView",
     {{"m_accountBtn", Kind::B}, {"m_gameBtn", Kind::B}, {"m_showNode", Kind::N}},
     {"onCloseClick", "onAccountClick", "onGameClick"}},
    {"AccountSettingView",
     {{"m_facebookBtn", Kind::B},
      {"m_likeBtn", Kind::B},
      {"m_shareBtn", Kind::B},
      {"m_logoutBtn", Kind::B},
      {"m_infoNode", Kind::N},
      {"m_visitorNode", Kind::N},
      {"m_icon", Kind::S},
      {"m_userName", Kind::L},
      {"m_uid", Kind::L},
      {"m_tips", Kind::L},
      {"m_tip1", Kind::L},
      {"m_tip2", Kind::L},
      {"m_tip3", Kind::L},
      {"m_tip4", Kind::L}},
     {"onFacebookClick", "onLikeClick", "onShareClick", "onLogoutClick"}},
    {"MusicView",
     {{"m_MusicNode", Kind::N},
      {"m_SoundNode", Kind::N},
      {"m_VoiceNode", Kind::N},
      {"m_Music", Kind::S},
      {"m_Sound", Kind::S},
      {"m_Voice", Kind::S},
      {"m_musicLabel", Kind::L},
      {"m_soundLabel", Kind::L},
      {"m_voiceLabel", Kind::L}},
     {"onCloseClick"}},
    {"SignRwdView",
     {{"m_listNode", Kind::N},
      {"m_rwdBtn", Kind::B},
      {"m_title", Kind::L},
      {"m_tipLabel", Kind::L}},
     {"onCloseClick", "onReceiveClick"}},
    {"SignRwdCell",
     {{"m_receivedBg", Kind::N},
      {"m_receiveBg", Kind::N},
      {"m_receivedTip", Kind::N},
      {"m_dayNum", Kind::L},
      {"m_num", Kind::L},
      {"m_receivedTipLabel", Kind::L},
      {"m_canReceive", Kind::S},
      {"m_receiveSprite", Kind::S}},
     {}},
    {"ShopView",
     {{"m_listNode", Kind::N},
      {"m_pageNode", Kind::N},
      {"m_open", Kind::N},
      {"m_menuBg", Kind::NINE},
      {"m_typeText", Kind::L},
      {"m_status", Kind::S},
      {"m_skinBtn", Kind::B},
      {"m_haloBtn", Kind::B},
      {"m_sporeBtn", Kind::B},
      {"m_ghostBtn", Kind::B},
      {"m_haveBtn", Kind::B},
      {"m_allBtn", Kind::B},
      {"m_closeBtn", Kind::B},
      {"m_socialNum", Kind::L},
      {"m_buyNum", Kind::L},
      {"m_playNum", Kind::L}},
     {"onCloseClick", "onSkinClick", "onHaloClick", "onSporeClick", "onGhostClick", "onAllClick",
      "onHaveClick"}},
    {"ShopGoodsCell",
     {{"m_goodsIcon", Kind::S},
      {"m_goodsName", Kind::L},
      {"m_custType", Kind::S},
      {"m_skinEffect", Kind::N},
      {"m_num", Kind::L},
      {"m_buy", Kind::B}},
     {"onBuyClick"}},
    {"ShopGoodsDetailView",
     {{"m_touchBg", Kind::NINE},
      {"m_goodsIcon", Kind::S},
      {"m_goodsName", Kind::L},
      {"m_describe", Kind::L},
      {"m_custType", Kind::S},
      {"m_num", Kind::L},
      {"m_buy", Kind::B},
      {"m_skinEffect", Kind::N}},
     {"onBuyClick"}},
    {"UserSkinEffectView", {{"m_listNode", Kind::N}, {"m_title1", Kind::N}}, {}},
    {"TeamPlayView",
     {{"m_startBtn", Kind::B},
      {"m_inviteBtn", Kind::B},
      {"m_listNode", Kind::N},
      {"m_teamName", Kind::L},
      {"m_add", Kind::S},
      {"m_showNode", Kind::N},
      {"m_rootNode", Kind::N}},
     {"onCloseClick", "onStartGame", "onInviteClick"}},
    {"TeamPlayCell",
     {{"m_headIcon", Kind::S},
      {"m_sexIcon", Kind::S},
      {"m_btnIcon", Kind::S},
      {"m_playerName", Kind::L},
      {"m_tipLabel", Kind::L},
      {"m_nickName", Kind::N},
      {"m_editNickName", Kind::N},
      {"m_extBtn", Kind::B}},
     {"onExtClick"}},
    {"TeamPlayCellTemp",
     {{"m_remarkBtn", Kind::B}, {"m_bootBtn", Kind::B}},
     {"onRemarkClick", "onBootClick"}},
    {"TeamInviteView",
     {{"m_recentBtn", Kind::B},
      {"m_onlineBtn", Kind::B},
      {"m_inviteBtn", Kind::B},
      {"m_select", Kind::S},
      {"m_unselect", Kind::S},
      {"m_listNode", Kind::N},
      {"m_nameLabel", Kind::L},
      {"m_stateLabel", Kind::L},
      {"m_selectLabel", Kind::L}},
     {"onCloseClick", "onRecentClick", "onOnlineClick", "onInviteClick"}},
    {"TeamInviteCell",
     {{"m_select", Kind::S},
      {"m_unselect", Kind::S},
      {"m_headIcon", Kind::S},
      {"m_stateIcon", Kind::S},
      {"m_playerName", Kind::L},
      {"m_state", Kind::L}},
     {}},
    {"UserBGView",
     {{"m_showNode", Kind::N},
      {"m_careerBtn", Kind::B},
      {"m_InfoBtn", Kind::B},
      {"m_skinEffectBtn", Kind::B}},
     {"onCloseClick", "onInfoClick", "onCareerClick", "onSkinEffectClick"}},
    {"UserInfoView",
     {{"m_danIcon", Kind::S},
      {"m_danLabel", Kind::L},
      {"m_danName", Kind::L},
      {"m_elo", Kind::L},
      {"m_head", Kind::S},
      {"m_icon", Kind::S},
      {"m_showNode", Kind::N},
      {"m_name", Kind::L},
      {"m_level", Kind::L},
      {"m_rate", Kind::L},
      {"m_currentAll", Kind::NINE},
      {"m_current", Kind::NINE}},
     {}},
    {"UserCareerView",
     {{"m_state1", Kind::S},       {"m_state2", Kind::S},      {"m_state3", Kind::S},
      {"m_title1", Kind::N},       {"m_title2", Kind::N},      {"m_title3", Kind::N},
      {"m_click1", Kind::NINE},    {"m_click2", Kind::NINE},   {"m_click3", Kind::NINE},
      {"m_content", Kind::N},      {"m_label1", Kind::L},      {"m_label2", Kind::L},
      {"m_label3", Kind::L},       {"m_headIcon", Kind::S},    {"m_danIcon", Kind::S},
      {"m_danLabel", Kind::L},     {"m_danName", Kind::L},     {"m_elo", Kind::L},
      {"m_gameCntLabel", Kind::L}, {"m_gameCnt", Kind::L},     {"m_winCntLabel", Kind::L},
      {"m_winCnt", Kind::L},       {"m_eatCntLabel", Kind::L}, {"m_eatCnt", Kind::L},
      {"m_killCntLabel", Kind::L}, {"m_killCnt", Kind::L},     {"m_maxWeightLabel", Kind::L},
      {"m_maxWeight", Kind::L}},
     {}},
    {"UserHeadView", {{"m_headBtn", Kind::B}, {"m_showNode", Kind::N}}, {"onCloseClick"}},
    {"HeadView", {{"m_listNode", Kind::N}}, {}},
    {"VoiceRecord", {}, {}},
};

// Names the document in test output.
void PrintTo(const Document& document, std::ostream* out) { *out << document.name; }

// A null node fails for each kind, as N compares with null and dynamic_cast turns a null pointer
// into null. N accepts any class, so a row that uses it proves only that the member is bound, not
// what can be done with it.
bool isOfKind(engine::Node* node, Kind kind) {
    switch (kind) {
        case Kind::N:
            return node != nullptr;
        case Kind::S:
            return dynamic_cast<engine::Sprite*>(node) != nullptr;
        case Kind::NINE:
            return dynamic_cast<engine::Scale9Sprite*>(node) != nullptr;
        case Kind::L:
            return dynamic_cast<engine::Label*>(node) != nullptr;
        case Kind::B:
            return dynamic_cast<engine::ControlButton*>(node) != nullptr;
    }
    // Reached only with a value outside the enumerators; without it such a value would run off the
    // end of a function that must return a result.
    return false;
}

// Takes the list by value and sorts that copy, so the caller's list keeps its order. Both sides of
// a comparison go through it, since binding follows the order of nodes in the document and the
// table does not.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Visits depth first, a node before its children, and starts with the given node, so a root that
// is itself a control is included. It goes on below a control as well, which reaches controls
// nested in others. Visits run while a child list is being walked, so they should leave the tree
// as it is.
void forEachControl(engine::Node* node, const std::function<void(Control*)>& visit) {
    if (auto* control = dynamic_cast<Control*>(node)) {
        visit(control);
    }
    for (engine::Node* child : node->getChildren()) {
        forEachControl(child, visit);
    }
}

// The lobby's atlas in the cache, as the lobby frame loads it, and a recording owner on stage.
class LayoutCensusTest : public EngineFixture {
protected:
    // The base set-up comes first, because the owner is added to the scene it provides.
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure leaves owner null, but gtest then skips the test body and still calls
        // TearDown, which does not use owner.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "Common/Common_1.plist"));
        owner = RecordingLayoutOwner::create();
        scene()->addChild(owner);
    }
    // The two caches are shared by the whole program, so what this fixture loaded has to be taken
    // out again, or later tests would find frames they never asked for. The base is torn down
    // last, in reverse of the set-up.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    // Binds to the recording owner and then hangs the new root beneath it, which puts the tree on
    // stage. Binding is over by the time the root gets its parent. Roots from earlier calls stay
    // where they are, so a test that loads several documents collects them all under one owner. A
    // failed load adds nothing and passes the null on for the caller to assert.
    engine::Node* load(const std::string& name) {
        engine::Node* root = loader.load(name, owner);
        if (root) {
            owner->addChild(root);
        }
        return root;
    }

    // A member that is not found reads as an empty size. The comparisons that use this then fail
    // in the ordinary way, for a fixed size and for a size that must merely not be empty, instead
    // of following a null pointer.
    engine::Size member(const std::string& name) const {
        engine::Node* node = owner->member(name);
        return node ? node->getContentSize() : engine::Size::ZERO;
    }

    // A field and not a local of load(), because the animation manager is asked for after the load
    // has returned.
    engine::LayoutLoader loader;
    // Set in SetUp and added to the scene; the fixture never deletes it.
    RecordingLayoutOwner* owner = nullptr;
};

// Adds the table row as a parameter. As gtest builds a new fixture object for each run, the
// records of one document cannot mix with those of another.
class EveryDocument : public LayoutCensusTest, public ::testing::WithParamInterface<Document> {};

// Makes four comparisons on a single load: the kind of each member, the full list of members, the
// handlers with the event that fires them, and the log. They complement each other, since a kind
// check by name cannot notice an extra member and a list of names cannot notice a wrong type.
TEST_P(EveryDocument, BindsTheMembersOfTheKindsAndTheHandlersItsScreenExpects) {
    const Document& document = GetParam();
    // Must exist before the load, because missing frames are logged while the tree is being built.
    LogCapture log;
    engine::Node* root = load(document.name);
    ASSERT_NE(root, nullptr);

    std::vector<std::string> expectedMembers;
    for (const Member& expected : document.members) {
        expectedMembers.push_back(expected.name);
        EXPECT_TRUE(isOfKind(owner->member(expected.name), expected.kind)) << expected.name;
    }
    std::vector<std::string> members;
    for (const auto& bound : owner->members) {
        members.push_back(bound.name);
    }
    // Fails on a missing name, on an extra one and on a name bound more than once.
    EXPECT_EQ(sorted(members), sorted(expectedMembers));

    // The table holds character pointers, which would compare and sort by address. As strings they
    // go by their text.
    const std::vector<std::string> expectedSelectors(document.selectors.begin(),
                                                     document.selectors.end());
    std::vector<std::string> selectors;
    for (const auto& resolved : owner->selectors) {
        selectors.push_back(resolved.name);
    }
    // Shows which handlers the document asks for, but not which events they are tied to; the
    // events sent below settle that.
    EXPECT_EQ(sorted(selectors), sorted(expectedSelectors));

    // Each handler answers touch-up-inside and nothing else.
    forEachControl(
        root, [](Control* control) { control->sendEvents(Control::EventType::TOUCH_UP_INSIDE); });
    // The number of calls counts along with the names: for LoadingScene, one round over its
    // controls must give onDebugGo once and onDebugRefresh once, and nothing more.
    EXPECT_EQ(sorted(owner->fired), sorted(expectedSelectors));
    // Emptied so that the next check sees only calls made by the other events.
    owner->fired.clear();
    // Event types are flags, so the eight named here can be joined and sent to a control in a
    // single call.
    const auto others = Control::EventType::TOUCH_DOWN | Control::EventType::DRAG_INSIDE |
                        Control::EventType::DRAG_OUTSIDE | Control::EventType::DRAG_ENTER |
                        Control::EventType::DRAG_EXIT | Control::EventType::TOUCH_UP_OUTSIDE |
                        Control::EventType::TOUCH_CANCEL | Control::EventType::VALUE_CHANGED;
    forEachControl(root, [others](Control* control) { control->sendEvents(others); });
    EXPECT_TRUE(owner->fired.empty());

    // Every frame comes from the lobby's atlas, but the voice panel's microphone, which is the
    // battle's own and comes with the skin atlas.
    const std::vector<std::string> expectedLog =
        std::string(document.name) == "VoiceRecord"
            ? std::vector<std::string>{"LayoutLoader: VoiceRecord: no sprite frame named "
                                       "skin_default_btn_record_audio.png"}
            : std::vector<std::string>{};
    // Compares the whole log, so any further captured line, such as one about a refused member,
    // fails the document too.
    EXPECT_EQ(log.texts(), expectedLog);
}

// Without the name function gtest would number the runs. With it a run ends in the document's
// name, as in /RankList, and a filter can pick it. This requires row names that are unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Census, EveryDocument, ::testing::ValuesIn(kCensus),
                         [](const ::testing::TestParamInfo<Document>& info) {
                             return std::string(info.param.name);
                         });

// The census notices a missing frame only if a layout document refers to it. The frames listed
// here are looked up directly, so that a gap in the atlas shows up even where no document uses the
// picture.
TEST_F(LayoutCensusTest, TheLobbyAtlasHoldsEveryFrameTheScreensLookUpByName) {
    const char* const frames[] = {
        "Loading.png",
        "alertBg.png",
        "loading_progress.png",
        "empty.png",
        "grayBg.png",
        "kuang.png",
        "Button_small_blue.png",
        "Button_small_red.png",
        "Button_yellow.png",
        "dan_legendary.png",
        "dan_king.png",
        "dan_master.png",
        "dan_diamonds.png",
        "dan_platinum.png",
        "dan_gold.png",
        "dan_silver.png",
        "dan_bronze.png",
        "icon_1.png",
        "icon_2.png",
        "icon_3.png",
        "shop_gray_dot.png",
        "shop_green_dot.png",
        "shop_goods_effect_di.png",
        "xuanKuang.png",
        "gray.png",
        "selectFrame.png",
        "btn_refresh.png",
        "icon_llipsis.png",
        "prompt_green.png",
        "prompt_gray.png",
        "prompt_red.png",
        "skinItemBg.png",
    };
    for (const char* frame : frames) {
        // Not fatal, so one run reports all the missing frames.
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr)
            << frame;
    }
}

// A sprite whose frame is missing is still created and bound, and would pass the census as a
// sprite with a null frame. That is why the frame is tested separately here. The parent check ties
// the picture to m_currentNode, whose coordinates its position is measured in.
TEST_F(LayoutCensusTest, TheBarOfTheResultScreenHasASpriteFrameToCopy) {
    ASSERT_NE(load("Rank"), nullptr);
    auto* current = dynamic_cast<engine::Sprite*>(owner->member("m_current"));
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current->getSpriteFrame(), nullptr);
    EXPECT_EQ(current->getParent(), owner->member("m_currentNode"));
}

TEST_F(LayoutCensusTest, ListAreasAndHitAreasHaveTheSizesTheScreensUse) {
    // Since a zero size stands for a size left open, a row cannot demand that a node be empty.
    struct Fact {
        const char* document;
        const char* member;
        // Zero: any size that is not empty.
        engine::Size size;
    };
    // The widths of the first four equal the cell widths, so a cell fills its row. The heights
    // need not be whole multiples: 330 shows 5.5 rows of 60, 370 exactly one shop page, 380 shows
    // 4.75 rows of 80, and 160 four rows of 40.
    const Fact facts[] = {
        // The tables' cells are 640 x 60, 1060 x 370 (a shop page), 1000 x 80 and 400 x 40.
        {"RankList", "m_listNode", {640, 330}},
        {"ShopView", "m_listNode", {1060, 370}},
        {"TeamInviteView", "m_listNode", {1000, 380}},
        {"MainScene", "m_infoList", {400, 160}},
        {"SignRwdView", "m_listNode", {}},
        {"TeamPlayView", "m_listNode", {}},
        {"UserSkinEffectView", "m_listNode", {}},
        {"HeadView", "m_listNode", {}},
        {"MusicView", "m_MusicNode", {}},
        {"MusicView", "m_SoundNode", {}},
        {"MusicView", "m_VoiceNode", {}},
        {"UserCareerView", "m_click1", {}},
        {"UserCareerView", "m_click2", {}},
        {"UserCareerView", "m_click3", {}},
        {"UserInfoView", "m_head", {}},
        {"TeamInviteView", "m_unselect", {}},
        {"TeamInviteCell", "m_unselect", {}},
        {"ShopGoodsCell", "m_goodsIcon", {}},
        {"ShopGoodsDetailView", "m_touchBg", {}},
        {"ShopView", "m_menuBg", {}},
    };
    for (const Fact& fact : facts) {
        SCOPED_TRACE(std::string(fact.document) + " " + fact.member);
        // The facts share one owner and members are found by name. As m_listNode occurs in several
        // documents, a record left from an earlier one could be measured in place of the new one.
        owner->members.clear();
        ASSERT_NE(load(fact.document), nullptr);
        const engine::Size size = member(fact.member);
        if (fact.size == engine::Size::ZERO) {
            // Both sides are tested, because a size such as 100 x 0 differs from zero and yet has
            // no area to touch or fill.
            EXPECT_GT(size.width, 0.0f);
            EXPECT_GT(size.height, 0.0f);
        } else {
            EXPECT_EQ(size, fact.size);
        }
    }
}

// With the anchor in the middle, the box starts at zero only if the root is as large as the window
// and positioned at its centre. For 852 x 640 that is (426, 320), as 426 - 852 / 2 and 320 - 640 /
// 2 are both 0.
TEST_F(LayoutCensusTest, DialogRootsReAnchoredToTheirCentreCoverTheWindow) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (const char* name : {"UserBGView", "TeamInviteView"}) {
        SCOPED_TRACE(name);
        engine::Node* root = load(name);
        ASSERT_NE(root, nullptr);
        // Both settings matter: this one lets the anchor take part in the placement, and the next
        // says which point of the root lies on its position.
        root->setIgnoreAnchorPointForPosition(false);
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(root->getBoundingBox(), engine::Rect(engine::Vec2::ZERO, window));
    }
}

TEST_F(LayoutCensusTest, TheVoicePanelLoopsItsSequenceZero) {
    // Captured but not compared, because this document logs its missing microphone frame and the
    // census already checks that line.
    LogCapture log;
    engine::Node* root = load("VoiceRecord");
    ASSERT_NE(root, nullptr);
    engine::AnimationManager* animation = loader.getAnimationManager();
    ASSERT_NE(animation, nullptr);
    int rounds = 0;
    // Starting the sequence again from its own completion callback is what makes the loop. The
    // counter is captured by reference, so the callback is only good while this test body runs.
    animation->setCompletionCallback([animation, &rounds] {
        ++rounds;
        animation->runSequence(0, 0.0f);
    });
    // Setting the callback starts nothing, so the first round is begun here.
    ASSERT_TRUE(animation->runSequence(0, 0.0f));
    // Thirty steps of 0.1 make 3 seconds. Two completed rounds with a third under way mean a
    // sequence of more than 1 and at most about 1.5 seconds.
    step(0.1f, 30);
    EXPECT_EQ(rounds, 2);
    // Shows that the last completion was followed by a restart and that the third round is still
    // running.
    EXPECT_EQ(animation->getRunningSequenceId(), 0);
}

}  // namespace
