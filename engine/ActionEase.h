// Base of the easing actions: runs an inner action with its progress bent by a curve.
#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInner() const { return _inner; }
    virtual float ease(float progress) const = 0;

private:
    ActionInterval* _inner = nullptr;
};

}  // namespace engine
