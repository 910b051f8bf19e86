// A text label, system font or TrueType. Nothing is rasterised: the layout uses fixed metrics
// so sizes are predictable. With font size s, a character below U+1100 advances 0.5 s and any
// other character (CJK and the like) 1.0 s; a line is 1.25 s high. With a width limit the text
// wraps at spaces (a word wider than the limit, and wide characters, break anywhere); a line
// feed always breaks. The content size is the dimensions where given, else the widest line by
// the number of lines times the line height, each grown by twice the outline width.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static constexpr float kNarrowAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kLineHeight = 1.25f;

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // The font file is recorded, not read.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getFontName() const { return _fontName; }
    bool isTrueType() const { return _trueType; }
    void setFontSize(float fontSize);
    float getFontSize() const { return _fontSize; }

    // Zero in either direction leaves that direction free.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setAlignment(TextHAlignment hAlignment) { _hAlignment = hAlignment; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { _hAlignment = hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { _vAlignment = vAlignment; }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // The colour of the glyphs, apart from the node's tint.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    const Color4B& getOutlineColor() const { return _outlineColor; }
    // 0 without outline.
    int getOutlineSize() const { return _outlineSize; }

    // The laid-out lines, in order.
    const std::vector<std::string>& getLines() const { return _lines; }
    std::size_t getStringNumLines() const { return _lines.size(); }

protected:
    Label() = default;
    bool initWithText(const std::string& text, const std::string& font, bool trueType,
                      float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                      TextVAlignment vAlignment);

private:
    void layout();

    std::string _text;
    std::string _fontName;
    bool _trueType = false;
    float _fontSize = 12.0f;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor;
    int _outlineSize = 0;
    std::vector<std::string> _lines;
};

}  // namespace engine
