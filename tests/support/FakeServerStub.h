// A connection that sends nothing: it records every request with the thread that made it, plays
// a scripted start(), has no address, and in "down" mode drops requests as a closed socket does.
// Thread-safe; tests read the requests as typed records, as message types or as text.
//
//   auto stub = std::make_shared<FakeServerStub>();
//   std::shared_ptr<IServerStub> connection = stub;
//   manager.setServerStub(connection);
//   ...
//   EXPECT_EQ(stub->recordsOf<game::c2s_player_info>().at(0).id_list, ids);
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Server/IServerStub.h"

class FakeServerStub : public IServerStub {
public:
    struct Request {
        std::uint32_t type;  // the request's message type
        std::any record;     // a copy of the request record
        std::string text;    // its fields, as record_test::text writes them
        std::thread::id thread;
    };

    // What start() answers (true unless set).
    void setStartResult(bool started);
    // While down, requests are dropped unrecorded.
    void setDown(bool down);

    int stopCount() const;
    IDataReceiver* receiver() const;

    std::vector<Request> requests() const;
    std::vector<std::uint32_t> requestTypes() const;
    // How many requests of one message type were recorded.
    std::size_t countOf(std::uint32_t type) const;
    // The recorded requests of one record type, in order.
    template <class Record>
    std::vector<Record> recordsOf() const {
        std::vector<Record> records;
        for (const Request& request : requests()) {
            if (const Record* record = std::any_cast<Record>(&request.record)) {
                records.push_back(*record);
            }
        }
        return records;
    }
    void clearRequests();

    bool start() override;
    void stop() override;
    void onLogin(const game::c2s_login_account& request) override;
    void onSetScreenSize(const game::c2s_screen_size& request) override;
    void onNewGame(const game::c2s_new_game& request) override;
    void onPlayerMove(const game::c2s_player_move& request) override;
    void onPlayerInfoRequest(const game::c2s_player_info& request) override;
    void onPlayerSplit(const game::c2s_player_split& request) override;
    void onPlayerEmit(const game::c2s_player_emit& request) override;
    void onAccountInfoRequest(const game::c2s_account_info& request) override;
    void onTeamCreate(const game::c2s_team_create& request) override;
    void onTeamLeave(const game::c2s_team_leave& request) override;
    void onTeamInvite(const game::c2s_team_invite& request) override;
    void onTeamKick(const game::c2s_team_kick& request) override;
    void onTeamAccept(const game::c2s_team_accept& request) override;
    void onUpdateAccount(const game::c2s_update_account& request) override;
    void onFindOnlineUsers(const game::c2s_random_online_list& request) override;
    void onEndGame(const game::c2s_end_game& request) override;
    void onBuyItem(const game::c2s_buy_item& request) override;
    void onPropertyInfo(const game::c2s_property_info& request) override;
    void onNewObserve(const game::c2s_new_observe& request) override;
    void setDataReceiver(IDataReceiver* receiver) override;
    std::string selfIP() override;

private:
    template <class Record>
    void record(std::uint32_t type, const Record& request);

    mutable std::mutex _mutex;
    std::vector<Request> _requests;
    bool _startResult = true;
    bool _down = false;
    int _stops = 0;
    IDataReceiver* _receiver = nullptr;
};
