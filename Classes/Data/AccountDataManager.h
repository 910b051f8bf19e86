// The player's own account (its record, the user-data string that carries appearance, money,
// owned goods and sign-in state, the login) and the account queries of other players with their
// caches. Answers arrive on the network thread; query callbacks run on the main thread, in the
// 0.5 s tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Data/AccountInfo.h"
#include "Data/BattleStat.h"
#include "Data/IAccountInfoProvider.h"
#include "Data/InventoryManager.h"
#include "Server/ClientMessages.h"
#include "Server/IServerStub.h"
#include "Server/ServerMessages.h"
#include "Util/b_plus_plus_tree.h"

class DcdManager;

class AccountDataManager : public IAccountInfoProvider {
public:
    // The reserved numbers of compact queries; numbered queries start at 100.
    enum Type : std::uint32_t {
        RandomOnlineUsers = 1,
        RecentTeammates = 2,
    };

    // The code a query callback gets first.
    enum QueryResult : unsigned {
        QueryAnswered = 0,
        // No complete answer within the time-out: the records found by then come along.
        QueryTimedOut = 1,
    };

    enum QueryStatus : std::uint32_t {
        QueryWaiting = 0,  // created, or request 1 waiting for the server's online list
        QuerySent = 1,
        QueryReady = 2,  // every record present: delivered at the next tick
    };

    using DetailCallback = std::function<void(unsigned code, std::vector<AccountInfo> records)>;
    using NameSource = std::function<std::string()>;

    struct AccountQueryItemCompact {
        // Wall-clock milliseconds of the last request made for it; 0 = none yet.
        std::uint64_t time = 0;
        std::uint32_t status = QueryWaiting;
        std::vector<std::uint64_t> ids;
        std::vector<game::account_info_main> results;
        CompactCallback callback;
    };

    struct AccountQueryItem {
        std::uint64_t time = 0;
        std::uint32_t status = QueryWaiting;
        std::vector<std::uint64_t> ids;
        std::vector<AccountInfo> results;
        DetailCallback callback;
    };

    // The longest user-data string the server's field takes.
    static constexpr std::size_t kUserdataMaxLength = 1023;

    // Missing names come from the random nickname generator.
    AccountDataManager();
    // Missing names come from `nextName`.
    explicit AccountDataManager(NameSource nextName);
    AccountDataManager(const AccountDataManager&) = delete;
    AccountDataManager& operator=(const AccountDataManager&) = delete;

    // The current connection; replaced at every (re)connection.
    void setServerStub(std::shared_ptr<IServerStub>& serverStub);
    void setDCDManager(DcdManager* dcdManager);
    // The hub hands the server's purchase and goods messages to it.
    InventoryManager& getInventory() { return _inventory; }

    // Setters of the own record; each saves the record to the server. A text with "," would
    // shift every later field of the user-data string: it is refused with a log line.
    void setPlayerSkin(std::string skin);
    void setPlayerWeightSkin(std::string skin);
    void setPlayerHalo(std::string halo);
    void setPlayerTrail(std::string trail);
    void setPlayerColor(unsigned color);
    void setPlayerName(std::string name);
    void setAccountPortrait(std::string portrait);
    // Not saved.
    void setAccountName(std::string nickname);
    void updateMoney(const game::money& money);

    // The stored login token; "" on a fresh install.
    std::string getUserToken() const;
    // Network thread, once the connection stands.
    void login();
    // Network thread: counts the login, stores the new token and takes over the account, then
    // tells the login observer.
    void onLoginAccount(const game::s2c_login_account& answer);
    // What runs after every login answer has been stored, on the network thread: the
    // application sets the telemetry post at its launch, before any connection starts.
    void setLoginObserver(std::function<void()> observer) { _loginObserver = std::move(observer); }

    // The user-data string of `account`'s fields into `account.info.userdata`; false, with a log
    // line and the string unchanged, when it would be longer than kUserdataMaxLength.
    static bool encodeUserdata(AccountInfo& account);
    // The fields of `account.info.userdata` into `account`; a string of fewer than five fields
    // changes nothing, missing fields keep their value.
    static void decodeUserdata(AccountInfo& account);

    // A copy taken under the own-record lock; screens work on such copies.
    AccountInfo getAccountInfo() const;
    std::string getDefaultPortrait() const;

    // The purchase is decided on the device and the record saved whatever the result; the
    // callback gets the result after the lock is released, before the call returns.
    void BuyItem(game::c2s_buy_item request, InventoryManager::BuyCallback callback);
    // Answers with the owned goods before the call returns.
    void requestProperties(InventoryManager::PropertiesCallback callback);

    // Sign-in rewards come in weeks: the claim after `claims` earlier ones grants this day, 1 to 7.
    static constexpr std::uint32_t kSignInCycleDays = 7;
    static constexpr std::uint32_t signInRewardDay(std::uint32_t claims) {
        return claims % kSignInCycleDays + 1;
    }

    std::uint32_t getDailySignTimes() const;
    bool isTodaySigned() const;
    // Whole days since 1970-01-01 UTC.
    static std::uint32_t getNowDays();
    // Claims today's sign-in reward, once a day; the argument is not used.
    void onClaimDailyTreasure(unsigned day);

    // Reloads the own record from the server at the end of a game; `done` runs on the main
    // thread once the answer came or the query timed out (then without an update).
    void refreshSelfAccount(std::function<void()> done);
    void updateBattleStat(const BattleStat& stat);

    // Compact queries. Numbered queries come from the network thread, the others from the main
    // thread.
    void getAccountInfos(const std::vector<std::uint64_t>& ids, CompactCallback callback) override;
    void getRecentBuddies(const std::vector<std::uint64_t>& ids, CompactCallback callback) override;
    // Asks the server for online players; their records go to `callback`, without the offline.
    void findOnlineUsers(CompactCallback callback);
    void onFoundOnlineUser(const game::s2c_random_online_list& message);
    // A cancelled query is never answered.
    void cancelFindingOnlineUsers();
    void cancelFindingRecentBuddies();

    // One pending detail query per owner; a second replaces the first. No ids, no query.
    void getDetailAccountInfo(void* owner, const std::vector<std::uint64_t>& ids,
                              DetailCallback callback);
    void cancelGetDetailAccountInfo(void* owner);

    // Network thread: records answered are cached, asked or not.
    void onAccountInfo(const game::s2c_account_info& message);
    // Main thread: every 0.5 s delivers the complete queries and drops the timed-out ones.
    void onInterval(float dt);

private:
    using compact_cache_t =
        b_plus_plus_tree<bpptree_map_config_t<std::uint64_t, game::account_info_main, 8, 64>>;
    using detail_cache_t =
        b_plus_plus_tree<bpptree_map_config_t<std::uint64_t, AccountInfo, 8, 64>>;
    using compact_queries_t =
        b_plus_plus_tree<bpptree_map_config_t<std::uint32_t, AccountQueryItemCompact, 8, 64>>;
    using detail_queries_t =
        b_plus_plus_tree<bpptree_map_config_t<std::uintptr_t, AccountQueryItem, 8, 64>>;

    std::shared_ptr<IServerStub> serverStub() const;

    // The caller holds _selfMutex.
    void updateAccount(const game::account_info& info);
    bool fillMissingIdentity();
    void saveSelfAccount();
    bool isSignedOn(std::uint32_t day) const;
    // Changes the own record under _selfMutex and saves it.
    template <class Change>
    void changeAndSave(Change change);
    void setSkinText(const char* setter, std::string game::player_skin::*field, std::string text);

    // The caller holds _compactMutex.
    void requestCompactAccountInfo(unsigned number, const std::vector<std::uint64_t>& ids);
    void collectCompactResults(std::uint32_t number, AccountQueryItemCompact& query,
                               unsigned code) const;
    // The caller holds _detailMutex.
    void collectDetailResults(AccountQueryItem& query, unsigned code) const;
    void checkAccountData();
    void checkDetailAccountData();

    NameSource _nextName;

    AccountInfo _selfAccount;
    InventoryManager _inventory;
    mutable std::mutex _selfMutex;

    std::shared_ptr<IServerStub> _serverStub;
    // The main thread replaces the connection while the network thread sends through it.
    mutable std::mutex _serverStubMutex;
    DcdManager* _dcdManager = nullptr;
    std::function<void()> _loginObserver;

    compact_cache_t _compactCache;
    compact_queries_t _compactQueries;
    std::uint32_t _lastQueryId = 99;
    // Queries taken out for delivery and not called yet: a cancel or a new query of the same
    // key while the tick calls back withdraws them.
    std::vector<std::uint32_t> _compactDelivering;
    mutable std::mutex _compactMutex;

    detail_cache_t _detailCache;
    detail_queries_t _detailQueries;
    std::vector<std::uintptr_t> _detailDelivering;
    mutable std::mutex _detailMutex;

    // Seconds since the last delivery.
    float _tickSeconds = 0;
};
