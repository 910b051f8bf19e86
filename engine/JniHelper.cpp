#include "engine/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "engine/Utf16.h"

namespace engine {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

struct ClassLoader {
    jobject loader = nullptr;  // global reference
    jmethodID loadClass = nullptr;
};

std::atomic<JavaVM*> javaVM{nullptr};
std::mutex loaderMutex;
ClassLoader appLoader;

// The key's value is set on the threads attached here; at their exit its destructor detaches
// them. The thread that created the VM, and Java's own threads, never get a value.
pthread_key_t attachedKey;
pthread_once_t attachedKeyOnce = PTHREAD_ONCE_INIT;

void detachExitingThread(void*) {
    if (JavaVM* vm = javaVM.load()) {
        vm->DetachCurrentThread();
    }
}

void createAttachedKey() { pthread_key_create(&attachedKey, detachExitingThread); }

jobject contextClassLoader(JNIEnv* env) {
    JniLocalRef<jclass> threadClass(env, env->FindClass("java/lang/Thread"));
    if (JniHelper::takeException(env) || !threadClass.get()) {
        return nullptr;
    }
    const jmethodID currentThread =
        env->GetStaticMethodID(threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
    const jmethodID getLoader =
        env->GetMethodID(threadClass.get(), "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (JniHelper::takeException(env) || !currentThread || !getLoader) {
        return nullptr;
    }
    JniLocalRef<jobject> thread(env, env->CallStaticObjectMethod(threadClass.get(), currentThread));
    if (JniHelper::takeException(env) || !thread.get()) {
        return nullptr;
    }
    jobject loader = env->CallObjectMethod(thread.get(), getLoader);
    return JniHelper::takeException(env) ? nullptr : loader;
}

jobject systemClassLoader(JNIEnv* env, jclass loaderClass) {
    const jmethodID getSystem =
        env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    if (JniHelper::takeException(env) || !getSystem) {
        return nullptr;
    }
    jobject loader = env->CallStaticObjectMethod(loaderClass, getSystem);
    return JniHelper::takeException(env) ? nullptr : loader;
}

ClassLoader captureClassLoader(JNIEnv* env) {
    ClassLoader captured;
    JniLocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    if (JniHelper::takeException(env) || !loaderClass.get()) {
        return captured;
    }
    jobject found = contextClassLoader(env);
    JniLocalRef<jobject> loader(env, found ? found : systemClassLoader(env, loaderClass.get()));
    captured.loadClass =
        env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!loader.get() || !captured.loadClass) {
        JniHelper::takeException(env);
        return ClassLoader{};
    }
    captured.loader = env->NewGlobalRef(loader.get());
    return captured;
}

ClassLoader currentLoader() {
    std::lock_guard<std::mutex> lock(loaderMutex);
    return appLoader;
}

// "com/example/Name" through the kept class loader, else through FindClass; null, with the
// exception cleared, when the class is missing.
jclass findClass(JNIEnv* env, const char* classPath) {
    const ClassLoader loader = currentLoader();
    if (!loader.loader) {
        jclass found = env->FindClass(classPath);
        JniHelper::takeException(env);
        return found;
    }
    std::string binaryName(classPath);
    for (char& c : binaryName) {
        c = c == '/' ? '.' : c;
    }
    JniLocalRef<jstring> name(env, JniHelper::newJavaString(env, binaryName));
    if (!name.get()) {
        return nullptr;
    }
    jobject found = env->CallObjectMethod(loader.loader, loader.loadClass, name.get());
    if (JniHelper::takeException(env)) {
        return nullptr;
    }
    return static_cast<jclass>(found);
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    JavaVM* expected = nullptr;
    if (!vm || !javaVM.compare_exchange_strong(expected, vm)) {
        return;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        return;
    }
    const ClassLoader captured = captureClassLoader(env);
    std::lock_guard<std::mutex> lock(loaderMutex);
    appLoader = captured;
}

JavaVM* JniHelper::getJavaVM() { return javaVM.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    pthread_once(&attachedKeyOnce, createAttachedKey);
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    pthread_setspecific(attachedKey, vm);
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath,
                                    const char* methodName, const char* signature) {
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) {
        return false;
    }
    const jclass found = findClass(env, classPath);
    if (!found) {
        return false;
    }
    const jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    // A missing method, or a class whose static initialiser threw.
    if (takeException(env) || !method) {
        env->DeleteLocalRef(found);
        return false;
    }
    info = JniMethodInfo{env, found, method};
    return true;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    if (!text) {
        return std::string();
    }
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring JniHelper::newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string units = utf8ToUtf16(text);
    jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    if (takeException(env)) {
        return nullptr;
    }
    return made;
}

bool JniHelper::takeException(JNIEnv* env, std::string* description) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    JniLocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    if (!description) {
        return true;
    }
    description->clear();
    JniLocalRef<jclass> thrownClass(env, env->GetObjectClass(thrown.get()));
    const jmethodID toString =
        env->GetMethodID(thrownClass.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return true;
    }
    JniLocalRef<jstring> text(env,
                              static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    *description = toUtf8(env, text.get());
    return true;
}

}  // namespace engine
