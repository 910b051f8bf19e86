// Changes to a screen's bound layout members, each skipped while the layout left the member
// empty (a document that lacks it, or gives a node of another kind).
#pragma once

#include <string>

#include "engine/Control.h"
#include "engine/ControlButton.h"

template <class Member>
void setMemberVisible(const Member& member, bool visible) {
    if (member) {
        member->setVisible(visible);
    }
}

template <class Member>
void setMemberText(const Member& label, const std::string& text) {
    if (label) {
        label->setString(text);
    }
}

template <class Member>
void setMemberTitle(const Member& button, const std::string& title,
                    engine::Control::State state = engine::Control::State::NORMAL) {
    if (button) {
        button->setTitleForState(title, state);
    }
}

template <class Member>
void setMemberEnabled(const Member& control, bool enabled) {
    if (control) {
        control->setEnabled(enabled);
    }
}
