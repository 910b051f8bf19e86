// Steps every running action once per frame. A target and its actions are retained while it
// has actions; removals asked for during a step take effect after it, so an action may stop
// or remove its own target safely.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` at once; the first step advances it by that frame's dt.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // One step of every action whose target is not paused; actions added during the step
    // start with the next one.
    void update(float dt);

private:
    struct Entry {
        Action* action;
        bool removed;
        bool addedDuringUpdate;
    };
    struct Element;

    Element* findElement(const Node* target) const;
    void sweep();

    std::vector<std::shared_ptr<Element>> _elements;  // in the order targets first appeared
    std::unordered_map<const Node*, std::shared_ptr<Element>> _elementByTarget;
    bool _updating = false;
};

}  // namespace engine
