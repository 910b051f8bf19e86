/*
 * Runs one share at a time, with the stored callback itself marking a share as pending. share
 * stores the callback and texts, _doNativeShare passes the texts to Java, and _nativeCallback ends
 * the share, either with a result or at once when the call fails.
 */
#include "Platform/FacebookManager.h"

#include <utility>

#include "Platform/JniController.h"
#include "engine/JniHelper.h"

void FacebookManager::share(const FacebookInfo& info, const ShareCallback& callback) {
    if (_callback) {
        if (callback) {
            callback(kBusyCode, kBusyMessage);
        }
        return;
    }
    _callback = callback;
    _info = info;
    _doNativeShare();
}

void FacebookManager::_doNativeShare() {
    if (!_callback) {
        return;
    }
    // Suppose share 1 gets its result while the call still runs, and its callback starts share 2.
    // The count is then 2, so a failure of the first call leaves the second share pending.
    const unsigned share = ++_shareCount;
    const bool started = JniController::callVoid(
        "facebookShare", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {_info.title, _info.description, _info.product});
    // Without this, a share that never reached Java would stay pending for good.
    if (!started && share == _shareCount) {
        _nativeCallback(kUnavailableCode, kUnavailableMessage);
    }
}

void FacebookManager::jumpToStore() { JniController::callVoid("facebookJumpToStore", "()V"); }

void FacebookManager::_nativeCallback(int code, std::string message) {
    if (!_callback) {
        return;
    }
    ShareCallback callback = std::move(_callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly before the
    // callback runs.
    _callback = nullptr;
    callback(code, message);
}

// The share result, exported for the bridge class and called on the engine's main thread.
extern "C" JNIEXPORT void JNICALL Java_com_tolv_zup_ZqJni_onFacebookShareCallback(JNIEnv* env,
                                                                                  jclass, jint code,
                                                                                  jstring message) {
    FacebookManager::instance()._nativeCallback(code, engine::JniHelper::toUtf8(env, message));
}
