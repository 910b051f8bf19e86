#include "Data/GameStatus.h"

#include "Data/GameConfig.h"
#include "Util/truncate_nonnegative.h"

namespace {

enum Login : int { kLoggedOut = 0, kLoggedIn = 1 };
enum Life : int { kNoLife = 0, kAlive = 1, kWaitingForRebirth = 2 };
enum Connection : int { kIdle = 0, kConnected = 1, kWaitingToReconnect = 2 };
enum Phase : int { kNoGame = 0, kStartAsked = 1, kPreparing = 2, kBattle = 3, kEnded = 4 };

const GameConfig& config() { return ISingleton<GameConfig>::instance(); }

// Whole milliseconds of a frame step: truncated, 0 for a negative or NaN step, and held to the
// count-down's range so that a huge step cannot wrap it.
int stepMilliseconds(float dt) { return truncate_nonnegative<int>(dt * 1000.0f); }

}  // namespace

void GameStatus::onServerConnected() { _connection = kConnected; }

void GameStatus::onServerLogined() { _login = kLoggedIn; }

void GameStatus::onServerDisconnected() {
    _login = kLoggedOut;
    wait4reconnect();
}

// The count-down is written before the state that the main tick tests, so the tick never sees
// the state with the previous (spent) count-down and reconnects at once.
void GameStatus::wait4reconnect() {
    _reconnectCountdown = config().reconnectDelayMs;
    _connection = kWaitingToReconnect;
}

void GameStatus::onClientStartGame() { _phase = kStartAsked; }

// Count-down first, as in wait4reconnect: otherwise the tick could end the preparation at once.
void GameStatus::onServerNewGame() {
    _prepareCountdown = config().preparationDelayMs;
    _phase = kPreparing;
}

void GameStatus::onServerEndGame() { _phase = kEnded; }

void GameStatus::onClientEndGame() { _phase = kNoGame; }

void GameStatus::onServerPlayerAlive() { _life = kAlive; }

void GameStatus::wait4rebirth() {
    _life = kWaitingForRebirth;
    _rebirthCountdown = config().rebirthDelayMs;
}

void GameStatus::onClientManualRebirth() {
    _rebirthCountdown = 0;
    _life = kNoLife;
}

void GameStatus::reset() { _life = kNoLife; }

void GameStatus::onServerTeamStart() { _teamStart = true; }

void GameStatus::onClientTeamStart() { _teamStart = false; }

void GameStatus::onClientEnterBackground() { _background = true; }

void GameStatus::onClientEnterForeground() { _background = false; }

bool GameStatus::logined() const { return _login == kLoggedIn; }

bool GameStatus::running() const { return _phase == kStartAsked || _phase == kBattle; }

bool GameStatus::stopped() const { return _phase == kEnded || _phase == kNoGame; }

bool GameStatus::inBattlePreparing() const { return _phase == kPreparing; }

bool GameStatus::inBattle() const { return _phase == kBattle; }

bool GameStatus::waiting4endGame() const { return _phase == kEnded; }

bool GameStatus::alive() const { return _life == kAlive; }

bool GameStatus::waiting4rebirth() const { return _life == kWaitingForRebirth; }

bool GameStatus::waiting4reconnect() const { return _connection == kWaitingToReconnect; }

bool GameStatus::waiting4teamStart() const { return _teamStart; }

bool GameStatus::inBackground() const { return _background; }

int GameStatus::getRebirthCooldown() const { return static_cast<int>(_rebirthCountdown * 0.001); }

int GameStatus::count4reconnect(float dt) {
    return countDown(_reconnectCountdown, dt, [this] { _connection = kIdle; });
}

int GameStatus::count4rebirth(float dt) {
    return countDown(_rebirthCountdown, dt, [this] { _life = kNoLife; });
}

int GameStatus::prepareBattle(float dt) {
    return countDown(_prepareCountdown, dt, [this] { _phase = kBattle; });
}

template <class EndState>
int GameStatus::countDown(std::atomic<int>& remaining, float dt, EndState endState) {
    // One subtract-and-fetch; from 0 an int holds the largest step's result.
    remaining -= stepMilliseconds(dt);
    if (remaining <= 0) {
        remaining = 0;
        endState();
    }
    return remaining;
}
