/*
 * Turns the ids seen in world syncs into stored player records and serves lookups from them.
 * onWorldData queues ids that are not stored, queued or recently asked, then sends the queue as
 * one request. The answer arrives in onPlayerData, which stores each record and clears its request
 * mark. _mutex guards the players, the queue and the marks, so the private steps expect it held
 * while the public lookups take it themselves.
 */
#include "Data/PlayerInfoManager.h"

#include <algorithm>
#include <cstdio>

#include "Data/DcdManager.h"
#include "Data/GameConfig.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace {

constexpr std::uint32_t kPlayerBall = 1;

}  // namespace

void PlayerInfoManager::setServerStub(std::shared_ptr<IServerStub>& serverStub) {
    std::lock_guard<std::mutex> lock(_mutex);
    _serverStub = serverStub;
}

void PlayerInfoManager::setDCDManager(DcdManager* dcdManager) {
    std::lock_guard<std::mutex> lock(_mutex);
    _dcdManager = dcdManager;
}

void PlayerInfoManager::onWorldData(const game::s2c_map_sync& sync) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const game::map_object& object : sync.add) {
        if (object.type == kPlayerBall) {
            checkPlayerInfoExist(object.player_id);
        }
    }
    // Ranked players need not have a ball among the added objects, so the chart is read as well;
    // an id found in both is queued once.
    for (const game::rank_item& entry : sync.rank) {
        checkPlayerInfoExist(entry.id);
    }
    requestPlayerInfo();
}

void PlayerInfoManager::checkPlayerInfoExist(std::uint32_t id) {
    if (id == 0 || _players.count(id) != 0 ||
        std::find(_pendingIds.begin(), _pendingIds.end(), id) != _pendingIds.end()) {
        return;
    }
    const auto requested = _requestTimes.find(id);
    if (requested != _requestTimes.end()) {
        // With a timeout of 5000, an id asked at 10000 is left alone up to 15000 and queued again
        // from 15001. The subtraction is unsigned, so a clock set back gives a huge elapsed time
        // and the id is queued again at once.
        const std::uint64_t elapsed = engine::Clock::nowMilliseconds() - requested->second;
        if (elapsed <= static_cast<std::uint64_t>(GameConfig::instance().accountQueryTimeoutMs)) {
            return;
        }
        _requestTimes.erase(id);
    }
    _pendingIds.push_back(id);
}

void PlayerInfoManager::requestPlayerInfo() {
    if (_pendingIds.empty()) {
        return;
    }
    game::c2s_player_info request;
    request.id_list.swap(_pendingIds);
    const std::uint64_t now = engine::Clock::nowMilliseconds();
    // The marks are set even without a connection, so those ids too wait out the timeout before
    // they are queued again.
    for (std::uint32_t id : request.id_list) {
        _requestTimes[id] = now;
    }
    // _mutex is held during this call and is not recursive, so the stub must not answer through
    // onPlayerData on this thread before it returns.
    if (_serverStub) {
        _serverStub->onPlayerInfoRequest(request);
    }
    if (_dcdManager) {
        _dcdManager->addDcdData(dcd{now, DcdPlayerInfoRequestSent, 0});
    }
}

void PlayerInfoManager::onPlayerData(const game::s2c_player_info& message) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const game::player_info& info : message.info) {
        engine::log("Player id: %8u, name: %s", info.id, info.name.c_str());
        storePlayer(info);
    }
}

void PlayerInfoManager::setSelfInfo(game::player_info info) {
    std::lock_guard<std::mutex> lock(_mutex);
    storePlayer(info);
}

void PlayerInfoManager::storePlayer(const game::player_info& info) {
    _players[info.id] = info;
    _requestTimes.erase(info.id);
    _changeCount.fetch_add(1, std::memory_order_release);
}

// The pointer may be used only while _mutex stays held, since storePlayer overwrites the record in
// place.
const game::player_info* PlayerInfoManager::findPlayer(std::uint32_t id) const {
    const auto found = _players.find(id);
    return id == 0 || found == _players.end() ? nullptr : &found->second;
}

std::optional<game::player_info> PlayerInfoManager::getPlayerInfo(std::uint32_t id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const game::player_info* info = findPlayer(id);
    return info ? std::optional<game::player_info>(*info) : std::nullopt;
}

std::optional<game::player_skin> PlayerInfoManager::getPlayerSkins(std::uint32_t id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const game::player_info* info = findPlayer(id);
    return info ? std::optional<game::player_skin>(info->skin) : std::nullopt;
}

std::string PlayerInfoManager::getPlayerName(std::uint32_t id) const {
    if (id == 0) {
        return std::string();
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (const game::player_info* info = findPlayer(id)) {
            return info->name;
        }
    }
    char unknown[32];
    std::snprintf(unknown, sizeof unknown, "player (%u)", id);
    return unknown;
}

std::string PlayerInfoManager::getPlayerSkin(std::uint32_t id) {
    if (id == 0) {
        return std::string();
    }
    const auto cached = _skinCache.find(id);
    if (cached != _skinCache.end()) {
        return cached->second;
    }
    const std::optional<game::player_info> info = getPlayerInfo(id);
    // An unknown player is not cached, so a later call can still find the picture once the answer
    // is in.
    if (!info) {
        return std::string();
    }
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    // Team members share their team's skin picture.
    std::string name = info->team_id != 0 ? skins.getPlayerSkin(info->team_id)
                                          : skins.getPlayerSkin(info->skin.name);
    _skinCache[id] = name;
    return name;
}

void PlayerInfoManager::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _players.clear();
    _skinCache.clear();
    _changeCount.fetch_add(1, std::memory_order_release);
}
