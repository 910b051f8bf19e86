/*
 * Turns a player's raw figures into label texts, a badge and a bar share. Fractions are cut off,
 * not rounded, so caption and bar agree on the same whole points.
 */
#include "UI/PlayerStanding.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Data/LocaleManager.h"
#include "UI/ControlUtil.h"
#include "UI/LayoutBinding.h"
#include "Util/truncate_in_range.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr float kRatingBase = 1500;

}  // namespace

void showDanAndRating(const game::elo_info& elo, engine::Label* danName, engine::Sprite* danIcon,
                      engine::Label* rating) {
    const std::string dan = ControlUtil::getDan(elo.high, elo.low, elo.elo, elo.rank);
    setMemberText(danName, lang(dan));
    engine::SpriteFrame* badge =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("dan_" + dan + ".png");
    if (danIcon && badge) {
        danIcon->setSpriteFrame(badge);
    }
    // The base is added before the cut: -0.5 becomes 1499.5 and shows 1499, where cutting first
    // would show 1500.
    setMemberText(rating, std::to_string(truncate_in_range<int>(elo.elo + kRatingBase)));
}

LevelProgress levelProgress(double exp) {
    LevelProgress progress;
    ControlUtil::getLevel(std::trunc(exp), progress.level, progress.into, progress.span);
    return progress;
}

std::string experienceText(double into, double span) {
    return std::to_string(truncate_in_range<std::int64_t>(into)) + "/" +
           std::to_string(truncate_in_range<std::int64_t>(span));
}

double experienceShare(double into, double span) {
    const auto wholeSpan = truncate_in_range<std::int64_t>(span);
    // Finiteness is tested on the original span, since its truncated value is an ordinary integer.
    // A span of 0.8 truncates to 0 and gives a full bar.
    if (wholeSpan == 0 || !std::isfinite(span)) {
        return 1.0;
    }
    // 30.9 of 120.5 gives 30 / 120 = 0.25; the share is not capped, so 150 of 100 gives 1.5.
    return static_cast<double>(truncate_in_range<std::int64_t>(into)) /
           static_cast<double>(wholeSpan);
}
