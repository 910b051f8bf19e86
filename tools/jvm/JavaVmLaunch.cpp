/*
 * Joins the setting texts and the caller's hooks, in that order, into the options of a new VM.
 */
#include "tools/jvm/JavaVmLaunch.h"

bool createJavaVm(const std::vector<std::string>& settings, const std::vector<JavaVMOption>& hooks,
                  JavaVM*& vm, JNIEnv*& env) {
    // The VM takes the texts as writable C strings.
    std::vector<std::string> texts(settings);
    // These entries point into texts, which must stay unchanged until the VM is created.
    std::vector<JavaVMOption> options;
    for (std::string& text : texts) {
        options.push_back(JavaVMOption{text.data(), nullptr});
    }
    options.insert(options.end(), hooks.begin(), hooks.end());
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    // An option the VM does not recognise makes the creation fail.
    arguments.ignoreUnrecognized = JNI_FALSE;
    void* created = nullptr;
    if (JNI_CreateJavaVM(&vm, &created, &arguments) != JNI_OK) {
        return false;
    }
    env = static_cast<JNIEnv*>(created);
    return true;
}
