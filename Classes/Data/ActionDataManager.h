// The server's actions (split, eject, bomb, eat) queued until the played-back world reaches the
// moment they happened, so that each one's sound matches what the player sees. The network
// thread queues and stamps, the main thread plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "Data/action_data.h"
#include "Server/ServerMessages.h"
#include "Util/ring_queue.h"

class ActionDataManager {
public:
    // Beyond this many queued actions the oldest is dropped for each new one: actions that
    // arrive outside a battle wait for the next one's frames.
    static constexpr std::size_t kCapacity = 256;
    // A frame this late past an action's stamp drops it without sound.
    static constexpr std::uint64_t kSoundWindowMs = 75;

    // Network thread: queues the action stamped with the newest sync's time; an eat of
    // nothing (type 5, `other` 0) is ignored.
    void addData(const game::s2c_action& message);
    // Network thread, after every world sync, with the newest snapshot's server time.
    void setMostRecentTimeStamp(std::uint64_t time);
    // Main thread, for each new current frame: takes out the actions the frame has reached and
    // sounds the last of them unless the frame is too late for it.
    void onFrameUpdated(std::uint64_t frameTime);

private:
    // The caller holds _mutex.
    std::optional<client::action_data> getLastActionDataBefore(std::uint64_t frameTime);

    ring_queue<client::action_data, kCapacity> _actions;
    std::mutex _mutex;
    std::uint64_t _mostRecentTimeStamp = 0;
};
