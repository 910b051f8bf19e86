// A player's portrait on a sprite of a list row: the player's skin, or the default portrait
// when the player has none, scaled to the row's height.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

// Nothing for a null sprite.
void showPortrait(engine::Sprite* icon, const std::string& face, float height);
