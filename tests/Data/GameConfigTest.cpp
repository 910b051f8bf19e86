/*
 * Pins the values a freshly built GameConfig carries: layout ratios bit for bit, delays and
 * limits, storage key names, and the row counts of the tables. Each test builds its own config.
 * The tables start empty and fill only through loadConfig, which reads from whatever resource root
 * is in force during the call, so the last test points the root at the shipped files first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "Data/GameConfig.h"
#include "engine/UserDefault.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Copies the bytes with memcpy, which is well defined where reading through a cast pointer is not.
// Comparing bits is stricter than ==, since 0.0 and -0.0 differ.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(GameConfig, RatiosAreSinglePrecisionLiteralsWidenedToDouble) {
    const GameConfig config;
    struct Case {
        const char* name;
        double value;
        double widened;
    };
    // A float literal widened to double keeps its rounding: 0.2f becomes 0.20000000298023224,
    // which is not the double 0.2. A field initialised from 0.2 would therefore fail here.
    const Case cases[] = {
        {"moveDeadZone", config.moveDeadZone, 0.20000000298023224},
        {"controlMarginRatio", config.controlMarginRatio, 0.009999999776482582},
        {"knockDownMarginRatio", config.knockDownMarginRatio, 0.004999999888241291},
        {"stickRadiusRatio", config.stickRadiusRatio, 0.10000000149011612},
        {"stickKnobRatio", config.stickKnobRatio, 0.05000000074505806},
        {"splitButtonRatio", config.splitButtonRatio, 0.10000000149011612},
        {"emitButtonRatio", config.emitButtonRatio, 0.07999999821186066},
        {"configButtonRatio", config.configButtonRatio, 0.019999999552965164},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitsOf(c.value), bitsOf(c.widened)) << c.name;
    }
    // A stick length exactly at the dead zone is kept by a "below" test and not sent by an
    // "above" test.
    const double atDeadZone = 0.2f;
    EXPECT_FALSE(atDeadZone < config.moveDeadZone);
    EXPECT_FALSE(atDeadZone > config.moveDeadZone);
}

TEST(GameConfig, CountDownsLimitsAndFont) {
    const GameConfig config;
    EXPECT_EQ(config.reconnectDelayMs, 2000);
    EXPECT_EQ(config.rebirthDelayMs, 5000);
    EXPECT_EQ(config.preparationDelayMs, 200);
    EXPECT_EQ(config.frameCacheLimit, 20);
    EXPECT_EQ(config.frameCacheLimitReduced, 10);
    EXPECT_EQ(config.accountQueryTimeoutMs, 30000);
    EXPECT_EQ(config.recentTeammatesMax, 10);
    EXPECT_EQ(config.defaultFontPath, "fonts/font_default_0001.ttf");
    EXPECT_EQ(config.hudBackgroundColor, engine::Color4F(0.1f, 0.1f, 0.1f, 0.5f));
    EXPECT_EQ(config.topChartSize, engine::Size(0.4f, 0.5f));
}

TEST(GameConfig, AFreshInstallReadsTheDefaultsUnderTheKeyNames) {
    const GameConfig config;
    const auto& keys = config._userReferenceKey;
    // The process id keeps test runs that overlap from sharing one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("rondivel-fresh-" + std::to_string(::getpid()) + ".txt");
    // Process ids are reused, so a file left by an earlier run could otherwise supply stored
    // values in place of the defaults.
    std::filesystem::remove(file);
    const engine::UserDefault store(file.string());
    EXPECT_EQ(keys.userToken, "user_token");
    EXPECT_EQ(keys.recentTeammates, "recent_teammates");
    EXPECT_EQ(keys.debugIpAddress, "__debug_ip_address__");
    EXPECT_TRUE(store.getBoolForKey(keys.isBGMusicOn.c_str(), true));
    EXPECT_TRUE(store.getBoolForKey(keys.isEffectOn.c_str(), true));
    EXPECT_TRUE(store.getBoolForKey(keys.isVoiceOn.c_str(), true));
    EXPECT_EQ(store.getStringForKey(keys.userToken.c_str(), ""), "");
    EXPECT_EQ(store.getIntegerForKey(keys.shareDays.c_str(), 0), 0);
    EXPECT_LT(store.getIntegerForKey(keys.loginTimes.c_str(), 0), 2);
}

TEST(GameConfig, TablesAreEmptyUntilLoadedThenHoldTheShippedRows) {
    GameConfig config;
    EXPECT_TRUE(config.mallList.getData().empty());
    EXPECT_TRUE(config.levelInfo.getData().empty());
    EXPECT_TRUE(config.dailySignTreasure.getData().empty());
    // A lookup before loading must give end() like any other miss.
    EXPECT_EQ(config.levelInfo.getData().find(1u), config.levelInfo.getData().end());

    {
        // The root is scoped to this block, so the row counts below are read after it is gone and
        // must come from the config itself.
        const ScopedResourceRoot shipped(shippedResourceRoot());
        config.loadConfig();
    }
    // The sum is 37: one header row and four groups of items, the same group sizes that
    // LocaleManagerTest uses to build its mall_item keys.
    EXPECT_EQ(config.mallList.getData().size(), 1u + 8 + 11 + 2 + 15);  // with the header row
    EXPECT_EQ(config.levelInfo.getData().size(), 31u);
    EXPECT_EQ(config.dailySignTreasure.getData().size(), 8u);
}

}  // namespace
