// What the host reads of the screen switcher: the screen shown, which of the game's screens it
// is, and the layer a plain screen node holds.
#pragma once

#include <string>

#include "engine/Node.h"

// The game's screens as the host tells them apart.
enum class ScreenKind { None, Loading, Tutorial, Lobby, Battle, Result, Ranking, Other };

// The screen in the screen slot, the newest when several lie there; null when it is empty.
engine::Node* currentScreen();
ScreenKind kindOf(const engine::Node* screen);
// The class of a screen as the log shows it; a plain node is named after the layer it holds.
std::string screenName(const engine::Node* screen);
// The class name of any node.
std::string className(const engine::Node& node);

// The first child of `screen` that is a `Layer`: the result screen and the ranking list are
// plain nodes holding their layer.
template <class Layer>
Layer* heldLayer(const engine::Node* screen) {
    if (!screen) {
        return nullptr;
    }
    for (engine::Node* child : screen->getChildren()) {
        if (auto* layer = dynamic_cast<Layer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}
