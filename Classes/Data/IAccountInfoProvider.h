// How the team data asks the account manager for short account records without depending on
// it. Answers come back on the main thread, in the account manager's tick.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Server/GameRecords.h"

class IAccountInfoProvider {
public:
    // The code is 0 for an answer with every record asked for, in the order asked; another code
    // (a query that timed out) comes with the records found by then, perhaps fewer than asked.
    using CompactCallback =
        std::function<void(unsigned code, std::vector<game::account_info_main> records)>;

    // A numbered one-shot query; called from the network thread.
    virtual void getAccountInfos(const std::vector<std::uint64_t>& ids,
                                 CompactCallback callback) = 0;
    // The one query for the recent teammates: a second call replaces the first's callback.
    virtual void getRecentBuddies(const std::vector<std::uint64_t>& ids,
                                  CompactCallback callback) = 0;

protected:
    // Never destroyed through this interface.
    ~IAccountInfoProvider() = default;
};
