// Base of every action: something a node runs over frame steps, then stops. Actions are
// clonable, so one description can run on several nodes.
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; it is not stepped again afterwards.
    virtual void stop();
    // Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies the state at `progress`, 0 at the start and 1 at the end.
    virtual void update(float progress) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace engine
