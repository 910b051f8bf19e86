/*
 * Bends progress along a quarter sine wave around an inner action, which clone() copies before
 * wrapping it again.
 */
#include "engine/EaseSineOut.h"

#include <cmath>
#include <new>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseSineOut();
    return finishCreate(ease, ease && ease->initWithAction(action));
}

EaseSineOut* EaseSineOut::clone() const { return create(getInner()->clone()); }

// Halfway, 0.5 gives sin(pi/4), about 0.71.
float EaseSineOut::ease(float progress) const { return std::sin(progress * kHalfPi); }

}  // namespace engine
