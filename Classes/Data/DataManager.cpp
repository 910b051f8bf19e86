/*
 * Server messages and player commands meet here and are passed on to the managers for frames,
 * players, accounts, teams, sounds and results, while the game status decides what each tick does.
 * start() puts a connection in place; login, new game, world syncs and the end of a game then
 * arrive as callbacks, and onInterval drives reconnecting, rebirth and playback. One mutex guards
 * the current connection and the screen size, another the own player record. An old connection is
 * stopped before its successor is made.
 */
#include "Data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "Data/GameConfig.h"
#include "GameManager.h"
#include "Platform/HyphenateManager.h"
#include "Platform/JniController.h"
#include "Server/RemoteDataSource.h"
#include "UI/ColorUtil.h"
#include "Util/truncate_nonnegative.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

// An own weight below this, in magnitude, is no weight at all: the player has died.
constexpr float kZeroWeight = 1.1920929e-07f;  // 2^-23
// A game that ends later than this from now is taken to end then.
constexpr float kLongestGameMs = 86400000.0f;

std::shared_ptr<IServerStub> remoteDataSource(const std::string& host) {
    return std::make_shared<RemoteDataSource>(host);
}

// When a game with `secondsLeft` ends; a time that is not a positive number means now.
std::uint64_t endAfter(float secondsLeft) {
    const std::uint64_t now = engine::Clock::nowMilliseconds();
    const float milliseconds = secondsLeft * 1000.0f;
    // Negated so that NaN, which fails every comparison, also counts as now.
    if (!(milliseconds > 0.0f)) {
        return now;
    }
    // Clamped before the cast, since converting an infinite or far too large float to an integer
    // is undefined.
    return now + static_cast<std::uint64_t>(std::min(milliseconds, kLongestGameMs));
}

}  // namespace

DataManager::DataManager()
    : _connectionFactory(&remoteDataSource),
      _screenSize(engine::Director::getInstance()->getVisibleSize()) {
    // The managers are wired to each other by the addresses of members, so this object has to stay
    // where it is while they are in use.
    _playerInfoManager.setDCDManager(&_dcdManager);
    _accountDataManager.setDCDManager(&_dcdManager);
    _teamDataManager.setDCDManager(&_dcdManager);
    _teamDataManager.setAccountInfoProvider(&_accountDataManager);
}

// The connection is stopped while the managers its callbacks write to still exist; members are
// destroyed only after this body.
DataManager::~DataManager() { stop(); }

void DataManager::onLoginAccount(const game::s2c_login_account& message) {
    engine::log("onAccountInfo");
    // Stored first, because the voice name and a repeated game request below are built from the
    // account.
    _accountDataManager.onLoginAccount(message);
    const AccountInfo account = _accountDataManager.getAccountInfo();
    const std::string uid = std::to_string(message.info.main.uid);
    JniController::getInstance()->setUserId(uid);
    // The tag keeps equal uids under different tags apart: tag "s1" and uid 7 give "s1_7".
    ISingleton<HyphenateManager>::instance().setVoiceUserName(account.server_tag + "_" + uid);
    _gameStatus.onServerLogined();
    // A game asked for or running when the connection was lost is asked for again.
    if (_gameStatus.running()) {
        onGameStart();
    }
}

void DataManager::onActionData(const game::s2c_action& message) {
    _actionDataManager.addData(message);
}

void DataManager::onWorldData(const game::s2c_map_sync& sync) {
    _frameCacheManager.onFrameData(sync, isTeamNode());
    if (_gameStatus.stopped()) {
        _frameCacheManager.minimizeCache();
    }
    addEvent(DcdWorldSyncReceived, sync.time);
    // Read after the sync has gone into the cache; actions that arrive from now on are queued
    // under this time.
    _actionDataManager.setMostRecentTimeStamp(_frameCacheManager.getLastFrameTime());
    _playerInfoManager.onWorldData(sync);
}

void DataManager::onNewGame(const game::s2c_new_game& message) {
    engine::log("onNewGame");
    const AccountInfo account = _accountDataManager.getAccountInfo();
    HyphenateManager& voice = ISingleton<HyphenateManager>::instance();
    voice.setVoiceRoomName(account.server_tag + "_" + message.room);
    voice.setSpeakerName(account.info.main.name);
    addEvent(DcdNewGameReceived);
    _gameStatus.onServerNewGame();
    _frameCacheManager.setWorldSize(
        engine::Size(static_cast<float>(message.map_w), static_cast<float>(message.map_h)));
    {
        std::lock_guard<std::mutex> lock(_selfInfoMutex);
        _selfInfo = message.self;
    }
    _frameCacheManager.setSelfId(message.self.id);
    _playerInfoManager.setSelfInfo(message.self);
    _gameEndTime = endAfter(message.time_left);
    // The first snapshot goes last and is handled like any later sync, which reads the own team id
    // stored above.
    onWorldData(message.info);
}

void DataManager::onPlayerData(const game::s2c_player_info& message) {
    engine::log("onPlayerData");
    addEvent(DcdPlayerInfoReceived);
    _playerInfoManager.onPlayerData(message);
}

void DataManager::onEndGame(const game::s2c_end_game& message) {
    engine::log("onEndGame");
    leaveVoiceRoom();
    // The end time is taken even when no game is running here; the result and the account refresh
    // are not.
    _gameEndTime = endAfter(message.time_left);
    if (!_gameStatus.running()) {
        return;
    }
    _battleResultManager.setResult(message);
    // The account as it was is carried into the callback, so that the gain can be taken once the
    // new figures are in: 1200 before and 1350 after give 150.
    const AccountInfo before = _accountDataManager.getAccountInfo();
    addEvent(DcdEndGameReceived);
    // The game is not closed here: onSelfAccountRefreshed resets its data and changes the status,
    // so both wait for the callback.
    _accountDataManager.refreshSelfAccount([this, before] { onSelfAccountRefreshed(before); });
}

void DataManager::onAccountInfo(const game::s2c_account_info& message) {
    _accountDataManager.onAccountInfo(message);
}

void DataManager::onTeamPush(const game::s2c_team_push& message) {
    _teamDataManager.onTeamPush(message);
}

void DataManager::onTeamInfo(const game::s2c_team_info& message) {
    _teamDataManager.onTeamInfo(message);
}

void DataManager::onTeamError(const game::s2c_team_error& message) {
    _teamDataManager.onTeamError(message);
}

void DataManager::onFoundOnlineUser(const game::s2c_random_online_list& message) {
    _accountDataManager.onFoundOnlineUser(message);
}

void DataManager::onTeamStart(const game::s2c_team_start&) { _gameStatus.onServerTeamStart(); }

void DataManager::onBuyItem(const game::s2c_buy_item& message) {
    _accountDataManager.getInventory().onBuyItem(message);
}

void DataManager::onPropertyInfo(const game::s2c_property_info& message) {
    _accountDataManager.getInventory().onPropertyInfo(message);
}

void DataManager::onNewObserve(const game::s2c_new_observe&) {}

void DataManager::onNewObserveNotify(const game::s2c_new_observe_notify&) {}

void DataManager::onDataSourceStop(IServerStub* source, int) {
    engine::log("onDataSourceStop");
    // retireConnection() takes the stub out of _serverStub before stopping it, so a connection
    // that is stopped on purpose fails this test and does not set off a reconnect.
    if (!isCurrent(source)) {
        engine::log("onDataSourceStop: the connection was replaced; ignored");
        return;
    }
    addEvent(DcdDisconnected);
    _gameStatus.onServerDisconnected();
}

void DataManager::onDataSourceStart(IServerStub*, int) {
    engine::log("onDataSourceStart");
    addEvent(DcdConnected);
    _gameStatus.onServerConnected();
    // The answer arrives in onLoginAccount, which also repeats the request for an interrupted
    // game.
    _accountDataManager.login();
}

// Replaces the connection: the old one is stopped, the new one is made, handed to the managers and
// started. When no stub is made or its start fails, the status waits for a reconnect and
// count4Restart calls this again after the countdown. A stub that failed to start stays current
// until then.
bool DataManager::start() {
    retireConnection();
    std::shared_ptr<IServerStub> stub = _connectionFactory(serverHost());
    if (!stub) {
        _gameStatus.wait4reconnect();
        return false;
    }
    // Set before the start, so that the first message already has a receiver.
    stub->setDataReceiver(this);
    {
        std::lock_guard<std::mutex> lock(_connectionMutex);
        _serverStub = stub;
        // newGame() can run inside a login callback, so it reads this guarded copy instead of
        // asking the engine.
        _screenSize = engine::Director::getInstance()->getVisibleSize();
    }
    handOut(stub);
    // Before the start: a fast connection's first game must not be wiped by it.
    reset();
    if (stub->start()) {
        return true;
    }
    _gameStatus.wait4reconnect();
    return false;
}

void DataManager::stop() { retireConnection(); }

// The stub is moved out under the lock but stopped after its release: a stop reported during the
// call takes the same mutex in isCurrent(), and holding it here could deadlock. The local pointer
// keeps the stub alive until its stop has returned. Without a connection nothing happens, so
// repeated calls do no harm.
void DataManager::retireConnection() {
    std::shared_ptr<IServerStub> previous;
    {
        std::lock_guard<std::mutex> lock(_connectionMutex);
        previous = std::move(_serverStub);
    }
    if (!previous) {
        return;
    }
    previous->stop();
    handOut(nullptr);
}

void DataManager::handOut(std::shared_ptr<IServerStub> stub) {
    _playerInfoManager.setServerStub(stub);
    _accountDataManager.setServerStub(stub);
    _teamDataManager.setServerStub(stub);
}

bool DataManager::isCurrent(const IServerStub* stub) const {
    std::lock_guard<std::mutex> lock(_connectionMutex);
    // Without the null test, a null argument would match an empty _serverStub.
    return stub != nullptr && _serverStub.get() == stub;
}

// Drops what belongs to one game. The account, the last result and the own player record stay, so
// the result can still be read after the reset that ends a game.
void DataManager::reset() {
    engine::log("reset");
    _gameStatus.reset();
    _frameCacheManager.reset();
    _playerInfoManager.reset();
    _ballSpeedManager.reset();
}

DataManager::ConnectionFactory DataManager::setConnectionFactory(ConnectionFactory factory) {
    // Returns the factory used until now, so a caller can put it back later; an empty function
    // brings back the default. A connection already made is not touched.
    return std::exchange(_connectionFactory, factory ? std::move(factory) : &remoteDataSource);
}

std::shared_ptr<IServerStub> DataManager::getServerStub() const {
    std::lock_guard<std::mutex> lock(_connectionMutex);
    return _serverStub;
}

std::string DataManager::serverHost() const {
    // Loaded once, so the pointer tested is the pointer used even if it is replaced in between.
    const ServerSelector* selector = _serverSelector.load();
    return selector ? selector->getServer() : std::string();
}

engine::Size DataManager::screenSize() const {
    std::lock_guard<std::mutex> lock(_connectionMutex);
    return _screenSize;
}

void DataManager::newGame() {
    engine::log("newGame");
    _battleResultManager.reset();
    const AccountInfo account = _accountDataManager.getAccountInfo();
    game::c2s_new_game request;
    request.name = account.info.main.name;
    request.skin = account.skin;
    const engine::Size size = screenSize();
    request.size.w = truncate_nonnegative<std::uint32_t>(size.width);
    request.size.h = truncate_nonnegative<std::uint32_t>(size.height);
    // Corrected in place before it is stored and sent, so the account and the server get the same
    // colour.
    ISingleton<ColorUtil>::instance().correctColor(request.skin.color);
    _accountDataManager.setPlayerColor(request.skin.color);
    // This copy keeps the stub alive through the send, even if the connection is replaced
    // meanwhile.
    const std::shared_ptr<IServerStub> stub = getServerStub();
    if (!stub) {
        engine::log("newGame: no connection");
        // The request is dropped, not queued; onLoginAccount makes a new one after the reconnect
        // if the status still says running.
        return;
    }
    stub->onNewGame(request);
    addEvent(DcdNewGameSent);
}

void DataManager::onGameStart() {
    _gameStatus.onClientStartGame();
    newGame();
}

// For the server a rebirth is another new-game request, whether the player asks for it here or the
// countdown in count4Rebirth runs out.
void DataManager::onGameRebirth() {
    _gameStatus.onClientManualRebirth();
    newGame();
}

void DataManager::onGameEnd() { _gameStatus.onClientEndGame(); }

// Unlike onGameEnd(), which only changes the status, this also leaves the voice room, tells the
// server, drops the game's data and hands over to GameManager.
void DataManager::onGameExit() {
    leaveVoiceRoom();
    _gameStatus.onClientEndGame();
    if (const std::shared_ptr<IServerStub> stub = getServerStub()) {
        stub->onEndGame(game::c2s_end_game{});
    }
    reset();
    ISingleton<GameManager>::instance().onGameExit();
}

void DataManager::onPlayerMove(const game::stick_vector& vector) {
    sendStick(vector, &IServerStub::onPlayerMove, DcdMoveSent);
}

void DataManager::onPlayerSplit(const game::stick_vector& vector) {
    sendStick(vector, &IServerStub::onPlayerSplit, DcdSplitSent);
}

void DataManager::onPlayerEmit(const game::stick_vector& vector) {
    sendStick(vector, &IServerStub::onPlayerEmit, DcdEmitSent);
}

// The shared path of move, split and emit: the member pointer picks the call, and its parameter
// type fixes Request, which must derive from stick_vector. Without a connection, or with a vector
// that fails validation, nothing is sent and no event is recorded.
template <class Request>
void DataManager::sendStick(const game::stick_vector& vector,
                            void (IServerStub::*send)(const Request&), DcdType event) {
    const std::shared_ptr<IServerStub> stub = getServerStub();
    if (!stub) {
        return;
    }
    Request request;
    static_cast<game::stick_vector&>(request) = vector;
    if (!validateMovingVector(request)) {
        return;
    }
    (stub.get()->*send)(request);
    addEvent(event);
}

// Changes its argument: a speed inside the dead zone becomes 0 and is still sent, while false is
// returned only for a NaN or infinite angle or speed. With a dead zone of 0.25, speeds of 0.2 and
// -0.2 become 0 and 0.25 stays.
bool DataManager::validateMovingVector(game::stick_vector& vector) {
    // Read at the first call and kept from then on, so later changes to the setting have no effect
    // here.
    static const double deadZone = ISingleton<GameConfig>::instance().moveDeadZone;
    if (std::fabs(static_cast<double>(vector.speed)) < deadZone) {
        vector.speed = 0;
    }
    return std::isfinite(vector.angle) && std::isfinite(vector.speed);
}

void DataManager::requestProperties(std::function<void(const game::s2c_property_info&)> callback) {
    _accountDataManager.requestProperties(std::move(callback));
}

void DataManager::setPlayerWeightSkin(std::string name) {
    // A choice made before the login is dropped, not kept for later.
    if (_gameStatus.logined()) {
        _accountDataManager.setPlayerWeightSkin(std::move(name));
    }
}

void DataManager::setPlayerTrail(std::string name) {
    if (_gameStatus.logined()) {
        _accountDataManager.setPlayerTrail(std::move(name));
    }
}

unsigned DataManager::getGameLeftTime() const {
    // Read once, so the test and the subtraction see the same value; the test keeps the unsigned
    // difference from wrapping after the end. Seconds are rounded down: 1999 ms left read as 1.
    const std::uint64_t end = _gameEndTime;
    const std::uint64_t now = engine::Clock::nowMilliseconds();
    return end < now ? 0 : static_cast<unsigned>((end - now) / 1000);
}

bool DataManager::isTeamNode() const {
    std::lock_guard<std::mutex> lock(_selfInfoMutex);
    return _selfInfo.team_id != 0;
}

// In a team game the team's name goes in front in brackets, as in "[team]name"; a player without a
// record keeps the bare name.
std::string DataManager::getPlayerName(std::uint32_t id) const {
    std::string name = _playerInfoManager.getPlayerName(id);
    if (!isTeamNode()) {
        return name;
    }
    const std::optional<game::player_info> player = _playerInfoManager.getPlayerInfo(id);
    if (!player) {
        return name;
    }
    return "[" + TeamDataManager::getTeamName(player->team_id) + "]" + name;
}

game::player_info DataManager::getSelfInfo() const {
    std::lock_guard<std::mutex> lock(_selfInfoMutex);
    return _selfInfo;
}

std::uint32_t DataManager::getSelfId() const {
    std::lock_guard<std::mutex> lock(_selfInfoMutex);
    return _selfInfo.id;
}

void DataManager::onAppEnterBackground() {
    _gameStatus.onClientEnterBackground();
    _frameCacheManager.onAppEnterBackground();
}

void DataManager::onAppEnterForeground() {
    _gameStatus.onClientEnterForeground();
    _frameCacheManager.onAppEnterForeground();
}

void DataManager::onInterval(float dt) {
    _accountDataManager.onInterval(dt);
    _teamDataManager.onInterval(dt);
    // The server's team start only changes the status; the game itself is started here, on the
    // next tick.
    if (_gameStatus.waiting4teamStart()) {
        _gameStatus.onClientTeamStart();
        ISingleton<GameManager>::instance().onGameStart();
    }
    if (_gameStatus.waiting4endGame()) {
        ISingleton<GameManager>::instance().onGameEnd();
        // While the end of a game is waiting, the tick stops here: no countdown runs and no frame
        // is played.
        return;
    }
    count4Restart(dt);
    count4Rebirth(dt);
    if (_gameStatus.inBattlePreparing()) {
        _gameStatus.prepareBattle(dt);
    }
    // Asked afresh, because prepareBattle may have changed the state; playback runs in both.
    if (_gameStatus.inBattlePreparing() || _gameStatus.inBattle()) {
        autoPlayerMove(dt);
    }
}

void DataManager::count4Restart(float dt) {
    // The order of the two tests matters: the countdown is advanced only while a reconnect is
    // being waited for.
    if (_gameStatus.waiting4reconnect() && _gameStatus.count4reconnect(dt) <= 0) {
        start();
    }
}

void DataManager::count4Rebirth(float dt) {
    if (_gameStatus.waiting4rebirth() && _gameStatus.count4rebirth(dt) <= 0) {
        newGame();
    }
}

// Plays one step. The own balls are copied before the cache makes its next frame, since their old
// positions are needed to measure the step and the current frame no longer holds them afterwards.
// When there is no new frame, nothing is measured, sounded or decided.
void DataManager::autoPlayerMove(float dt) {
    {
        const FrameCacheManager::Reader reader(_frameCacheManager);
        _previousFrame.self_balls = reader.frame().self_balls;
    }
    if (!_frameCacheManager.getIntermediateFrame(dt)) {
        return;
    }
    // Copied out of the frame so that the sounds and the life decision run after the reader's
    // scope has ended.
    std::uint64_t frameTime = 0;
    float ownWeight = 0;
    {
        const FrameCacheManager::Reader reader(_frameCacheManager);
        _ballSpeedManager.calculatePlayerBallSpeed(_previousFrame, reader.frame());
        frameTime = reader.frame().time;
        ownWeight = reader.frame().weight;
    }
    _actionDataManager.onFrameUpdated(frameTime);
    // Frames also play during the preparation, but a zero weight does not count as a death there.
    if (_gameStatus.inBattle()) {
        decideLife(ownWeight);
    }
}

// The wait for a rebirth starts only from the alive state, so once the status has left it, further
// frames of zero weight change nothing. A weight that is not zero, NaN included, reports the
// player alive.
void DataManager::decideLife(float ownWeight) {
    const bool zero = std::fabs(ownWeight) < kZeroWeight;
    if (!zero) {
        _gameStatus.onServerPlayerAlive();
    } else if (_gameStatus.alive()) {
        _gameStatus.wait4rebirth();
    }
}

void DataManager::onSelfAccountRefreshed(const AccountInfo& before) {
    const AccountInfo now = _accountDataManager.getAccountInfo();
    _battleResultManager.setImprovement(before, now);
    reset();
    // Comes after reset(), which resets the game status too and would otherwise wipe out the end
    // just reported.
    _gameStatus.onServerEndGame();
}

void DataManager::leaveVoiceRoom() {
    HyphenateManager& voice = ISingleton<HyphenateManager>::instance();
    // Only the leaving depends on voice being enabled; the names are emptied and the state is set
    // back in either case.
    if (voice.isVoiceEnabled()) {
        voice.leaveRoom();
    }
    voice.setSpeakerName("");
    voice.setVoiceRoomName("");
    voice.setState(HyphenateStateLoggedIn);
}

void DataManager::addEvent(DcdType type, std::uint64_t value) {
    _dcdManager.addDcdData(dcd{engine::Clock::nowMilliseconds(), type, value});
}
