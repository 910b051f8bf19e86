// Accounts by id and by token, and what games add to them.
#include "tools/practice/PracticeAccounts.h"

#include <algorithm>
#include <cstdio>
#include <random>

// Keeps the accounts in two maps, records by id and ids by token, and changes the records in
// place. A first login adds one entry to each map, so an id found through a token has its record.
// Nothing is removed and std::map does not move its elements, so the references and pointers
// handed out stay good as long as this object, and show later changes.
const game::account_info& PracticeAccounts::logIn(const std::string& token, std::string& issued) {
    const auto known = _uidOfToken.find(token);
    if (known != _uidOfToken.end()) {
        issued = token;
        return _accounts.at(known->second);
    }
    game::account_info account;
    account.main.uid = _nextUid++;
    // With the start rating of 1000 this stores 1200, 800, 1000 and 0.
    account.main.elo = game::elo_info{kStartRating + 200, kStartRating - 200, kStartRating, 0};
    issued = newToken();
    _uidOfToken.emplace(issued, account.main.uid);
    return _accounts.emplace(account.main.uid, account).first->second;
}

const game::account_info* PracticeAccounts::find(std::uint64_t uid) const {
    const auto found = _accounts.find(uid);
    return found == _accounts.end() ? nullptr : &found->second;
}

game::account_info_main PracticeAccounts::shortRecord(std::uint64_t uid, bool online) const {
    const game::account_info* account = find(uid);
    if (account == nullptr) {
        return game::account_info_main{};
    }
    // A copy, so the status is worked out for each caller and does not enter the stored account.
    game::account_info_main record = account->main;
    record.status = online ? 1 : 0;
    return record;
}

void PracticeAccounts::update(std::uint64_t uid, const game::c2s_update_account& update) {
    const auto found = _accounts.find(uid);
    if (found == _accounts.end()) {
        return;
    }
    game::account_info& account = found->second;
    const auto keep = [](std::string& stored, const std::string& sent) {
        if (!sent.empty()) {
            stored = sent;
        }
    };
    keep(account.nickname, update.nickname);
    keep(account.main.face, update.face);
    keep(account.custom_face, update.custom_face);
    keep(account.userdata, update.userdata);
    keep(account.main.name, update.name);
}

void PracticeAccounts::addResult(std::uint64_t uid, const GameResult& result) {
    const auto found = _accounts.find(uid);
    if (found == _accounts.end()) {
        return;
    }
    game::account_info& account = found->second;
    account.main.exp += result.experience;
    game::achievement_info& career = account.achievement;
    ++career.game_count;
    career.win_count += result.won ? 1 : 0;
    career.eat_count += result.eaten;
    career.kill_count += result.kills;
    // The other counters add up over games; this one keeps the best single game.
    career.max_weight = std::max(career.max_weight, result.largestMass);
}

// A token is a login: it comes from the system's random source, not from the world's
// generator, whose start value anyone may know.
std::string PracticeAccounts::newToken() {
    std::random_device source;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the closing zero. Padding keeps the length fixed: 255 becomes
        // 000000ff, and four words make 32 characters.
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(source()));
        token += word;
    }
    return token;
}
