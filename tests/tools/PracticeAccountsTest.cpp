// The practice server's accounts: tokens handed out and accepted again, what an update keeps,
// what a game adds, and the short record's online status.
#include <gtest/gtest.h>

#include <string>

#include "tools/practice/PracticeAccounts.h"

namespace {

// `logIn` returns the account and writes its token into the second argument. Three cases are run
// against one store: an empty token, a token it handed out, and a string it never issued.
TEST(PracticeAccounts, AnEmptyOrUnknownTokenOpensAnAccountAndAKnownOneFindsItAgain) {
    PracticeAccounts accounts;
    std::string first;
    const std::uint64_t uid = accounts.logIn("", first).main.uid;
    // A token is 32 lowercase hexadecimal digits.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::string again;
    EXPECT_EQ(accounts.logIn(first, again).main.uid, uid);
    EXPECT_EQ(again, first);

    std::string other;
    // An unknown token is not adopted as the new account's own: the caller gets a fresh one and
    // has to keep that instead.
    EXPECT_NE(accounts.logIn("not handed out", other).main.uid, uid);
    EXPECT_NE(other, "not handed out");
    EXPECT_NE(other, first);
}

TEST(PracticeAccounts, ANewAccountIsPlain) {
    PracticeAccounts accounts;
    std::string token;
    const game::account_info account = accounts.logIn("", token);
    EXPECT_NE(account.main.uid, 0u);
    EXPECT_EQ(account.main.name, "");
    EXPECT_EQ(account.nickname, "");
    EXPECT_EQ(account.userdata, "");
    EXPECT_EQ(account.main.exp, 0);
    EXPECT_EQ(account.main.elo.elo, PracticeAccounts::kStartRating);
    EXPECT_EQ(account.achievement.game_count, 0u);
}

// The first update fills four fields; the second sets `userdata` alone. Its empty name, nickname
// and face must count as not sent, or they would wipe the stored values.
TEST(PracticeAccounts, AnUpdateReplacesWhatItSendsAndKeepsTheRest) {
    PracticeAccounts accounts;
    std::string token;
    const std::uint64_t uid = accounts.logIn("", token).main.uid;
    game::c2s_update_account update;
    update.nickname = "nick";
    update.face = "4000001";
    update.userdata = "0,0,5,a,,,,,,0,0,100,0,0";
    update.name = "Ann";
    accounts.update(uid, update);
    game::c2s_update_account only;
    only.userdata = "0,0,6,a,,,,,,0,0,90,0,0";
    accounts.update(uid, only);

    // The login doubles as the way to read the account back, with one variable as both the token
    // presented and the token returned.
    const game::account_info& account = accounts.logIn(token, token);
    EXPECT_EQ(account.main.name, "Ann");
    EXPECT_EQ(account.nickname, "nick");
    EXPECT_EQ(account.main.face, "4000001");
    EXPECT_EQ(account.userdata, only.userdata);
    accounts.update(uid + 1, update);  // no such account: nothing happens
    EXPECT_EQ(accounts.find(uid + 1), nullptr);
}

// Experience, eaten and kills are sums over the games: 50 + 20 = 70, 30 + 10 = 40 and 2 + 1 = 3.
// Only the first game was won, so one win in two games. The weight is a maximum, so the later 150
// leaves 400 standing.
TEST(PracticeAccounts, GamesAddExperienceAndCareer) {
    PracticeAccounts accounts;
    std::string token;
    const std::uint64_t uid = accounts.logIn("", token).main.uid;
    accounts.addResult(uid, PracticeAccounts::GameResult{50, true, 30, 2, 400});
    accounts.addResult(uid, PracticeAccounts::GameResult{20, false, 10, 1, 150});
    const game::account_info& account = *accounts.find(uid);
    EXPECT_EQ(account.main.exp, 70);
    EXPECT_EQ(account.achievement.game_count, 2u);
    EXPECT_EQ(account.achievement.win_count, 1u);
    EXPECT_EQ(account.achievement.eat_count, 40u);
    EXPECT_EQ(account.achievement.kill_count, 3u);
    EXPECT_EQ(account.achievement.max_weight, 400);
}

// The caller says whether the account is online; the flag becomes status 1 or 0.
TEST(PracticeAccounts, TheShortRecordTellsWhetherTheAccountIsOnline) {
    PracticeAccounts accounts;
    std::string token;
    const std::uint64_t uid = accounts.logIn("", token).main.uid;
    EXPECT_EQ(accounts.shortRecord(uid, true).status, 1u);
    EXPECT_EQ(accounts.shortRecord(uid, false).status, 0u);
    EXPECT_EQ(accounts.shortRecord(uid, true).uid, uid);
    // For an unknown id the record comes back with uid 0, even when the flag says online.
    EXPECT_EQ(accounts.shortRecord(uid + 7, true).uid, 0u);
}

}  // namespace
