// Sine easing that starts fast and slows down (sin(t pi/2)).
#pragma once

#include "engine/ActionEase.h"

namespace engine {

class EaseSineOut : public ActionEase {
public:
    // Null when `action` is null.
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;

protected:
    float ease(float progress) const override;

private:
    EaseSineOut() = default;
};

}  // namespace engine
