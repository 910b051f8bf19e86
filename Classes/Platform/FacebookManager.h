// The native half of sharing and the store link: hands a share with its texts to Java, keeps
// the one callback that waits for the result, and receives the result through the exported
// callback. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "Platform/FacebookInfo.h"
#include "Util/ISingleton.h"

class FacebookManager : public ISingleton<FacebookManager> {
public:
    using ShareCallback = std::function<void(int code, const std::string& message)>;

    // A share asked for while another waits for its result.
    static constexpr int kBusyCode = 10000000;
    static constexpr const char* kBusyMessage = "User already in share";
    // A share that Java could not start (no share method, or it threw).
    static constexpr int kUnavailableCode = 10000001;
    static constexpr const char* kUnavailableMessage = "Share is not available";

    // Refuses at once, through `callback`, while a share is pending; otherwise starts one.
    void share(const FacebookInfo& info, const ShareCallback& callback);
    void jumpToStore();
    // The result of the pending share: its callback is taken out, then called, so it may
    // start the next share. Ignored while nothing is pending.
    void _nativeCallback(int code, std::string message);

    bool isSharing() const { return static_cast<bool>(_callback); }

private:
    void _doNativeShare();

    FacebookInfo _info;
    ShareCallback _callback;
    // Tells a share apart from one that its own callback started.
    unsigned _shareCount = 0;
};
