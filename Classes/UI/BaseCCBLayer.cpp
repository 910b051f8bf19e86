/*
 * Loads layout documents into an owner node and closes the screens built from them. The two loader
 * callbacks answer with nothing, so a screen that overrides neither gets no handler and no member.
 */
#include "UI/BaseCCBLayer.h"

#include "engine/Director.h"
#include "engine/LayoutLoader.h"

engine::Node* BaseCCBLayer::loadCCB(const std::string& name, engine::Node* owner) {
    if (name.empty() || !owner) {
        return nullptr;
    }
    engine::LayoutLoader loader;
    engine::Node* root = loader.load(name, owner);
    if (!root) {
        return nullptr;
    }
    owner->addChild(root);
    // The root itself keeps its size; a document without children is still added, with nothing
    // stretched.
    if (!root->getChildren().empty()) {
        root->getChildren().front()->setContentSize(engine::Director::getInstance()->getWinSize());
    }
    return root;
}

engine::Node* BaseCCBLayer::holdInPlainNode(engine::Node* screen) {
    engine::Node* holder = screen ? engine::Node::create() : nullptr;
    if (holder) {
        holder->addChild(screen);
    }
    return holder;
}

engine::Control::Handler BaseCCBLayer::onResolveControlSelector(engine::Ref*, const std::string&) {
    return {};
}

bool BaseCCBLayer::onAssignCCBMemberVariable(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void BaseCCBLayer::closeLayer() {
    onCloseLayer();
    // The removal can drop the last reference to the screen, so no member may be touched after it.
    removeFromParent();
}
