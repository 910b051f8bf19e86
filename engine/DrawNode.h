// Vector drawing in the node's own coordinates, kept as a list of commands a renderer would
// replay; clear() empties it. A pass of clear() and the fixed-size shapes (lines, rectangles,
// triangles, dots) allocates nothing once the list has grown to the pass's length.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    // A command's points: up to four are kept inline, so a fixed-size shape costs no allocation;
    // longer outlines and polygons keep theirs on the heap.
    class PointList {
    public:
        static constexpr std::size_t kInlineCapacity = 4;

        PointList() = default;
        PointList(std::initializer_list<Vec2> points) { assign(points.begin(), points.size()); }
        explicit PointList(const std::vector<Vec2>& points) {
            assign(points.begin(), points.size());
        }

        std::size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        const Vec2* data() const {
            return _size <= kInlineCapacity ? _inline.data() : _overflow.data();
        }
        const Vec2* begin() const { return data(); }
        const Vec2* end() const { return data() + _size; }
        const Vec2& operator[](std::size_t index) const { return data()[index]; }
        const Vec2& front() const { return data()[0]; }
        const Vec2& back() const { return data()[_size - 1]; }

        bool operator==(const PointList& other) const {
            return std::equal(begin(), end(), other.begin(), other.end());
        }
        bool operator!=(const PointList& other) const { return !(*this == other); }

    private:
        template <class Iterator>
        void assign(Iterator first, std::size_t count) {
            _size = count;
            if (count <= kInlineCapacity) {
                std::copy_n(first, count, _inline.begin());
            } else {
                _overflow.assign(first, first + static_cast<std::ptrdiff_t>(count));
            }
        }

        std::array<Vec2, kInlineCapacity> _inline {};
        std::vector<Vec2> _overflow;
        std::size_t _size = 0;
    };

    struct Command {
        enum class Kind { LINE, POLYLINE, RECT, SOLID_RECT, POLYGON, DOT };

        Kind kind;
        // LINE: from, to. POLYLINE: the points, closed when `closed`. RECT and SOLID_RECT: two
        // opposite corners. POLYGON: its corners. DOT: the centre.
        PointList points;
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
