// Runs an action again and again; the time past the end of one round starts the next.
#pragma once

#include "engine/Action.h"

namespace engine {

class ActionInterval;

class RepeatForever : public Action {
public:
    // Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float progress) override;
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(ActionInterval* action);

    ActionInterval* _inner;
};

}  // namespace engine
