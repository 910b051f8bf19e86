/*
 * Turns raw player and ball values into what screens show, and answers small yes-or-no questions
 * about names and points. The functions keep no state: levels come from the configured table and
 * unit names from the current locale, while the tier and unit limits are fixed here.
 */
#include "UI/ControlUtil.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Util/string_ref.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace {

// A level absent from the table reads as threshold 0, which an experience of 0 or more never falls
// below, so getLevel passes over it.
double thresholdOf(const LevelInfo::table_t& levels, unsigned level) {
    const auto found = levels.find(level);
    return found == levels.end() ? 0.0 : found->second.exp;
}

// Whole units of a weight, truncated toward zero; nothing below 0 or above the type's range.
unsigned long wholeUnits(double x) {
    if (!(x > 0.0)) {
        return 0;
    }
    // Where unsigned long has 64 bits, ULONG_MAX rounds up to 2^64 as a double, so equality must
    // clamp too: converting that value would overflow.
    if (x >= static_cast<double>(ULONG_MAX)) {
        return ULONG_MAX;
    }
    return static_cast<unsigned long>(x);
}

}  // namespace

// With thresholds 100 and 250 for levels 1 and 2, an experience of 120 gives level 2, 20 into it,
// span 150. Reaching a threshold exactly moves on to the next level.
void ControlUtil::getLevel(double exp, unsigned& level, double& into, double& span) {
    const LevelInfo::table_t& levels = GameConfig::instance().levelInfo.getData();
    double previous = 0.0;
    unsigned top = 0;
    double topSpan = 0.0;
    for (unsigned i = 1; i <= kTopLevel; ++i) {
        const double threshold = thresholdOf(levels, i);
        if (exp < threshold) {
            level = i;
            into = exp - previous;
            span = threshold - previous;
            return;
        }
        // Only a rising threshold can mark the top level, so levels absent from the end of the
        // table are not taken for it.
        if (threshold > previous) {
            top = i;
            topSpan = threshold - previous;
        }
        previous = threshold;
    }
    // Past the last threshold the player stays at the highest level, shown full; without any
    // level table that is level 1 with nothing shown.
    level = top == 0 ? 1 : top;
    span = top == 0 ? 1.0 : topSpan;
    into = top == 0 ? 0.0 : topSpan;
}

// Ranks 1 to 50 decide the tier alone; rank 0 and ranks above 50 fall through to the rating.
// Between low 1000 and high 2000, a rating of 1700 gives the fraction 0.3, hence platinum.
std::string ControlUtil::getDan(float high, float low, float rating, unsigned rank) {
    if (rank >= 1 && rank <= 10) {
        return "legendary";
    }
    if (rank >= 11 && rank <= 50) {
        return "king";
    }
    const float fraction = (high - rating) / (high - low);
    const double f = fraction;
    if (f <= 0.1) {
        return "master";
    }
    if (f <= 0.2) {
        return "diamonds";
    }
    if (f <= 0.4) {
        return "platinum";
    }
    if (f <= 0.6) {
        return "gold";
    }
    if (f <= 0.8) {
        return "silver";
    }
    return "bronze";
}

// The weight is a tenth of the size cubed, in milligrams, and moves up a unit while it exceeds
// 100000. Size 100 stays at 100000 milligrams; size 200 gives 800000, shown as 800 grams.
void ControlUtil::getUnitFormat(double size, std::string& unit, unsigned long& value) {
    static const char* const kUnits[] = {"milli_gram", "gram", "kilogram", "ton"};
    constexpr double kLargestShown = 100000;
    double x = size * size * size / 10;
    if (std::isnan(x)) {
        x = 0;
    }
    for (const char* key : kUnits) {
        if (x <= kLargestShown) {
            unit = LocaleManager::instance().getText(key);
            value = wholeUnits(x);
            return;
        }
        x /= 1000;
    }
    // The loop has divided once more after the ton, so x is already in this unit.
    unit = LocaleManager::instance().getText("kilo_ton");
    value = wholeUnits(x);
}

void ControlUtil::getUnitFormat(double size, std::string& unit, std::string& value, bool padded) {
    unsigned long number = 0;
    getUnitFormat(size, unit, number);
    char text[24];
    std::snprintf(text, sizeof text, padded ? "%9lu" : "%lu", number);
    value = text;
}

bool ControlUtil::checkPlayerName(const std::string& name) {
    return !string_ref<char>(name).trim().empty();
}

bool ControlUtil::isTouchInside(const engine::Node* node, const engine::Touch* touch,
                                int useStart) {
    if (!node || !touch) {
        return false;
    }
    const engine::Size size = node->getContentSize();
    // A nonzero useStart tests where the finger went down, not where it is now.
    const engine::Vec2 location = useStart ? touch->getStartLocation() : touch->getLocation();
    const engine::Vec2 local = node->convertToNodeSpace(location);
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

bool ControlUtil::isInSquare(const engine::Vec2& centre, float half, const engine::Vec2& point) {
    return centre.x - half <= point.x && point.x < centre.x + half && centre.y - half <= point.y &&
           point.y < centre.y + half;
}
