// The test bridge classes (tests/Platform/java) as the C++ tests see them: set the bridge's
// answers, make its methods throw, read what it was called with, and report as the voice SDK.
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

// The voice SDK's side of the test bridge: each report reaches the library through its
// exported callback.
class VoiceSdk {
public:
    void report(const char* callback, int code, const std::string& message) const {
        JavaString text(message);
        sdk_.call(callback, "(ILjava/lang/String;)V", static_cast<jint>(code), text.get());
    }
    void message(const std::string& id, const std::string& sender) const {
        JavaString javaId(id);
        JavaString javaSender(sender);
        sdk_.call("reportMessage", "(Ljava/lang/String;Ljava/lang/String;)V", javaId.get(),
                  javaSender.get());
    }

private:
    JavaClass sdk_{"com/tolv/rondivel/ZqJni"};
};
