// Who the players of the current battle are: ids the world syncs name are asked of the server in
// batches, the answers kept, and each player's name, skin record and skin picture handed to the
// renderer. The network thread feeds it, the main thread looks players up.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Server/IServerStub.h"
#include "Server/ServerMessages.h"
#include "Util/contiguous_hash.h"

class DcdManager;

class PlayerInfoManager {
public:
    PlayerInfoManager() = default;

    // The current connection; set on the main thread, used on the network thread.
    void setServerStub(std::shared_ptr<IServerStub>& serverStub);
    void setDCDManager(DcdManager* dcdManager);

    // Network thread.
    void onWorldData(const game::s2c_map_sync& sync);
    void onPlayerData(const game::s2c_player_info& message);
    void setSelfInfo(game::player_info info);

    // Copies: the network thread may replace a record at any time.
    std::optional<game::player_info> getPlayerInfo(std::uint32_t id) const;
    std::optional<game::player_skin> getPlayerSkins(std::uint32_t id) const;
    // "" for id 0, "player (<id>)" for a player not known yet.
    std::string getPlayerName(std::uint32_t id) const;
    // The sprite-frame name of the player's skin, "" when unknown; main thread only.
    std::string getPlayerSkin(std::uint32_t id);

    // Forgets the players and their skin pictures; ids asked and not answered stay asked.
    void reset();

    // Rises whenever a stored player or the whole table changes, so that a reader can keep
    // what it looked up until the count moves. Any thread.
    std::uint64_t changeCount() const { return _changeCount.load(std::memory_order_acquire); }

private:
    // The steps of onWorldData; the caller holds _mutex.
    void checkPlayerInfoExist(std::uint32_t id);
    void requestPlayerInfo();
    void storePlayer(const game::player_info& info);
    // Null for id 0 and unknown ids; the caller holds _mutex.
    const game::player_info* findPlayer(std::uint32_t id) const;

    std::map<std::uint32_t, game::player_info> _players;
    std::vector<std::uint32_t> _pendingIds;
    // Wall-clock milliseconds of the last request of each id not yet answered.
    contiguous_hash<chash_map_config_t<std::uint32_t, std::uint64_t>> _requestTimes;
    // Main thread only, kept until reset: a skin change shows from the next game on.
    contiguous_hash<chash_map_config_t<std::uint32_t, std::string>> _skinCache;
    mutable std::mutex _mutex;
    // Raised under _mutex, after the change it counts, and read without it.
    std::atomic<std::uint64_t> _changeCount{0};
    std::shared_ptr<IServerStub> _serverStub;
    DcdManager* _dcdManager = nullptr;
};
