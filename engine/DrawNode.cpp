/*
 * Turns each drawing call into one Command appended to _commands; nothing is rasterised here.
 * Outline calls copy the current _lineWidth into the command, so a later setLineWidth leaves
 * recorded shapes unchanged. Filled shapes put their colour in fillColor and record a line width
 * of zero, unless drawPolygon is given a border.
 */
#include "engine/DrawNode.h"

#include <new>

namespace engine {

DrawNode* DrawNode::create(float defaultLineWidth) {
    // A failed allocation gives null here instead of throwing, and the short-circuit below keeps
    // init() from being called on it.
    auto* node = new (std::nothrow) DrawNode();
    if (node) {
        node->_lineWidth = defaultLineWidth;
    }
    return finishCreate(node, node && node->init());
}

void DrawNode::add(Command command) { _commands.push_back(std::move(command)); }

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    add({Command::Kind::LINE, {from, to}, Color4F(), color, _lineWidth, 0.0f, false});
}

void DrawNode::drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color) {
    add({Command::Kind::POLYLINE, PointList(points), Color4F(), color, _lineWidth, 0.0f, closed});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add({Command::Kind::RECT, {origin, destination}, Color4F(), color, _lineWidth, 0.0f, true});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add({Command::Kind::SOLID_RECT, {origin, destination}, color, Color4F(), 0.0f, 0.0f, true});
}

// Records the same POLYGON command as drawPolygon, with a zero border width and a default border
// colour.
void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    drawPolygon(points, color, 0.0f, Color4F());
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    add({Command::Kind::POLYGON, {p1, p2, p3}, color, Color4F(), 0.0f, 0.0f, true});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    add({Command::Kind::POLYGON, PointList(points), fillColor, borderColor, borderWidth, 0.0f,
         true});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    add({Command::Kind::DOT, {position}, color, Color4F(), 0.0f, radius, false});
}

}  // namespace engine
