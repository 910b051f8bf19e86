/*
 * Sends team requests and routes the server's answers to the screens. Pushes and team infos name
 * players only by uid, so they first pass through the account provider, whose answer calls one of
 * the notify methods or completeTeamAccept. Errors need no such query: onTeamError parks them
 * under _teamMutex and onInterval delivers them at its next hand-over. An accept is matched to its
 * callback by a sequence number that travels in the token and comes back with either outcome. The
 * listener and callback tables are used without a lock and belong to the main thread.
 */
#include "Data/TeamDataManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Data/GameConfig.h"
#include "Server/MessageTypes.h"
#include "Util/string_ref.h"
#include "engine/UserDefault.h"

namespace {

// An accept's token carries the accept request's message type in its high word and the
// accept's sequence number in its low word; every other team request sends token 0.
constexpr std::uint64_t kAcceptTokenTag = game::message_type::c2s_team_accept;

// For sequence 5 the token is the tag times 2^32 plus 5; isAcceptToken compares the upper half and
// acceptSequence's cast keeps the lower one. Token 0 has an upper half of 0, so the tag must not
// be 0.
std::uint64_t acceptToken(std::uint32_t sequence) { return kAcceptTokenTag << 32 | sequence; }
bool isAcceptToken(std::uint64_t token) { return token >> 32 == kAcceptTokenTag; }
std::uint32_t acceptSequence(std::uint64_t token) { return static_cast<std::uint32_t>(token); }

constexpr float kHandOverSeconds = 0.5f;

template <class Request>
Request memberRequest(std::uint64_t uid, std::uint64_t token) {
    Request request;
    request.uid = uid;
    request.token = token;
    return request;
}

// Calls every listener of the table as it stands at each step: a listener may register or
// remove listeners, which may grow the table's arrays under an iterator.
template <class Table, class Argument>
void callEachListener(Table& table, const Argument& argument) {
    for (std::uint32_t slot = 0; slot < table.slot_count(); ++slot) {
        const auto* entry = table.at_slot(slot);
        if (!entry) {
            continue;
        }
        // A copy: a listener that removes itself destroys the stored function.
        const auto listener = entry->second;
        listener(argument);
    }
}

// The address serves only as an identity and is not dereferenced. An owner has to unregister
// before it goes away, or its listener stays in the table and is still called.
std::uintptr_t ownerKey(void* owner) { return reinterpret_cast<std::uintptr_t>(owner); }

const char* recentTeammatesKey() {
    return GameConfig::instance()._userReferenceKey.recentTeammates.c_str();
}

}  // namespace

TeamDataManager::TeamDataManager() {
    deserailzeUserList(engine::UserDefault::getInstance().getStringForKey(recentTeammatesKey()),
                       _recentTeammates);
}

void TeamDataManager::setServerStub(std::shared_ptr<IServerStub>& serverStub) {
    _serverStub = serverStub;
}

void TeamDataManager::setAccountInfoProvider(IAccountInfoProvider* provider) {
    _accountInfoProvider = provider;
}

void TeamDataManager::setDCDManager(DcdManager* dcdManager) { _dcdManager = dcdManager; }

void TeamDataManager::teamCreate(std::string name) {
    if (!_serverStub) {
        return;
    }
    game::c2s_team_create request;
    request.name = std::move(name);
    _serverStub->onTeamCreate(request);
}

void TeamDataManager::teamQuit() {
    if (_serverStub) {
        _serverStub->onTeamLeave(game::c2s_team_leave{});
    }
}

void TeamDataManager::teamInvite(std::uint64_t uid) {
    if (uid != 0 && _serverStub) {
        _serverStub->onTeamInvite(memberRequest<game::c2s_team_invite>(uid, 0));
    }
}

void TeamDataManager::teamKick(std::uint64_t uid) {
    if (uid != 0 && _serverStub) {
        _serverStub->onTeamKick(memberRequest<game::c2s_team_kick>(uid, 0));
    }
}

void TeamDataManager::teamAccept(std::uint64_t inviter, AcceptCallback callback) {
    if (inviter == 0) {
        return;
    }
    // Without a connection the request is lost as on a closed socket; the callback waits.
    if (_serverStub) {
        _serverStub->onTeamAccept(
            memberRequest<game::c2s_team_accept>(inviter, acceptToken(_acceptSequence)));
    }
    // Storing the callback after sending misses no answer: results are handed out on the main
    // thread, which is still in this method. The number advances without a connection too, so a
    // later accept does not replace this callback.
    _acceptCallbacks[_acceptSequence] = std::move(callback);
    ++_acceptSequence;
}

void TeamDataManager::RegisterTeamInviteCallback(void* owner, InviteListener listener) {
    _inviteListeners[ownerKey(owner)] = std::move(listener);
}

void TeamDataManager::RegisterTeamInfoCallback(void* owner, InfoListener listener) {
    _infoListeners[ownerKey(owner)] = std::move(listener);
}

void TeamDataManager::RegisterTeamErrorCallback(void* owner, ErrorListener listener) {
    _errorListeners[ownerKey(owner)] = std::move(listener);
}

void TeamDataManager::UnregisterTeamInviteCallback(void* owner) {
    _inviteListeners.erase(ownerKey(owner));
}

void TeamDataManager::UnregisterTeamInfoCallback(void* owner) {
    _infoListeners.erase(ownerKey(owner));
}

void TeamDataManager::UnregisterTeamErrorCallback(void* owner) {
    _errorListeners.erase(ownerKey(owner));
}

std::string TeamDataManager::getTeamName(unsigned team) {
    char name[32];
    std::snprintf(name, sizeof name, "Team%u", team);
    return name;
}

void TeamDataManager::getRecentBuddies(RecentCallback callback) {
    std::vector<std::uint64_t> uids;
    {
        // The lock covers both the reload and the copy, as onTeamInfo changes the same list on the
        // network thread. The provider is called after the lock is released, so a callback run
        // from there may use this class again.
        std::lock_guard<std::mutex> lock(_teamMutex);
        deserailzeUserList(engine::UserDefault::getInstance().getStringForKey(recentTeammatesKey()),
                           _recentTeammates);
        uids.assign(_recentTeammates.begin(), _recentTeammates.end());
    }
    if (_accountInfoProvider) {
        _accountInfoProvider->getRecentBuddies(uids, std::move(callback));
    }
}

std::string TeamDataManager::serializeUserList(const std::deque<std::uint64_t>& uids) {
    std::string text;
    for (const std::uint64_t uid : uids) {
        // The largest 64-bit value has 20 digits, so 24 characters hold any uid and the closing
        // zero.
        char number[24];
        std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(uid));
        if (!text.empty()) {
            text += ',';
        }
        text += number;
    }
    return text;
}

void TeamDataManager::deserailzeUserList(const std::string& text, std::deque<std::uint64_t>& uids) {
    uids.clear();
    split_string_ref(string_ref<char>(text), ",", [&uids](string_ref<char> piece) {
        // strtoull needs a terminated string, which a piece inside the text is not. For example
        // "12x,abc,7" gives 12 and 7: "12x" stops at the x, while "abc" has no digits and leaves
        // end at the start.
        const std::string field = piece.str();
        // As "%llu" reads: leading blanks skipped, digits up to the first other character.
        char* end = nullptr;
        const unsigned long long uid = std::strtoull(field.c_str(), &end, 10);
        if (end != field.c_str()) {
            uids.push_back(uid);
        }
    });
}

void TeamDataManager::saveRecentBuddies() {
    engine::UserDefault::getInstance().setStringForKey(recentTeammatesKey(),
                                                       serializeUserList(_recentTeammates));
}

// Keeps the newest teammates at the back; the caller holds _teamMutex. A known uid moves to the
// back without growing the list, a new one pushes out the oldest when the list is full. With a
// limit of 3, the list 1,2,3 and the members 2,4: 2 moves to give 1,3,2, then 4 drops 1 to give
// 3,2,4.
void TeamDataManager::addRecentTeammates(const std::vector<std::uint64_t>& members) {
    const auto limit = static_cast<std::size_t>(GameConfig::instance().recentTeammatesMax);
    for (const std::uint64_t uid : members) {
        const auto known = std::find(_recentTeammates.begin(), _recentTeammates.end(), uid);
        if (known != _recentTeammates.end()) {
            _recentTeammates.erase(known);
        } else if (_recentTeammates.size() >= limit) {
            _recentTeammates.pop_front();
        }
        _recentTeammates.push_back(uid);
    }
}

void TeamDataManager::onTeamPush(const game::s2c_team_push& message) {
    if (!_accountInfoProvider) {
        return;
    }
    // The lambda keeps this, so the object has to outlive the queries it has started.
    _accountInfoProvider->getAccountInfos(
        {message.uid}, [this](unsigned code, std::vector<game::account_info_main> records) {
            notifyTeamInvite(code, records);
        });
}

void TeamDataManager::onTeamInfo(const game::s2c_team_info& message) {
    {
        // Updating and saving under one lock keeps the stored text in step with the list;
        // getRecentBuddies could otherwise reload an older text over a newer list.
        std::lock_guard<std::mutex> lock(_teamMutex);
        addRecentTeammates(message.member);
        saveRecentBuddies();
    }
    // The store keeps values in memory until a flush; the list must outlive a crash.
    engine::UserDefault::getInstance().flush();
    if (!_accountInfoProvider) {
        return;
    }
    std::vector<std::uint64_t> uids{message.leader_uid};
    uids.insert(uids.end(), message.member.begin(), message.member.end());
    // Copies, because the message is only a reference and the account answer may come after it is
    // gone.
    const std::uint64_t leader = message.leader_uid;
    const std::string name = message.name;
    // The answer to an accept goes to its waiting callback alone; other team infos go to the info
    // listeners.
    if (isAcceptToken(message.token)) {
        const std::uint32_t sequence = acceptSequence(message.token);
        _accountInfoProvider->getAccountInfos(
            uids, [this, sequence, leader, name](unsigned code,
                                                 std::vector<game::account_info_main> records) {
                completeTeamAccept(sequence, leader, name, code, std::move(records));
            });
        return;
    }
    _accountInfoProvider->getAccountInfos(
        uids, [this, leader, name](unsigned code, std::vector<game::account_info_main> records) {
            notifyTeamInfo(leader, name, code, std::move(records));
        });
}

void TeamDataManager::onTeamError(const game::s2c_team_error& message) {
    std::lock_guard<std::mutex> lock(_teamMutex);
    if (isAcceptToken(message.token)) {
        _acceptResults[acceptSequence(message.token)] = TeamAcceptResult{message.error, TeamInfo{}};
        return;
    }
    _pendingErrors.push_back(message);
}

void TeamDataManager::onInterval(float dt) {
    _tickSeconds += dt;
    if (_tickSeconds < kHandOverSeconds) {
        return;
    }
    // Starting from 0 drops the excess: with frames of 0.2 s the hand-over comes at 0.6 s, and
    // again 0.6 s later.
    _tickSeconds = 0;
    std::vector<game::s2c_team_error> errors;
    contiguous_hash<chash_map_config_t<std::uint32_t, TeamAcceptResult>> results;
    {
        // The swaps empty the shared containers under the lock, and delivery runs after it is
        // released. A listener that calls getRecentBuddies would deadlock otherwise, since
        // _teamMutex is not recursive.
        std::lock_guard<std::mutex> lock(_teamMutex);
        errors.swap(_pendingErrors);
        results.swap(_acceptResults);
    }
    for (const game::s2c_team_error& error : errors) {
        callEachListener(_errorListeners, error);
    }
    for (const auto& [sequence, result] : results) {
        takeAcceptCallback(sequence, result);
    }
}

void TeamDataManager::notifyTeamInvite(unsigned code,
                                       const std::vector<game::account_info_main>& records) {
    if (code != 0) {
        return;
    }
    for (const game::account_info_main& inviter : records) {
        callEachListener(_inviteListeners, inviter);
    }
}

void TeamDataManager::notifyTeamInfo(std::uint64_t leader, const std::string& name, unsigned code,
                                     std::vector<game::account_info_main> records) {
    if (code != 0) {
        return;
    }
    const TeamInfo team{leader, name, std::move(records)};
    callEachListener(_infoListeners, team);
}

void TeamDataManager::completeTeamAccept(std::uint32_t sequence, std::uint64_t leader,
                                         const std::string& name, unsigned code,
                                         std::vector<game::account_info_main> records) {
    if (code != 0) {
        return;
    }
    takeAcceptCallback(sequence, TeamAcceptResult{0, TeamInfo{leader, name, std::move(records)}});
}

void TeamDataManager::takeAcceptCallback(std::uint32_t sequence, const TeamAcceptResult& result) {
    const auto found = _acceptCallbacks.find(sequence);
    if (found == _acceptCallbacks.end()) {
        return;
    }
    // Moved out and erased before the call: the callback may itself call teamAccept, which changes
    // the table, and a second answer with the same number then finds nothing.
    const AcceptCallback callback = std::move(found->second);
    _acceptCallbacks.erase(sequence);
    if (callback) {
        callback(result);
    }
}
