/*
 * Shows one screen at a time by swapping the content of the MAIN container under a root scene that
 * stays. The event methods choose a screen, its music and whether invitations may show, and
 * changeScreen carries that out with the node from the screen's factory. At game start and end the
 * data layer is told first, so the new screen is built after that change.
 */
#include "GameManager.h"

#include <utility>

#include "Data/DataManager.h"
#include "Platform/SoundManager.h"
#include "UI/GuideScene.h"
#include "UI/InviteManager.h"
#include "UI/LoadingScene.h"
#include "UI/LoginScene.h"
#include "UI/RankLayer.h"
#include "UI/WorldScene.h"
#include "engine/Scene.h"

namespace {

// Keeps the music that plays.
constexpr std::uint32_t kSameMusic = 0;

}  // namespace

GameManager::GameManager() {
    _rootScene = engine::Scene::create();
    // The root scene is held for the process lifetime.
    _rootScene->retain();
    for (const SceneSlot slot : {SceneSlot::MAIN, SceneSlot::OVERLAY}) {
        engine::Node* container = engine::Node::create();
        _rootScene->addChild(container);
        _slots[slot] = container;
    }
    // changeScreen looks the factory up with at(), so each screen it is given needs an entry from
    // here.
    for (const Screen screen :
         {Screen::Loading, Screen::Lobby, Screen::Battle, Screen::Result, Screen::Guide}) {
        _factories[screen] = defaultFactory(screen);
    }
}

GameManager::~GameManager() = default;

engine::Node* GameManager::getSlot(SceneSlot slot) const {
    const auto found = _slots.find(slot);
    return found == _slots.end() ? nullptr : found->second;
}

void GameManager::addSceneBySlot(SceneSlot slot, engine::Node* node, bool clear) {
    engine::Node* container = getSlot(slot);
    // Checked before clearing, so a factory that returns null leaves the old screen in place.
    if (node == nullptr || container == nullptr) {
        return;
    }
    if (clear) {
        container->removeAllChildren();
    }
    container->addChild(node);
}

void GameManager::onInitial() { changeScreen(Screen::Loading, SceneLoading, Invitations::Keep); }

void GameManager::onLoadingFinished() { changeScreen(Screen::Lobby, SceneLobby, Invitations::On); }

void GameManager::onGameStart() {
    ISingleton<DataManager>::instance().onGameStart();
    changeScreen(Screen::Battle, SceneBattle, Invitations::Off);
}

void GameManager::onGameEnd() {
    ISingleton<DataManager>::instance().onGameEnd();
    changeScreen(Screen::Result, SceneResult, Invitations::On);
}

void GameManager::onGameExit() { onLoadingFinished(); }

void GameManager::onGuideStart() { changeScreen(Screen::Guide, kSameMusic, Invitations::Keep); }

GameManager::ScreenFactory GameManager::setScreenFactory(Screen screen, ScreenFactory factory) {
    // Returns the factory that was set before, so a caller can put it back; an empty factory
    // restores the default.
    return std::exchange(_factories[screen], factory ? std::move(factory) : defaultFactory(screen));
}

void GameManager::changeScreen(Screen screen, std::uint32_t music, Invitations invitations) {
    // The factory runs before addSceneBySlot removes the old screen, so both exist for a moment
    // while the new one is built.
    addSceneBySlot(SceneSlot::MAIN, _factories.at(screen)(), true);
    if (music != kSameMusic) {
        ISingleton<SoundManager>::instance().onEnterScene(music);
    }
    if (invitations != Invitations::Keep) {
        ISingleton<InviteManager>::instance().setDisplayFlag(invitations == Invitations::On);
    }
}

GameManager::ScreenFactory GameManager::defaultFactory(Screen screen) {
    switch (screen) {
        case Screen::Loading:
            return [] { return static_cast<engine::Node*>(LoadingScene::create()); };
        case Screen::Lobby:
            return [] { return static_cast<engine::Node*>(LoginScene::create()); };
        case Screen::Battle:
            return [] { return static_cast<engine::Node*>(WorldScene::create()); };
        case Screen::Result:
            return [] { return RankLayer::scene(); };
        case Screen::Guide:
            return [] { return static_cast<engine::Node*>(GuideScene::create()); };
    }
    // Reached only for a value outside the cases above; addSceneBySlot ignores the null node.
    return [] { return static_cast<engine::Node*>(nullptr); };
}
