/*
 * Switches a dialog's tab buttons first and its page second, so without a content node the buttons
 * still change but makePage is never run.
 */
#include "UI/DialogTabs.h"

#include "UI/LayoutBinding.h"

void showTabPage(engine::Control* selected, std::initializer_list<engine::Control*> others,
                 engine::Node* content, const std::function<engine::Node*()>& makePage) {
    setMemberEnabled(selected, false);
    for (engine::Control* other : others) {
        setMemberEnabled(other, true);
    }
    if (!content) {
        return;
    }
    content->removeAllChildren();
    if (engine::Node* page = makePage()) {
        content->addChild(page);
    }
}
