/*
 * Turns each probe call into a JNI call on the Java test bridge, which keeps the answers, throwing
 * methods and recorded calls itself. Methods are found by name and signature, so a signature
 * string here must match its Java method exactly.
 */
#include "Platform/BridgeProbe.h"

namespace {

constexpr const char* kSetAnswer = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

void BridgeProbe::reset() const { bridge_.call("reset", "()V"); }

void BridgeProbe::setAnswer(const char* method, const char* answer) const {
    JavaString name(method);
    if (!answer) {
        // Null goes to Java as a null reference, which keeps it distinct from an empty answer.
        bridge_.call("setAnswer", kSetAnswer, name.get(), nullptr);
        return;
    }
    JavaString text(answer);
    bridge_.call("setAnswer", kSetAnswer, name.get(), text.get());
}

void BridgeProbe::setThrowing(const char* method, bool throwing) const {
    JavaString name(method);
    bridge_.call("setThrowing", "(Ljava/lang/String;Z)V", name.get(),
                 throwing ? JNI_TRUE : JNI_FALSE);
}

int BridgeProbe::callCount(const char* method) const {
    JavaString name(method);
    return bridge_.callInt("callCount", "(Ljava/lang/String;)I", name.get());
}

std::string BridgeProbe::lastArgument(const char* method, int index) const {
    JavaString name(method);
    return bridge_.callString("lastArgument", "(Ljava/lang/String;I)Ljava/lang/String;", name.get(),
                              static_cast<jint>(index));
}
