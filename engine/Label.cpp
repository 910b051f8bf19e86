#include "engine/Label.h"

#include <algorithm>
#include <new>

#include "engine/Utf8.h"

namespace engine {
namespace {

// One character of the text: its bytes and how far it advances, in units of the font size.
struct Glyph {
    std::string bytes;
    float advance;
    bool space;
    bool wide;
};

// Splits UTF-8 text into characters.
std::vector<Glyph> glyphsOf(const std::string& text) {
    std::vector<Glyph> glyphs;
    for (std::size_t index = 0; index < text.size();) {
        const utf8::Character character = utf8::characterAt(text, index);
        const bool wide = character.length > 1 && character.codePoint >= 0x1100;
        glyphs.push_back({text.substr(index, character.length),
                          wide ? Label::kWideAdvance : Label::kNarrowAdvance, text[index] == ' ',
                          wide});
        index += character.length;
    }
    return glyphs;
}

struct Line {
    std::string text;
    float width = 0.0f;
};

// Greedy wrapping of one paragraph (no line feeds) at `limit`; no limit when it is zero.
class Wrapper {
public:
    Wrapper(float fontSize, float limit) : _fontSize(fontSize), _limit(limit) {}

    void addParagraph(const std::vector<Glyph>& glyphs) {
        _lines.emplace_back();
        std::size_t index = 0;
        while (index < glyphs.size()) {
            if (glyphs[index].space) {
                addSpace(glyphs[index++]);
                continue;
            }
            std::size_t end = index + 1;
            while (!glyphs[index].wide && end < glyphs.size() && !glyphs[end].space &&
                   !glyphs[end].wide) {
                ++end;
            }
            addWord(glyphs, index, end);
            index = end;
        }
        trimTrailingSpaces(_lines.back());
    }

    std::vector<Line> take() { return std::move(_lines); }

private:
    float widthOf(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) const {
        float width = 0.0f;
        for (std::size_t k = begin; k < end; ++k) {
            width += glyphs[k].advance * _fontSize;
        }
        return width;
    }

    bool fits(float width) const { return _limit <= 0.0f || _lines.back().width + width <= _limit; }

    void addSpace(const Glyph& glyph) {
        if (_lines.back().text.empty()) {
            return;
        }
        append(glyph);
    }

    void addWord(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
        const float width = widthOf(glyphs, begin, end);
        if (!fits(width) && !_lines.back().text.empty()) {
            breakLine();
        }
        for (std::size_t k = begin; k < end; ++k) {
            if (!fits(glyphs[k].advance * _fontSize) && !_lines.back().text.empty()) {
                breakLine();
            }
            append(glyphs[k]);
        }
    }

    void append(const Glyph& glyph) {
        _lines.back().text += glyph.bytes;
        _lines.back().width += glyph.advance * _fontSize;
    }

    void breakLine() {
        trimTrailingSpaces(_lines.back());
        _lines.emplace_back();
    }

    void trimTrailingSpaces(Line& line) const {
        while (!line.text.empty() && line.text.back() == ' ') {
            line.text.pop_back();
            line.width -= Label::kNarrowAdvance * _fontSize;
        }
    }

    float _fontSize;
    float _limit;
    std::vector<Line> _lines;
};

}  // namespace

Label* Label::create() {
    auto* label = new (std::nothrow) Label();
    return finishCreate(
        label, label && label->initWithText("", "", false, 12.0f, Size::ZERO, TextHAlignment::LEFT,
                                            TextVAlignment::TOP));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    return finishCreate(label, label && label->initWithText(text, font, false, fontSize, dimensions,
                                                            hAlignment, vAlignment));
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label();
    return finishCreate(label, label && label->initWithText(text, fontFile, true, fontSize,
                                                            dimensions, hAlignment, vAlignment));
}

bool Label::initWithText(const std::string& text, const std::string& font, bool trueType,
                         float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    _fontName = font;
    _trueType = trueType;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    layout();
    return true;
}

// Callers set their text every frame; an unchanged one costs a comparison, not a layout.
void Label::setString(const std::string& text) {
    if (text == _text) {
        return;
    }
    _text = text;
    layout();
}

void Label::setFontSize(float fontSize) {
    _fontSize = fontSize;
    layout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    layout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
}

void Label::enableOutline(const Color4B& color, int width) {
    _outlineColor = color;
    const int size = std::max(0, width);
    // The colour does not change the metrics; only a new width lays the text out again.
    if (size == _outlineSize) {
        return;
    }
    _outlineSize = size;
    layout();
}

void Label::disableOutline() {
    _outlineSize = 0;
    layout();
}

void Label::layout() {
    Wrapper wrapper(_fontSize, _dimensions.width);
    std::size_t start = 0;
    while (!_text.empty() && start <= _text.size()) {
        const std::size_t end = std::min(_text.find('\n', start), _text.size());
        wrapper.addParagraph(glyphsOf(_text.substr(start, end - start)));
        start = end + 1;
    }
    _lines.clear();
    float widest = 0.0f;
    for (Line& line : wrapper.take()) {
        widest = std::max(widest, line.width);
        _lines.push_back(std::move(line.text));
    }
    const float outline = _lines.empty() ? 0.0f : 2.0f * static_cast<float>(_outlineSize);
    const float height = static_cast<float>(_lines.size()) * kLineHeight * _fontSize;
    setContentSize(Size(_dimensions.width > 0.0f ? _dimensions.width : widest + outline,
                        _dimensions.height > 0.0f ? _dimensions.height : height + outline));
}

}  // namespace engine
