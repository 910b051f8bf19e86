// The client side of team play: the five team requests, the server's team messages turned into
// short account records for the screens that listen, the answers to accepted invitations, and
// the stored list of recent teammates. Team messages arrive on the network thread; every
// listener and callback runs on the main thread, from the account tick or from onInterval.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Data/IAccountInfoProvider.h"
#include "Data/TeamAcceptResult.h"
#include "Data/TeamInfo.h"
#include "Server/IServerStub.h"
#include "Server/ServerMessages.h"
#include "Util/contiguous_hash.h"

class DcdManager;

class TeamDataManager {
public:
    using InviteListener = std::function<void(const game::account_info_main& inviter)>;
    using InfoListener = std::function<void(const TeamInfo& team)>;
    using ErrorListener = std::function<void(const game::s2c_team_error& error)>;
    using AcceptCallback = std::function<void(const TeamAcceptResult& result)>;
    using RecentCallback =
        std::function<void(unsigned code, std::vector<game::account_info_main> records)>;

    // Loads the recent teammates from the store.
    TeamDataManager();

    void setServerStub(std::shared_ptr<IServerStub>& serverStub);
    void setAccountInfoProvider(IAccountInfoProvider* provider);
    // Kept for the hub's sake; nothing is written to it.
    void setDCDManager(DcdManager* dcdManager);

    // Requests, main thread. uid 0 sends nothing; an accept of inviter 0 never calls back.
    void teamCreate(std::string name);
    void teamQuit();
    void teamInvite(std::uint64_t uid);
    void teamKick(std::uint64_t uid);
    void teamAccept(std::uint64_t inviter, AcceptCallback callback);

    // One listener per owner and kind; registering again replaces it. Main thread.
    void RegisterTeamInviteCallback(void* owner, InviteListener listener);
    void RegisterTeamInfoCallback(void* owner, InfoListener listener);
    void RegisterTeamErrorCallback(void* owner, ErrorListener listener);
    void UnregisterTeamInviteCallback(void* owner);
    void UnregisterTeamInfoCallback(void* owner);
    void UnregisterTeamErrorCallback(void* owner);

    static std::string getTeamName(unsigned team);
    // Reloads the recent teammates from the store and asks for their short records.
    void getRecentBuddies(RecentCallback callback);

    // The stored form: uids oldest first, "%llu" each, joined with ",".
    static std::string serializeUserList(const std::deque<std::uint64_t>& uids);
    // Replaces the content of `uids`; fields without a number are skipped, no limit applies.
    static void deserailzeUserList(const std::string& text, std::deque<std::uint64_t>& uids);

    // Network thread.
    void onTeamPush(const game::s2c_team_push& message);
    void onTeamInfo(const game::s2c_team_info& message);
    void onTeamError(const game::s2c_team_error& message);

    // Main thread: hands errors and failed accepts over every 0.5 s.
    void onInterval(float dt);

    // The answers of the account queries, run by the account tick on the main thread. An
    // answer with a non-zero code (a query that timed out) reaches nobody.
    void notifyTeamInvite(unsigned code, const std::vector<game::account_info_main>& records);
    void notifyTeamInfo(std::uint64_t leader, const std::string& name, unsigned code,
                        std::vector<game::account_info_main> records);
    void completeTeamAccept(std::uint32_t sequence, std::uint64_t leader, const std::string& name,
                            unsigned code, std::vector<game::account_info_main> records);

private:
    template <class Listener>
    using ListenerTable = contiguous_hash<chash_map_config_t<std::uintptr_t, Listener>>;

    // Stores the recent teammates; the caller holds _teamMutex.
    void saveRecentBuddies();
    void addRecentTeammates(const std::vector<std::uint64_t>& members);
    void takeAcceptCallback(std::uint32_t sequence, const TeamAcceptResult& result);

    std::shared_ptr<IServerStub> _serverStub;
    ListenerTable<InviteListener> _inviteListeners;
    ListenerTable<InfoListener> _infoListeners;
    ListenerTable<ErrorListener> _errorListeners;
    contiguous_hash<chash_map_config_t<std::uint32_t, AcceptCallback>> _acceptCallbacks;
    contiguous_hash<chash_map_config_t<std::uint32_t, TeamAcceptResult>> _acceptResults;
    std::vector<game::s2c_team_error> _pendingErrors;
    std::deque<std::uint64_t> _recentTeammates;
    std::uint32_t _acceptSequence = 0;
    IAccountInfoProvider* _accountInfoProvider = nullptr;
    [[maybe_unused]] DcdManager* _dcdManager = nullptr;
    // Seconds since the last hand-over of onInterval.
    float _tickSeconds = 0;
    std::mutex _teamMutex;
};
