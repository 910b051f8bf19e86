#include "UI/DialogTabs.h"

#include "UI/BoundMembers.h"

void showTabPage(engine::Control* selected, std::initializer_list<engine::Control*> others,
                 engine::Node* content, const std::function<engine::Node*()>& makePage) {
    setButtonEnabled(selected, false);
    for (engine::Control* other : others) {
        setButtonEnabled(other, true);
    }
    if (!content) {
        return;
    }
    content->removeAllChildren();
    if (engine::Node* page = makePage()) {
        content->addChild(page);
    }
}
