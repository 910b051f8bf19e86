// The tabs of a dialog: the button of the tab shown is disabled, the others are enabled, and
// the tab's page is the only child of the dialog's content node.
#pragma once

#include <functional>
#include <initializer_list>

namespace engine {
class Control;
class Node;
}  // namespace engine

// Switches the buttons, removes the page shown and only then makes the new one, so that the old
// page has left the stage before the new one exists. A page that could not be made (null)
// leaves the content empty; so does a missing content node.
void showTabPage(engine::Control* selected, std::initializer_list<engine::Control*> others,
                 engine::Node* content, const std::function<engine::Node*()>& makePage);
