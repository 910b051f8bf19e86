// The stick as both the battle and the tutorial show it, sized from the screen height: the base
// a filled circle of the stick's reach, the handle the stick skin at the knob's size.
#pragma once

#include "engine/DrawNode.h"
#include "engine/Sprite.h"

namespace stick {

// How far the handle can be dragged from the centre.
double radius(float screenHeight);
// Clears `base` and draws the circle around `centre`.
void drawBase(engine::DrawNode* base, const engine::Vec2& centre, float screenHeight);
// The skin, its scale and a centred anchor; the position is the caller's.
void dressHandle(engine::Sprite* handle, float screenHeight);

}  // namespace stick
