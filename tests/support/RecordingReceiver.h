// A receiver that records every call it gets: the notices, each message as text and as a copy,
// the thread it arrived on and when. Tests wait on it with a time-out, and can hook behaviour
// onto the calls.
#pragma once

#include <any>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Server/IDataReceiver.h"

class RecordingReceiver : public IDataReceiver {
public:
    static constexpr std::chrono::milliseconds kWait{10000};

    enum class Kind { Start, Stop, Message };

    struct Event {
        Kind kind;
        std::uint32_t type;  // message type; 0 for a notice
        std::string text;    // the record's fields
        std::thread::id thread;
        IServerStub* stub;  // the notices' stub
        std::any record;    // a copy of the message
        std::chrono::steady_clock::time_point at;
    };

    RecordingReceiver() = default;
    ~RecordingReceiver() = default;
    RecordingReceiver(const RecordingReceiver&) = delete;
    RecordingReceiver& operator=(const RecordingReceiver&) = delete;

    // Hooks run after the call is recorded, on the caller's thread; they may be set while a
    // connection delivers.
    void setWhenStarted(std::function<void(IServerStub*)> hook);
    void setWhenMessage(std::function<void(std::uint32_t type)> hook);

    std::vector<Event> events() const;
    std::vector<std::uint32_t> messageTypes() const;
    std::vector<std::string> messageTexts() const;
    // Copies of the messages of one type, in the order they arrived.
    template <class R>
    std::vector<R> records(std::uint32_t type) const {
        std::vector<R> copies;
        for (const Event& event : events()) {
            if (event.kind == Kind::Message && event.type == type) {
                copies.push_back(std::any_cast<R>(event.record));
            }
        }
        return copies;
    }
    std::size_t count(Kind kind) const;
    // True once the predicate holds for the events, false after the time-out.
    bool waitUntil(const std::function<bool(const std::vector<Event>&)>& predicate,
                   std::chrono::milliseconds timeout = kWait) const;
    bool waitFor(Kind kind, std::size_t count, std::chrono::milliseconds timeout = kWait) const;

    void onLoginAccount(const game::s2c_login_account& message) override;
    void onActionData(const game::s2c_action& message) override;
    void onWorldData(const game::s2c_map_sync& message) override;
    void onNewGame(const game::s2c_new_game& message) override;
    void onPlayerData(const game::s2c_player_info& message) override;
    void onEndGame(const game::s2c_end_game& message) override;
    void onAccountInfo(const game::s2c_account_info& message) override;
    void onTeamPush(const game::s2c_team_push& message) override;
    void onTeamInfo(const game::s2c_team_info& message) override;
    void onTeamError(const game::s2c_team_error& message) override;
    void onFoundOnlineUser(const game::s2c_random_online_list& message) override;
    void onTeamStart(const game::s2c_team_start& message) override;
    void onBuyItem(const game::s2c_buy_item& message) override;
    void onPropertyInfo(const game::s2c_property_info& message) override;
    void onNewObserve(const game::s2c_new_observe& message) override;
    void onNewObserveNotify(const game::s2c_new_observe_notify& message) override;
    void onDataSourceStop(IServerStub* source, int code) override;
    void onDataSourceStart(IServerStub* source, int code) override;

private:
    template <class R>
    void recordMessage(std::uint32_t type, const R& message);
    template <class T>
    std::vector<T> ofMessages(T Event::*field) const;
    void record(Event event);

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::vector<Event> _events;
    std::function<void(IServerStub*)> _whenStarted;
    std::function<void(std::uint32_t type)> _whenMessage;
};
