/*
 * Checks which audio requests the sound manager causes on actions, scene changes and app pauses.
 * The manager works through the shared controller, and the shared audio engine lists each request
 * with its kind, path and playing values; the tests read that list. The music and effect switches
 * sit in a key-value store that outlives a test, so the fixture turns both on before and after. A
 * test sets its switches first, then triggers the manager, then compares the list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Data/GameConfig.h"
#include "Platform/SoundController.h"
#include "Platform/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "support/LogCapture.h"

namespace {

using Kind = engine::AudioEngine::Request::Kind;

const std::string kMainMusic = "sounds/background/bgm_default_main.mp3";
const std::string kBattleMusic = "sounds/background/bgm_default_battle.mp3";
const std::string kSplitEffect = "sounds/effects/se_default_action_split.ogg";

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates the shared controller before the reset below, so anything requested during its
        // creation is not counted in the test.
        SoundController::sharedSound();
        setMusicOn(true);
        setEffectOn(true);
        audio().reset();
    }

    // The stored switches outlive the fixture; a test that turned one off would otherwise leave it
    // off for later code in the same program.
    void TearDown() override {
        setMusicOn(true);
        setEffectOn(true);
    }

    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }

    static void setMusicOn(bool on) {
        engine::UserDefault::getInstance().setBoolForKey(
            GameConfig::instance()._userReferenceKey.isBGMusicOn.c_str(), on);
    }

    static void setEffectOn(bool on) {
        engine::UserDefault::getInstance().setBoolForKey(
            GameConfig::instance()._userReferenceKey.isEffectOn.c_str(), on);
    }

    // The paths of the requests of one kind, in order.
    static std::vector<std::string> requested(Kind kind) {
        std::vector<std::string> paths;
        for (const auto& request : audio().getRequests()) {
            if (request.kind == kind) {
                paths.push_back(request.path);
            }
        }
        return paths;
    }

    // A new manager for each test, as the framework builds a new fixture each time. The controller
    // is a singleton, so the background name it holds carries over.
    SoundManager sounds;
};

TEST_F(SoundManagerTest, EachActionTypePlaysItsEffectOnceAtUnitPitchAndGain) {
    struct Case {
        std::uint32_t type;
        const char* effect;  // null: nothing plays
    };
    const Case cases[] = {
        {0, "se_default_action_split"}, {1, nullptr},
        {2, "se_default_action_split"}, {3, "se_default_action_emit"},
        {4, "se_default_action_bomb"},  {5, "se_default_action_eat"},
        {7, "se_default_action_split"},
    };
    // Types 0, 2 and 7 lead to the same split effect and type 1 is silent, so the mapping is not
    // one effect per type.
    for (const Case& c : cases) {
        // Empties the list for each row, so its size and first entry belong to this type only.
        audio().reset();
        sounds.onAction(c.type);
        const auto& requests = audio().getRequests();
        if (!c.effect) {
            EXPECT_TRUE(requests.empty()) << "type " << c.type;
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << "type " << c.type;
        const auto& request = requests.front();
        EXPECT_EQ(request.kind, Kind::PLAY_EFFECT);
        EXPECT_EQ(request.path, std::string("sounds/effects/") + c.effect + ".ogg");
        EXPECT_FALSE(request.loop);
        EXPECT_EQ(request.pitch, 1.0f);
        EXPECT_EQ(request.pan, 0.0f);
        EXPECT_EQ(request.gain, 1.0f);
    }
}

TEST_F(SoundManagerTest, MusicRestartsOnlyWhenTheScreenKindChangesItsMusicId) {
    struct Step {
        std::uint32_t scene;
        const char* music;  // null: the music goes on untouched
    };
    // Loading and lobby share a name under two ids; the result screen shares the lobby's id.
    const Step steps[] = {
        {SceneLoading, "bgm_default_main"},
        {SceneLobby, "bgm_default_main"},
        {SceneBattle, "bgm_default_battle"},
        {SceneResult, "bgm_default_main"},
        {SceneLobby, nullptr},
    };
    // The steps run on one manager and build on each other. Lobby after Loading plays the same
    // file again because the id differs; Lobby after Result is silent because the id is already
    // current. Reordering the rows changes what is expected.
    for (const Step& step : steps) {
        audio().reset();
        sounds.onEnterScene(step.scene);
        const auto& requests = audio().getRequests();
        if (!step.music) {
            EXPECT_TRUE(requests.empty()) << "scene " << step.scene;
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << "scene " << step.scene;
        EXPECT_EQ(requests.front().kind, Kind::PLAY_MUSIC);
        EXPECT_EQ(requests.front().path, std::string("sounds/background/") + step.music + ".mp3");
        EXPECT_TRUE(requests.front().loop);
        // The controller keeps the bare name, without the folder and the extension that the
        // request path carries.
        EXPECT_EQ(SoundController::sharedSound()->getBG_NAME(), step.music);
    }
}

TEST_F(SoundManagerTest, WithMusicOffTheBattleMusicIsRememberedAndPlaysWhenSwitchedOn) {
    setMusicOn(false);
    sounds.onEnterScene(SceneBattle);
    // With music off, a pause and a resume must not reach the engine either; the list is checked
    // only after all three calls.
    sounds.pause();
    sounds.resume();
    EXPECT_TRUE(audio().getRequests().empty());
    SoundController* controller = SoundController::sharedSound();
    EXPECT_EQ(controller->getBG_NAME(), "bgm_default_battle");

    setMusicOn(true);
    // The test starts the music itself, with the name the controller kept while music was off.
    // Exactly one play request may result, so nothing was queued up earlier.
    controller->playBGMusic(controller->getBG_NAME());
    EXPECT_EQ(requested(Kind::PLAY_MUSIC), std::vector<std::string>{kBattleMusic});
}

TEST_F(SoundManagerTest, PauseAndResumeReachTheMusicWhileMusicIsOn) {
    sounds.onEnterScene(SceneLobby);
    sounds.onAppEnterBackground();
    sounds.onAppEnterForeground();
    // Comparing the whole list also proves that there is one pause, not two, and that it names the
    // running music.
    EXPECT_EQ(requested(Kind::PAUSE_MUSIC), std::vector<std::string>{kMainMusic});
    EXPECT_EQ(requested(Kind::RESUME_MUSIC), std::vector<std::string>{kMainMusic});
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, WithEffectsOffNoActionPlaysAnything) {
    setEffectOn(false);
    // Runs through 0 to 7, which includes type 6, absent from the table of effects above.
    for (std::uint32_t type = 0; type <= 7; ++type) {
        sounds.onAction(type);
    }
    EXPECT_TRUE(audio().getRequests().empty());
}

TEST_F(SoundManagerTest, AnEffectFileInTheWritableFolderIsPlayedInsteadOfThePackagedOne) {
    const std::string relative = "sounds/effects/se_default_action_eat.ogg";
    // The override is found by its place: the same relative path as the packaged file, under the
    // writable folder.
    const std::string local = engine::FileUtils::getInstance().getWritablePath() + relative;
    {
        std::filesystem::create_directories(std::filesystem::path(local).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the effect is requested. Its content is not real audio, as only the path is compared.
        std::ofstream(local) << "ogg";
    }
    sounds.onAction(ActionEat);
    // Has no local file, so it shows that the override applies to one effect and the other keeps
    // its packaged path.
    sounds.onAction(ActionSplit);
    // Left in place, the file would change the path that the test of action types expects for the
    // eat effect.
    std::filesystem::remove(local);

    EXPECT_EQ(requested(Kind::PLAY_EFFECT), (std::vector<std::string>{local, kSplitEffect}));
}

TEST_F(SoundManagerTest, UnknownIdsGiveNoNameAndSaySo) {
    LogCapture log;
    EXPECT_EQ(sounds.getMusicPath(9), "");
    // Effect ids are not action types: effect id 4 is the eat sound, while action type 4 plays the
    // bomb sound. The two known ids below add no log line.
    EXPECT_EQ(sounds.getSoundEffectPath(0), "");
    EXPECT_EQ(sounds.getMusicPath(3), "bgm_default_battle");
    EXPECT_EQ(sounds.getSoundEffectPath(4), "se_default_action_eat");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"BGM file for id 9 not found.",
                                                     "Sound effect file for id 0 not found."}));
}

}  // namespace
