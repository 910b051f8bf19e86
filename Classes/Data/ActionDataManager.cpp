/*
 * Incoming actions are queued under the time of the newest world sync, and each new frame takes
 * out the ones it has reached and sounds at most the last of them. One mutex guards the queue and
 * the stamp.
 */
#include "Data/ActionDataManager.h"

#include "Platform/SoundManager.h"

void ActionDataManager::addData(const game::s2c_action& message) {
    if (message.type == ActionEat && message.other == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _actions.push_back(client::action_data{_mostRecentTimeStamp, message.type, message.other});
}

void ActionDataManager::setMostRecentTimeStamp(std::uint64_t time) {
    std::lock_guard<std::mutex> lock(_mutex);
    _mostRecentTimeStamp = time;
}

void ActionDataManager::onFrameUpdated(std::uint64_t frameTime) {
    std::lock_guard<std::mutex> lock(_mutex);
    // What comes back is never later than the frame, so the unsigned subtraction below cannot
    // wrap: a stamp of 1000 still sounds at frame time 1074 but not at 1075.
    const std::optional<client::action_data> reached = getLastActionDataBefore(frameTime);
    // The sound layer takes no lock, so calling it under ours cannot deadlock.
    if (reached && frameTime - reached->time < kSoundWindowMs) {
        SoundManager::instance().onAction(reached->type);
    }
}

std::optional<client::action_data> ActionDataManager::getLastActionDataBefore(
    std::uint64_t frameTime) {
    std::optional<client::action_data> last;
    while (!_actions.empty() && _actions.front().time <= frameTime) {
        last = _actions.front();
        _actions.pop_front();
    }
    return last;
}
