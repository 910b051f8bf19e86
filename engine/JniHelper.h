// The engine's JNI support: the Java VM, each thread's JNI environment, static-method look-up
// and Java strings. Only jni.h is needed here; whoever creates or loads the VM links it.
//
// On Android a natively attached thread finds only the system's classes, so the class loader
// of the thread that hands over the VM (the app's, from JNI_OnLoad) is kept and every class is
// found through it.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

// The result of a static-method look-up. Empty (no environment) when the method was not found;
// otherwise `classID` is a local reference that the caller deletes after the call.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Deletes a local reference when it goes out of scope: a native thread that never returns to
// Java would otherwise keep every reference it makes.
template <class T>
class JniLocalRef {
public:
    JniLocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    ~JniLocalRef() {
        if (_ref) {
            _env->DeleteLocalRef(_ref);
        }
    }
    JniLocalRef(JniLocalRef&& other) noexcept : _env(other._env), _ref(other._ref) {
        other._ref = nullptr;
    }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef& operator=(JniLocalRef&&) = delete;

    T get() const { return _ref; }

private:
    JNIEnv* _env;
    T _ref;
};

class JniHelper {
public:
    // Keeps the VM and the calling thread's context class loader. Only the first VM counts: a
    // second call (a library loaded again) changes nothing.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread on first use; a thread attached
    // here is detached when it exits. Null without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // Finds a static method of a class ("com/example/Name"). On failure returns false, leaves
    // `info` empty and clears any exception the look-up raised.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath,
                                    const char* methodName, const char* signature);

    // A Java string as UTF-8 ("" for null), read as UTF-16.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local Java string of UTF-8 text, built from UTF-16; null (and the exception
    // cleared) when Java has no memory for it.
    static jstring newJavaString(JNIEnv* env, const std::string& text);

    // Clears a pending exception; true when there was one. `description` receives its text
    // (Throwable.toString) when asked for.
    static bool takeException(JNIEnv* env, std::string* description = nullptr);
};

}  // namespace engine
