/*
 * Shows the sound settings page, where three rows switch music, effects and voice. Each row ties a
 * touch area and a marker to a key in the user defaults and to a function that applies the change.
 * The stored values are the only state: a touch flips one of them, and refreshView then sets the
 * markers from the store. Touches are listened for only while the page is on stage.
 */
#include "UI/MusicLayer.h"

#include <new>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Platform/HyphenateManager.h"
#include "Platform/SoundController.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"
#include "engine/NotificationCenter.h"
#include "engine/UserDefault.h"

namespace {

void applyMusic(bool on) {
    SoundController* sound = SoundController::sharedSound();
    if (on) {
        sound->playBGMusic(sound->getBG_NAME());
    } else {
        sound->stopAllMusic();
    }
}

// Effects read the setting each time they play.
void applyEffects(bool) {}

// The voice setting is passed on to the voice manager at once, unlike the effects setting.
void applyVoice(bool on) { ISingleton<HyphenateManager>::instance().setVoiceEnabled(on); }

// A setting that was never stored reads as on, so everything is audible until the player turns it
// off.
bool storedSetting(const std::string& key) {
    return engine::UserDefault::getInstance().getBoolForKey(key.c_str(), true);
}

}  // namespace

struct MusicLayer::Row {
    // A touch toggles the row when it starts and ends inside this node's content rectangle.
    engine::Node* area;
    engine::Sprite* marker;
    // A reference into the shared configuration, not a copy. Rows are therefore built for each use
    // and not kept.
    const std::string& key;
    // What the new setting changes at once, beyond the store.
    void (*apply)(bool on);
};

MusicLayer* MusicLayer::create() {
    auto* page = new (std::nothrow) MusicLayer();
    return engine::finishCreate(page, page && page->init());
}

bool MusicLayer::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("MusicView", this);
    for (engine::Node* row : {m_SoundNode.get(), m_MusicNode.get(), m_VoiceNode.get()}) {
        setMemberVisible(row, true);
    }
    setMemberText(m_musicLabel, lang("bgm"));
    setMemberText(m_soundLabel, lang("sound_effect"));
    setMemberText(m_voiceLabel, lang("voice_effect"));
    refreshView();
    return true;
}

// Collects the rows afresh from the bound members, so it needs the layout to be loaded. The order
// matters where areas overlap, because onTouchEnded stops at the first row that is hit.
std::array<MusicLayer::Row, 3> MusicLayer::rows() const {
    const auto& keys = GameConfig::instance()._userReferenceKey;
    return {{{m_MusicNode.get(), m_Music.get(), keys.isBGMusicOn, &applyMusic},
             {m_SoundNode.get(), m_Sound.get(), keys.isEffectOn, &applyEffects},
             {m_VoiceNode.get(), m_Voice.get(), keys.isVoiceOn, &applyVoice}}};
}

void MusicLayer::onEnter() {
    // Tips are off while the page is shown; onExit posts the matching notification, so the two
    // have to stay paired.
    engine::NotificationCenter::getInstance()->postNotification("disableTips");
    BaseCCBLayer::onEnter();
    // The settings dialog below swallows what this page leaves.
    _touchListener.start(this, false, ScreenTouchListener::claimAll,
                         [this](engine::Touch* touch) { onTouchEnded(touch); });
}

void MusicLayer::onExit() {
    engine::NotificationCenter::getInstance()->postNotification("enableTips");
    // The listener's closure holds a bare pointer to this page, so it is stopped before the page
    // leaves the stage.
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

void MusicLayer::onCloseClick(engine::Ref*, engine::Control::EventType) { closeLayer(); }

void MusicLayer::refreshView() {
    for (const Row& row : rows()) {
        setMemberVisible(row.marker, storedSetting(row.key));
    }
}

void MusicLayer::onTouchEnded(engine::Touch* touch) {
    for (const Row& row : rows()) {
        // Both points of the touch must lie in the same row, so a finger that slides in from
        // elsewhere or out of the row changes nothing.
        if (!ControlUtil::isTouchInside(row.area, touch, 1) ||
            !ControlUtil::isTouchInside(row.area, touch, 0)) {
            continue;
        }
        // With nothing stored yet the setting reads as true, so the first touch stores false and
        // the second stores true again.
        const bool on = !storedSetting(row.key);
        engine::UserDefault& store = engine::UserDefault::getInstance();
        store.setBoolForKey(row.key.c_str(), on);
        // Written out at once, so the choice is not left waiting for a later save.
        store.flush();
        row.apply(on);
        // One touch changes at most one row.
        break;
    }
    // Runs even when no row was hit, which is harmless, since the markers simply repeat what the
    // store holds.
    refreshView();
}

engine::Control::Handler MusicLayer::onResolveControlSelector(engine::Ref* target,
                                                              const std::string& selectorName) {
    // Names meant for another target get an empty handler, so this page answers only for its own
    // close button.
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName, {{"onCloseClick", &MusicLayer::onCloseClick}});
}

bool MusicLayer::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                           engine::Node* node) {
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_MusicNode", m_MusicNode},
                                               {"m_SoundNode", m_SoundNode},
                                               {"m_VoiceNode", m_VoiceNode},
                                               {"m_Music", m_Music},
                                               {"m_Sound", m_Sound},
                                               {"m_Voice", m_Voice},
                                               {"m_musicLabel", m_musicLabel},
                                               {"m_soundLabel", m_soundLabel},
                                               {"m_voiceLabel", m_voiceLabel}});
}
