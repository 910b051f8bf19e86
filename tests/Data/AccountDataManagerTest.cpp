// The own account: its user-data string, the login, the setters and their saves, purchases,
// the daily sign-in and the reload at the end of a game.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Data/AccountDataManager.h"
#include "Data/DcdManager.h"
#include "Data/GameConfig.h"
#include "UI/ColorUtil.h"
#include "UI/SkinManager.h"
#include "engine/UserDefault.h"
#include "support/FakeServerStub.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// In milliseconds this is 19,675 whole days plus 80,000 seconds, so the clock stands at 22:13:20
// UTC. Advancing by kDayMs keeps that time of day and raises the day number by exactly one; the
// next day begins 6,400 seconds later.
constexpr std::uint64_t kStart = 1'700'000'000'000ull;
constexpr std::uint64_t kDayMs = 24ull * 3600 * 1000;
constexpr char kTokenKey[] = "user_token";
constexpr char kLoginTimesKey[] = "loginTimes";
// A palette colour: a login keeps it.
constexpr std::uint32_t kRed = SkinManager::Red;
// A complete account's string: colour red, skin, halo, owned goods, 100 of money to pay.
const std::string kCompleteUserdata = "0,0,4278190335,s,,,h,,a|b,0,0,100,0,0";

// One instance serves the whole process, so what one test writes is still there for the next.
// SetUp therefore resets the two keys the tests use.
engine::UserDefault& store() { return engine::UserDefault::getInstance(); }

// The store as the next start of the app reads it: from its file, not from its memory.
engine::UserDefault flushedStore() { return engine::UserDefault(store().filePath()); }

// Everything but the user-data string is filled in with fixed values. Whether a login finds
// something to complete or correct, and therefore to save, depends on `userdata` alone.
game::account_info serverAccount(std::string userdata) {
    game::account_info info;
    info.main.uid = 42;
    info.main.name = "Ann";
    info.main.face = "skin_default_0003.png";
    info.main.status = 1;
    info.nickname = "Annie";
    info.userdata = std::move(userdata);
    return info;
}

game::s2c_login_account loginAnswer(game::account_info info, std::string token = "token-b") {
    game::s2c_login_account answer;
    answer.token = std::move(token);
    answer.server_tag = "east";
    answer.info = std::move(info);
    return answer;
}

// A record whose every user-data field differs from a new record's.
AccountInfo filledAccount() {
    AccountInfo account;
    account.flag_2 = true;
    account.skin = game::player_skin{9, "N", "T", "W", "H", "R"};
    account.properties = "P";
    account.sign_times = 4;
    account.sign_day = 80;
    account.money = game::money{11, 12, 13};
    return account;
}

// The tests play the server's part: they read what the manager sent from the fake stub and hand it
// answers by calling its on... methods directly. Nothing arrives by itself, and the answer to an
// account query also needs a tick() before it is delivered.
class AccountDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset is flushed too, because flushedStore() reads the file: a token left there by
        // an earlier test could otherwise satisfy a check that this test's own login should meet.
        store().setStringForKey(kTokenKey, "");
        store().setIntegerForKey(kLoginTimesKey, 0);
        store().flush();
        manager_.setServerStub(connection_);
        manager_.setDCDManager(&dcd_);
    }

    // Logs in with a complete account and forgets the requests so far.
    void logInComplete() {
        manager_.onLoginAccount(loginAnswer(serverAccount(kCompleteUserdata)));
        stub_->clearRequests();
    }

    std::vector<game::c2s_update_account> saves() const {
        return stub_->recordsOf<game::c2s_update_account>();
    }

    // Calling back() on an empty vector is undefined, so a test without any save gets a text that
    // equals no user-data string and shows up plainly in the failure message.
    std::string lastSavedUserdata() const {
        const auto sent = saves();
        return sent.empty() ? std::string("(none)") : sent.back().userdata;
    }

    // The 0.5 s delivery tick of the account queries.
    void tick() { manager_.onInterval(0.5f); }

    // Members are built in this order and destroyed in reverse, so the clock and the name counter
    // exist before the manager and outlive it. The manager is not handed the clock; constructing
    // it is enough for the time to read kStart.
    ManualClock clock_{kStart};
    std::shared_ptr<FakeServerStub> stub_ = std::make_shared<FakeServerStub>();
    // The same object as stub_, seen through its interface: the manager sends through this pointer
    // while the tests read the recorded requests through the other.
    std::shared_ptr<IServerStub> connection_ = stub_;
    DcdManager dcd_;
    int namesDrawn_ = 0;
    // Each drawn name carries the number of the draw, so a test can tell which field was filled
    // first, and namesDrawn_ shows whether the manager asked for a name at all.
    AccountDataManager manager_{[this] { return "name " + std::to_string(++namesDrawn_); }};
};

// Empty fields count: the two between "a" and "h" decode to empty strings and must come back as
// bare commas, since each value is known only by its position in the text.
TEST(AccountUserdata, FourteenFieldsDecodeAndEncodeBackToTheSameText) {
    AccountInfo account;
    account.info.userdata = "1,0,5,a,,,h,t,x|y,3,70,100,0,2";
    AccountDataManager::decodeUserdata(account);
    EXPECT_TRUE(account.flag_1);
    EXPECT_FALSE(account.flag_2);
    EXPECT_EQ(account.skin.color, 5u);
    EXPECT_EQ(account.skin.name, "a");
    EXPECT_EQ(account.skin.temp, "");
    EXPECT_EQ(account.skin.weight, "");
    EXPECT_EQ(account.skin.halo, "h");
    EXPECT_EQ(account.skin.trail, "t");
    EXPECT_EQ(account.properties, "x|y");
    EXPECT_EQ(account.sign_times, 3u);
    EXPECT_EQ(account.sign_day, 70u);
    EXPECT_EQ(account.money.pay_point, 100u);
    EXPECT_EQ(account.money.social_point, 0u);
    EXPECT_EQ(account.money.battle_point, 2u);

    // Without clearing the string, an encoder that wrote nothing would still pass the comparison
    // below.
    account.info.userdata.clear();
    ASSERT_TRUE(AccountDataManager::encodeUserdata(account));
    EXPECT_EQ(account.info.userdata, "1,0,5,a,,,h,t,x|y,3,70,100,0,2");
}

// Fewer than five fields change nothing at all: "1,1,5,a" leaves even the flags alone. From five
// on, each field present is assigned and the rest keep their values, so "1,1,5,a,b" replaces the
// first five and leaves the weight skin at W. Fields after the fourteenth are ignored. Numbers are
// read up to the first character that is not a digit, so "12x" gives 12 and "x12" gives 0.
TEST(AccountUserdata, DecodingAssignsTheFieldsTheTextHasAndKeepsTheOthers) {
    struct Case {
        const char* text;
        const char* encodedAfter;
    };
    // filledAccount() encodes as "0,1,9,N,T,W,H,R,P,4,80,11,12,13".
    const Case cases[] = {
        {"1,1,5,a,b", "1,1,5,a,b,W,H,R,P,4,80,11,12,13"},
        {"1,1,5,a", "0,1,9,N,T,W,H,R,P,4,80,11,12,13"},
        {"", "0,1,9,N,T,W,H,R,P,4,80,11,12,13"},
        {"no fields", "0,1,9,N,T,W,H,R,P,4,80,11,12,13"},
        // A trailing comma is one more, empty field, and it is assigned.
        {"0,0,7,n,t,", "0,0,7,n,t,,H,R,P,4,80,11,12,13"},
        {"0,0,x12,n,t", "0,0,0,n,t,W,H,R,P,4,80,11,12,13"},
        {"0,0,12x,n,t", "0,0,12,n,t,W,H,R,P,4,80,11,12,13"},
        // A flag is any number but 0; unsigned fields ignore a sign.
        {"-1,0,-5,a,b", "1,0,5,a,b,W,H,R,P,4,80,11,12,13"},
        {"1,0,5,a,,,h,t,x|y,3,70,100,0,2,99,zz", "1,0,5,a,,,h,t,x|y,3,70,100,0,2"},
        // Balances take 64 bits; the reader keeps 19 digits.
        {"0,0,0,,,,,,,0,0,9999999999999999999,0,0", "0,0,0,,,,,,,0,0,9999999999999999999,0,0"},
    };
    for (const Case& c : cases) {
        // Each case starts from a newly filled record; otherwise fields kept by decoding would
        // carry over from the case before.
        AccountInfo account = filledAccount();
        account.info.userdata = c.text;
        AccountDataManager::decodeUserdata(account);
        ASSERT_TRUE(AccountDataManager::encodeUserdata(account));
        EXPECT_EQ(account.info.userdata, c.encodedAfter) << '"' << c.text << '"';
    }
}

// The server knows only the uid here, so the login itself supplies a colour, both names and a
// face. All of it goes out in a single save, not one per field.
TEST_F(AccountDataManagerTest, ANewAccountsFirstLoginFillsItInAndSavesItOnce) {
    game::account_info fresh;
    fresh.main.uid = 42;
    manager_.onLoginAccount(loginAnswer(fresh));

    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    const AccountInfo account = manager_.getAccountInfo();
    // Which colour the login picks is not fixed, so the test reads it back, asks the palette to
    // accept it and builds the expected string from it.
    std::uint32_t color = account.skin.color;
    EXPECT_TRUE(ColorUtil().correctColor(color)) << color;
    EXPECT_EQ(sent[0].userdata, "0,0," + std::to_string(color) + ",,,,,,,0,0,0,0,0");
    // The first draw becomes the nickname and the second the player name; swapping the two draws
    // in the manager would fail here.
    EXPECT_EQ(sent[0].nickname, "name 1");
    EXPECT_EQ(sent[0].name, "name 2");
    EXPECT_EQ(sent[0].face, SkinManager().getdefaultPlayerSkinName());
    EXPECT_EQ(sent[0].custom_face, "");
    EXPECT_EQ(account.server_tag, "east");

    // What was saved comes back complete at the next login: nothing to save then.
    game::account_info saved = fresh;
    saved.main.name = sent[0].name;
    saved.main.face = sent[0].face;
    saved.nickname = sent[0].nickname;
    saved.userdata = sent[0].userdata;
    // The server's answer now holds what was saved. The save count staying at 1 and the draw count
    // at 2 show that a filled-in account is left as it is; otherwise a player would get new names
    // at every login.
    manager_.onLoginAccount(loginAnswer(saved));
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_EQ(namesDrawn_, 2);
}

// Only the colour needs correcting: 7 is not in the palette. The names are present in the answer,
// so none is drawn, yet the corrected record still goes out once.
TEST_F(AccountDataManagerTest, ALoginOfAColourOutsideThePaletteCorrectsAndSavesIt) {
    manager_.onLoginAccount(loginAnswer(serverAccount("0,0,7,s,,,h,,a|b,0,0,100,0,0")));
    ASSERT_EQ(saves().size(), 1u);
    std::uint32_t color = manager_.getAccountInfo().skin.color;
    EXPECT_NE(color, 7u);
    EXPECT_TRUE(ColorUtil().correctColor(color));
    EXPECT_EQ(namesDrawn_, 0);
}

TEST_F(AccountDataManagerTest, ALoginSendsTheStoredTokenAndTheAnswerIsCountedAndStoredInTheFile) {
    store().setStringForKey(kTokenKey, "token-a");
    store().setIntegerForKey(kLoginTimesKey, 4);
    LogCapture log;

    // login() only sends the request with the stored token. The login count is raised, and the new
    // token stored, when the answer is handed in below: 4 becomes 5.
    manager_.login();
    const auto logins = stub_->recordsOf<game::c2s_login_account>();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].token, "token-a");
    EXPECT_EQ(logins[0].version, 3u);
    EXPECT_TRUE(log.contains("login"));
    const std::vector<dcd> events = dcd_.getDcdData();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 247u);
    EXPECT_EQ(events[0].time, kStart);

    manager_.onLoginAccount(loginAnswer(serverAccount(kCompleteUserdata), "token-b"));
    // In the file at once: an app killed now still logs in with its token next time.
    EXPECT_EQ(flushedStore().getStringForKey(kTokenKey), "token-b");
    EXPECT_EQ(flushedStore().getIntegerForKey(kLoginTimesKey), 5);
    EXPECT_EQ(manager_.getUserToken(), "token-b");
    // Neither the token that was sent nor the one received may appear in the log, although the
    // login itself is logged.
    EXPECT_FALSE(log.contains("token-a"));
    EXPECT_FALSE(log.contains("token-b"));
}

TEST_F(AccountDataManagerTest, TheLoginObserverRunsOnceTheAnswerIsInTheFile) {
    std::string tokenInFileWhenObserved;
    int observed = 0;
    // The observer reads the file, not the store's memory, so it sees "token-b" only if the
    // manager flushes before it calls. Reordering those two steps would leave the empty text from
    // SetUp here.
    manager_.setLoginObserver([&] {
        ++observed;
        tokenInFileWhenObserved = flushedStore().getStringForKey(kTokenKey);
    });
    manager_.onLoginAccount(loginAnswer(serverAccount(kCompleteUserdata), "token-b"));
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(tokenInFileWhenObserved, "token-b");
}

TEST_F(AccountDataManagerTest, EverySetterChangesItsFieldAndSavesTheRecord) {
    logInComplete();
    struct Case {
        const char* name;
        void (*change)(AccountDataManager&);
        const char* userdata;
        const char* playerName;
        const char* face;
    };
    // The rows run on one manager and build on each other, so each expected string holds the
    // changes of all rows above it; moving or removing a row changes those that follow. An empty
    // halo is a valid value that clears the field. The name may contain a comma because it travels
    // in its own field of the request, outside the user-data string.
    const Case cases[] = {
        {"skin", [](AccountDataManager& m) { m.setPlayerSkin("4001"); },
         "0,0,4278190335,4001,,,h,,a|b,0,0,100,0,0", "Ann", "skin_default_0003.png"},
        {"spore", [](AccountDataManager& m) { m.setPlayerWeightSkin("3001"); },
         "0,0,4278190335,4001,,3001,h,,a|b,0,0,100,0,0", "Ann", "skin_default_0003.png"},
        {"halo", [](AccountDataManager& m) { m.setPlayerHalo(""); },
         "0,0,4278190335,4001,,3001,,,a|b,0,0,100,0,0", "Ann", "skin_default_0003.png"},
        {"trail", [](AccountDataManager& m) { m.setPlayerTrail("2001"); },
         "0,0,4278190335,4001,,3001,,2001,a|b,0,0,100,0,0", "Ann", "skin_default_0003.png"},
        {"colour", [](AccountDataManager& m) { m.setPlayerColor(SkinManager::Blue); },
         "0,0,65535,4001,,3001,,2001,a|b,0,0,100,0,0", "Ann", "skin_default_0003.png"},
        {"money",
         [](AccountDataManager& m) {
             m.updateMoney(game::money{1, 2, 3});
         },
         "0,0,65535,4001,,3001,,2001,a|b,0,0,1,2,3", "Ann", "skin_default_0003.png"},
        {"name", [](AccountDataManager& m) { m.setPlayerName("Bo, the Bold"); },
         "0,0,65535,4001,,3001,,2001,a|b,0,0,1,2,3", "Bo, the Bold", "skin_default_0003.png"},
        {"portrait", [](AccountDataManager& m) { m.setAccountPortrait("skin_default_0005.png"); },
         "0,0,65535,4001,,3001,,2001,a|b,0,0,1,2,3", "Bo, the Bold", "skin_default_0005.png"},
    };
    for (const Case& c : cases) {
        // Counting before and after each change shows that one setter call sends exactly one save,
        // not merely that some save carries the right text.
        const std::size_t before = saves().size();
        c.change(manager_);
        const auto sent = saves();
        ASSERT_EQ(sent.size(), before + 1) << c.name;
        EXPECT_EQ(sent.back().userdata, c.userdata) << c.name;
        EXPECT_EQ(sent.back().name, c.playerName) << c.name;
        EXPECT_EQ(sent.back().face, c.face) << c.name;
        EXPECT_EQ(sent.back().nickname, "Annie") << c.name;
        EXPECT_EQ(manager_.getAccountInfo().info.userdata, c.userdata) << c.name;
    }
}

TEST_F(AccountDataManagerTest, TheSecondNameIsKeptWithoutASaveAndGoesOutWithTheNext) {
    logInComplete();
    // The new nickname waits in the record until something else causes a save; here the colour
    // setter sends it along.
    manager_.setAccountName("Nan");
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(manager_.getAccountInfo().info.nickname, "Nan");
    manager_.setPlayerColor(kRed);
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(saves()[0].nickname, "Nan");
}

// A comma inside a value would shift every later field by one. With "4001,7" as the skin name, 7
// would be read as the next skin field, the halo "h" as the trail, and the 100 of pay_point as
// social_point. The setters therefore refuse such a text before touching the record, and each
// refusal is logged.
TEST_F(AccountDataManagerTest, ATextWithACommaIsRefusedByEverySetterOfTheUserdataString) {
    logInComplete();
    LogCapture log;
    manager_.setPlayerSkin("4001,7");
    manager_.setPlayerWeightSkin(",");
    manager_.setPlayerHalo("h,");
    manager_.setPlayerTrail(",t");
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(manager_.getAccountInfo().info.userdata, kCompleteUserdata);
    EXPECT_EQ(manager_.getAccountInfo().skin.name, "s");
    EXPECT_EQ(log.count("cannot go into the user-data string"), 4u);
}

TEST_F(AccountDataManagerTest, AUserdataStringPastItsLimitIsNotSavedAndTheRecordKeepsItsString) {
    logInComplete();
    // The complete string without its skin name, and a skin name that fills it to the limit.
    const std::size_t rest = kCompleteUserdata.size() - 1;
    // The complete string has 37 characters, one of them the skin name, so 36 are taken by the
    // rest. A name of the limit minus 36 gives a string of exactly kUserdataMaxLength, which is
    // still allowed.
    const std::string longest(AccountDataManager::kUserdataMaxLength - rest, 's');
    manager_.setPlayerSkin(longest);
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(saves()[0].userdata.size(), AccountDataManager::kUserdataMaxLength);
    const std::string saved = saves()[0].userdata;

    LogCapture log;
    // One character more passes the limit. The whole string is then held back rather than
    // shortened, because the balances stand last and would be the first to be lost.
    manager_.setPlayerSkin(longest + "s");
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_TRUE(log.contains("not written"));
    EXPECT_EQ(manager_.getAccountInfo().info.userdata, saved);
    // Balances at the end of the string are never cut off in what goes out.
    manager_.setPlayerSkin("s");
    EXPECT_EQ(lastSavedUserdata(), kCompleteUserdata);
}

// A purchase is decided on the device against the balance of 100: a cost of 101 is refused and a
// cost of 60 leaves 40. The refused one still sends a save, with an unchanged string. The bought
// id is put in front of the goods already owned.
TEST_F(AccountDataManagerTest, APurchaseSavesWhateverItsResultAndAnswersOutsideTheLock) {
    logInComplete();
    std::vector<std::uint32_t> codes;
    std::vector<AccountInfo> seen;
    // The callback calls back into the manager, so it must run after the manager has let go of its
    // lock, and after the record has changed: the second call already sees the 40 and the new
    // item.
    const auto callback = [&](const game::s2c_buy_item& result) {
        codes.push_back(result.error);
        // The shop reads the new balance from inside its callback.
        seen.push_back(manager_.getAccountInfo());
    };
    game::c2s_buy_item request;
    request.id = "1000003";
    request.cost = game::money{101, 0, 0};
    manager_.BuyItem(request, callback);
    request.cost = game::money{60, 0, 0};
    manager_.BuyItem(request, callback);

    EXPECT_EQ(codes, (std::vector<std::uint32_t>{InventoryManager::NotEnoughMoney,
                                                 InventoryManager::Bought}));
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].userdata, kCompleteUserdata);
    EXPECT_EQ(sent[1].userdata, "0,0,4278190335,s,,,h,,1000003|a|b,0,0,40,0,0");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].money.pay_point, 40u);
    EXPECT_EQ(seen[1].properties, "1000003|a|b");
    // The server learns of a purchase only through the saved record; no buy request is sent.
    EXPECT_TRUE(stub_->recordsOf<game::c2s_buy_item>().empty());
}

TEST_F(AccountDataManagerTest, OwnedGoodsAreAnsweredBeforeTheRequestReturns) {
    logInComplete();
    std::vector<std::string> ids;
    // The ids are compared right after this call without a tick, so the callback has to run inside
    // it. The stored text "a|b" is split at the bar into one item per id. A null callback is
    // accepted as well.
    manager_.requestProperties([&](const game::s2c_property_info& owned) {
        for (const game::property_item& item : owned.list) {
            ids.push_back(item.id);
        }
        EXPECT_EQ(manager_.getAccountInfo().properties, "a|b");
    });
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
    manager_.requestProperties(nullptr);
}

// Adds a reward table to the account fixture. The table belongs to the process-wide GameConfig, so
// it has to be loaded before a claim and emptied again afterwards.
class DailySignInTest : public AccountDataManagerTest {
protected:
    // Day 1 to 7 give 10 to 70; `rows` replaces the table.
    void loadRewards(const std::string& rows =
                         "1,1,10\n2,1,20\n3,1,30\n4,1,40\n5,1,50\n"
                         "6,1,60\n7,1,70\n") {
        resources_.write("configuration/Sign.csv", rows);
        ASSERT_TRUE(GameConfig::instance().dailySignTreasure.init());
    }
    // Runs before the members are destroyed, so the temporary resource root can still take the
    // empty table. Reloading it keeps these rewards from reaching later tests in the same process.
    void TearDown() override {
        resources_.write("configuration/Sign.csv", "");
        GameConfig::instance().dailySignTreasure.init();
    }

    TemporaryResourceRoot resources_{"dailysignin"};
};

TEST_F(DailySignInTest, ClaimsOncePerDayInACycleOfSevenRewards) {
    loadRewards();
    logInComplete();
    const std::uint32_t firstDay = AccountDataManager::getNowDays();
    EXPECT_EQ(firstDay, kStart / kDayMs);
    EXPECT_FALSE(manager_.isTodaySigned());

    std::uint64_t expected = 100;
    for (std::uint32_t day = 0; day < 8; ++day) {
        // The second claim of the same day, further down, must change nothing: the balance, the
        // count and the number of saves are checked after both.
        manager_.onClaimDailyTreasure(0);
        // Days 0 to 6 give 10 to 70, together 280, and day 7 starts again with 10, since 7 % 7 + 1
        // is 1. From 100 the balance ends at 390.
        expected += 10 * (day % 7 + 1);
        EXPECT_TRUE(manager_.isTodaySigned()) << day;
        manager_.onClaimDailyTreasure(0);
        const AccountInfo account = manager_.getAccountInfo();
        EXPECT_EQ(account.money.pay_point, expected) << day;
        EXPECT_EQ(account.sign_day, firstDay + day) << day;
        EXPECT_EQ(manager_.getDailySignTimes(), day + 1);
        EXPECT_EQ(saves().size(), day + 1);
        clock_.advance(kDayMs);
        EXPECT_FALSE(manager_.isTodaySigned()) << day;
    }
    // The sign-in count is stored as 8, so it runs on past seven and only the choice of the reward
    // wraps round.
    EXPECT_EQ(lastSavedUserdata(),
              "0,0,4278190335,s,,,h,,a|b,8," + std::to_string(firstDay + 7) + ",390,0,0");
}

// The second column tells the kind of reward, and only kind 1 is paid out here. The first two days
// add 10 and 20 to the 100. The third row is of kind 2, so the claim is refused without a save and
// the count stays at 2, which selects the same row again on each of the remaining three days.
TEST_F(DailySignInTest, ADayWithoutAMoneyRewardIsNeverClaimedAndOfferedAgain) {
    loadRewards("1,1,10\n2,1,20\n3,2,30\n");
    logInComplete();
    for (int day = 0; day < 5; ++day) {
        manager_.onClaimDailyTreasure(0);
        clock_.advance(kDayMs);
    }
    EXPECT_EQ(manager_.getDailySignTimes(), 2u);
    EXPECT_EQ(manager_.getAccountInfo().money.pay_point, 130u);
    EXPECT_FALSE(manager_.isTodaySigned());
    EXPECT_EQ(saves().size(), 2u);
}

TEST_F(AccountDataManagerTest, ARefreshTakesTheServersRecordAndThenCallsDone) {
    logInComplete();
    int done = 0;
    manager_.refreshSelfAccount([&] {
        ++done;
        EXPECT_EQ(manager_.getAccountInfo().money.pay_point, 500u);
    });
    const auto asked = stub_->recordsOf<game::c2s_account_info>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].uid_list, std::vector<std::uint64_t>{42});
    EXPECT_TRUE(asked[0].uid_main_list.empty());

    game::s2c_account_info answer;
    answer.info.push_back(serverAccount("0,0,4278190335,s,,,h,,a|b|c,0,0,500,0,0"));
    // Handing in the answer is not enough; the waiting query is served on the next tick, and the
    // record is replaced before `done` runs, as the check inside it shows.
    manager_.onAccountInfo(answer);
    tick();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager_.getAccountInfo().properties, "a|b|c");
    // The server tag comes with the login answer and not with this one, so replacing the record
    // must leave it alone.
    EXPECT_EQ(manager_.getAccountInfo().server_tag, "east");
    // A complete record saves nothing.
    EXPECT_TRUE(saves().empty());
}

TEST_F(AccountDataManagerTest, ARefreshWithoutAnAnswerCallsDoneAfterTheTimeOutWithoutAnUpdate) {
    logInComplete();
    // An earlier refresh leaves the server's record of 500 in the cache.
    manager_.refreshSelfAccount(nullptr);
    game::s2c_account_info answer;
    answer.info.push_back(serverAccount("0,0,4278190335,s,,,h,,a|b,0,0,500,0,0"));
    manager_.onAccountInfo(answer);
    tick();
    // The own balance now differs from the cached 500. Should the time-out fall back on the cache,
    // the final check would find 500 in place of 700.
    manager_.updateMoney(game::money{700, 0, 0});

    int done = 0;
    manager_.refreshSelfAccount([&] { ++done; });
    // The time-out lies strictly beyond 30 seconds: at 30,000 ms the query still waits, at 30,001
    // ms it is given up. `done` then runs once and is not repeated by later ticks.
    clock_.advance(30'000);
    tick();
    EXPECT_EQ(done, 0);
    clock_.advance(1);
    tick();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(manager_.getAccountInfo().money.pay_point, 700u);
    tick();
    EXPECT_EQ(done, 1);
}

// Each kind of figure is merged in its own way: the games, wins, eaten and killed counts add up
// (30 + 5 is 35), the greatest weight keeps the larger of 80.5 and 40, and the experience ends at
// 300 rather than at the sum of 550.
TEST_F(AccountDataManagerTest, ABattleStatAddsToTheCareerWithoutASave) {
    logInComplete();
    manager_.updateBattleStat(BattleStat{250, true, 30, 2, 80.5});
    manager_.updateBattleStat(BattleStat{300, false, 5, 1, 40});
    const game::account_info info = manager_.getAccountInfo().info;
    EXPECT_EQ(info.achievement.game_count, 2u);
    EXPECT_EQ(info.achievement.win_count, 1u);
    EXPECT_EQ(info.achievement.eat_count, 35u);
    EXPECT_EQ(info.achievement.kill_count, 3u);
    EXPECT_EQ(info.achievement.max_weight, 80.5);
    EXPECT_EQ(info.main.exp, 300);
    EXPECT_TRUE(saves().empty());
}

}  // namespace
