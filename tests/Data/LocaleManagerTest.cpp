/*
 * Checks how LocaleManager chooses a language from the device code, loads the text table for it,
 * looks up keys and fills in placeholders. The language is taken when the manager is built, so the
 * tests set up the resource root and the application's language code first and construct the
 * manager after that. A key without a text comes back as itself, and several tests use this to
 * tell a found text from a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/LocaleManager.h"
#include "engine/Application.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// The language code belongs to the application, not to a LocaleManager, so it outlives each test.
// Saving and restoring it keeps one test's language from leaking into the next.
class LocaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override { previousCode_ = engine::Application::getCurrentLanguageCode(); }
    void TearDown() override { engine::Application::setCurrentLanguageCode(previousCode_); }

    std::string previousCode_;
};

TEST_F(LocaleManagerTest, OnlyExactlyZhSelectsChinese) {
    struct Case {
        const char* deviceCode;
        LanguageType language;
        unsigned code;
        const char* file;
    };
    // The match is on the whole code: "zh-Hans" begins with zh and still selects English, as do an
    // unknown code and an empty one.
    const Case cases[] = {
        {"zh", Chinese, 2, "res/localization/zh/text.ini"},
        {"en", English, 1, "res/localization/en/text.ini"},
        {"fr", English, 1, "res/localization/en/text.ini"},
        {"zh-Hans", English, 1, "res/localization/en/text.ini"},
        {"", English, 1, "res/localization/en/text.ini"},
    };
    // This root contains no text files, so only the choice of language and file name is under
    // test; the capture below takes any report of a missing table.
    TemporaryResourceRoot resources("localemanager");
    LogCapture quiet;
    for (const Case& c : cases) {
        engine::Application::setCurrentLanguageCode(c.deviceCode);
        // Built anew for each row, because a manager made earlier would keep the language of the
        // previous code.
        const LocaleManager locale;
        EXPECT_EQ(locale.getLanguage(), c.language) << c.deviceCode;
        EXPECT_EQ(locale.getLanguageCode(), c.code) << c.deviceCode;
        EXPECT_EQ(locale.getTextFileName(), c.file) << c.deviceCode;
    }
}

TEST_F(LocaleManagerTest, AMissingTextFileIsReportedOnceAndKeysShowThemselves) {
    TemporaryResourceRoot resources("localemanager");
    engine::Application::setCurrentLanguageCode("en");
    LogCapture capture;
    LocaleManager locale;
    // Loading reports success even though the file is absent. The second call must also succeed,
    // but without adding another message.
    EXPECT_TRUE(locale.loadText());
    EXPECT_TRUE(locale.loadText());
    // The whole list is compared, so a repeated or an extra message fails as well. The 1 in the
    // text is the code of English.
    EXPECT_EQ(capture.texts(),
              std::vector<std::string>{"can't found localization text file for language 1"});
    EXPECT_EQ(locale.getText("gram"), "gram");
}

TEST_F(LocaleManagerTest, ReplacesTheFirstOccurrenceOfEachPlaceholderInTurn) {
    TemporaryResourceRoot resources("localemanager");
    resources.write("localization/en/text.ini",
                    "coins=Got [0] coins\nplain=No placeholder\ntwice=a [0] b [0]\n"
                    "chain=x [0]\nboth=[1] then [0]\n");
    engine::Application::setCurrentLanguageCode("en");
    const LocaleManager locale;
    struct Case {
        const char* key;
        std::vector<std::string> params;
        const char* text;
    };
    // Parameter i replaces the first "[i]", one parameter after another, on the text as it stands
    // by then. For "chain", "x [0]" first becomes "x [1]" and the second parameter then makes it
    // "x two". For "both", the order in the text does not matter. A missing key is used as the
    // text itself, so "missing [0]" still gets its placeholder filled and gives "missing z".
    const Case cases[] = {
        {"coins", {"50"}, "Got 50 coins"},   {"plain", {"50"}, "No placeholder"},
        {"twice", {"1"}, "a 1 b [0]"},       {"chain", {"[1]", "two"}, "x two"},
        {"both", {"A", "B"}, "B then A"},    {"coins", {}, "Got [0] coins"},
        {"missing [0]", {"z"}, "missing z"},
    };
    for (const Case& c : cases) {
        std::string text;
        // The length of a braced list is fixed in the source, so each number of parameters needs a
        // call of its own. The default branch passes exactly two; a row with three would need
        // another case.
        switch (c.params.size()) {
            case 0:
                text = locale.getTextWithParam(c.key, {});
                break;
            case 1:
                text = locale.getTextWithParam(c.key, {c.params[0]});
                break;
            default:
                text = locale.getTextWithParam(c.key, {c.params[0], c.params[1]});
                break;
        }
        EXPECT_EQ(text, c.text) << c.key;
    }
}

TEST_F(LocaleManagerTest, SetLanguageLoadsTheOtherTableOnce) {
    TemporaryResourceRoot resources("localemanager");
    resources.write("localization/en/text.ini", "gram=g\n");
    resources.write("localization/zh/text.ini", "gram=克\n");
    engine::Application::setCurrentLanguageCode("en");
    LocaleManager locale;
    // Besides checking the text, this lookup ensures that the English table is in memory before
    // its file is rewritten below.
    EXPECT_EQ(locale.getText("gram"), "g");
    // Choosing the language already in use must be harmless.
    locale.setLanguage(English);
    locale.setLanguage(Chinese);
    EXPECT_EQ(locale.getLanguage(), Chinese);
    EXPECT_EQ(locale.getText("gram"), "克");
    // Tables are never reloaded: a changed file is not read again.
    resources.write("localization/en/text.ini", "gram=gram!\n");
    locale.setLanguage(English);
    // The old "g" rather than "gram!" shows that switching back used the table kept in memory.
    EXPECT_EQ(locale.getText("gram"), "g");
}

TEST_F(LocaleManagerTest, ShippedTablesHoldEveryKeyTheRulesLookUp) {
    // Stays in force for the whole test, since a manager is built for each of the two languages
    // further down.
    const ScopedResourceRoot shipped(shippedResourceRoot());
    // Keys listed here must exist in both shipped languages. When code starts looking up a new
    // text, adding its key here makes a table that lacks it fail the test.
    std::vector<std::string> keys = {"milli_gram",
                                     "gram",
                                     "kilogram",
                                     "ton",
                                     "kilo_ton",
                                     "legendary",
                                     "king",
                                     "master",
                                     "diamonds",
                                     "platinum",
                                     "gold",
                                     "silver",
                                     "bronze",
                                     "day_num",
                                     "you_receive_rwd",
                                     "share_success_tip",
                                     "skin_effect",
                                     "tap_to_continue",
                                     "facebook",
                                     "double_tap_to_exit",
                                     "guide_intro_001",
                                     "guide_move_001",
                                     "guide_split_001",
                                     "account_setting",
                                     "game_setting",
                                     "like",
                                     "share",
                                     "logout",
                                     "setting_tip1",
                                     "setting_tip2",
                                     "setting_tip3",
                                     "setting_tip4",
                                     "setting_tip5",
                                     "share_success_tip1",
                                     "bgm",
                                     "sound_effect",
                                     "voice_effect",
                                     "information",
                                     "record",
                                     "total_number_of_matches",
                                     "total_champion",
                                     "total_player_number_of_phagocytic",
                                     "total_number_of_phagocytic",
                                     "maximum_weight",
                                     "game_data",
                                     "personal_honor",
                                     "game_record",
                                     "head_portrait",
                                     "empty_name",
                                     "team_mode",
                                     "set_name_hint",
                                     "nickname",
                                     "server_list",
                                     "start_game",
                                     "daily_log_packs",
                                     "get_reward_tip",
                                     "receive",
                                     "received",
                                     "final_rank",
                                     "dan",
                                     "game_finish",
                                     "game_result",
                                     "ranking",
                                     "user_name",
                                     "game_result_weight",
                                     "game_result_eat",
                                     "btn_close",
                                     "remark_name",
                                     "quit_team",
                                     "army_breakup",
                                     "state",
                                     "select",
                                     "online_player",
                                     "recent_teammates",
                                     "send_invitation",
                                     "on_line",
                                     "off_line",
                                     "free_style",
                                     "team_contest",
                                     "ready_to_play",
                                     "skin_setting",
                                     "halo",
                                     "spore",
                                     "ghost",
                                     "all",
                                     "own",
                                     "no_goods",
                                     "free",
                                     "buy",
                                     "purchased",
                                     "free_experience",
                                     "already_buy_tip_1",
                                     "poor_error",
                                     "not_use"};
    for (unsigned kind = 1; kind <= 4; ++kind) {
        // Indexed directly by kind, so entry 0 is only a filler. The sizes match the mall rows
        // counted in GameConfigTest, and a change to the shipped items has to be made in both
        // places.
        const unsigned count[] = {0, 8, 11, 2, 15};
        for (unsigned i = 1; i <= count[kind]; ++i) {
            // The number joins kind and position: kind 2 with i = 3 gives mall_item_2000003. The
            // loops add 36 keys in all, from mall_item_1000001 to mall_item_4000015.
            keys.push_back("mall_item_" + std::to_string(kind * 1000000 + i));
        }
    }
    for (const char* device : {"en", "zh"}) {
        engine::Application::setCurrentLanguageCode(device);
        const LocaleManager locale;
        for (const std::string& key : keys) {
            // A missing key shows itself, so a text that differs from its key proves the entry
            // exists. It also means that a shipped text may not be spelled exactly like its key:
            // "gold" for gold would fail, while "Gold" passes.
            EXPECT_NE(locale.getText(key), key) << device << ": " << key;
        }
        // These texts must keep a place for a parameter. Without "[0]" the text would come back
        // unchanged and the value would silently not appear, as the "plain" row of the placeholder
        // test shows.
        for (const char* key :
             {"day_num", "you_receive_rwd", "share_success_tip", "army_breakup"}) {
            EXPECT_NE(locale.getText(key).find("[0]"), std::string::npos) << device << ": " << key;
        }
    }
}

TEST_F(LocaleManagerTest, LangAcceptsLiteralsAndBothStringForms) {
    const std::string key = "some_unknown_key";
    // A separate copy to move from, so that key stays intact as the expected value.
    std::string movable = key;
    // The key is in no table, so each form must return it unchanged whatever language is active.
    // The three calls pass a literal, a const string and a temporary-like moved string, which may
    // bind to different overloads.
    EXPECT_EQ(lang("some_unknown_key"), key);
    EXPECT_EQ(lang(key), key);
    EXPECT_EQ(lang(std::move(movable)), key);
}

}  // namespace
