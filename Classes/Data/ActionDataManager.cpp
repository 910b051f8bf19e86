#include "Data/ActionDataManager.h"

namespace {

constexpr std::uint32_t kEat = 5;

}  // namespace

void ActionDataManager::addData(const game::s2c_action& message) {
    if (message.type == kEat && message.other == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_actions.size() == kCapacity) {
        _actions.pop_front();
    }
    _actions.push_back(client::action_data{_mostRecentTimeStamp, message.type, message.other});
}

void ActionDataManager::setMostRecentTimeStamp(std::uint64_t time) {
    std::lock_guard<std::mutex> lock(_mutex);
    _mostRecentTimeStamp = time;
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
