/*
 * The server's final message is stored and handed out as a whole copy under a mutex, so a reader
 * cannot see a half-written result; the gained experience is a plain difference kept outside that
 * lock.
 */
#include "Data/BattleResultManager.h"

void BattleResultManager::setResult(const game::s2c_end_game& message) {
    std::lock_guard<std::mutex> lock(_mutex);
    _result = message;
}

game::s2c_end_game BattleResultManager::getResult() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _result;
}

void BattleResultManager::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _result.rank.clear();
    _result.time_left = 0;
    _result.exp = 0;
}

void BattleResultManager::setImprovement(const AccountInfo& before, const AccountInfo& after) {
    _gainExp = after.info.main.exp - before.info.main.exp;
}
