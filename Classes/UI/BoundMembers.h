// Setters for a screen's layout members. A document that lacks a member, or gives a node of
// another kind, leaves it null (UI/LayoutBinding.h logs it); the screen then goes on without it.
#pragma once

#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Node.h"

inline void setLabelText(engine::Label* label, const std::string& text) {
    if (label) {
        label->setString(text);
    }
}

inline void setButtonTitle(engine::ControlButton* button, const std::string& title) {
    if (button) {
        button->setTitleForState(title, engine::Control::State::NORMAL);
    }
}

inline void setButtonEnabled(engine::Control* button, bool enabled) {
    if (button) {
        button->setEnabled(enabled);
    }
}

inline void setNodeVisible(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}
