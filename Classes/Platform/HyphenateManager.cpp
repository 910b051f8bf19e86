/*
 * Passes voice-chat requests to Java and handles the results that come back later as separate
 * calls. A request does not wait for its outcome; the matching on...Result method updates the
 * state, flags or queue first and then tells the delegate, if there is one. Play-start results
 * take a detour through startPlayVoice, which decides what becomes of the message. Names are read
 * and written under one mutex, which is released before Java is called.
 */
#include "Platform/HyphenateManager.h"

#include <algorithm>

#include "Platform/JniController.h"
#include "Platform/SoundManager.h"
#include "engine/JniHelper.h"
#include "engine/Log.h"

bool HyphenateManager::canDoRecord() {
    return JniController::callBoolean("hyphenateCanDoRecord", "()Z");
}

void HyphenateManager::startRecordVoice() {
    if (!canDoRecord() || _playing || _recording) {
        return;
    }
    // The flag goes up before the call, so that a result delivered during the call can clear it.
    // Setting it afterwards would overwrite that result.
    _recording = true;
    // No result will ever clear the flag of a start that did not reach Java.
    if (!JniController::callVoid("hyphenateStartVoiceRecord", "()V")) {
        _recording = false;
    }
}

// The recording flag stays set here and falls only in onRecordStopResult, so startRecordVoice
// keeps refusing until the stop result has arrived.
void HyphenateManager::stopRecordVoice() {
    JniController::callVoid("hyphenateStopVoiceRecord", "(Ljava/lang/String;)V",
                            {getSpeakerName()});
}

void HyphenateManager::leaveRoom() {
    // guarded receives a reference to the member and does the reading itself under the lock; Java
    // gets the copy.
    JniController::callVoid("hyphenateLeaveRoom", "(Ljava/lang/String;)V", {guarded(_roomName)});
}

void HyphenateManager::login() {
    std::string user;
    std::string password;
    {
        // One lock covers both copies, so user and password belong together. The inner block ends
        // before the Java call, which therefore cannot hold up a thread waiting for a name.
        std::lock_guard<std::mutex> lock(_namesMutex);
        user = _loginUserName;
        password = _loginPassword;
    }
    JniController::callVoid("hyphenateLogin", "(Ljava/lang/String;Ljava/lang/String;)V",
                            {user, password});
}

void HyphenateManager::gotoRoom() {
    JniController::callVoid("hyphenateGotoRoom", "(Ljava/lang/String;)V", {guarded(_roomName)});
}

void HyphenateManager::clearRoomState() {
    JniController::callVoid("hyphenateClearRoomState", "()V");
}

void HyphenateManager::playVoice(const std::string& id) {
    JniController::callVoid("hyphenatePlayVoice", "(Ljava/lang/String;)V", {id});
}

HyphenateMessage HyphenateManager::getMessage(const std::string& id) const {
    const auto found = std::find_if(_messages.begin(), _messages.end(),
                                    [&id](const HyphenateMessage& m) { return m.id == id; });
    // The empty message for an unknown id lets a caller read its sender without checking first, as
    // startPlayVoice does.
    return found == _messages.end() ? HyphenateMessage{} : *found;
}

void HyphenateManager::delMessageID(const std::string& id) {
    // remove_if moves the kept messages forward and erase cuts off the rest; an unknown id changes
    // nothing. The id must not refer to a string inside the queue, because entries are moved while
    // it is still being compared.
    _messages.erase(std::remove_if(_messages.begin(), _messages.end(),
                                   [&id](const HyphenateMessage& m) { return m.id == id; }),
                    _messages.end());
}

// Sorts a play-start result into three cases: the put-back code moves the message to the end of
// the queue, 0 reports the sender to the delegate, and any other code drops the message. Both
// cases without a playback resume the sound, and neither calls the delegate.
void HyphenateManager::startPlayVoice(const HyphenateError& error) {
    if (error.code == kHyphenatePutBackCode) {
        // The copy has to be taken before the removal, which erases the queued entry.
        const HyphenateMessage message = getMessage(_currentMessageId);
        delMessageID(_currentMessageId);
        engine::log("ADD MESSAGE %s : %s", message.id.c_str(), message.sender.c_str());
        _messages.push_back(message);
        endPlayback();
        return;
    }
    if (error.code == 0) {
        if (_delegate) {
            _delegate->onVoicePlayStart(error, getMessage(_currentMessageId).sender);
        }
        engine::log("$$$ Start Play Voice");
        return;
    }
    endPlayback();
    delMessageID(_currentMessageId);
    engine::log("$$$ Error Play Voice");
}

void HyphenateManager::onLoginResult(const HyphenateError& error) {
    // The state changes before the delegate is called, so a delegate that asks for it sees the new
    // value: code 0 gives 4, any other code gives 2.
    _state = error.code != 0 ? HyphenateStateLoginFailed : HyphenateStateLoggedIn;
    if (_delegate) {
        _delegate->onLogin(error);
    }
}

void HyphenateManager::onEnterRoomResult(const HyphenateError& error) {
    _state = error.code != 0 ? HyphenateStateEnterRoomFailed : HyphenateStateInRoom;
    if (_delegate) {
        _delegate->onEnterRoom(error);
    }
}

void HyphenateManager::onRecordStartResult(const HyphenateError& error) {
    // Only a failed start clears the flag; after a successful one the recording runs on until its
    // stop result. The delegate hears of both, after the flag is settled, so it may try again from
    // within the call.
    if (error.code != 0) {
        _recording = false;
    }
    if (_delegate) {
        _delegate->onVoiceRecordStart(error);
    }
}

void HyphenateManager::onRecordStopResult(const HyphenateError& error) {
    // Cleared whatever the code says, since a failed stop must not block later recordings.
    _recording = false;
    if (_delegate) {
        _delegate->onVoiceRecordStop(error);
    }
}

void HyphenateManager::onMessageArrived(const HyphenateMessage& message) {
    engine::log("ADD MESSAGE %s : %s", message.id.c_str(), message.sender.c_str());
    // Queued before the delegate is told, so the delegate can already look the message up by its
    // id.
    _messages.push_back(message);
    if (_delegate) {
        _delegate->onMessage(message);
    }
}

void HyphenateManager::onPlayStartResult(const HyphenateError& error) {
    // The replay code is swapped for the put-back error, the only one startPlayVoice treats as a
    // put-back. Passed on unchanged, 99999999 would count as a failure and drop the message.
    startPlayVoice(error.code == kHyphenateReplayCode ? kHyphenatePutBack : error);
}

void HyphenateManager::onPlayStopResult(const HyphenateError& error) {
    // The code is not examined: a playback that stopped with an error also resumes the sound, and
    // the delegate receives the error to judge for itself.
    endPlayback();
    delMessageID(_currentMessageId);
    if (_delegate) {
        _delegate->onVoicePlayEnd(error);
    }
    engine::log("$$$ Stop Play Voice");
}

void HyphenateManager::clearDelegate(const HyphenateDelegate* delegate) {
    // Compares addresses only and never follows the pointer. If screen B has registered since, a
    // late call from screen A finds no match and B stays.
    if (_delegate == delegate) {
        _delegate = nullptr;
    }
}

void HyphenateManager::setVoiceUserName(const std::string& name) { assign(_voiceUserName, name); }

std::string HyphenateManager::getVoiceUserName() const { return guarded(_voiceUserName); }

void HyphenateManager::setVoiceRoomName(const std::string& name) { assign(_voiceRoomName, name); }

std::string HyphenateManager::getVoiceRoomName() const { return guarded(_voiceRoomName); }

void HyphenateManager::setSpeakerName(const std::string& name) { assign(_speakerName, name); }

std::string HyphenateManager::getSpeakerName() const { return guarded(_speakerName); }

// The returned copy is made before the lock is released. The mutex is not recursive, so this must
// not be called with it held; login therefore copies its two names directly.
std::string HyphenateManager::guarded(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_namesMutex);
    return name;
}

void HyphenateManager::assign(std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(_namesMutex);
    name = value;
}

// Leaves the queue alone; each caller decides whether its message is dropped or put back.
void HyphenateManager::endPlayback() {
    _playing = false;
    ISingleton<SoundManager>::instance().resume();
}

// The voice SDK's results, exported for the Java class com.tolv.rondivel.ZqJni and called on
// the engine's main thread.
namespace {

// Turns the Java text into a string of its own, so the error does not depend on the Java reference
// once the call is over.
HyphenateError errorOf(JNIEnv* env, jint code, jstring message) {
    return HyphenateError(code, engine::JniHelper::toUtf8(env, message));
}

HyphenateManager& manager() { return HyphenateManager::instance(); }

}  // namespace

extern "C" {

// Java finds such a function by its name, which spells out package, class and method; renaming any
// of these on one side breaks the link.
JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateLogin(JNIEnv* env, jclass, jint code,
                                                                     jstring message) {
    manager().onLoginResult(errorOf(env, code, message));
}

JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateEnterRoom(JNIEnv* env, jclass,
                                                                         jint code,
                                                                         jstring message) {
    manager().onEnterRoomResult(errorOf(env, code, message));
}

JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateStartVoiceRecord(JNIEnv* env, jclass,
                                                                                jint code,
                                                                                jstring message) {
    manager().onRecordStartResult(errorOf(env, code, message));
}

JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateStopVoiceRecord(JNIEnv* env, jclass,
                                                                               jint code,
                                                                               jstring message) {
    manager().onRecordStopResult(errorOf(env, code, message));
}

// The unnamed string between id and sender is not used; the queued message keeps just the other
// two.
JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateMessages(JNIEnv* env, jclass,
                                                                        jstring id, jstring,
                                                                        jstring sender) {
    manager().onMessageArrived(
        {engine::JniHelper::toUtf8(env, id), engine::JniHelper::toUtf8(env, sender)});
}

JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateStartVoicePlay(JNIEnv* env, jclass,
                                                                              jint code,
                                                                              jstring message) {
    // Goes through onPlayStartResult and not straight to startPlayVoice, so that the replay code
    // is translated first.
    manager().onPlayStartResult(errorOf(env, code, message));
}

JNIEXPORT void JNICALL Java_com_tolv_rondivel_ZqJni_onHyphenateStopVoicePlay(JNIEnv* env, jclass,
                                                                             jint code,
                                                                             jstring message) {
    manager().onPlayStopResult(errorOf(env, code, message));
}

}  // extern "C"
