/*
 * Brings the shared screen manager, director and audio objects to a known state around each test,
 * since these singletons outlive it. SetUp clears the screen factories and then calls freshStage,
 * which a test may also call again by itself to restart the stage with its factories kept.
 * TearDown clears the factories and resets the director.
 */
#include "support/ScreenSwitchFixture.h"

#include "Platform/SoundManager.h"
#include "engine/Director.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "support/WitnessedScreen.h"

namespace {

// SetUp and TearDown clear factories for these screens only, so a screen left out would carry its
// factory into the next test.
constexpr GameManager::Screen kScreens[] = {
    GameManager::Screen::Loading, GameManager::Screen::Lobby, GameManager::Screen::Battle,
    GameManager::Screen::Result,  GameManager::Screen::Guide,
};

// A scene number without music: entering it forgets the music of earlier tests.
constexpr std::uint32_t kNoMusicScene = 0;

}  // namespace

void ScreenSwitchFixture::SetUp() {
    for (const GameManager::Screen screen : kScreens) {
        screens().setScreenFactory(screen, nullptr);
    }
    freshStage();
}

void ScreenSwitchFixture::freshStage() {
    engine::Director::getInstance()->reset();
    slot(SceneSlot::MAIN)->removeAllChildren();
    slot(SceneSlot::OVERLAY)->removeAllChildren();
    engine::Director::getInstance()->runWithScene(screens().getRootScene());
    endFrame();
    ISingleton<SoundManager>::instance().onEnterScene(kNoMusicScene);
    // Comes last so that requests made while staging do not appear in musicPlayed.
    engine::AudioEngine::getInstance()->reset();
}

void ScreenSwitchFixture::TearDown() {
    for (const GameManager::Screen screen : kScreens) {
        screens().setScreenFactory(screen, nullptr);
    }
    engine::Director::getInstance()->reset();
}

engine::Node* ScreenSwitchFixture::currentScreen() { return onlyChild(slot(SceneSlot::MAIN)); }

std::vector<std::string> ScreenSwitchFixture::musicPlayed() {
    std::vector<std::string> paths;
    for (const auto& request : engine::AudioEngine::getInstance()->getRequests()) {
        if (request.kind == engine::AudioEngine::Request::Kind::PLAY_MUSIC) {
            paths.push_back(request.path);
        }
    }
    return paths;
}

void ScreenSwitchFixture::endFrame() { engine::ReleasePool::getInstance().drain(); }
