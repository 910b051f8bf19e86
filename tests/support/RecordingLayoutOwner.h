// A layout document's owner that takes every member and resolves every selector, writing both
// down in the order the loader asked; each resolved handler writes its selector's name into
// `fired` when it runs.
#pragma once

#include <string>
#include <vector>

#include "engine/LayoutMemberAssigner.h"
#include "engine/LayoutSelectorResolver.h"
#include "engine/Node.h"

// Each request adds one entry to both journal and targets, so the same index in the two describes
// the same call, while members and selectors split the calls by kind.
class RecordingLayoutOwner : public engine::Node,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver {
public:
    // The node is a plain pointer that this class does not retain, so it is valid only while
    // something else keeps the node alive.
    struct Member {
        std::string name;
        engine::Node* node;
    };
    struct Selector {
        std::string name;
        engine::Ref* target;
    };

    static RecordingLayoutOwner* create() {
        auto* owner = new RecordingLayoutOwner();
        return engine::finishCreate(owner, owner->init());
    }

    // The request is recorded before the answer is given, so refused members are listed too.
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override {
        members.push_back({memberName, node});
        journal.push_back("member " + memberName);
        targets.push_back(target);
        return takesMembers;
    }

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override {
        selectors.push_back({selectorName, target});
        journal.push_back("selector " + selectorName);
        targets.push_back(target);
        // An empty handler stands for an unresolved selector; the request has been recorded by
        // now.
        if (!resolvesSelectors) {
            return {};
        }
        // The name is captured by copy because the reference ends with this call. The owner is
        // captured as a plain pointer, so the handler must not run after the owner is gone.
        return [this, selectorName](engine::Ref*, engine::Control::EventType) {
            fired.push_back(selectorName);
        };
    }

    // The member of that name, or null.
    engine::Node* member(const std::string& name) const {
        // With duplicate names the first one assigned wins.
        for (const Member& entry : members) {
            if (entry.name == name) {
                return entry.node;
            }
        }
        return nullptr;
    }

    // Both switches are read at each call, so set them before loading the layout.
    bool takesMembers = true;
    bool resolvesSelectors = true;
    std::vector<Member> members;
    std::vector<Selector> selectors;
    std::vector<std::string> journal;
    std::vector<engine::Ref*> targets;
    std::vector<std::string> fired;

private:
    RecordingLayoutOwner() = default;
};
