/*
 * Keeps one element per target, reachable both through an ordered list for stepping and through a
 * map for lookup. Adding retains the action, and the target too when its element is new. Removal
 * only marks entries; sweep() later erases them, drops emptied elements and gives the references
 * back. While update() runs, sweep() does nothing, so entries keep their places and their actions
 * stay retained until the pass is over.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;
    bool paused = false;
    std::vector<Entry> entries;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    const auto found = _elementByTarget.find(target);
    return found == _elementByTarget.end() ? nullptr : found->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* element = findElement(target);
    if (!element) {
        auto created = std::make_shared<Element>();
        created->target = target;
        // The paused argument counts only for a new element; a target that already has one keeps
        // its present state.
        created->paused = paused;
        target->retain();
        _elements.push_back(created);
        _elementByTarget[target] = created;
        element = created.get();
    }
    action->retain();
    // An entry added during update() is flagged so that the running pass skips it; sweep() clears
    // the flag for the next frame.
    element->entries.push_back({action, false, _updating});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (const auto& element : _elements) {
        for (Entry& entry : element->entries) {
            if (entry.action == action && !entry.removed) {
                entry.removed = true;
                sweep();
                // The sweep may have erased the entries and elements being looped over, so the
                // loops must not continue.
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = findElement(target);
    if (!element) {
        return;
    }
    for (Entry& entry : element->entries) {
        if (!entry.removed && entry.action->getTag() == tag) {
            entry.removed = true;
            sweep();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = findElement(target);
    if (!element) {
        return;
    }
    for (Entry& entry : element->entries) {
        entry.removed = true;
    }
    sweep();
}

void ActionManager::removeAllActions() {
    for (const auto& element : _elements) {
        for (Entry& entry : element->entries) {
            entry.removed = true;
        }
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = findElement(target);
    if (!element) {
        return nullptr;
    }
    for (const Entry& entry : element->entries) {
        if (!entry.removed && entry.action->getTag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = findElement(target);
    if (!element) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(element->entries.begin(), element->entries.end(),
                      [](const Entry& entry) { return !entry.removed; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = findElement(target)) {
        element->paused = false;
    }
}

void ActionManager::update(float dt) {
    _updating = true;
    // Steps may add targets and so reallocate _elements. The copy keeps the iteration valid and
    // shares ownership of each element.
    const std::vector<std::shared_ptr<Element>> elements = _elements;
    for (const auto& element : elements) {
        // An index survives push_back, where an iterator would not. The pause flag is read again
        // each round, so a target paused by one of its actions gets no further steps this frame.
        for (std::size_t i = 0; i < element->entries.size() && !element->paused; ++i) {
            if (element->entries[i].removed || element->entries[i].addedDuringUpdate) {
                continue;
            }
            // The pointer stays valid even if the step removes this action, because its reference
            // is not released before the sweep.
            Action* action = element->entries[i].action;
            action->step(dt);
            // The step may have added actions, so the entry is looked up again.
            if (!element->entries[i].removed && action->isDone()) {
                action->stop();
                element->entries[i].removed = true;
            }
        }
    }
    // The flag has to fall first, or sweep() would return at once and the removed entries would
    // stay.
    _updating = false;
    sweep();
}

void ActionManager::sweep() {
    if (_updating) {
        return;
    }
    // Releases come last: a released target's destructor may call back into the manager.
    std::vector<Ref*> released;
    std::vector<std::shared_ptr<Element>> kept;
    for (auto& element : _elements) {
        auto& entries = element->entries;
        for (Entry& entry : entries) {
            entry.addedDuringUpdate = false;
            if (entry.removed) {
                released.push_back(entry.action);
            }
        }
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& entry) { return entry.removed; }),
                      entries.end());
        if (entries.empty()) {
            // The map entry goes while the target is still retained; after its release the pointer
            // could dangle.
            _elementByTarget.erase(element->target);
            released.push_back(element->target);
        } else {
            kept.push_back(std::move(element));
        }
    }
    // The list and the map agree again from here, so a destructor that calls back finds finished
    // state, and a nested sweep works on its own release list.
    _elements.swap(kept);
    for (Ref* object : released) {
        object->release();
    }
}

}  // namespace engine
