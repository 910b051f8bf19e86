/*
 * Keeps the player's own record in step with the server and answers lookups of other players out
 * of two caches. A change to the own record is made under _selfMutex, packed into one
 * comma-separated string and sent with the record; login answers and refreshes come back in
 * through updateAccount. A lookup is a table entry: the request stores ids and callback and sends,
 * onAccountInfo fills the cache and marks complete entries, and onInterval takes ready or expired
 * entries out and calls them back with no mutex held. Compact and detail lookups share helpers but
 * have separate caches, tables and mutexes. _serverStubMutex may be taken under the other mutexes,
 * never the other way round.
 */
#include "Data/AccountDataManager.h"

#include <algorithm>
#include <climits>
#include <string>
#include <type_traits>
#include <utility>

#include "Data/DcdManager.h"
#include "Data/GameConfig.h"
#include "UI/ColorUtil.h"
#include "UI/RandomName.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "Util/string_ref.h"
#include "Util/string_to_integer.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

constexpr float kDeliverySeconds = 0.5f;
constexpr std::uint32_t kLoginVersion = 3;
// Five fields reach from flag_1 to skin.temp; decodeUserdata takes a shorter string for no user
// data at all.
constexpr std::size_t kUserdataLeastFields = 5;
constexpr std::uint32_t kMoneyReward = 1;
constexpr std::uint64_t kMillisecondsPerHour = 3'600'000;

const char* userTokenKey() { return GameConfig::instance()._userReferenceKey.userToken.c_str(); }
const char* loginTimesKey() { return GameConfig::instance()._userReferenceKey.loginTimes.c_str(); }

// The address serves only as a table key and is never dereferenced. A later object at the same
// address would share the key, so an owner cancels its query before it goes away.
std::uintptr_t ownerKey(void* owner) { return reinterpret_cast<std::uintptr_t>(owner); }

// The user-data string's fields in their order; encoding and decoding both walk this list.
template <class Account, class Field>
void userdataFields(Account& account, Field&& field) {
    // Position is the whole format, as the string holds no field names. A new field belongs at the
    // end: put in earlier, it would make strings already stored decode into the wrong fields,
    // while at the end it just keeps its value when such a string is read.
    field(account.flag_1);
    field(account.flag_2);
    field(account.skin.color);
    field(account.skin.name);
    field(account.skin.temp);
    field(account.skin.weight);
    field(account.skin.halo);
    field(account.skin.trail);
    field(account.properties);
    field(account.sign_times);
    field(account.sign_day);
    field(account.money.pay_point);
    field(account.money.social_point);
    field(account.money.battle_point);
}

// Asks only whether a record is in the cache, whichever answer brought it, and is true for an
// empty id list.
template <class Cache>
bool allCached(const std::vector<std::uint64_t>& ids, const Cache& cache) {
    return std::all_of(ids.begin(), ids.end(),
                       [&](std::uint64_t uid) { return cache.find(uid) != cache.end(); });
}

// Marks the sent queries whose records are all cached now as ready for the next tick.
template <class Queries, class Cache>
void markCompleteQueries(Queries& queries, const Cache& cache) {
    for (auto& entry : queries) {
        auto& query = entry.second;
        // The test for QuerySent keeps out the online-player query still waiting for its list: its
        // ids are empty, so allCached alone would call it complete before the list came.
        if (query.status == AccountDataManager::QuerySent && allCached(query.ids, cache)) {
            query.status = AccountDataManager::QueryReady;
        }
    }
}

template <class Query>
bool timedOut(const Query& query, std::uint64_t now) {
    const auto timeout = static_cast<std::uint64_t>(GameConfig::instance().accountQueryTimeoutMs);
    // The wall clock can be set back, and the subtraction is unsigned: with time 5000 and now 4000
    // it would wrap to a huge number and expire the query at once. The test now > query.time
    // prevents this. A query exactly as old as the time-out still waits.
    return query.time != 0 && now > query.time && now - query.time > timeout;
}

// Holds what a callback needs once its table entry is gone, so that the call needs neither the
// table nor its mutex.
template <class Key, class Query>
struct DueQuery {
    Key key;
    unsigned code;
    decltype(Query::results) results;
    decltype(Query::callback) callback;
};

template <class Queries>
using DueQueries = std::vector<DueQuery<typename Queries::key_type, typename Queries::mapped_type>>;

// Takes the ready and the timed-out queries out of the table, in key order, their results
// collected, and notes them as being delivered. The caller holds the table's mutex.
template <class Queries, class Collect>
DueQueries<Queries> takeDueQueries(Queries& queries,
                                   std::vector<typename Queries::key_type>& delivering,
                                   std::uint64_t now, Collect collect) {
    DueQueries<Queries> due;
    for (auto& [key, query] : queries) {
        unsigned code = AccountDataManager::QueryAnswered;
        if (query.status != AccountDataManager::QueryReady) {
            if (!timedOut(query, now)) {
                continue;
            }
            code = AccountDataManager::QueryTimedOut;
        }
        // Runs before the moves below, because it fills query.results and may look at
        // query.callback.
        collect(key, query, code);
        due.push_back({key, code, std::move(query.results), std::move(query.callback)});
        // Noted under the same lock that removes the entry, so a cancel finds the query either in
        // the table or in this list.
        delivering.push_back(key);
    }
    // Erased in a second pass, so that the tree does not change while the loop above walks it.
    for (const auto& query : due) {
        queries.erase(query.key);
    }
    return due;
}

// The caller holds the mutex of `delivering`.
template <class Key>
void withdrawDelivery(std::vector<Key>& delivering, Key key) {
    delivering.erase(std::remove(delivering.begin(), delivering.end(), key), delivering.end());
}

// Claims one delivery: true when the key was still listed, false when a cancel or a newer query
// has withdrawn it. Search and removal share one lock, which is released before the caller runs
// the callback.
template <class Key>
bool takeDelivery(std::vector<Key>& delivering, Key key, std::mutex& mutex) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = std::find(delivering.begin(), delivering.end(), key);
    if (found == delivering.end()) {
        return false;
    }
    delivering.erase(found);
    return true;
}

// Calls the due queries back in order, without the mutex: a callback may query or cancel
// again. A query that was cancelled or asked anew since it was taken out is not called.
template <class Key, class Query>
void callBack(std::vector<DueQuery<Key, Query>>& due, std::vector<Key>& delivering,
              std::mutex& mutex) {
    for (auto& query : due) {
        // Each key is claimed just before its call, not all at the start. If queries 1 and 2 are
        // due and the callback of 1 cancels 2, the key 2 is gone by its turn and it is skipped.
        // takeDelivery stands first so that a query without a callback also leaves the list.
        if (takeDelivery(delivering, query.key, mutex) && query.callback) {
            query.callback(query.code, std::move(query.results));
        }
    }
}

void logRecord(bool sent, const game::account_info_main& record) {
    engine::log(
        sent ? "user id %llu status %u name %s" : "(not sent) user id %llu status %u name %s",
        static_cast<unsigned long long>(record.uid), record.status, record.name.c_str());
}

}  // namespace

// The generator is asked when a name is needed, not at construction.
AccountDataManager::AccountDataManager()
    : AccountDataManager([] { return ISingleton<RandomName>::instance().getNextName(); }) {}

AccountDataManager::AccountDataManager(NameSource nextName) : _nextName(std::move(nextName)) {
    // The inventory gets the address of the balances, not a copy. Code that changes the money must
    // assign into this same object, as updateMoney and decodeUserdata do.
    _inventory.setMoney(&_selfAccount.money);
}

void AccountDataManager::setServerStub(std::shared_ptr<IServerStub>& serverStub) {
    {
        std::lock_guard<std::mutex> lock(_serverStubMutex);
        _serverStub = serverStub;
    }
    // Taken only after _serverStubMutex is released. saveSelfAccount takes the two in the order
    // _selfMutex, then _serverStubMutex, so nesting them the other way here could deadlock.
    std::lock_guard<std::mutex> lock(_selfMutex);
    _inventory.setServerStub(serverStub);
}

// Returns a shared pointer of its own, so a connection replaced in the meantime lives on until the
// caller has finished sending through it.
std::shared_ptr<IServerStub> AccountDataManager::serverStub() const {
    std::lock_guard<std::mutex> lock(_serverStubMutex);
    return _serverStub;
}

void AccountDataManager::setDCDManager(DcdManager* dcdManager) { _dcdManager = dcdManager; }

// The change runs with _selfMutex held and must not call a method that locks it again, as the
// mutex is not recursive. If the string turns out too long, the change stays in memory but is not
// sent.
template <class Change>
void AccountDataManager::changeAndSave(Change change) {
    std::lock_guard<std::mutex> lock(_selfMutex);
    change(_selfAccount);
    saveSelfAccount();
}

void AccountDataManager::setSkinText(const char* setter, std::string game::player_skin::*field,
                                     std::string text) {
    // With the skin name "a,b" decoding would read "a" as the name and "b" as the next field,
    // skin.temp, and so on down to the balances.
    if (text.find(',') != std::string::npos) {
        engine::log("%s: a text with ',' cannot go into the user-data string, refused", setter);
        return;
    }
    changeAndSave([&](AccountInfo& account) { account.skin.*field = std::move(text); });
}

void AccountDataManager::setPlayerSkin(std::string skin) {
    setSkinText("setPlayerSkin", &game::player_skin::name, std::move(skin));
}

void AccountDataManager::setPlayerWeightSkin(std::string skin) {
    setSkinText("setPlayerWeightSkin", &game::player_skin::weight, std::move(skin));
}

void AccountDataManager::setPlayerHalo(std::string halo) {
    setSkinText("setPlayerHalo", &game::player_skin::halo, std::move(halo));
}

void AccountDataManager::setPlayerTrail(std::string trail) {
    setSkinText("setPlayerTrail", &game::player_skin::trail, std::move(trail));
}

void AccountDataManager::setPlayerColor(unsigned color) {
    changeAndSave([color](AccountInfo& account) { account.skin.color = color; });
}

// A comma is allowed here: the name travels in its own field of the request, not in the user-data
// string. The same goes for the portrait.
void AccountDataManager::setPlayerName(std::string name) {
    changeAndSave([&](AccountInfo& account) { account.info.main.name = std::move(name); });
}

void AccountDataManager::setAccountPortrait(std::string portrait) {
    changeAndSave([&](AccountInfo& account) { account.info.main.face = std::move(portrait); });
}

void AccountDataManager::setAccountName(std::string nickname) {
    std::lock_guard<std::mutex> lock(_selfMutex);
    // Sends nothing by itself, but the next save of the record carries the nickname along.
    _selfAccount.info.nickname = std::move(nickname);
}

void AccountDataManager::updateMoney(const game::money& money) {
    changeAndSave([&](AccountInfo& account) { account.money = money; });
}

std::string AccountDataManager::getUserToken() const {
    return engine::UserDefault::getInstance().getStringForKey(userTokenKey());
}

void AccountDataManager::login() {
    engine::log("login");
    game::c2s_login_account request;
    request.token = getUserToken();
    request.version = kLoginVersion;
    if (const auto stub = serverStub()) {
        stub->onLogin(request);
    }
    if (_dcdManager) {
        _dcdManager->addDcdData(dcd{engine::Clock::nowMilliseconds(), DcdLoginSent, 0});
    }
}

void AccountDataManager::onLoginAccount(const game::s2c_login_account& answer) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const int logins = store.getIntegerForKey(loginTimesKey(), 0);
    // The count stops at INT_MAX, since adding one more would overflow a signed integer.
    store.setIntegerForKey(loginTimesKey(), logins < INT_MAX ? logins + 1 : logins);
    {
        std::lock_guard<std::mutex> lock(_selfMutex);
        _selfAccount.server_tag = answer.server_tag;
        store.setStringForKey(userTokenKey(), answer.token);
        updateAccount(answer.info);
    }
    // The store keeps both in memory until a flush: an app killed before would log in without
    // its token next time.
    store.flush();
    // Called after _selfMutex is released, so the observer may read the account through getters
    // that lock it.
    if (_loginObserver) {
        _loginObserver();
    }
}

void AccountDataManager::updateAccount(const game::account_info& info) {
    // The record comes first because decodeUserdata reads the string inside it. Only info is
    // replaced as a whole; fields that the new string does not reach keep their earlier values.
    _selfAccount.info = info;
    decodeUserdata(_selfAccount);
    // Handed over again after decoding, which may just have rewritten the string.
    _inventory.setPropertiesString(&_selfAccount.properties);
    const bool filled = fillMissingIdentity();
    const bool paletteColor =
        ISingleton<ColorUtil>::instance().correctColor(_selfAccount.skin.color);
    // A record that came complete and with an accepted color is not sent back, so a login or
    // refresh does not by itself cause an update. Both checks have run by now; neither is cut
    // short by the other.
    if (filled || !paletteColor) {
        saveSelfAccount();
    }
}

// Nickname and name are filled separately, so an account lacking both asks _nextName twice. The
// result tells updateAccount that the server does not have these values yet.
bool AccountDataManager::fillMissingIdentity() {
    bool filled = false;
    if (_selfAccount.info.nickname.empty()) {
        _selfAccount.info.nickname = _nextName();
        filled = true;
    }
    if (_selfAccount.info.main.name.empty()) {
        _selfAccount.info.main.name = _nextName();
        filled = true;
    }
    if (_selfAccount.info.main.face.empty()) {
        _selfAccount.info.main.face =
            ISingleton<SkinManager>::instance().getdefaultPlayerSkinName();
        filled = true;
    }
    return filled;
}

void AccountDataManager::saveSelfAccount() {
    // A cut string would lose the balances at its end; the server keeps its last good copy.
    if (!encodeUserdata(_selfAccount)) {
        return;
    }
    game::c2s_update_account request;
    request.nickname = _selfAccount.info.nickname;
    request.face = _selfAccount.info.main.face;
    request.userdata = _selfAccount.info.userdata;
    request.name = _selfAccount.info.main.name;
    // Runs with _selfMutex held, so the stub must not call back into a locking method on this
    // thread. Without a connection the values stay in the own record and go out with the next
    // save.
    if (const auto stub = serverStub()) {
        stub->onUpdateAccount(request);
    }
}

bool AccountDataManager::encodeUserdata(AccountInfo& account) {
    std::string text;
    bool first = true;
    userdataFields(account, [&](const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if (!first) {
            text += ',';
        }
        first = false;
        if constexpr (std::is_same_v<Field, std::string>) {
            text += field;
        } else if constexpr (std::is_same_v<Field, bool>) {
            text += field ? '1' : '0';
        } else {
            text += std::to_string(field);
        }
    });
    // The length is tested before the account is touched: 1023 characters are written, 1024 are
    // refused and the previous string remains.
    if (text.size() > kUserdataMaxLength) {
        engine::log("user-data string of %zu characters not written: at most %zu fit", text.size(),
                    kUserdataMaxLength);
        return false;
    }
    account.info.userdata = std::move(text);
    return true;
}

void AccountDataManager::decodeUserdata(AccountInfo& account) {
    // Views into the record's string: no decoded field writes that string.
    std::vector<string_ref<char>> pieces;
    split_string_ref(string_ref<char>(account.info.userdata), ",",
                     [&](string_ref<char> piece) { pieces.push_back(piece); });
    if (pieces.size() < kUserdataLeastFields) {
        return;
    }
    std::size_t next = 0;
    userdataFields(account, [&](auto& field) {
        using Field = std::decay_t<decltype(field)>;
        // Once the pieces run out, the remaining fields are left alone: eight pieces fill
        // everything up to skin.trail and leave properties, the sign-in state and the money as
        // they were. Pieces beyond the last field are ignored.
        if (next == pieces.size()) {
            return;
        }
        const string_ref<char> piece = pieces[next++];
        if constexpr (std::is_same_v<Field, std::string>) {
            field = piece.str();
        } else if constexpr (std::is_same_v<Field, bool>) {
            // Any number other than zero reads as true, though encodeUserdata writes only 0 and 1.
            field = string_to_integer<char, int>(piece.data(), piece.size()) != 0;
        } else {
            field = string_to_integer<char, Field>(piece.data(), piece.size());
        }
    });
}

AccountInfo AccountDataManager::getAccountInfo() const {
    std::lock_guard<std::mutex> lock(_selfMutex);
    return _selfAccount;
}

std::string AccountDataManager::getDefaultPortrait() const {
    return ISingleton<SkinManager>::instance().getPlayerSkin(1u);
}

void AccountDataManager::BuyItem(game::c2s_buy_item request,
                                 InventoryManager::BuyCallback callback) {
    game::s2c_buy_item result;
    {
        std::lock_guard<std::mutex> lock(_selfMutex);
        // The answer is only copied into the local result here, which relies on the inventory
        // answering before it returns. The record is saved afterwards, with the purchase already
        // applied.
        _inventory.BuyItem(std::move(request),
                           [&](const game::s2c_buy_item& answer) { result = answer; });
        saveSelfAccount();
    }
    // The lock is gone by now, so the callback may call getAccountInfo or buy again without
    // blocking on itself.
    if (callback) {
        callback(result);
    }
}

void AccountDataManager::requestProperties(InventoryManager::PropertiesCallback callback) {
    if (!callback) {
        return;
    }
    game::s2c_property_info owned;
    {
        std::lock_guard<std::mutex> lock(_selfMutex);
        // As in BuyItem, the answer is kept in a local and handed on once the lock is released.
        _inventory.requestProperties(
            _selfAccount.info.main.uid,
            [&](const game::s2c_property_info& answer) { owned = answer; });
    }
    callback(owned);
}

std::uint32_t AccountDataManager::getDailySignTimes() const {
    std::lock_guard<std::mutex> lock(_selfMutex);
    return _selfAccount.sign_times;
}

bool AccountDataManager::isTodaySigned() const {
    std::lock_guard<std::mutex> lock(_selfMutex);
    return isSignedOn(getNowDays());
}

bool AccountDataManager::isSignedOn(std::uint32_t day) const {
    // Compares with <= rather than ==, so a device clock set back opens no earlier day: after a
    // claim on day 20000, day 19999 counts as signed too.
    return day <= _selfAccount.sign_day;
}

std::uint32_t AccountDataManager::getNowDays() {
    // Whole hours first, then whole days: 1,700,000,000,000 ms give 472222 hours, and these give
    // day 19675. The day therefore changes at midnight UTC, not at local midnight.
    const auto hours =
        static_cast<std::int32_t>(engine::Clock::nowMilliseconds() / kMillisecondsPerHour);
    return static_cast<std::uint32_t>(hours / 24);
}

void AccountDataManager::onClaimDailyTreasure(unsigned) {
    std::lock_guard<std::mutex> lock(_selfMutex);
    // Read once and used for both the check and the stored day, so that midnight passing in
    // between cannot make them differ.
    const std::uint32_t today = getNowDays();
    if (isSignedOn(today)) {
        return;
    }
    // Depends on the number of claims, not on unbroken days, so a missed day does not restart the
    // week. After 7 claims it is day 1 again, after 9 it is day 3.
    const unsigned rewardDay = signInRewardDay(_selfAccount.sign_times);
    const auto& rewards = GameConfig::instance().dailySignTreasure.getData();
    const auto row = rewards.find(rewardDay);
    // With no row for the day, or a reward of another type, nothing changes and the day stays
    // unclaimed.
    if (row == rewards.end() || row->second.type != kMoneyReward) {
        return;
    }
    // Balance, day and count change under one lock and go out in one save, so the server does not
    // get the reward without the claim.
    _selfAccount.money.pay_point += row->second.amount;
    _selfAccount.sign_day = today;
    _selfAccount.sign_times += 1;
    saveSelfAccount();
}

void AccountDataManager::refreshSelfAccount(std::function<void()> done) {
    std::uint64_t uid = 0;
    {
        std::lock_guard<std::mutex> lock(_selfMutex);
        uid = _selfAccount.info.main.uid;
    }
    // The manager itself is the owner, so a second refresh replaces a pending one, whose done is
    // then not called. _selfMutex is already released here, which keeps it from being held
    // together with _detailMutex.
    getDetailAccountInfo(
        this, {uid},
        [this, done = std::move(done)](unsigned code, std::vector<AccountInfo> records) {
            // A timed-out answer may hold an older cached copy: not taken.
            if (code == QueryAnswered && !records.empty()) {
                std::lock_guard<std::mutex> lock(_selfMutex);
                updateAccount(records.back().info);
            }
            // Runs after the inner lock has ended and whatever the code was, so whoever waits for
            // the end of the refresh is not left hanging by a time-out.
            if (done) {
                done();
            }
        });
}

void AccountDataManager::updateBattleStat(const BattleStat& stat) {
    std::lock_guard<std::mutex> lock(_selfMutex);
    // Adjusts the local copy only: none of these figures is part of the request saveSelfAccount
    // sends, and the next record from the server replaces them.
    game::achievement_info& career = _selfAccount.info.achievement;
    career.game_count += 1;
    if (stat.win) {
        career.win_count += 1;
    }
    career.eat_count += stat.eat_count;
    career.kill_count += stat.kill_count;
    career.max_weight = std::max(career.max_weight, stat.max_weight);
    // Assigned, not added: stat.exp is taken as the new total.
    _selfAccount.info.main.exp = stat.exp;
}

void AccountDataManager::getAccountInfos(const std::vector<std::uint64_t>& ids,
                                         CompactCallback callback) {
    std::lock_guard<std::mutex> lock(_compactMutex);
    // The counter starts at 99, so the first number is 100 and stays clear of the reserved 1 and
    // 2. It is raised under the mutex, which gives each query its own number.
    const std::uint32_t number = ++_lastQueryId;
    _compactQueries[number].callback = std::move(callback);
    requestCompactAccountInfo(number, ids);
}

void AccountDataManager::getRecentBuddies(const std::vector<std::uint64_t>& ids,
                                          CompactCallback callback) {
    std::lock_guard<std::mutex> lock(_compactMutex);
    // An older query of this kind may already be out of the table but not called yet; without this
    // its answer would still be delivered. The braces turn the enum value into the key type that
    // the template deduces from the list.
    withdrawDelivery(_compactDelivering, std::uint32_t{RecentTeammates});
    _compactQueries[RecentTeammates].callback = std::move(callback);
    requestCompactAccountInfo(RecentTeammates, ids);
}

void AccountDataManager::findOnlineUsers(CompactCallback callback) {
    {
        std::lock_guard<std::mutex> lock(_compactMutex);
        withdrawDelivery(_compactDelivering, std::uint32_t{RandomOnlineUsers});
        AccountQueryItemCompact& query = _compactQueries[RandomOnlineUsers];
        // Ids of an earlier search are dropped; otherwise a time-out before the new list would
        // deliver those players.
        query.ids.clear();
        query.callback = std::move(callback);
        query.status = QueryWaiting;
        // Stamped now, so that a list that never comes times the query out.
        query.time = engine::Clock::nowMilliseconds();
    }
    // Sent after the entry is in place and the lock released, so a list that comes back at once
    // finds its query.
    if (const auto stub = serverStub()) {
        stub->onFindOnlineUsers(game::c2s_random_online_list{});
    }
}

void AccountDataManager::onFoundOnlineUser(const game::s2c_random_online_list& message) {
    std::lock_guard<std::mutex> lock(_compactMutex);
    // Stamps the query again, so the records get a full time-out of their own after the list. If
    // the search was cancelled meanwhile, this makes an entry without a callback, which the tick
    // removes without calling anyone.
    requestCompactAccountInfo(RandomOnlineUsers, message.list);
}

void AccountDataManager::requestCompactAccountInfo(unsigned number,
                                                   const std::vector<std::uint64_t>& ids) {
    AccountQueryItemCompact& query = _compactQueries[number];
    query.ids = ids;
    query.time = engine::Clock::nowMilliseconds();
    // There is nothing to ask for, but the callback still comes at the next tick, with an empty
    // list, rather than from inside this call with the mutex held.
    if (ids.empty()) {
        query.status = QueryReady;
        return;
    }
    // Ids already in the cache are requested as well. The send below happens under _compactMutex,
    // so the stub must not deliver the answer on this thread before returning.
    query.status = QuerySent;
    game::c2s_account_info request;
    request.uid_main_list = ids;
    if (const auto stub = serverStub()) {
        stub->onAccountInfoRequest(request);
    }
}

void AccountDataManager::cancelFindingOnlineUsers() {
    std::lock_guard<std::mutex> lock(_compactMutex);
    // The query is either in the table or already taken out for delivery, so both places are
    // cleared.
    withdrawDelivery(_compactDelivering, std::uint32_t{RandomOnlineUsers});
    _compactQueries.erase(std::uint32_t{RandomOnlineUsers});
}

void AccountDataManager::cancelFindingRecentBuddies() {
    std::lock_guard<std::mutex> lock(_compactMutex);
    withdrawDelivery(_compactDelivering, std::uint32_t{RecentTeammates});
    _compactQueries.erase(std::uint32_t{RecentTeammates});
}

void AccountDataManager::getDetailAccountInfo(void* owner, const std::vector<std::uint64_t>& ids,
                                              DetailCallback callback) {
    // Unlike a compact query, an empty list here brings no callback, and a pending query of the
    // same owner stays as it is.
    if (ids.empty()) {
        return;
    }
    const std::uintptr_t key = ownerKey(owner);
    std::lock_guard<std::mutex> lock(_detailMutex);
    withdrawDelivery(_detailDelivering, key);
    AccountQueryItem& query = _detailQueries[key];
    query.status = QuerySent;
    query.callback = std::move(callback);
    query.ids = ids;
    query.time = engine::Clock::nowMilliseconds();
    game::c2s_account_info request;
    // Full records are asked for through uid_list and compact ones through uid_main_list; the
    // answers arrive separately as info and main_info.
    request.uid_list = ids;
    if (const auto stub = serverStub()) {
        stub->onAccountInfoRequest(request);
    }
}

void AccountDataManager::cancelGetDetailAccountInfo(void* owner) {
    const std::uintptr_t key = ownerKey(owner);
    std::lock_guard<std::mutex> lock(_detailMutex);
    withdrawDelivery(_detailDelivering, key);
    _detailQueries.erase(key);
}

void AccountDataManager::onAccountInfo(const game::s2c_account_info& message) {
    if (!message.main_info.empty()) {
        std::lock_guard<std::mutex> lock(_compactMutex);
        for (const game::account_info_main& record : message.main_info) {
            _compactCache[record.uid] = record;
        }
        // Checked once after the whole batch is stored, so a query whose records came in several
        // messages completes with the last of them.
        markCompleteQueries(_compactQueries, _compactCache);
    }
    if (!message.info.empty()) {
        std::lock_guard<std::mutex> lock(_detailMutex);
        for (const game::account_info& record : message.info) {
            // Starts from a fresh account each time, so fields absent from a short string get
            // their defaults and not values from the copy cached before.
            AccountInfo account;
            account.info = record;
            decodeUserdata(account);
            // The key is read from the message's record, which the move of account does not touch.
            _detailCache[record.main.uid] = std::move(account);
        }
        markCompleteQueries(_detailQueries, _detailCache);
    }
}

void AccountDataManager::onInterval(float dt) {
    _tickSeconds += dt;
    if (_tickSeconds < kDeliverySeconds) {
        return;
    }
    // The excess is dropped, not carried over: 0.48 s plus a frame of 0.03 s triggers a delivery
    // and counting restarts at 0.
    _tickSeconds = 0;
    checkAccountData();
    checkDetailAccountData();
    // Locked only after the deliveries, because query callbacks take this mutex themselves, as the
    // one in refreshSelfAccount does.
    std::lock_guard<std::mutex> lock(_selfMutex);
    _inventory.onInterval(dt);
}

void AccountDataManager::checkAccountData() {
    const std::uint64_t now = engine::Clock::nowMilliseconds();
    // Declared outside the locked block so that the results outlive the lock and callBack can run
    // without it.
    DueQueries<compact_queries_t> due;
    {
        std::lock_guard<std::mutex> lock(_compactMutex);
        due = takeDueQueries(_compactQueries, _compactDelivering, now,
                             [this](std::uint32_t number, AccountQueryItemCompact& query,
                                    unsigned code) { collectCompactResults(number, query, code); });
    }
    callBack(due, _compactDelivering, _compactMutex);
}

void AccountDataManager::collectCompactResults(std::uint32_t number, AccountQueryItemCompact& query,
                                               unsigned code) const {
    query.results.clear();
    for (const std::uint64_t uid : query.ids) {
        const auto found = _compactCache.find(uid);
        // Happens after a time-out. The results follow the order of the ids but can be fewer, so a
        // callback must match them by uid and not by position.
        if (found == _compactCache.end()) {
            continue;
        }
        const game::account_info_main& record = found->second;
        // The online players proposed for an invitation leave out who went offline.
        if (number == RandomOnlineUsers && record.status == 0) {
            logRecord(false, record);
            continue;
        }
        logRecord(true, record);
        query.results.push_back(record);
    }
    if (code == QueryTimedOut) {
        engine::log("account query %u timed out", number);
    } else if (!query.callback) {
        engine::log("callback is nullptr");
    }
}

void AccountDataManager::checkDetailAccountData() {
    const std::uint64_t now = engine::Clock::nowMilliseconds();
    DueQueries<detail_queries_t> due;
    {
        std::lock_guard<std::mutex> lock(_detailMutex);
        due = takeDueQueries(_detailQueries, _detailDelivering, now,
                             [this](std::uintptr_t, AccountQueryItem& query, unsigned code) {
                                 collectDetailResults(query, code);
                             });
    }
    callBack(due, _detailDelivering, _detailMutex);
}

void AccountDataManager::collectDetailResults(AccountQueryItem& query, unsigned code) const {
    query.results.clear();
    engine::log("full account info to callback--------------");
    for (const std::uint64_t uid : query.ids) {
        const auto found = _detailCache.find(uid);
        if (found == _detailCache.end()) {
            continue;
        }
        logRecord(true, found->second.info.main);
        // The whole account is copied, so the receiver keeps its data when a later answer
        // overwrites the cache entry.
        query.results.push_back(found->second);
    }
    engine::log("full account info to callback--------------");
    if (code == QueryTimedOut) {
        engine::log("full account query timed out");
    }
}
