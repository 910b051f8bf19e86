// Sine easing that starts slowly and speeds up (1 - cos(t pi/2)).
#pragma once

#include "engine/ActionEase.h"

namespace engine {

class EaseSineIn : public ActionEase {
public:
    // Null when `action` is null.
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;

protected:
    float ease(float progress) const override;

private:
    EaseSineIn() = default;
};

}  // namespace engine
