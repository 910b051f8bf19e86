// The test bridge class (tests/Platform/java) as the C++ tests see it: set its answers, make
// its methods throw, and read what it was called with.
#pragma once

#include <string>

#include "Platform/support/JavaVm.h"

class BridgeProbe {
public:
    // Forgets every call, answer and throwing method.
    void reset() const;
    // A null answer makes a string method answer null.
    void setAnswer(const char* method, const char* answer) const;
    void setThrowing(const char* method, bool throwing) const;
    int callCount(const char* method) const;
    // The index-th argument of the last call ("<null>" when there is none).
    std::string lastArgument(const char* method, int index = 0) const;

    const JavaClass& bridge() const { return bridge_; }

private:
    JavaClass bridge_{"com/tolv/zup/ZqJni"};
};
