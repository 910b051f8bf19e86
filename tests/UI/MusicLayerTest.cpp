// The sound settings page: the three switches, what each changes at once, and the hall panel's
// notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Platform/HyphenateManager.h"
#include "Platform/SoundController.h"
#include "UI/MusicLayer.h"
#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "support/DialogFixture.h"
#include "support/PostCounter.h"
#include "support/WitnessedScreen.h"

namespace {

using Page = WitnessedScreen<MusicLayer>;
using Kind = engine::AudioEngine::Request::Kind;

const auto& keys() { return GameConfig::instance()._userReferenceKey; }

bool stored(const std::string& key) {
    // A key that was not yet stored reads as on, which is what a fresh installation should show.
    return engine::UserDefault::getInstance().getBoolForKey(key.c_str(), true);
}

void store(const std::string& key, bool on) {
    engine::UserDefault::getInstance().setBoolForKey(key.c_str(), on);
}

// Reduces the audio requests made since the last reset to their kinds, in order, so that a test
// can compare the whole sequence.
std::vector<Kind> requestKinds() {
    std::vector<Kind> kinds;
    for (const auto& request : engine::AudioEngine::getInstance()->getRequests()) {
        kinds.push_back(request.kind);
    }
    return kinds;
}

class MusicLayerTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        page = Page::create();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the page
        // without checking it.
        ASSERT_NE(page, nullptr);
        stage()->addChild(page);
    }

    bool markerShown(const char* marker) const { return page->member(marker)->isVisible(); }

    Page* page = nullptr;
};

TEST_F(MusicLayerTest, AFreshInstallationShowsEveryRowOnWithItsCaption) {
    for (const char* marker : {"m_Music", "m_Sound", "m_Voice"}) {
        EXPECT_TRUE(markerShown(marker)) << marker;
    }
    EXPECT_EQ(page->member<engine::Label>("m_musicLabel")->getString(), lang("bgm"));
    EXPECT_EQ(page->member<engine::Label>("m_soundLabel")->getString(), lang("sound_effect"));
    EXPECT_EQ(page->member<engine::Label>("m_voiceLabel")->getString(), lang("voice_effect"));
}

TEST_F(MusicLayerTest, ARowTogglesOnlyWhenTheTouchStartsAndEndsInsideIt) {
    const engine::Vec2 music = page->centreOf("m_MusicNode");
    const engine::Vec2 sound = page->centreOf("m_SoundNode");
    const engine::Vec2 voice = page->centreOf("m_VoiceNode");
    // Far enough from the music row to lie outside all three rows; the last case uses this point
    // alone.
    const engine::Vec2 outside(music.x, music.y + 150);
    struct Case {
        const char* gesture;
        std::vector<engine::Vec2> path;
        bool music;
        bool effects;
        bool voice;
    };
    // The three flags are the switches expected after the gesture, starting from all on. A path of
    // one point is a tap. Only its two ends matter: leaving the music row and coming back still
    // toggles it, while ending in another row changes neither.
    const Case cases[] = {
        {"tap on music", {music}, false, true, true},
        {"tap on sound effects", {sound}, true, false, true},
        {"tap on voice", {voice}, true, true, false},
        {"music to sound effects", {music, sound}, true, true, true},
        {"sound effects to music", {sound, music}, true, true, true},
        {"out of music and back", {music, outside, music}, false, true, true},
        {"outside every row", {outside}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        // The page and the store are shared by all cases, so each one begins by undoing what the
        // last one toggled.
        for (const std::string& key : {keys().isBGMusicOn, keys().isEffectOn, keys().isVoiceOn}) {
            store(key, true);
        }
        // The voice switch also sets this flag, which writing to the store directly does not
        // restore after the voice case.
        ISingleton<HyphenateManager>::instance().setVoiceEnabled(true);
        // Markers left stale on purpose: every touch end shows the store again.
        page->member("m_Sound")->setVisible(false);

        drag(c.path);
        EXPECT_EQ(stored(keys().isBGMusicOn), c.music);
        EXPECT_EQ(stored(keys().isEffectOn), c.effects);
        EXPECT_EQ(stored(keys().isVoiceOn), c.voice);
        EXPECT_EQ(markerShown("m_Music"), c.music);
        EXPECT_EQ(markerShown("m_Sound"), c.effects);
        EXPECT_EQ(markerShown("m_Voice"), c.voice);
        EXPECT_EQ(ISingleton<HyphenateManager>::instance().isVoiceEnabled(), c.voice);
    }
}

TEST_F(MusicLayerTest, AToggleIsFlushedToTheStoreFileAtOnce) {
    tap(page->centreOf("m_VoiceNode"));
    // A second store read from the same file sees only what has been written to disk, not the
    // values the shared one holds in memory.
    const engine::UserDefault reread(engine::UserDefault::getInstance().filePath());
    // The fallback is true, so false can only come from the file.
    EXPECT_FALSE(reread.getBoolForKey(keys().isVoiceOn.c_str(), true));
    EXPECT_TRUE(reread.getBoolForKey(keys().isBGMusicOn.c_str(), true));
}

TEST_F(MusicLayerTest, MusicOffStopsItAndMusicOnPlaysTheLastMusicAgain) {
    // Gives the controller a last music to return to. The reset then drops this request, leaving
    // only those the taps cause.
    SoundController::sharedSound()->playBGMusic("bgm_default_battle");
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->reset();

    tap(page->centreOf("m_MusicNode"));
    EXPECT_EQ(requestKinds(), std::vector<Kind>{Kind::STOP_MUSIC});
    tap(page->centreOf("m_MusicNode"));
    // Fatal, because the lines below read the last request, which an empty list would not have.
    ASSERT_EQ(requestKinds(), (std::vector<Kind>{Kind::STOP_MUSIC, Kind::PLAY_MUSIC}));
    // The controller is given a bare name and builds the folder and extension around it.
    EXPECT_EQ(audio->getRequests().back().path, "sounds/background/bgm_default_battle.mp3");
    EXPECT_TRUE(audio->getRequests().back().loop);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(MusicLayerTest, EffectsOffChangesNoSoundAtOnceAndSilencesTheNextEffect) {
    SoundController* sound = SoundController::sharedSound();
    engine::AudioEngine::getInstance()->reset();
    tap(page->centreOf("m_SoundNode"));
    // Unlike the music switch, this one sends no stop request; it is asked only when the next
    // effect is to play.
    EXPECT_TRUE(requestKinds().empty());
    sound->playEffects("se_default_action_split");
    EXPECT_TRUE(requestKinds().empty());

    tap(page->centreOf("m_SoundNode"));
    sound->playEffects("se_default_action_split");
    // One request in all: switching effects back on plays nothing by itself, and the effect asked
    // for while off is not made up for.
    EXPECT_EQ(requestKinds(), std::vector<Kind>{Kind::PLAY_EFFECT});
}

TEST_F(MusicLayerTest, EnteringHidesTheHallPanelOnceAndLeavingShowsItOnce) {
    // SetUp has already put the page on the stage. It is taken off before the counters exist, so
    // they see one full entry and exit. The page is used again afterwards, so something besides
    // its parent must still hold it.
    page->removeFromParent();
    PostCounter disable("disableTips");
    PostCounter enable("enableTips");
    stage()->addChild(page);
    EXPECT_EQ(disable.posts, 1);
    EXPECT_EQ(enable.posts, 0);
    page->removeFromParent();
    EXPECT_EQ(disable.posts, 1);
    EXPECT_EQ(enable.posts, 1);
}

TEST_F(MusicLayerTest, TheCloseButtonRemovesThePage) {
    PostCounter enable("enableTips");
    tap(worldCentre(page->named("close")));
    EXPECT_EQ(page->getParent(), nullptr);
    // Closing by the button posts the same single notification as removal from the stage.
    EXPECT_EQ(enable.posts, 1);
}

}  // namespace
