// An account manager that only takes note: every query is kept with its ids, its callback and
// the thread that asked, and the test answers it later, as the account tick would, with the
// records and the code it chooses. Queries may arrive from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Data/IAccountInfoProvider.h"

class FakeAccountInfoProvider : public IAccountInfoProvider {
public:
    enum class Kind { Numbered, RecentBuddies };

    struct Query {
        Kind kind;
        std::vector<std::uint64_t> ids;
        CompactCallback callback;
        std::thread::id thread;
    };

    void getAccountInfos(const std::vector<std::uint64_t>& ids, CompactCallback callback) override {
        keep(Kind::Numbered, ids, std::move(callback));
    }
    void getRecentBuddies(const std::vector<std::uint64_t>& ids,
                          CompactCallback callback) override {
        keep(Kind::RecentBuddies, ids, std::move(callback));
    }

    std::vector<Query> queries() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _queries;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _queries.size();
    }

    // Calls query `index` back on the caller's thread with short records made of its ids
    // (name "user <uid>"), or with no records when the code is not 0.
    void answer(std::size_t index, unsigned code = 0) const {
        const Query query = queries().at(index);
        std::vector<game::account_info_main> records;
        if (code == 0) {
            for (const std::uint64_t uid : query.ids) {
                records.push_back(recordOf(uid));
            }
        }
        query.callback(code, std::move(records));
    }

    static game::account_info_main recordOf(std::uint64_t uid) {
        game::account_info_main record;
        record.uid = uid;
        record.name = "user " + std::to_string(uid);
        record.status = 1;
        return record;
    }

private:
    void keep(Kind kind, const std::vector<std::uint64_t>& ids, CompactCallback callback) {
        std::lock_guard<std::mutex> lock(_mutex);
        _queries.push_back(Query{kind, ids, std::move(callback), std::this_thread::get_id()});
    }

    mutable std::mutex _mutex;
    std::vector<Query> _queries;
};
