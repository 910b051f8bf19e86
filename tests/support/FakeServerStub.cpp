/*
 * Keeps a shared record of what callers send. The request handlers funnel into record() with the
 * constant of their message type, and the readers hand the result back by value. One non-recursive
 * mutex guards the entries, the scripted settings, the stop count and the receiver, so a test may
 * read while another thread sends. Readers that build on other readers lock only through
 * requests().
 */
#include "support/FakeServerStub.h"

#include <algorithm>

#include "Server/MessageTypes.h"
#include "support/RecordTestTools.h"

namespace type = game::message_type;

void FakeServerStub::setStartResult(bool started) {
    std::lock_guard<std::mutex> lock(_mutex);
    _startResult = started;
}

// Checked by record() alone: start() still gives its scripted answer while down, and entries
// recorded earlier stay.
void FakeServerStub::setDown(bool down) {
    std::lock_guard<std::mutex> lock(_mutex);
    _down = down;
}

int FakeServerStub::stopCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stops;
}

IDataReceiver* FakeServerStub::receiver() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _receiver;
}

// Returns a copy made under the lock, so a caller can walk it while other threads go on recording.
std::vector<FakeServerStub::Request> FakeServerStub::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

// Must not take _mutex itself: requests() locks it, and locking a std::mutex twice on one thread
// is undefined behaviour.
std::vector<std::uint32_t> FakeServerStub::requestTypes() const {
    std::vector<std::uint32_t> types;
    for (const Request& request : requests()) {
        types.push_back(request.type);
    }
    return types;
}

std::size_t FakeServerStub::countOf(std::uint32_t type) const {
    const std::vector<std::uint32_t> types = requestTypes();
    return static_cast<std::size_t>(std::count(types.begin(), types.end(), type));
}

void FakeServerStub::clearRequests() {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
}

// Defined in this source file, so only handlers written here can instantiate it.
template <class Record>
void FakeServerStub::record(std::uint32_t type, const Record& request) {
    // Built before locking, so copying the record and writing its text don't hold up other
    // threads; the thread id is that of the handler's caller.
    Request entry{type, request, record_test::text(request), std::this_thread::get_id()};
    std::lock_guard<std::mutex> lock(_mutex);
    // Tested under the same lock as the append, so once setDown(true) has returned no further
    // request is recorded.
    if (!_down) {
        _requests.push_back(std::move(entry));
    }
}

bool FakeServerStub::start() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _startResult;
}

// Counts calls and changes nothing else: the receiver, the recorded requests and the start result
// outlive a stop.
void FakeServerStub::stop() {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_stops;
}

// The pointer is borrowed and never called here; a test fetches it through receiver() to play the
// server's side.
void FakeServerStub::setDataReceiver(IDataReceiver* receiver) {
    std::lock_guard<std::mutex> lock(_mutex);
    _receiver = receiver;
}

std::string FakeServerStub::selfIP() { return ""; }

void FakeServerStub::onLogin(const game::c2s_login_account& request) {
    record(type::c2s_login_account, request);
}

void FakeServerStub::onSetScreenSize(const game::c2s_screen_size& request) {
    record(type::c2s_screen_size, request);
}

void FakeServerStub::onNewGame(const game::c2s_new_game& request) {
    record(type::c2s_new_game, request);
}

void FakeServerStub::onPlayerMove(const game::c2s_player_move& request) {
    record(type::c2s_player_move, request);
}

void FakeServerStub::onPlayerInfoRequest(const game::c2s_player_info& request) {
    record(type::c2s_player_info, request);
}

void FakeServerStub::onPlayerSplit(const game::c2s_player_split& request) {
    record(type::c2s_player_split, request);
}

void FakeServerStub::onPlayerEmit(const game::c2s_player_emit& request) {
    record(type::c2s_player_emit, request);
}

void FakeServerStub::onAccountInfoRequest(const game::c2s_account_info& request) {
    record(type::c2s_account_info, request);
}

void FakeServerStub::onTeamCreate(const game::c2s_team_create& request) {
    record(type::c2s_team_create, request);
}

void FakeServerStub::onTeamLeave(const game::c2s_team_leave& request) {
    record(type::c2s_team_leave, request);
}

void FakeServerStub::onTeamInvite(const game::c2s_team_invite& request) {
    record(type::c2s_team_invite, request);
}

void FakeServerStub::onTeamKick(const game::c2s_team_kick& request) {
    record(type::c2s_team_kick, request);
}

void FakeServerStub::onTeamAccept(const game::c2s_team_accept& request) {
    record(type::c2s_team_accept, request);
}

void FakeServerStub::onUpdateAccount(const game::c2s_update_account& request) {
    record(type::c2s_update_account, request);
}

void FakeServerStub::onFindOnlineUsers(const game::c2s_random_online_list& request) {
    record(type::c2s_random_online_list, request);
}

void FakeServerStub::onEndGame(const game::c2s_end_game& request) {
    record(type::c2s_end_game, request);
}

void FakeServerStub::onBuyItem(const game::c2s_buy_item& request) {
    record(type::c2s_buy_item, request);
}

void FakeServerStub::onPropertyInfo(const game::c2s_property_info& request) {
    record(type::c2s_property_info, request);
}

void FakeServerStub::onNewObserve(const game::c2s_new_observe& request) {
    record(type::c2s_new_observe, request);
}
