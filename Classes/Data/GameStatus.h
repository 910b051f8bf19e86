// Login, life, connection and game phase of the client, with its three millisecond count-downs.
// Shared by the network thread and the main thread without a lock: every field is an atomic.
#pragma once

#include <atomic>

class GameStatus {
public:
    GameStatus() = default;
    GameStatus(const GameStatus&) = delete;
    GameStatus& operator=(const GameStatus&) = delete;

    // Transitions. The ones of two writes are not atomic as a whole: a reader on the other
    // thread can see the first write without the second.
    void onServerConnected();
    void onServerLogined();
    void onServerDisconnected();
    void wait4reconnect();
    void onClientStartGame();
    void onServerNewGame();
    void onServerEndGame();
    void onClientEndGame();
    void onServerPlayerAlive();
    void wait4rebirth();
    void onClientManualRebirth();
    void reset();
    void onServerTeamStart();
    void onClientTeamStart();
    void onClientEnterBackground();
    void onClientEnterForeground();

    bool logined() const;
    // A game was asked for or is in battle; not while it is being prepared.
    bool running() const;
    // No game, or the end of one has been processed.
    bool stopped() const;
    bool inBattlePreparing() const;
    bool inBattle() const;
    bool waiting4endGame() const;
    bool alive() const;
    bool waiting4rebirth() const;
    bool waiting4reconnect() const;
    bool waiting4teamStart() const;
    bool inBackground() const;
    // Whole seconds left before the automatic rebirth, truncated.
    int getRebirthCooldown() const;

    // Each steps its count-down by the frame's `dt` seconds and returns the milliseconds left;
    // the step at which it is no longer positive sets it to 0 and enters the end state
    // (connection idle, no life, battle phase).
    int count4reconnect(float dt);
    int count4rebirth(float dt);
    int prepareBattle(float dt);

private:
    template <class EndState>
    int countDown(std::atomic<int>& remaining, float dt, EndState endState);

    std::atomic<int> _login{0};
    std::atomic<int> _life{0};
    std::atomic<int> _connection{0};
    std::atomic<int> _phase{0};
    std::atomic<bool> _background{false};
    std::atomic<bool> _teamStart{false};
    std::atomic<int> _reconnectCountdown{0};
    std::atomic<int> _rebirthCountdown{0};
    std::atomic<int> _prepareCountdown{0};
};
