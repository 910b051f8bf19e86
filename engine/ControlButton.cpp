/*
 * Keeps titles, title colours and backgrounds in maps keyed by state and lets layout apply them to
 * the child label and sprites. A setter that changes something ends in layout, and a state change
 * gets there through stateChanged. The maps are therefore the source of the look: text or colour
 * set directly on the title label lasts only until the next layout.
 */
#include "engine/ControlButton.h"

#include <algorithm>
#include <new>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"

namespace engine {
namespace {

constexpr int kBackgroundZ = -1;
constexpr int kTitleZ = 1;

// Tries the state, then NORMAL, then gives the fallback. The result refers into the map or to the
// fallback itself, so a caller that passes the reference on needs a fallback that outlives the
// call.
template <class Value>
const Value& stateValue(const std::map<Control::State, Value>& values, Control::State state,
                        const Value& fallback) {
    auto found = values.find(state);
    if (found == values.end()) {
        found = values.find(Control::State::NORMAL);
    }
    return found == values.end() ? fallback : found->second;
}

}  // namespace

ControlButton* ControlButton::create() { return create(nullptr, nullptr); }

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    auto* button = new (std::nothrow) ControlButton();
    return finishCreate(button, button && button->initWithLabelAndBackground(title, background));
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName,
                                     float fontSize) {
    return create(Label::createWithSystemFont(title, fontName, fontSize), nullptr);
}

ControlButton::~ControlButton() {
    // These are the references taken in setBackgroundSpriteForState, separate from the sprites'
    // place as children.
    for (auto& [state, sprite] : _backgrounds) {
        sprite->release();
    }
}

bool ControlButton::initWithLabelAndBackground(Label* title, Scale9Sprite* background) {
    if (!Control::init()) {
        return false;
    }
    _titleLabel = title ? title : Label::create();
    if (!_titleLabel) {
        return false;
    }
    _titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(_titleLabel, kTitleZ);
    // Stored before the first layout, which would otherwise overwrite the given label's text with
    // an empty title and its colour with white.
    _titles[State::NORMAL] = _titleLabel->getString();
    _titleColors[State::NORMAL] = _titleLabel->getColor();
    if (background) {
        setBackgroundSpriteForState(background, State::NORMAL);
    }
    layout();
    return true;
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    _titles[state] = title;
    layout();
}

const std::string& ControlButton::getTitleForState(State state) const {
    static const std::string none;
    return stateValue(_titles, state, none);
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _titleColors[state] = color;
    layout();
}

const Color3B& ControlButton::getTitleColorForState(State state) const {
    return stateValue(_titleColors, state, Color3B::WHITE);
}

void ControlButton::setTitleFontSize(float fontSize) {
    _titleLabel->setFontSize(fontSize);
    layout();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    const auto found = _backgrounds.find(state);
    Scale9Sprite* previous = found == _backgrounds.end() ? nullptr : found->second;
    if (previous == sprite) {
        return;
    }
    // Erasing the entry, not storing null, keeps the map free of null sprites, which layout
    // dereferences, and lets the state fall back to NORMAL.
    if (previous) {
        removeChild(previous);
        previous->release();
        _backgrounds.erase(found);
    }
    if (sprite) {
        sprite->retain();
        _backgrounds[state] = sprite;
        addChild(sprite, kBackgroundZ);
    }
    layout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    return stateValue(_backgrounds, state, static_cast<Scale9Sprite*>(nullptr));
}

void ControlButton::setPreferredSize(const Size& size) {
    _preferredSize = size;
    layout();
}

void ControlButton::layout() {
    const State state = getState();
    _titleLabel->setString(getTitleForState(state));
    _titleLabel->setColor(getTitleColorForState(state));
    Scale9Sprite* shown = getBackgroundSpriteForState(state);
    Size size = _preferredSize;
    // One missing dimension drops the whole preferred size. A title of 80 by 20 over a normal
    // background of 60 by 40 then gives 80 by 40.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        const Size title = _titleLabel->getContentSize();
        // The normal background is measured whatever the state, so a highlighted sprite of another
        // size does not resize the button.
        const Scale9Sprite* background = getBackgroundSpriteForState(State::NORMAL);
        const Size normal = background ? background->getOriginalSize() : Size::ZERO;
        size = Size(std::max(title.width, normal.width), std::max(title.height, normal.height));
    }
    setContentSize(size);
    const Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    _titleLabel->setPosition(centre);
    for (auto& [backgroundState, sprite] : _backgrounds) {
        sprite->setVisible(sprite == shown);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(centre);
        sprite->setPreferredSize(size);
    }
}

}  // namespace engine
