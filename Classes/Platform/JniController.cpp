/*
 * Calls static methods of the Java bridge class and turns a failed lookup, argument or call into
 * false or an empty string. callVoid, callString and callBoolean each hand callBridge a lambda
 * with the one JNI call that fits their return type; callBridge does the lookup, the argument
 * conversion and the exception handling around it. JNI_OnLoad has to store the VM before a lookup
 * can reach Java. The version text is the only state kept between calls, and a mutex guards it.
 */
#include "Platform/JniController.h"

#include <algorithm>

#include "engine/Log.h"

namespace {

constexpr const char* kTag = "JniController";

using engine::JniHelper;
using engine::JniLocalRef;

// Looks up a bridge method and calls it through `invoke(env, class, method, arguments)` with
// the arguments as Java strings; every local reference made here is deleted afterwards. False
// when the method is missing, an argument could not be made or the call threw.
template <class Invoke>
bool callBridge(const char* method, const char* signature,
                const std::vector<std::string>& arguments, Invoke&& invoke) {
    const engine::JniMethodInfo info = JniController::checkJNI(method, signature);
    // checkJNI has already logged the missing method, so this return stays silent.
    if (!info.env) {
        return false;
    }
    JNIEnv* env = info.env;
    // Takes over the class reference from the lookup, so it is released on every return below. The
    // method ID is not a reference and needs no release.
    JniLocalRef<jclass> bridge(env, info.classID);
    std::vector<JniLocalRef<jstring>> strings;
    // With the space reserved, emplace_back does not reallocate, and the wrappers stay in place
    // while `values` holds their raw references.
    strings.reserve(arguments.size());
    // Never empty, so that a call without arguments still gets a valid pointer.
    std::vector<jvalue> values(std::max<std::size_t>(arguments.size(), 1));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        strings.emplace_back(env, JniHelper::newJavaString(env, arguments[i]));
        // Returning before `invoke` keeps Java from being called with a partial argument list. The
        // log counts from one: a failure at index 0 is reported as argument 1.
        if (!strings.back().get()) {
            engine::platformLog(
                engine::LogPriority::Error, kTag,
                "JniController call : %s , params : %s , no memory for argument %zu", method,
                signature, i + 1);
            return false;
        }
        // Only borrowed: `strings` owns the reference and lives until after the call.
        values[i].l = strings.back().get();
    }
    invoke(env, bridge.get(), info.methodID, values.data());
    std::string thrown;
    // A pending exception forbids most further JNI calls, so it is taken right after the call,
    // before control returns to code that may use JNI again.
    if (JniHelper::takeException(env, &thrown)) {
        engine::platformLog(engine::LogPriority::Error, kTag,
                            "JniController call : %s , params : %s , threw : %s", method, signature,
                            thrown.c_str());
        return false;
    }
    return true;
}

}  // namespace

// The VM reaches the engine here when Java loads the library, on a thread whose class loader
// knows the app's classes.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    // Tells the VM which JNI version the library needs; the VM refuses to load a library that asks
    // for one it does not support.
    return JNI_VERSION_1_6;
}

JniController* JniController::getInstance() {
    // A local static is initialised once even when several threads arrive first together. The
    // object is never deleted, so it stays usable during process exit.
    static JniController* const instance = new JniController();
    return instance;
}

engine::JniMethodInfo JniController::checkJNI(const char* method, const char* signature) {
    engine::JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kBridgeClassPath, method, signature)) {
        engine::platformLog(engine::LogPriority::Warn, kTag,
                            "JniController checkJNI : can not find method ,%s, method : %s , "
                            "params : %s",
                            kBridgeClassPath, method, signature);
    }
    return info;
}

bool JniController::callVoid(const char* method, const char* signature,
                             const std::vector<std::string>& arguments) {
    return callBridge(method, signature, arguments,
                      [](JNIEnv* env, jclass bridge, jmethodID id, const jvalue* values) {
                          // The "A" form takes its arguments as a jvalue array, so one lambda
                          // serves any number of them.
                          env->CallStaticVoidMethodA(bridge, id, values);
                      });
}

std::string JniController::callString(const char* method, const char* signature) {
    std::string answer;
    callBridge(method, signature, {},
               [&answer](JNIEnv* env, jclass bridge, jmethodID id, const jvalue* values) {
                   JniLocalRef<jstring> text(
                       env, static_cast<jstring>(env->CallStaticObjectMethodA(bridge, id, values)));
                   // Converting the text would use JNI while an exception is pending. The
                   // exception is only looked at here and left in place, because callBridge logs
                   // and clears it; `answer` stays empty.
                   if (!env->ExceptionCheck()) {
                       answer = JniHelper::toUtf8(env, text.get());
                   }
               });
    return answer;
}

bool JniController::callBoolean(const char* method, const char* signature) {
    bool answer = false;
    // After a throw the value returned by the JNI call means nothing, yet it has been stored in
    // `answer`. The success flag masks it, so a failed call gives false.
    const bool answered =
        callBridge(method, signature, {},
                   [&answer](JNIEnv* env, jclass bridge, jmethodID id, const jvalue* values) {
                       answer = env->CallStaticBooleanMethodA(bridge, id, values) == JNI_TRUE;
                   });
    return answered && answer;
}

std::string JniController::getVersion() {
    // Held during the Java call too, so a second thread waits for the first answer instead of
    // asking again. The Java method must not call back into getVersion on the same thread, as this
    // mutex is not recursive.
    const std::lock_guard<std::mutex> lock(_versionMutex);
    // Empty also stands for "not known yet", so a failed call is tried again next time.
    if (_version.empty()) {
        _version = callString("getVersion", "()Ljava/lang/String;");
    }
    return _version;
}

void JniController::killGame() { callVoid("killGame", "()V"); }

void JniController::setUserId(std::string id) {
    callVoid("setUserId", "(Ljava/lang/String;)V", {id});
}

std::string GetDeviceUid() {
    return JniController::getInstance()->callString("getDeviceId", "()Ljava/lang/String;");
}

std::string GetVer() { return JniController::getInstance()->getVersion(); }

std::string GetPlatform() { return "android"; }
