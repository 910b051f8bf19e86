// What the battle shows of each player (name, skin picture, ejected-mass skin, trail and halo),
// looked up once per player and kept until the player information changes. Each look-up
// copies strings under the player information's mutex; a pass would repeat them for every
// ball. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "Util/CCSafeObject.h"
#include "Util/contiguous_hash.h"
#include "engine/SpriteFrame.h"

class PlayerInfoManager;
struct ParticleHaloItem;
struct ParticleTrailItem;

class PlayerLookCache {
public:
    using NameLookup = std::function<std::string(std::uint32_t playerId)>;

    struct Look {
        std::string name;
        // The player has a skin picture, found in the atlas or not; a ball without one shows
        // its colour skin.
        bool skinned = false;
        CCSafeObject<engine::SpriteFrame> skin;
        // The player's skin record names an ejected-mass skin, found or not.
        bool weightSkinned = false;
        CCSafeObject<engine::SpriteFrame> weight;
        // Null without an effect id.
        const ParticleTrailItem* trail = nullptr;
        const ParticleHaloItem* halo = nullptr;
    };

    // Without a name look-up, names are PlayerInfoManager's; without players, every player is
    // unknown.
    void setSources(PlayerInfoManager* players, NameLookup playerName);
    // Forgets every look when the player information has changed since the last call.
    void refresh();
    // The reference lasts until the next call.
    const Look& look(std::uint32_t playerId);

private:
    // Beyond this many players the table starts over, so ids that a battle names only once
    // cannot make it grow without end.
    static constexpr std::uint32_t kMostPlayers = 4096;

    void fill(Look& look, std::uint32_t playerId) const;

    PlayerInfoManager* _players = nullptr;
    NameLookup _playerName;
    contiguous_hash<chash_map_config_t<std::uint32_t, Look>> _looks;
    std::uint64_t _changeCount = std::numeric_limits<std::uint64_t>::max();
};
