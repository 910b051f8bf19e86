// The data hub: the one receiver of the server's messages, which it hands to the manager of each
// topic on the network thread; owner of the connection, the game state and those managers; the
// sender of the player's game commands; and, through its main-thread tick, the driver of all
// that depends on time: reconnecting, rebirth, a team game's start, the end of a game, the
// battle preparation, the playback of world snapshots and the own player's life and death.
//
// Threads: the receiver operations run on the connection's network thread; start, stop, the
// tick, the commands, the queries and the background handlers on the main thread. What both
// touch is guarded: the current connection and the screen size by one mutex (copied out, never
// used under it), the own player's record by another, the game's end as an atomic time, the
// server selector as an atomic pointer; the managers guard their own data.
//
// A connection is replaced only after it has been stopped from the main thread, which waits for
// a receiver call in progress and joins its thread, so that a replaced connection never calls
// in; a stop notice of a connection that is no longer current is ignored.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Data/AccountDataManager.h"
#include "Data/ActionDataManager.h"
#include "Data/BallSpeedManager.h"
#include "Data/BattleResultManager.h"
#include "Data/DcdManager.h"
#include "Data/FrameCacheManager.h"
#include "Data/GameStatus.h"
#include "Data/PlayerInfoManager.h"
#include "Data/TeamDataManager.h"
#include "Server/IDataReceiver.h"
#include "Server/IServerStub.h"
#include "Server/ServerSelector.h"
#include "Util/ISingleton.h"
#include "engine/Types.h"

class DataManager : public ISingleton<DataManager>, public IDataReceiver {
public:
    // Makes the connection of one attempt to the named host; the game's own makes a
    // RemoteDataSource on the game service. Hosts and tests point the client elsewhere with it.
    using ConnectionFactory = std::function<std::shared_ptr<IServerStub>(const std::string& host)>;

    // Takes the engine's visible size, the screen size that new-game requests name.
    DataManager();
    // Stops the connection and joins its thread before any member goes.
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Network thread: the server's messages and the connection's notices.
    void onLoginAccount(const game::s2c_login_account& message) override;
    void onActionData(const game::s2c_action& message) override;
    void onWorldData(const game::s2c_map_sync& sync) override;
    void onNewGame(const game::s2c_new_game& message) override;
    void onPlayerData(const game::s2c_player_info& message) override;
    void onEndGame(const game::s2c_end_game& message) override;
    void onAccountInfo(const game::s2c_account_info& message) override;
    void onTeamPush(const game::s2c_team_push& message) override;
    void onTeamInfo(const game::s2c_team_info& message) override;
    void onTeamError(const game::s2c_team_error& message) override;
    void onFoundOnlineUser(const game::s2c_random_online_list& message) override;
    void onTeamStart(const game::s2c_team_start& message) override;
    void onBuyItem(const game::s2c_buy_item& message) override;
    void onPropertyInfo(const game::s2c_property_info& message) override;
    void onNewObserve(const game::s2c_new_observe& message) override;
    void onNewObserveNotify(const game::s2c_new_observe_notify& message) override;
    void onDataSourceStop(IServerStub* source, int code) override;
    void onDataSourceStart(IServerStub* connection, int code) override;

    // Connection, main thread. start stops the connection before it, then starts a new one for
    // the selector's host ("" without a selector); false, and a reconnect in 2000 ms of ticks,
    // when it could not be started.
    bool start();
    // Stops the connection, joins its thread and lets go of it; the host calls it before it
    // leaves main, since singletons the network thread uses go at exit.
    void stop();
    // Forgets the game's life, snapshots, players and ball speeds.
    void reset();
    // An empty factory restores the game's own; returns the one replaced.
    ConnectionFactory setConnectionFactory(ConnectionFactory factory);
    // The current connection, a copy; null before the first start and after stop.
    std::shared_ptr<IServerStub> getServerStub() const;

    // Game commands, main thread (newGame and onGameStart also on the network thread).
    void newGame();
    void onGameStart();
    void onGameRebirth();
    void onGameEnd();
    void onGameExit();
    // The stick's vectors; sent only with a connection and when validateMovingVector keeps them.
    void onPlayerMove(const game::stick_vector& vector);
    void onPlayerSplit(const game::stick_vector& vector);
    void onPlayerEmit(const game::stick_vector& vector);
    // A deflection inside the dead zone becomes 0; false for a component that is not finite.
    static bool validateMovingVector(game::stick_vector& vector);
    void requestProperties(std::function<void(const game::s2c_property_info&)> callback);
    // Only while logged in.
    void setPlayerWeightSkin(std::string name);
    void setPlayerTrail(std::string name);

    // Queries, main thread.
    // Whole seconds until the game's end; 0 once it has passed.
    unsigned getGameLeftTime() const;
    // The own player plays in a team. Also on the network thread.
    bool isTeamNode() const;
    // In a team game a known player's name follows its team's, as "[Team3]name".
    std::string getPlayerName(std::uint32_t id) const;
    // A copy of the own player's record in the current game.
    game::player_info getSelfInfo() const;
    // Its id alone, which the battle view asks for on every pass without copying the record.
    std::uint32_t getSelfId() const;

    void onAppEnterBackground();
    void onAppEnterForeground();

    // The tick, `dt` seconds after the previous one: account and team hand-overs, a team
    // game's start, the end of a game, the count-downs, the preparation and the playback.
    void onInterval(float dt);
    void count4Restart(float dt);
    void count4Rebirth(float dt);
    // Advances the playback; a new frame feeds the ball speeds and the action sounds and, in
    // battle, decides the own player's life.
    void autoPlayerMove(float dt);
    // The end of a game once the own account is known again: the experience gained, a reset
    // and the ended phase, which the same tick turns into the result screen.
    void onSelfAccountRefreshed(const AccountInfo& before);

private:
    mutable std::mutex _connectionMutex;
    std::shared_ptr<IServerStub> _serverStub;

public:
    // Set by the loading screen, not owned; null before.
    std::atomic<ServerSelector*> _serverSelector{nullptr};

private:
    mutable std::mutex _selfInfoMutex;
    game::player_info _selfInfo;
    // Wall-clock milliseconds.
    std::atomic<std::uint64_t> _gameEndTime{0};

public:
    GameStatus _gameStatus;
    ActionDataManager _actionDataManager;
    BallSpeedManager _ballSpeedManager;
    FrameCacheManager _frameCacheManager;
    PlayerInfoManager _playerInfoManager;
    BattleResultManager _battleResultManager;
    TeamDataManager _teamDataManager;
    AccountDataManager _accountDataManager;
    DcdManager _dcdManager;

private:
    // Takes the current connection out, stops it and makes every manager let go of it.
    void retireConnection();
    void handOut(std::shared_ptr<IServerStub> stub);
    bool isCurrent(const IServerStub* stub) const;
    std::string serverHost() const;
    engine::Size screenSize() const;
    template <class Request>
    void sendStick(const game::stick_vector& vector, void (IServerStub::*send)(const Request&),
                   DcdType event);
    void decideLife(float ownWeight);
    void leaveVoiceRoom();
    void addEvent(DcdType type, std::uint64_t value = 0);

    // Main thread only.
    ConnectionFactory _connectionFactory;
    // Guarded by _connectionMutex: read on the network thread by new-game requests.
    engine::Size _screenSize;
    // The own balls of the frame before a tick, the only part of it the speeds need; kept so
    // that its nodes serve every tick.
    client::data_frame _previousFrame;
};
