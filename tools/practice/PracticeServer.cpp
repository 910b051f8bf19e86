// The practice server's sessions: each request decoded by its type and answered, the tick that
// steps the world and sends the syncs, and the start and end of games.
#include "tools/practice/PracticeServer.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "Server/MessageData.h"
#include "Server/MessageTypes.h"
#include "Server/adata.h"
#include "engine/Log.h"

namespace {

namespace id = game::message_type;

// Serves two sources of work on one event loop: frames, which are decoded and passed to the
// handler for their type, and a timer, which steps the world and sends out its state. Sessions are
// keyed by connection number and tie a connection to an account id and a player id, where 0 means
// none. The world is made by the first request for a game and goes when its time is over or nobody
// plays in it. A nonzero player in a session therefore implies a world, and code that drops the
// world has to clear the players first.
constexpr float kTickSeconds = std::chrono::duration<float>(PracticeServer::kTick).count();
constexpr char kServerTag[] = "practice";
constexpr std::size_t kOnlineListLength = 20;

template <class Record>
bool decode(const FrameView& frame, Record& record) {
    adata::zero_copy_buffer stream;
    stream.set_read(frame.body(), frame.bodyLength());
    adata::read(stream, record);
    return stream.good();
}

// std::uint64_t is unsigned long on some platforms, while %llu needs unsigned long long.
unsigned long long wide(std::uint64_t value) { return static_cast<unsigned long long>(value); }

// The ids in the order asked, each once.
template <class Id>
std::vector<Id> once(const std::vector<Id>& ids) {
    std::vector<Id> distinct;
    // The set only tells whether an id was seen; the vector keeps the order. 7, 3, 7 gives 7, 3.
    std::set<Id> seen;
    for (const Id id : ids) {
        if (seen.insert(id).second) {
            distinct.push_back(id);
        }
    }
    return distinct;
}

}  // namespace

// Ties each message type to its record and handler at compile time. The visitor gets an empty
// record of the right type and a pointer to the member function, so one generic lambda in
// onFrame() serves all requests. A new request needs a case here and a handler that takes the same
// record. False means that the type has no case.
template <class Visit>
bool PracticeServer::visitRequest(std::uint32_t type, Visit&& visit) {
    switch (type) {
        case id::c2s_login_account:
            return visit(game::c2s_login_account{}, &PracticeServer::onLogin);
        case id::c2s_new_game:
            return visit(game::c2s_new_game{}, &PracticeServer::onNewGame);
        case id::c2s_player_move:
            return visit(game::c2s_player_move{}, &PracticeServer::onPlayerMove);
        case id::c2s_player_split:
            return visit(game::c2s_player_split{}, &PracticeServer::onPlayerSplit);
        case id::c2s_player_emit:
            return visit(game::c2s_player_emit{}, &PracticeServer::onPlayerEmit);
        case id::c2s_player_info:
            return visit(game::c2s_player_info{}, &PracticeServer::onPlayerInfo);
        case id::c2s_account_info:
            return visit(game::c2s_account_info{}, &PracticeServer::onAccountInfo);
        case id::c2s_team_create:
            return visit(game::c2s_team_create{}, &PracticeServer::onTeamCreate);
        case id::c2s_team_leave:
            return visit(game::c2s_team_leave{}, &PracticeServer::onTeamLeave);
        case id::c2s_team_invite:
            return visit(game::c2s_team_invite{}, &PracticeServer::onTeamInvite);
        case id::c2s_team_accept:
            return visit(game::c2s_team_accept{}, &PracticeServer::onTeamAccept);
        case id::c2s_team_kick:
            return visit(game::c2s_team_kick{}, &PracticeServer::onTeamKick);
        case id::c2s_update_account:
            return visit(game::c2s_update_account{}, &PracticeServer::onUpdateAccount);
        case id::c2s_random_online_list:
            return visit(game::c2s_random_online_list{}, &PracticeServer::onFindOnlineUsers);
        case id::c2s_end_game:
            return visit(game::c2s_end_game{}, &PracticeServer::onEndGame);
        default:
            return false;
    }
}

// The frame server gets a reference to this object before it is fully built, which works because
// its constructor only stores it.
PracticeServer::PracticeServer(asio::io_context& loop, Settings settings)
    : _settings(std::move(settings)), _frames(loop, *this), _timer(loop) {}

PracticeServer::~PracticeServer() { stop(); }

bool PracticeServer::start() {
    if (!_frames.listen(_settings.port)) {
        return false;
    }
    _ticking = true;
    // The first expiry is set here; scheduleTick() counts the later ones from it.
    _timer.expires_after(kTick);
    scheduleTick();
    return true;
}

std::uint16_t PracticeServer::port() const { return _frames.port(); }

void PracticeServer::stop() {
    // Needed besides the cancel: a timer handler that is already queued still runs without an
    // error, and this flag stops it.
    _ticking = false;
    _timer.cancel();
    // Closing the frame server also detaches the connections, so onClosed() does not come for
    // them. The sessions go without finish(), and a game cut off this way adds nothing to the
    // accounts.
    _frames.close();
    _sessions.clear();
    _world.reset();
}

void PracticeServer::onConnected(const std::shared_ptr<FrameConnection>& connection) {
    Session session;
    session.connection = connection;
    _sessions.emplace(connection->number(), std::move(session));
    engine::log("practice server: connection %llu opened", wide(connection->number()));
}

void PracticeServer::onFrame(FrameConnection& connection, const FrameView& frame) {
    const auto found = _sessions.find(connection.number());
    if (found == _sessions.end()) {
        return;
    }
    // The reference holds through the whole handler. Even when a send closes this connection,
    // onClosed() is only posted and erases the session later.
    Session& session = found->second;
    const bool modelled = visitRequest(frame.type, [&](auto record, auto handler) {
        // The type is known here, so the answer is true even for a body that cannot be decoded;
        // false would log the request as ignored as well.
        if (!decode(frame, record)) {
            engine::log(
                "practice server: malformed request of type %u from connection %llu: "
                "closing",
                frame.type, wide(connection.number()));
            connection.close();
            return true;
        }
        (this->*handler)(session, record);
        return true;
    });
    if (!modelled) {
        engine::log("practice server: request of type %u from connection %llu ignored", frame.type,
                    wide(connection.number()));
    }
}

void PracticeServer::onClosed(FrameConnection& connection) {
    const auto found = _sessions.find(connection.number());
    if (found == _sessions.end()) {
        return;
    }
    // Taken out of the map first, so that online(), the search for remaining players and deliver()
    // below no longer see this session.
    Session session = std::move(found->second);
    _sessions.erase(found);
    engine::log("practice server: connection %llu closed", wide(connection.number()));
    // There is no finish() here: a player whose connection drops gets no result for the game.
    if (session.player != 0) {
        leaveGame(session);
    }
    // An account may be logged in on several connections and leaves its team only with the last of
    // them.
    if (session.uid != 0 && !online(session.uid) && _teams.teamOf(session.uid) != 0) {
        deliver(_teams.leave(session.uid, 0));
    }
}

void PracticeServer::onLogin(Session& session, const game::c2s_login_account& request) {
    std::string issued;
    const game::account_info& account = _accounts.logIn(request.token, issued);
    session.uid = account.main.uid;
    game::s2c_login_account answer;
    answer.token = issued;
    answer.server_tag = kServerTag;
    answer.info = account;
    // Set in the answer's copy; the stored account keeps its own status.
    answer.info.main.status = 1;
    answer.time = serverTime();
    // Says that a token was issued but not which one, since the token alone is enough to log in.
    engine::log("practice server: connection %llu logged in as account %llu%s",
                wide(session.connection->number()), wide(session.uid),
                issued == request.token ? "" : " with a new token");
    send(session, answer, id::s2c_login_account);
}

void PracticeServer::onNewGame(Session& session, const game::c2s_new_game& request) {
    if (!loggedIn(session, "new game")) {
        return;
    }
    if (!_world) {
        startGame();
    }
    // A repeated request during a game keeps the player with its name and skin. A new player is
    // named by the request, else by the account, else Player.
    if (session.player == 0) {
        const game::account_info* account = _accounts.find(session.uid);
        std::string name =
            request.name.empty() && account != nullptr ? account->main.name : request.name;
        session.player = _world->addPlayer(name.empty() ? "Player" : name, request.skin);
    }
    // The player is put in and the screen size set before view.restart() below, which builds the
    // first picture from the world and the view.
    _world->putIn(session.player);
    session.view.setScreen(request.size.w, request.size.h);
    const PracticeWorld::Settings& world = _world->settings();
    game::s2c_new_game answer;
    answer.time_left = _world->timeLeft();
    answer.map_w = static_cast<std::int32_t>(world.width);
    answer.map_h = static_cast<std::int32_t>(world.height);
    answer.room = "practice-" + std::to_string(_games);
    answer.self = playerInfo(session.player);
    answer.info = session.view.restart(*_world, session.player, serverTime());
    engine::log("practice server: account %llu plays in game %u as player %u", wide(session.uid),
                _games, session.player);
    send(session, answer, id::s2c_new_game);
}

void PracticeServer::onPlayerMove(Session& session, const game::c2s_player_move& request) {
    // Without a player the request is dropped silently: it may have been on its way when the game
    // ended, so it is no error.
    if (_world && session.player != 0) {
        _world->move(session.player, request.angle, request.speed);
    }
}

void PracticeServer::onPlayerSplit(Session& session, const game::c2s_player_split& request) {
    if (_world && session.player != 0) {
        _world->split(session.player, request.angle);
    }
}

void PracticeServer::onPlayerEmit(Session& session, const game::c2s_player_emit& request) {
    if (_world && session.player != 0) {
        _world->eject(session.player, request.angle);
    }
}

// Each known id is answered once, so that an answer is never longer than the records there are.
void PracticeServer::onPlayerInfo(Session& session, const game::c2s_player_info& request) {
    game::s2c_player_info answer;
    // Unknown ids are left out without a notice, so the answer can be shorter than the request and
    // its records have to be matched by id, not by position.
    for (const std::uint32_t player : once(request.id_list)) {
        if (_world && _world->player(player) != nullptr) {
            answer.info.push_back(playerInfo(player));
        }
    }
    send(session, answer, id::s2c_player_info);
}

void PracticeServer::onAccountInfo(Session& session, const game::c2s_account_info& request) {
    game::s2c_account_info answer;
    for (const std::uint64_t uid : once(request.uid_main_list)) {
        if (_accounts.find(uid) != nullptr) {
            answer.main_info.push_back(_accounts.shortRecord(uid, online(uid)));
        }
    }
    for (const std::uint64_t uid : once(request.uid_list)) {
        if (const game::account_info* account = _accounts.find(uid)) {
            answer.info.push_back(*account);
            // The full record is stored without the current status, so its main part is replaced
            // by the short record, which has it.
            answer.info.back().main = _accounts.shortRecord(uid, online(uid));
        }
    }
    send(session, answer, id::s2c_account_info);
}

void PracticeServer::onTeamCreate(Session& session, const game::c2s_team_create& request) {
    if (loggedIn(session, "team create")) {
        deliver(_teams.create(session.uid, request));
    }
}

void PracticeServer::onTeamLeave(Session& session, const game::c2s_team_leave& request) {
    if (loggedIn(session, "team leave")) {
        deliver(_teams.leave(session.uid, request.token));
    }
}

void PracticeServer::onTeamInvite(Session& session, const game::c2s_team_invite& request) {
    if (loggedIn(session, "team invite")) {
        // Whether the invited account is online follows from the sessions, so it is worked out
        // here and passed along.
        deliver(_teams.invite(session.uid, request, online(request.uid)));
    }
}

void PracticeServer::onTeamAccept(Session& session, const game::c2s_team_accept& request) {
    if (loggedIn(session, "team accept")) {
        deliver(_teams.accept(session.uid, request));
    }
}

void PracticeServer::onTeamKick(Session& session, const game::c2s_team_kick& request) {
    if (loggedIn(session, "team kick")) {
        deliver(_teams.kick(session.uid, request));
    }
}

void PracticeServer::onUpdateAccount(Session& session, const game::c2s_update_account& request) {
    if (loggedIn(session, "account update")) {
        _accounts.update(session.uid, request);
    }
}

void PracticeServer::onFindOnlineUsers(Session& session, const game::c2s_random_online_list&) {
    game::s2c_random_online_list answer;
    for (const auto& entry : _sessions) {
        const std::uint64_t uid = entry.second.uid;
        // Two connections of one account would otherwise list it twice.
        const bool listed =
            std::find(answer.list.begin(), answer.list.end(), uid) != answer.list.end();
        // Leaves out sessions before their login and the asking account itself, and stops adding
        // at 20.
        if (uid != 0 && uid != session.uid && !listed && answer.list.size() < kOnlineListLength) {
            answer.list.push_back(uid);
        }
    }
    send(session, answer, id::s2c_random_online_list);
}

void PracticeServer::onEndGame(Session& session, const game::c2s_end_game&) {
    if (session.player == 0) {
        return;
    }
    // Comes before leaveGame(), which removes the player that the result is read from and may
    // close the world.
    finish(session);
    leaveGame(session);
}

template <class Record>
void PracticeServer::send(Session& session, const Record& record, std::uint32_t type) {
    MessageData frame;
    // A record that cannot be encoded is dropped and the connection stays open. The bytes are
    // copied because the write outlasts the local frame.
    if (frame.encode(record, type)) {
        session.connection->send(
            std::vector<std::uint8_t>(frame.data(), frame.data() + frame.length()));
    }
}

void PracticeServer::deliver(const PracticeTeams::Notices& notices) {
    for (const PracticeTeams::Notice& notice : notices) {
        // Goes on after a match, so each connection of the account gets the notice. A notice for
        // an account with no connection is lost.
        for (auto& entry : _sessions) {
            Session& session = entry.second;
            if (session.uid != notice.uid) {
                continue;
            }
            if (const auto* info = std::get_if<game::s2c_team_info>(&notice.message)) {
                send(session, *info, id::s2c_team_info);
            } else if (const auto* error = std::get_if<game::s2c_team_error>(&notice.message)) {
                send(session, *error, id::s2c_team_error);
            } else if (const auto* push = std::get_if<game::s2c_team_push>(&notice.message)) {
                send(session, *push, id::s2c_team_push);
            }
        }
    }
}

bool PracticeServer::loggedIn(const Session& session, const char* request) const {
    if (session.uid != 0) {
        return true;
    }
    engine::log("practice server: %s before the login on connection %llu ignored", request,
                wide(session.connection->number()));
    return false;
}

bool PracticeServer::online(std::uint64_t uid) const {
    return std::any_of(_sessions.begin(), _sessions.end(),
                       [uid](const auto& entry) { return entry.second.uid == uid; });
}

// Bots have no session and so give 0. The id asked for must not be 0 itself, which would match a
// session outside the game.
std::uint64_t PracticeServer::uidOfPlayer(std::uint32_t player) const {
    for (const auto& entry : _sessions) {
        if (entry.second.player == player) {
            return entry.second.uid;
        }
    }
    return 0;
}

game::player_info PracticeServer::playerInfo(std::uint32_t player) const {
    const PracticeWorld::Player* found = _world ? _world->player(player) : nullptr;
    if (found == nullptr) {
        return game::player_info{};
    }
    return game::player_info{found->id, found->name, 0, found->skin};
}

// Counted in ticks and not read from a clock, so everything sent between two ticks carries the
// same time.
std::uint64_t PracticeServer::serverTime() const {
    return _ticks * static_cast<std::uint64_t>(kTick.count());
}

// Waits for the expiry its caller has set. If ticks were 50 ms apart and the one due at 100 ran at
// 130, the next would still be due at 150. After a long stall the missed ticks run one after
// another until the timer has caught up.
void PracticeServer::scheduleTick() {
    _timer.async_wait([this](const asio::error_code& error) {
        if (error || !_ticking) {
            return;
        }
        tick();
        // From the last expiry, so that a late tick does not make every later one late.
        _timer.expires_at(_timer.expiry() + kTick);
        scheduleTick();
    });
}

void PracticeServer::tick() {
    // Counted before the check for a world, so the time also goes on between games.
    ++_ticks;
    if (!_world) {
        return;
    }
    // A fixed step, not the time measured since the last tick, so a late tick moves the world no
    // further than a punctual one.
    _world->step(kTickSeconds);
    const std::uint64_t time = serverTime();
    // A send may close its connection, but the session is erased later from the loop, so the map
    // does not change during this pass.
    for (auto& entry : _sessions) {
        Session& session = entry.second;
        if (session.player != 0) {
            send(session, session.view.sync(*_world, session.player, time), id::s2c_map_sync);
        }
    }
    // After the sync, so that the client stamps each action with the state that shows it.
    for (const PracticeWorld::Action& action : _world->takeActions()) {
        // An action of a bot matches no session and is sent to nobody.
        for (auto& entry : _sessions) {
            if (entry.second.player == action.player) {
                send(entry.second, game::s2c_action{action.type, action.other}, id::s2c_action);
            }
        }
    }
    // Checked last: the players get the final state before the result, and endGame() destroys the
    // world used above.
    if (_world->over()) {
        endGame();
    }
}

void PracticeServer::startGame() {
    PracticeWorld::Settings settings = _settings.world;
    // Changes the copy only. With a start value of 1 and _games at 0 the game uses 1, and the one
    // after it 2, so successive games differ while the configured value stays as it is.
    settings.startValue += _games;
    ++_games;
    _world = std::make_unique<PracticeWorld>(settings, _nextIds);
    engine::log("practice server: game %u starts: %.0f s, %u pellets, %u viruses, %u bots", _games,
                static_cast<double>(settings.gameSeconds), settings.pellets, settings.viruses,
                settings.bots);
}

void PracticeServer::endGame() {
    // Does not use leaveGame(), which would take players out of the ranking that later sessions
    // are still to get, and would close the world once the last one had left.
    for (auto& entry : _sessions) {
        Session& session = entry.second;
        if (session.player != 0) {
            finish(session);
            session.player = 0;
        }
    }
    closeWorld();
    engine::log("practice server: game %u is over", _games);
}

// The ranking lists everyone by place, with the receiving player's own entry moved to the end.
void PracticeServer::finish(Session& session) {
    // Needs a session whose player is in the world; the world and the player are used below
    // without a check.
    const PracticeWorld& world = *_world;
    const std::vector<std::uint32_t> standings = world.standings();
    game::s2c_end_game answer;
    answer.time_left = world.timeLeft();
    game::rank_item_ex own;
    for (std::size_t place = 0; place < standings.size(); ++place) {
        const PracticeWorld::Player& player = *world.player(standings[place]);
        game::rank_item_ex entry;
        entry.id = player.id;
        entry.uid = uidOfPlayer(player.id);
        entry.name = player.name;
        // Places count from 1. If the standings are 5, 9, 7 and player 9 receives them, the
        // entries go out as 5, 7, 9 with ranks 1, 3, 2, so the order of the list is not the order
        // of the places.
        entry.rank = static_cast<std::uint32_t>(place + 1);
        entry.weight = world.massOf(player.id);
        entry.kill = player.kills;
        entry.skin = player.skin;
        if (player.id == session.player) {
            own = entry;
        } else {
            answer.rank.push_back(entry);
        }
    }
    answer.rank.push_back(own);
    answer.exp = world.experienceOf(session.player);

    const PracticeWorld::Player& self = *world.player(session.player);
    PracticeAccounts::GameResult result;
    result.experience = answer.exp;
    // The place at this moment counts, also when the player ends the game before its time is up.
    result.won = own.rank == 1;
    result.eaten = self.eaten;
    result.kills = self.kills;
    result.largestMass = self.largestMass;
    // The account gets the same experience that the answer reports.
    _accounts.addResult(session.uid, result);
    engine::log("practice server: account %llu ends game %u in place %u with %.0f experience",
                wide(session.uid), _games, own.rank, answer.exp);
    send(session, answer, id::s2c_end_game);
}

void PracticeServer::leaveGame(Session& session) {
    _world->removePlayer(session.player);
    // Cleared before the search below, because the session may still be in the map and would count
    // as playing.
    session.player = 0;
    // Bots are not counted, so a world left with bots alone is closed, and the next request for a
    // game starts a new one.
    const bool anyoneLeft = std::any_of(_sessions.begin(), _sessions.end(),
                                        [](const auto& entry) { return entry.second.player != 0; });
    if (!anyoneLeft) {
        closeWorld();
        engine::log("practice server: game %u ends: nobody is left in it", _games);
    }
}

void PracticeServer::closeWorld() {
    // Read before the world goes. startGame() hands the value to the next world, so that its ids
    // carry on from this one's.
    _nextIds = _world->nextIds();
    _world.reset();
}
