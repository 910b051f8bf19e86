/*
 * Fills the result page after a battle and leads on to the rank view when touched. init() loads
 * the layout, which binds the members by name, and then each show step reads its figures from the
 * data hub and writes its own labels. The figures are read once, so later changes in the hub do
 * not reach the page. The touch listener runs only between onEnter() and onExit().
 */
#include "UI/RankLayer.h"

#include <cstdint>
#include <new>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "GameManager.h"
#include "RankView.h"
#include "UI/LayoutBinding.h"
#include "UI/PlayerStanding.h"
#include "Util/truncate_in_range.h"

namespace {

const engine::Color4B kTitleOutline(255, 0, 0, 100);
constexpr int kTitleOutlineWidth = 5;
constexpr float kFullBar = 100.0f;

DataManager& hub() { return DataManager::instance(); }

}  // namespace

RankLayer::RankLayer() { _backKeyEnabled = true; }

engine::Node* RankLayer::scene() {
    auto* layer = new (std::nothrow) RankLayer();
    return holdInPlainNode(engine::finishCreate(layer, layer && layer->init()));
}

bool RankLayer::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    // Must come before the steps below: members are unbound until the layout is loaded, and the
    // steps pass over those that are missing.
    loadCCB("Rank", this);
    if (m_title) {
        m_title->setString(lang("final_rank"));
        m_title->enableOutline(kTitleOutline, kTitleOutlineWidth);
    }
    showFinalPlace();
    showLevel();
    showGain();
    setMemberText(m_danLabel, lang("dan"));
    showDan();
    return true;
}

void RankLayer::showFinalPlace() {
    // The result is held in a local for the whole method, so the list stays alive while its last
    // entry is read. An empty list shows "0", because back() needs at least one entry.
    const game::s2c_end_game result = hub()._battleResultManager.getResult();
    // The own entry comes last.
    setMemberText(m_rank, result.rank.empty() ? "0" : std::to_string(result.rank.back().rank));
}

void RankLayer::showLevel() {
    const AccountInfo account = hub()._accountDataManager.getAccountInfo();
    const LevelProgress progress = levelProgress(account.info.main.exp);
    setMemberText(m_level, std::to_string(progress.level));
    showExperienceBar(progress.into, progress.span);
}

// Puts a progress bar in place of the layout's still picture, copying its frame, position and
// anchor so that it covers the same spot. The caption is set first and so appears even when the
// bar cannot be made; the early returns leave the still picture visible.
void RankLayer::showExperienceBar(double reached, double needed) {
    setMemberText(m_rate, experienceText(reached, needed));
    if (!m_current || !m_currentNode) {
        return;
    }
    engine::Sprite* fill = engine::Sprite::createWithSpriteFrame(m_current->getSpriteFrame());
    engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
    if (!bar) {
        return;
    }
    bar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint's x of 0 makes the bar grow from its left edge, and the change rate of (1, 0)
    // below lets only the width vary.
    bar->setMidpoint(engine::Vec2(0, 1));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPosition(m_current->getPosition());
    bar->setAnchorPoint(m_current->getAnchorPoint());
    bar->setPercentage(experiencePercentage(reached, needed));
    m_currentNode->addChild(bar);
    // Hidden only after the bar has been added; otherwise the full-width picture would show along
    // with the bar and hide how far it is filled.
    m_current->setVisible(false);
    _experienceBar = bar;
}

// Works in double and narrows once at the end: 30 of 120 gives 25.
float RankLayer::experiencePercentage(double reached, double needed) {
    return static_cast<float>(kFullBar * experienceShare(reached, needed));
}

void RankLayer::showGain() {
    // The cut comes before the sign is chosen, so -0.4 becomes 0 and shows "+0", while -12.7 shows
    // "-12".
    const auto gain = truncate_in_range<std::int64_t>(hub()._battleResultManager.getGainExp());
    // A loss carries its own sign.
    setMemberText(m_addExp, (gain < 0 ? "" : "+") + std::to_string(gain));
}

void RankLayer::showDan() {
    showDanAndRating(hub()._accountDataManager.getAccountInfo().info.main.elo, m_danName.get(),
                     m_danIcon.get(), m_elo.get());
}

void RankLayer::onEnter() {
    BaseCCBLayer::onEnter();
    // The callback captures a bare `this`, so onExit() has to stop the listener before the layer
    // can go away. It ignores the touch, so the position does not matter.
    _touchListener.start(this, false, ScreenTouchListener::claimAll,
                         [this](engine::Touch*) { onCloseClick(); });
}

void RankLayer::onExit() {
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

// The rank view is created only at this point, not along with the page.
void RankLayer::onCloseClick() {
    GameManager::instance().addSceneBySlot(SceneSlot::MAIN, RankView::scene(), true);
}

bool RankLayer::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                          engine::Node* node) {
    // Members meant for another target are refused before the names are compared. Each name must
    // match the layout's spelling, or the member stays unbound and its step shows nothing.
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_title", m_title},
                                               {"m_rank", m_rank},
                                               {"m_close", m_close},
                                               {"m_level", m_level},
                                               {"m_rate", m_rate},
                                               {"m_addExp", m_addExp},
                                               {"m_currentAll", m_currentAll},
                                               {"m_current", m_current},
                                               {"m_currentNode", m_currentNode},
                                               {"m_danIcon", m_danIcon},
                                               {"m_danLabel", m_danLabel},
                                               {"m_danName", m_danName},
                                               {"m_elo", m_elo}});
}
