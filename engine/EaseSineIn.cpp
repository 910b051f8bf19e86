/*
 * Bends progress along a quarter cosine wave around an inner action, which clone() copies before
 * wrapping it again.
 */
#include "engine/EaseSineIn.h"

#include <cmath>
#include <new>

namespace engine {
namespace {

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseSineIn();
    return finishCreate(ease, ease && ease->initWithAction(action));
}

EaseSineIn* EaseSineIn::clone() const { return create(getInner()->clone()); }

// Halfway, 0.5 gives 1 - cos(pi/4), about 0.29.
float EaseSineIn::ease(float progress) const { return 1.0f - std::cos(progress * kHalfPi); }

}  // namespace engine
