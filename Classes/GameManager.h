// The screen switcher: owns the one root scene the engine runs and its two slot containers, and
// bundles the game's five screen changes with their music and the switch of the team invitation
// pop-up. Screens only ever change inside the slots; the running scene stays. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "SceneSlot.h"
#include "Util/ISingleton.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class GameManager : public ISingleton<GameManager> {
public:
    // The screens the changes open.
    enum class Screen { Loading, Lobby, Battle, Result, Guide };
    // Makes a screen through the create-and-init pattern: null when its initialisation failed.
    using ScreenFactory = std::function<engine::Node*()>;

    // Creates the root scene, then the screen container and the overlay container above it.
    GameManager();
    // Frees the slot map; the root scene is the engine's until the process ends.
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    engine::Scene* getRootScene() const { return _rootScene; }
    // Null when there is no such slot.
    engine::Node* getSlot(SceneSlot slot) const;
    // Nothing for a null node or a missing slot; `clear` first empties the slot.
    void addSceneBySlot(SceneSlot slot, engine::Node* node, bool clear);

    // The screen changes: loading, lobby, battle, result, lobby again and tutorial.
    void onInitial();
    void onLoadingFinished();
    void onGameStart();
    void onGameEnd();
    void onGameExit();
    void onGuideStart();

    // Replaces how a screen is made (a host's own screen, a test's failing one); returns the
    // factory it replaced. An empty factory restores the game's own screen.
    ScreenFactory setScreenFactory(Screen screen, ScreenFactory factory);

private:
    enum class Invitations { Keep, On, Off };

    // Puts a new screen into the screen slot, then sets the music (0 keeps it) and the display
    // flag of the team invitation banner; a screen that could not be made leaves the slot as
    // it was.
    void changeScreen(Screen screen, std::uint32_t music, Invitations invitations);
    static ScreenFactory defaultFactory(Screen screen);

    engine::Scene* _rootScene = nullptr;
    std::map<SceneSlot, engine::Node*> _slots;
    std::map<Screen, ScreenFactory> _factories;
};
