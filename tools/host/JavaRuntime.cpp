#include "tools/host/JavaRuntime.h"

#include <vector>

#include "Platform/JniController.h"
#include "engine/JniHelper.h"
#include "tools/jvm/JavaVmLaunch.h"

namespace {

// The bridge's static initialiser binds the native library, so loading the class is the app's
// System.load.
bool loadBridgeClass(JNIEnv* env, std::string& problem) {
    jclass bridge = env->FindClass(kBridgeClassPath);
    std::string thrown;
    if (engine::JniHelper::takeException(env, &thrown) || !bridge) {
        problem = std::string("the bridge class ") + kBridgeClassPath + " did not load: " + thrown;
        return false;
    }
    env->DeleteLocalRef(bridge);
    return true;
}

}  // namespace

bool startJavaRuntime(const JavaSettings& settings, std::string& problem) {
    const std::vector<std::string> words = {
        "-Djava.class.path=" + settings.classPath,
        "-Drondivel.library=" + settings.libraryPath,
        "-Drondivel.writablePath=" + settings.writablePath,
        // SIGINT and SIGTERM stay the host's, so that it stops cleanly instead of Java exiting.
        "-Xrs",
        "-Xmx128m",
        "-XX:-UsePerfData",
    };
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (!createJavaVm(words, {}, vm, env)) {
        problem = "the Java VM could not be created";
        return false;
    }
    engine::JniHelper::setJavaVM(vm);
    return loadBridgeClass(env, problem);
}

bool isJavaQuitRequested() { return JniController::callBoolean("isQuitRequested", "()Z"); }
