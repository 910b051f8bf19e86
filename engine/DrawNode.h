// Vector drawing in the node's own coordinates, kept as a list of commands a renderer would
// replay; clear() empties it.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Command {
        enum class Kind { LINE, POLYLINE, RECT, SOLID_RECT, POLYGON, DOT };

        Kind kind;
        // LINE: from, to. POLYLINE: the points, closed when `closed`. RECT and SOLID_RECT: two
        // opposite corners. POLYGON: its corners. DOT: the centre.
        std::vector<Vec2> points;
        Color4F fillColor;
        Color4F borderColor;
        float lineWidth = 0.0f;
        float radius = 0.0f;
        bool closed = false;
    };

    static DrawNode* create(float defaultLineWidth = 1.0f);

    void clear() { _commands.clear(); }
    const std::vector<Command>& getCommands() const { return _commands; }
    void setLineWidth(float lineWidth) { _lineWidth = lineWidth; }
    float getLineWidth() const { return _lineWidth; }

    // Outlines, drawn with the current line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Filled shapes.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawDot(const Vec2& position, float radius, const Color4F& color);

protected:
    DrawNode() = default;

private:
    void add(Command command);

    float _lineWidth = 1.0f;
    std::vector<Command> _commands;
};

}  // namespace engine
