// The native half of voice chat: starts and stops recordings and leaves the voice room through
// the Java bridge, keeps the queue of received voice messages and the recording and playing
// flags, and turns the Java side's results (the exported callbacks) into delegate calls.
//
// Threads: the exported callbacks, the delegate, the flags and the queue belong to the main
// thread. The data hub writes the names and the state, and reads the voice-enabled flag, on
// the network thread, so the names sit behind a mutex (read as copies) and the state and flag
// are atomic.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "Platform/HyphenateDelegate.h"
#include "Platform/HyphenateError.h"
#include "Platform/HyphenateMessage.h"
#include "Util/ISingleton.h"
#include "engine/Node.h"

// Values of HyphenateManager's state.
enum HyphenateState : int {
    HyphenateStateNone = 0,
    HyphenateStateLoginFailed = 2,
    HyphenateStateLoggedIn = 4,  // also: the game was left
    HyphenateStateEnterRoomFailed = 6,
    HyphenateStateInRoom = 8,
};

class HyphenateManager : public ISingleton<HyphenateManager>, public engine::Node {
public:
    HyphenateManager() = default;

    // Never on the stage; the battle input layer calls it every frame.
    void update(float) override {}

    // The Java side's answer; false when it does not answer.
    bool canDoRecord();
    // Starts a recording unless Java refuses or a recording or a playback runs.
    void startRecordVoice();
    // Ends the recording, sending it under the speaker name.
    void stopRecordVoice();
    void leaveRoom();
    void login();
    void gotoRoom();
    void clearRoomState();
    void playVoice(const std::string& id);

    // A copy of the first queued message with that id, or one with two empty strings.
    HyphenateMessage getMessage(const std::string& id) const;
    // Removes every queued message with that id, keeping the order of the others.
    void delMessageID(const std::string& id);
    // The playback rule for a play-start result.
    void startPlayVoice(const HyphenateError& error);

    // The results the exported Java callbacks hand over (main thread).
    void onLoginResult(const HyphenateError& error);
    void onEnterRoomResult(const HyphenateError& error);
    void onRecordStartResult(const HyphenateError& error);
    void onRecordStopResult(const HyphenateError& error);
    void onMessageArrived(const HyphenateMessage& message);
    void onPlayStartResult(const HyphenateError& error);
    void onPlayStopResult(const HyphenateError& error);

    void setDelegate(HyphenateDelegate* delegate) { _delegate = delegate; }
    HyphenateDelegate* getDelegate() const { return _delegate; }
    // Clears the delegate only while it is still `delegate`, so that a screen leaving late
    // cannot take away its successor's.
    void clearDelegate(const HyphenateDelegate* delegate);

    bool isRecording() const { return _recording; }
    bool isPlaying() const { return _playing; }
    const std::deque<HyphenateMessage>& getMessages() const { return _messages; }

    void setVoiceEnabled(bool enabled) { _voiceEnabled = enabled; }
    bool isVoiceEnabled() const { return _voiceEnabled; }
    void setState(int state) { _state = state; }
    int getState() const { return _state; }

    void setVoiceUserName(const std::string& name);
    std::string getVoiceUserName() const;
    void setVoiceRoomName(const std::string& name);
    std::string getVoiceRoomName() const;
    void setSpeakerName(const std::string& name);
    std::string getSpeakerName() const;

private:
    std::string guarded(const std::string& name) const;
    void assign(std::string& name, const std::string& value);
    // Playback ended or failed: the music goes on.
    void endPlayback();

    HyphenateDelegate* _delegate = nullptr;
    bool _recording = false;
    // Nothing sets it yet: no event marks the start of a playback.
    bool _playing = false;
    std::atomic<bool> _voiceEnabled{false};
    std::deque<HyphenateMessage> _messages;
    // Nothing assigns it yet either: the play callbacks act on the messages with an empty id.
    std::string _currentMessageId;

    mutable std::mutex _namesMutex;
    // Nothing assigns the login names and the room name, so Java receives empty strings.
    std::string _loginUserName;
    std::string _loginPassword;
    std::string _roomName;
    std::atomic<int> _state{HyphenateStateNone};
    std::string _voiceUserName;
    std::string _voiceRoomName;
    std::string _speakerName;
};
