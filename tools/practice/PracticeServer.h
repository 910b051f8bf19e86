// The practice game server: a small deterministic world behind the game's real wire protocol,
// on 127.0.0.1, for playing a session locally and for end-to-end tests.
//
// A client logs in (a new account and token for an empty or unknown token), asks for a game and
// gets the running one, or a new one when none runs, with world syncs 20 times a second; steers,
// splits and ejects; dies and asks again to be put back in; and hears of the end of the game
// after its length, or at once when it leaves. One world serves every client of a game; it ends
// early when the last person has left it. Accounts and teams last as long as the server.
//
// Everything runs on the thread of the event loop it is given.
#pragma once

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/ServerMessages.h"
#include "tools/net/FrameServer.h"
#include "tools/practice/PracticeAccounts.h"
#include "tools/practice/PracticeTeams.h"
#include "tools/practice/PracticeView.h"
#include "tools/practice/PracticeWorld.h"

class PracticeServer : private FrameListener {
public:
    static constexpr std::chrono::milliseconds kTick{50};
    // The game service's port, as the client's default.
    static constexpr std::uint16_t kDefaultPort = 9876;

    struct Settings {
        std::uint16_t port = kDefaultPort;  // 0 for a free one
        // Its start value is the first game's; each later game takes the next value.
        PracticeWorld::Settings world;
    };

    PracticeServer(asio::io_context& loop, Settings settings);
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    // Listens and starts ticking; false, logged, when the port cannot be had.
    bool start();
    // The port listened on; 0 before start.
    std::uint16_t port() const;
    // Closes every connection and stops ticking; the loop then runs out of work.
    void stop();

private:
    struct Session {
        std::shared_ptr<FrameConnection> connection;
        std::uint64_t uid = 0;     // 0 until the login
        std::uint32_t player = 0;  // the player in the running game; 0 in none
        PracticeView view;
    };

    // Calls visit(record, handler) for a request type the server models; false for any other.
    template <class Visit>
    static bool visitRequest(std::uint32_t type, Visit&& visit);

    void onConnected(const std::shared_ptr<FrameConnection>& connection) override;
    void onFrame(FrameConnection& connection, const FrameView& frame) override;
    void onClosed(FrameConnection& connection) override;

    void onLogin(Session& session, const game::c2s_login_account& request);
    void onNewGame(Session& session, const game::c2s_new_game& request);
    void onPlayerMove(Session& session, const game::c2s_player_move& request);
    void onPlayerSplit(Session& session, const game::c2s_player_split& request);
    void onPlayerEmit(Session& session, const game::c2s_player_emit& request);
    void onPlayerInfo(Session& session, const game::c2s_player_info& request);
    void onAccountInfo(Session& session, const game::c2s_account_info& request);
    void onTeamCreate(Session& session, const game::c2s_team_create& request);
    void onTeamLeave(Session& session, const game::c2s_team_leave& request);
    void onTeamInvite(Session& session, const game::c2s_team_invite& request);
    void onTeamAccept(Session& session, const game::c2s_team_accept& request);
    void onTeamKick(Session& session, const game::c2s_team_kick& request);
    void onUpdateAccount(Session& session, const game::c2s_update_account& request);
    void onFindOnlineUsers(Session& session, const game::c2s_random_online_list& request);
    void onEndGame(Session& session, const game::c2s_end_game& request);

    template <class Record>
    void send(Session& session, const Record& record, std::uint32_t type);
    void deliver(const PracticeTeams::Notices& notices);
    bool loggedIn(const Session& session, const char* request) const;
    bool online(std::uint64_t uid) const;
    std::uint64_t uidOfPlayer(std::uint32_t player) const;
    game::player_info playerInfo(std::uint32_t player) const;
    std::uint64_t serverTime() const;

    void scheduleTick();
    void tick();
    void startGame();
    void endGame();
    // The running game's world goes; the next one's ids begin where its ids ended.
    void closeWorld();
    void finish(Session& session);
    void leaveGame(Session& session);

    Settings _settings;
    FrameServer _frames;
    asio::steady_timer _timer;
    std::map<std::uint64_t, Session> _sessions;  // by connection number
    PracticeAccounts _accounts;
    PracticeTeams _teams;
    std::unique_ptr<PracticeWorld> _world;
    PracticeWorld::Ids _nextIds;
    std::uint32_t _games = 0;
    std::uint64_t _ticks = 0;
    bool _ticking = false;
};
