// How a player's standing shows on the result screen and the user information page: the dan
// tier with its badge, the rating, and how far the experience bar is filled.
#pragma once

#include "Server/GameRecords.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The dan tier's name and badge and the rating, shown from 1500 up. A badge frame the atlas
// lacks leaves the layout's picture; a missing member is skipped.
void showDanAndRating(const game::elo_info& elo, engine::Label* danName, engine::Sprite* danIcon,
                      engine::Label* rating);

// The share of the bar that `into` whole points of a level's `span` fill: whole points over
// whole points; a full bar for a span of no whole point or not finite, which only a broken
// level table gives.
double experienceShare(double into, double span);
