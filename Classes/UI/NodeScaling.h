// Scaling a node to a drawn width or height, for portraits, skins and icons alike.
#pragma once

namespace engine {
class Node;
}  // namespace engine

// Scales `node` so that it is drawn `width` wide; nothing for a missing node or one without
// width, which no scale could widen. The quotient is taken in double and rounded once, so a
// width worked out in double keeps its precision.
void scaleToWidth(engine::Node* node, double width);
// The same for the drawn height.
void scaleToHeight(engine::Node* node, double height);
