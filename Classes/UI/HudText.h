// The text labels of the head-up widgets: the configured TrueType font, a colour turned into
// bytes, and a place in the widget's own coordinates.
#pragma once

#include <string>

#include "Data/GameConfig.h"
#include "engine/Director.h"
#include "engine/Label.h"

namespace hud {

inline const engine::Vec2 kMiddle{0.5f, 0.5f};
inline const engine::Vec2 kMiddleLeft{0.0f, 0.5f};

// Added to `parent`; null when the engine cannot make the label. `dimensions` box the text as
// the engine's label takes them (the default: none, the label fits its text).
inline engine::Label* addLabel(engine::Node* parent, const std::string& text, float fontSize,
                               const engine::Color4F& color, const engine::Vec2& position,
                               const engine::Vec2& anchor = kMiddle,
                               engine::TextHAlignment alignment = engine::TextHAlignment::LEFT,
                               const engine::Size& dimensions = engine::Size::ZERO) {
    engine::Label* label = engine::Label::createWithTTF(
        text, GameConfig::instance().defaultFontPath, fontSize, dimensions, alignment);
    if (!label) {
        return nullptr;
    }
    label->setTextColor(engine::Color4B(color));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// The engine's visible height, which every battle control is sized by.
inline float visibleHeight() { return engine::Director::getInstance()->getVisibleSize().height; }

// A size given in shares of `height`, as the configuration gives the widgets' sizes.
inline engine::Size scaled(const engine::Size& ratio, float height) {
    return {ratio.width * height, ratio.height * height};
}

}  // namespace hud
