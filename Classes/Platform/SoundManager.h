// The game-facing side of audio: which music belongs to which screen kind and which effect to
// which battle action, by small numeric ids. Plays through SoundController. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Util/ISingleton.h"
#include "Util/contiguous_hash.h"

// The screen kinds whose music SoundManager::onEnterScene selects.
enum SoundScene : std::uint32_t {
    SceneLoading = 1,
    SceneLobby = 2,
    SceneBattle = 3,
    SceneResult = 4,
};

// The action numbers of the server's action message; each selects an effect.
enum ActionType : std::uint32_t {
    ActionNone = 1,
    ActionSplit = 2,
    ActionEmit = 3,
    ActionBomb = 4,
    ActionEat = 5,
};

class SoundManager : public ISingleton<SoundManager> {
public:
    using SoundTable = contiguous_hash<chash_map_config_t<std::uint32_t, std::string>>;

    SoundManager();

    // Starts the music of the screen kind unless its music id is the one already current, so
    // returning to a screen of the same kind does not restart the music.
    void onEnterScene(std::uint32_t scene);
    // Plays the effect of a battle action; ActionNone plays nothing.
    void onAction(std::uint32_t type);

    // The sound name of an id; "" (and a log line) for an unknown id.
    std::string getMusicPath(std::uint32_t id) const;
    std::string getSoundEffectPath(std::uint32_t id) const;

    void pause();
    void resume();
    void onAppEnterBackground() { pause(); }
    void onAppEnterForeground() { resume(); }

private:
    std::uint32_t _currentMusicId = 0;
    SoundTable _musicTable;
    SoundTable _effectTable;
};
