// What the voice-chat bridge reports to the screen that shows the recording and talking
// panels. Every operation does nothing unless overridden. The bridge never deletes a delegate.
#pragma once

#include <string>

#include "Platform/HyphenateError.h"
#include "Platform/HyphenateMessage.h"

class HyphenateDelegate {
public:
    virtual void onLogin(HyphenateError) {}
    // Never raised.
    virtual void onLogout(HyphenateError) {}
    virtual void onEnterRoom(HyphenateError) {}
    // Never raised.
    virtual void onExitRoom(HyphenateError) {}
    virtual void onVoiceRecordStart(HyphenateError) {}
    virtual void onVoiceRecordStop(HyphenateError) {}
    virtual void onVoicePlayStart(HyphenateError, std::string /*sender*/) {}
    virtual void onVoicePlayEnd(HyphenateError) {}
    virtual void onMessage(HyphenateMessage) {}

protected:
    ~HyphenateDelegate() = default;
};
