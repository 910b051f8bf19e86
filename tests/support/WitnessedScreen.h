// A screen made the usual way that also notes every layout member it is given, so that a test
// reaches the nodes by member name, and that can withhold members, as a document without them
// would: the screen then binds null for them.
//
//   auto* page = WitnessedScreen<MusicLayer>::create();
//   page->member("m_MusicNode")->getContentSize();
#pragma once

#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "engine/Label.h"
#include "engine/Node.h"

// The centre of a node's content rectangle in world points.
inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

inline engine::Node* findNamed(const engine::Node* node, const std::string& name) {
    for (engine::Node* child : node->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (engine::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The only child of `node`, or null when it has none or several.
inline engine::Node* onlyChild(const engine::Node* node) {
    const auto& children = node->getChildren();
    return children.size() == 1 ? children.front() : nullptr;
}

// The first of `node` and the nodes below it that is a `Kind`, or null.
template <class Kind>
Kind* findA(engine::Node* node) {
    if (auto* found = dynamic_cast<Kind*>(node)) {
        return found;
    }
    for (engine::Node* child : node->getChildren()) {
        if (Kind* found = findA<Kind>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Whether `node` or a node below it is a label showing `text`.
inline bool holdsText(const engine::Node* node, const std::string& text) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    if (label && label->getString() == text) {
        return true;
    }
    for (const engine::Node* child : node->getChildren()) {
        if (holdsText(child, text)) {
            return true;
        }
    }
    return false;
}

template <class Screen>
class WitnessedScreen : public Screen {
public:
    // `initArguments` go to the screen's initialisation.
    template <class... InitArguments>
    static WitnessedScreen* create(std::set<std::string> withheld = {},
                                   InitArguments... initArguments) {
        auto* screen = new (std::nothrow) WitnessedScreen();
        if (screen) {
            screen->withheld_ = std::move(withheld);
        }
        return engine::finishCreate(screen, screen && screen->init(initArguments...));
    }

    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override {
        if (withheld_.count(memberName) != 0) {
            node = nullptr;
        }
        members_[memberName] = node;
        return Screen::onAssignCCBMemberVariable(target, memberName, node);
    }

    // The node given for the member, or null.
    engine::Node* member(const std::string& name) const {
        const auto found = members_.find(name);
        return found == members_.end() ? nullptr : found->second;
    }
    template <class Kind>
    Kind* member(const std::string& name) const {
        return dynamic_cast<Kind*>(member(name));
    }
    // The member's centre in world points.
    engine::Vec2 centreOf(const std::string& name) const { return worldCentre(member(name)); }
    // The first node of the screen's tree with that node name (not member name), or null.
    engine::Node* named(const std::string& name) const { return findNamed(this, name); }
    // Every member name the document gave, in name order.
    std::set<std::string> memberNames() const {
        std::set<std::string> names;
        for (const auto& entry : members_) {
            names.insert(entry.first);
        }
        return names;
    }

private:
    std::set<std::string> withheld_;
    std::map<std::string, engine::Node*> members_;
};
