/*
 * Answers look-ups from a table keyed by player id and fills an entry the first time its player is
 * asked for. refresh() compares change counts and empties the table when they differ, so it has to
 * run before the looks of a pass are read.
 */
#include "UI/PlayerLookCache.h"

#include <optional>
#include <utility>

#include "Data/PlayerInfoManager.h"
#include "UI/BattleSkinFrames.h"
#include "UI/ParticleEffectManager.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"

void PlayerLookCache::setSources(PlayerInfoManager* players, NameLookup playerName) {
    _players = players;
    _playerName = std::move(playerName);
    // Another source may report the same change count, which refresh() could not tell apart, so
    // the old looks go at once.
    _looks.clear();
}

void PlayerLookCache::refresh() {
    const std::uint64_t changeCount = _players ? _players->changeCount() : 0;
    // look() adds entries without checking the limit, so the table can exceed it until the next
    // refresh.
    if (changeCount != _changeCount || _looks.size() > kMostPlayers) {
        _looks.clear();
        _changeCount = changeCount;
    }
}

const PlayerLookCache::Look& PlayerLookCache::look(std::uint32_t playerId) {
    const auto found = _looks.find(playerId);
    if (found != _looks.end()) {
        return found->second;
    }
    // The entry is stored before it is filled, so an unknown player is kept too, with an empty
    // look.
    Look& look = _looks[playerId];
    fill(look, playerId);
    return look;
}

void PlayerLookCache::fill(Look& look, std::uint32_t playerId) const {
    if (_playerName) {
        look.name = _playerName(playerId);
    } else if (_players) {
        look.name = _players->getPlayerName(playerId);
    }
    if (!_players) {
        return;
    }
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    const std::string skin = _players->getPlayerSkin(playerId);
    look.skinned = !skin.empty();
    if (look.skinned) {
        look.skin = BattleSkinFrames::named(skins.getPlayerSkin(skin));
    }
    const std::optional<game::player_skin> record = _players->getPlayerSkins(playerId);
    if (!record) {
        return;
    }
    look.weightSkinned = !record->weight.empty();
    if (look.weightSkinned) {
        look.weight = BattleSkinFrames::named(skins.getWeightSkin(record->weight));
    }
    const ParticleEffectManager& effects = ISingleton<ParticleEffectManager>::instance();
    if (!record->trail.empty()) {
        // An id the catalogue lacks gives its empty effect here, not null.
        look.trail = effects.getTrail(record->trail);
    }
    if (!record->halo.empty()) {
        look.halo = effects.getHalo(record->halo);
    }
}
