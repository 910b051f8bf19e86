// A player's portrait on a sprite, as the lobby's pages and the team rows show it.
#pragma once

#include <string>

namespace engine {
class Sprite;
}  // namespace engine

// Shows the portrait frame `face`, or the default portrait when it is empty. False, the sprite
// unchanged, for a missing sprite or a frame the cache lacks.
bool showAccountPortrait(engine::Sprite* sprite, const std::string& face);
