// The accounts of the practice server, kept for the length of its run. An account gets a login
// token at its first login and is found by it again; it holds what the client keeps up to date
// (names, portrait, the user-data string, which is stored unread) and the experience and career
// counters that games add to.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Server/ClientMessages.h"
#include "Server/GameRecords.h"

class PracticeAccounts {
public:
    // A new account's rating.
    static constexpr float kStartRating = 1000;

    struct GameResult {
        double experience = 0;
        bool won = false;
        std::uint32_t eaten = 0;
        std::uint32_t kills = 0;
        double largestMass = 0;
    };

    // The account of a known token. Any other token, the empty one included, opens a new
    // account: empty names and user-data string, no experience, the start rating; `issued` is
    // then its new token, else the token given.
    const game::account_info& logIn(const std::string& token, std::string& issued);
    // Null when no account has the id.
    const game::account_info* find(std::uint64_t uid) const;
    // The short record, with `status` 1 for an account online and 0 otherwise.
    game::account_info_main shortRecord(std::uint64_t uid, bool online) const;
    // The fields sent replace the stored ones. The client's writer leaves empty strings off the
    // wire, so an empty field was not sent and keeps what is stored.
    void update(std::uint64_t uid, const game::c2s_update_account& update);
    void addResult(std::uint64_t uid, const GameResult& result);

private:
    static std::string newToken();

    std::map<std::uint64_t, game::account_info> _accounts;
    std::map<std::string, std::uint64_t> _uidOfToken;
    std::uint64_t _nextUid = 10001;
};
