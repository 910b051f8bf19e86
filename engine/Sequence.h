// Runs its actions one after another. A large step finishes every action it passes over, in
// order, so instant actions inside never get lost.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    template <class... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
    }
    // Null entries are skipped with an assertion; an empty list gives null.
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions;
    std::vector<float> _starts;
    std::size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace engine
