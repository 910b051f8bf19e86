// The client's fixed configuration: stored-setting key names, tuning constants and the three
// content tables, loaded once at start-up and read-only afterwards (also from the network
// thread, hence no locks).
#pragma once

#include <cstdint>
#include <string>

#include "Data/DailySignTreasure.h"
#include "Data/LevelInfo.h"
#include "Data/MallList.h"
#include "Util/ISingleton.h"
#include "engine/Types.h"

class GameConfig : public ISingleton<GameConfig> {
public:
    // Names of the entries of the persistent key-value store.
    struct _userReferenceKey {
        std::string userToken = "user_token";                 // string, ""
        std::string recentTeammates = "recent_teammates";     // string, ""
        std::string isBGMusicOn = "isBGMusicOn";              // bool, true
        std::string isEffectOn = "isEffectOn";                // bool, true
        std::string isVoiceOn = "isVoiceOn";                  // bool, true
        std::string debugIpAddress = "__debug_ip_address__";  // string, ""
        std::string shareDays = "shareDays";                  // int, 0
        std::string loginTimes = "loginTimes";                // int, 0
    };

    GameConfig() = default;

    // Fills the goods, level and sign-in tables from their packaged CSV files; a second call
    // reloads all three.
    void loadConfig();

    // Named like its type so readers write `_userReferenceKey.userToken`.
    const struct _userReferenceKey _userReferenceKey {};

    // Ratios are single-precision literals widened to double: callers compare against the
    // exact widened bits (0.2 is 0.20000000298023224).
    const std::int32_t reconnectDelayMs = 2000;
    const std::int32_t rebirthDelayMs = 5000;
    const std::int32_t preparationDelayMs = 200;
    const double moveDeadZone = 0.2f;
    const std::int32_t frameCacheLimit = 20;
    const std::int32_t frameCacheLimitReduced = 10;
    const std::int64_t accountQueryTimeoutMs = 30000;
    const std::int64_t recentTeammatesMax = 10;
    const std::string defaultFontPath = "fonts/font_default_0001.ttf";
    const float ballNameFontSize = 16;
    const double controlMarginRatio = 0.01f;
    const double knockDownMarginRatio = 0.005f;
    const engine::Color4F hudBackgroundColor{0.1f, 0.1f, 0.1f, 0.5f};
    const engine::Color4F hudTextColor{0.8f, 0.8f, 0.8f, 0.8f};
    const float teammateArrowRatio = 0.03f;
    const engine::Color4F worldBorderColor{0.5f, 0.5f, 0.5f, 1.0f};
    const double stickRadiusRatio = 0.1f;
    const double stickKnobRatio = 0.05f;
    const engine::Color4F stickBaseColor{0.3f, 0.3f, 0.3f, 0.9f};
    const double splitButtonRatio = 0.1f;
    const double emitButtonRatio = 0.08f;
    const engine::Size hudLabelSize{0.3f, 0.05f};
    const engine::Size topChartSize{0.4f, 0.5f};
    const engine::Color4F topChartSelfColor{0.0f, 1.0f, 0.0f, 0.8f};
    const engine::Size knockDownSizeTwoRows{0.5f, 0.22f};
    const engine::Size knockDownSizeOneRow{0.5f, 0.1f};
    const double configButtonRatio = 0.02f;
    const float voiceButtonRightRatio = 0.046f;
    const float voiceButtonTopRatio = 0.037f;
    const engine::Color4F guideBackgroundColor{0.3f, 0.3f, 0.3f, 0.8f};
    const engine::Color4F guideHighlightColor{0.0f, 0.8f, 1.0f, 0.8f};
    const engine::Color4F guideLineColor{0.3f, 0.7f, 1.0f, 0.9f};
    const engine::Color4F guideTextColor{0.1f, 0.1f, 0.1f, 0.8f};
    const float guideFontSize = 24;

    MallList mallList;
    LevelInfo levelInfo;
    DailySignTreasure dailySignTreasure;
};
