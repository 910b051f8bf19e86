/*
 * Chooses music and effects for the game in two steps: a screen kind or action number becomes a
 * small sound id, and a table filled in the constructor turns the id into a name for
 * SoundController. The last music id is remembered, so only a change of id reaches the player. Id
 * 0 has no table entry and stands for silence.
 */
#include "Platform/SoundManager.h"

#include "Platform/SoundController.h"
#include "engine/Log.h"

namespace {

struct Sound {
    std::uint32_t id;
    const char* name;
};

// Ids 1 and 2 share a name but remain different ids, so going from loading to lobby changes the id
// and plays the same track anew.
constexpr Sound kMusic[] = {
    {1, "bgm_default_main"},
    {2, "bgm_default_main"},
    {3, "bgm_default_battle"},
};

constexpr Sound kEffects[] = {
    {1, "se_default_action_split"},
    {2, "se_default_action_emit"},
    {3, "se_default_action_bomb"},
    {4, "se_default_action_eat"},
};

// Music id of each screen kind; 0 (no music) for a number outside them.
std::uint32_t musicIdOf(std::uint32_t scene) {
    switch (scene) {
        case SceneLoading:
            return 1;
        case SceneLobby:
        // Sharing the lobby's id lets the music run on between lobby and result.
        case SceneResult:
            return 2;
        case SceneBattle:
            return 3;
        default:
            return 0;
    }
}

// Effect id of each action; 0 (no effect) for ActionNone, the split effect for unknown ones.
std::uint32_t effectIdOf(std::uint32_t type) {
    switch (type) {
        case ActionNone:
            return 0;
        case ActionEmit:
            return 2;
        case ActionBomb:
            return 3;
        case ActionEat:
            return 4;
        // ActionSplit has no case of its own and is answered here as well.
        default:
            return 1;
    }
}

template <std::size_t N>
void fill(SoundManager::SoundTable& table, const Sound (&sounds)[N]) {
    for (const Sound& sound : sounds) {
        table[sound.id] = sound.name;
    }
}

// The pointer leads into the table, so callers copy the name instead of keeping the pointer.
const std::string* nameIn(const SoundManager::SoundTable& table, std::uint32_t id) {
    const auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace

SoundManager::SoundManager() {
    fill(_musicTable, kMusic);
    fill(_effectTable, kEffects);
}

void SoundManager::onEnterScene(std::uint32_t scene) {
    const std::uint32_t id = musicIdOf(scene);
    if (id == _currentMusicId) {
        return;
    }
    // Stored even when no name follows. After battle (3), an unknown screen stores 0, logs a line
    // and leaves the battle music playing; the next battle screen then differs from 0 and starts
    // it again.
    _currentMusicId = id;
    const std::string name = getMusicPath(id);
    if (!name.empty()) {
        SoundController::sharedSound()->playBGMusic(name);
    }
}

void SoundManager::onAction(std::uint32_t type) {
    const std::uint32_t id = effectIdOf(type);
    // ActionNone ends here, before the lookup would log an unknown id.
    if (id == 0) {
        return;
    }
    const std::string name = getSoundEffectPath(id);
    if (!name.empty()) {
        SoundController::sharedSound()->playEffects(name);
    }
}

std::string SoundManager::getMusicPath(std::uint32_t id) const {
    if (const std::string* name = nameIn(_musicTable, id)) {
        return *name;
    }
    engine::log("BGM file for id %u not found.", id);
    return std::string();
}

std::string SoundManager::getSoundEffectPath(std::uint32_t id) const {
    if (const std::string* name = nameIn(_effectTable, id)) {
        return *name;
    }
    engine::log("Sound effect file for id %u not found.", id);
    return std::string();
}

void SoundManager::pause() { SoundController::sharedSound()->pause(); }

void SoundManager::resume() { SoundController::sharedSound()->resume(); }
