#include "engine/CallFunc.h"

#include <new>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* call = new (std::nothrow) CallFunc();
    if (call) {
        call->_function = std::move(function);
    }
    return finishCreate(call, call != nullptr);
}

CallFunc* CallFunc::clone() const { return create(_function); }

void CallFunc::update(float) {
    // A copy, so the function may drop the last reference to this action while it runs.
    const std::function<void()> function = _function;
    if (function) {
        function();
    }
}

}  // namespace engine
