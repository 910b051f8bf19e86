/*
 * Starts the program's Java VM on first use and calls static Java methods for the tests. What the
 * VM prints goes through a hook into one buffer under a mutex; SetUp notes the buffer's length,
 * and TearDown searches the text added since for warnings. A call looks up its method, hands on
 * the variable arguments and turns a thrown exception into a test failure. The stored environment
 * is valid only on the thread that created the VM, so these helpers have to be used there.
 */
#include "Platform/support/JavaVm.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/JniHelper.h"
#include "tools/jvm/JavaVmLaunch.h"

namespace {

// The hook receives no user pointer, so its buffer has to be global. VM threads may print while a
// test reads, hence the lock.
std::mutex outputMutex;
std::string vmOutput;

// Stands in for the VM's vfprintf and, like it, returns the number of characters. The stream
// argument is ignored, so everything lands in one buffer; empty or failed formatting adds nothing
// and returns 0.
jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    va_list measure;
    // A va_list can be walked only once, so the measuring pass works on a copy and leaves args for
    // the real one.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return 0;
    }
    // One byte more for the terminator, which is not appended: "abc" needs 4 bytes here and adds 3
    // to the buffer.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    std::lock_guard<std::mutex> lock(outputMutex);
    vmOutput.append(text.data(), static_cast<std::size_t>(length));
    return length;
}

}  // namespace

JavaVm& JavaVm::get() {
    static JavaVm vm;
    return vm;
}

JavaVm::JavaVm() {
    // The writable path is read once, at this point, so the temporary folder has to be in place
    // before the first use of the VM.
    const std::vector<std::string> settings = {
        "-Xcheck:jni",
        "-Xmx64m",
        "-XX:+UseSerialGC",
        // No hsperfdata file in the temporary folder.
        "-XX:-UsePerfData",
        // A crash report lands in the build tree, not in the folder the test was started from.
        "-XX:ErrorFile=" RONDIVEL_VM_ERROR_FOLDER "/hs_err_pid%p.log",
        "-Djava.class.path=" RONDIVEL_TEST_CLASS_PATH,
        "-Drondivel.library=" RONDIVEL_LIBRARY_PATH,
        "-Drondivel.writablePath=" + engine::FileUtils::getInstance().getWritablePath(),
    };
    // JNI declares the option text as plain char*, hence the cast; the function itself travels in
    // the option's extra pointer.
    const JavaVMOption hook{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)};
    if (!createJavaVm(settings, {hook}, vm_, env_)) {
        // The hook has swallowed the VM's own message, so it is printed here before the program
        // gives up.
        std::fprintf(stderr, "the Java VM could not be created:\n%s\n", output().c_str());
        std::abort();
    }
    engine::JniHelper::setJavaVM(vm_);
}

std::string JavaVm::output() const {
    // Hands out a copy made under the lock, so the caller can search it while the VM goes on
    // printing.
    std::lock_guard<std::mutex> lock(outputMutex);
    return vmOutput;
}

// get() runs before the length is taken, so start-up output of a VM created here lies before the
// mark. The buffer only grows, which keeps the mark valid in TearDown.
void JavaTest::SetUp() { outputBefore_ = JavaVm::get().output().size(); }

void JavaTest::TearDown() {
    const std::string printed = JavaVm::get().output().substr(outputBefore_);
    std::string lower(printed);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 can be. The failure message shows the text in its original case.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Checked JNI writes "WARNING", the VM itself "warning".
    EXPECT_EQ(lower.find("warning"), std::string::npos) << "the Java VM printed:\n" << printed;
}

JavaString::JavaString(const std::string& utf8)
    : JniLocalRef(JavaVm::get().env(),
                  engine::JniHelper::newJavaString(JavaVm::get().env(), utf8)) {}

JavaClass::JavaClass(const char* classPath) : path_(classPath) {
    JNIEnv* env = JavaVm::get().env();
    jclass local = env->FindClass(classPath);
    if (!local) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared. class_ stays null, and later calls give their default answers.
        env->ExceptionClear();
        ADD_FAILURE() << "no class " << classPath;
        return;
    }
    // A local reference does not last beyond its native frame or thread; the global one lives
    // until the destructor deletes it.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

JavaClass::~JavaClass() {
    if (class_) {
        JavaVm::get().env()->DeleteGlobalRef(class_);
    }
}

jmethodID JavaClass::method(const char* name, const char* signature) const {
    if (!class_) {
        return nullptr;
    }
    JNIEnv* env = JavaVm::get().env();
    const jmethodID found = env->GetStaticMethodID(class_, name, signature);
    if (!found) {
        env->ExceptionClear();
        // The failure is reported here, so the callers just return their default on a null id
        // without reporting again.
        ADD_FAILURE() << "no method " << path_ << "." << name << signature;
    }
    return found;
}

void JavaClass::checkNothingThrown(const char* method) const {
    std::string thrown;
    if (engine::JniHelper::takeException(JavaVm::get().env(), &thrown)) {
        ADD_FAILURE() << path_ << "." << method << " threw " << thrown;
    }
}

void JavaClass::call(const char* name, const char* signature, ...) const {
    const jmethodID id = method(name, signature);
    if (!id) {
        return;
    }
    va_list args;
    // The compiler cannot compare the arguments with the Java signature; a caller has to pass
    // exactly the JNI types that the signature names.
    va_start(args, signature);
    JavaVm::get().env()->CallStaticVoidMethodV(class_, id, args);
    va_end(args);
    checkNothingThrown(name);
}

int JavaClass::callInt(const char* name, const char* signature, ...) const {
    const jmethodID id = method(name, signature);
    if (!id) {
        return 0;
    }
    va_list args;
    va_start(args, signature);
    const jint answer = JavaVm::get().env()->CallStaticIntMethodV(class_, id, args);
    va_end(args);
    checkNothingThrown(name);
    return answer;
}

bool JavaClass::callBoolean(const char* name, const char* signature, ...) const {
    const jmethodID id = method(name, signature);
    if (!id) {
        return false;
    }
    va_list args;
    va_start(args, signature);
    const jboolean answer = JavaVm::get().env()->CallStaticBooleanMethodV(class_, id, args);
    va_end(args);
    checkNothingThrown(name);
    return answer == JNI_TRUE;
}

std::string JavaClass::callString(const char* name, const char* signature, ...) const {
    const jmethodID id = method(name, signature);
    if (!id) {
        return "";
    }
    va_list args;
    va_start(args, signature);
    JNIEnv* env = JavaVm::get().env();
    // Owned from the start, so the local reference is released on each way out, also after an
    // exception.
    const engine::JniLocalRef<jstring> answer(
        env, static_cast<jstring>(env->CallStaticObjectMethodV(class_, id, args)));
    va_end(args);
    // Has to come before the conversion, which would otherwise make JNI calls with an exception
    // pending.
    if (env->ExceptionCheck()) {
        checkNothingThrown(name);
        return "";
    }
    return answer.get() ? engine::JniHelper::toUtf8(env, answer.get()) : "<null>";
}
