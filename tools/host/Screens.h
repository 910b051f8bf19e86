// What the host reads of the screen switcher: the screen shown and what kind it is.
#pragma once

#include <string>

namespace engine {
class Node;
}  // namespace engine

// The screen in the screen slot, the newest when several lie there; null when it is empty.
const engine::Node* currentScreen();
// The result screen is a plain node that holds the result layer.
bool isResultScreen(const engine::Node* screen);
// The class of a screen as the log shows it; a plain node is named after the layer it holds.
std::string screenName(const engine::Node* screen);
