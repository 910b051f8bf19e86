// How a player's standing shows on the lobby frame, the result screen and the user information
// page: the level, the dan tier with its badge, the rating, and the experience bar's caption and
// how far the bar is filled.
#pragma once

#include <string>

#include "Server/GameRecords.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The dan tier's name and badge and the rating, shown from 1500 up. A badge frame the atlas
// lacks leaves the layout's picture; a missing member is skipped.
void showDanAndRating(const game::elo_info& elo, engine::Label* danName, engine::Sprite* danIcon,
                      engine::Label* rating);

// The level that the whole points of an experience total reach, with the experience into it
// and its span (ControlUtil::getLevel).
struct LevelProgress {
    unsigned level = 0;
    double into = 0;
    double span = 0;
};
LevelProgress levelProgress(double exp);

// The bar's caption "<into>/<span>", both in whole points.
std::string experienceText(double into, double span);

// The share of the bar that `into` whole points of a level's `span` fill: whole points over
// whole points; a full bar for a span of no whole point or not finite, which only a broken
// level table gives.
double experienceShare(double into, double span);
