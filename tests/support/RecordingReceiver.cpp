/*
 * Turns every receiver call into an Event appended to one list, which tests read as snapshots or
 * wait on. Message handlers go through recordMessage and notices build their event directly; both
 * end in record, which appends under the mutex and wakes the waiters. Hooks come after that,
 * copied under the mutex but called without it. The mutex guards the events and both hooks, since
 * calls may arrive on another thread than the test's.
 */
#include "support/RecordingReceiver.h"

#include "Server/MessageTypes.h"
#include "support/RecordTestTools.h"

namespace type = game::message_type;

void RecordingReceiver::setWhenStarted(std::function<void(IServerStub*)> hook) {
    std::lock_guard<std::mutex> lock(_mutex);
    _whenStarted = std::move(hook);
}

void RecordingReceiver::setWhenMessage(std::function<void(std::uint32_t type)> hook) {
    std::lock_guard<std::mutex> lock(_mutex);
    _whenMessage = std::move(hook);
}

// Returns a copy, so callers can walk it without the lock while more events arrive.
std::vector<RecordingReceiver::Event> RecordingReceiver::events() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _events;
}

// The member pointer picks which field to collect: &Event::type gives the numbers, &Event::text
// the texts. Notices are skipped, so the results hold messages only, in order of arrival.
template <class T>
std::vector<T> RecordingReceiver::ofMessages(T Event::*field) const {
    std::vector<T> values;
    for (const Event& event : events()) {
        if (event.kind == Kind::Message) {
            values.push_back(event.*field);
        }
    }
    return values;
}

std::vector<std::uint32_t> RecordingReceiver::messageTypes() const {
    return ofMessages(&Event::type);
}

std::vector<std::string> RecordingReceiver::messageTexts() const {
    return ofMessages(&Event::text);
}

std::size_t RecordingReceiver::count(Kind kind) const {
    std::size_t n = 0;
    for (const Event& event : events()) {
        n += event.kind == kind ? 1 : 0;
    }
    return n;
}

// The predicate is tested before the first sleep, so events recorded earlier count. It runs with
// the mutex held and must use only the list it is given: calling events() or count() from it would
// lock the same mutex twice.
bool RecordingReceiver::waitUntil(const std::function<bool(const std::vector<Event>&)>& predicate,
                                  std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return predicate(_events); });
}

// Counts from the beginning of the recording, not from this call: to wait for a second Start, pass
// 2. A count of 0 is true at once.
bool RecordingReceiver::waitFor(Kind kind, std::size_t count,
                                std::chrono::milliseconds timeout) const {
    return waitUntil(
        [kind, count](const std::vector<Event>& events) {
            std::size_t n = 0;
            for (const Event& event : events) {
                n += event.kind == kind ? 1 : 0;
            }
            return n >= count;
        },
        timeout);
}

void RecordingReceiver::record(Event event) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _events.push_back(std::move(event));
    }
    // Notified after the lock is released, so a woken waiter can take the mutex without first
    // blocking on this thread.
    _changed.notify_all();
}

// The event is recorded before the hook runs, so the hook finds its own message already in
// events().
template <class R>
void RecordingReceiver::recordMessage(std::uint32_t type, const R& message) {
    record(Event{Kind::Message, type, record_test::text(message), std::this_thread::get_id(),
                 nullptr, message, std::chrono::steady_clock::now()});
    std::function<void(std::uint32_t)> hook;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Calling a copy outside the lock lets the hook read events or set another hook without a
        // deadlock.
        hook = _whenMessage;
    }
    if (hook) {
        hook(type);
    }
}

// In each handler the constant must belong to the message's type: records<R>(type) casts the
// stored copy to R, and std::any_cast throws when they differ.
void RecordingReceiver::onLoginAccount(const game::s2c_login_account& message) {
    recordMessage(type::s2c_login_account, message);
}

void RecordingReceiver::onActionData(const game::s2c_action& message) {
    recordMessage(type::s2c_action, message);
}

// Some operations are named differently from their messages: this one carries s2c_map_sync, and
// onFoundOnlineUser carries s2c_random_online_list.
void RecordingReceiver::onWorldData(const game::s2c_map_sync& message) {
    recordMessage(type::s2c_map_sync, message);
}

void RecordingReceiver::onNewGame(const game::s2c_new_game& message) {
    recordMessage(type::s2c_new_game, message);
}

void RecordingReceiver::onPlayerData(const game::s2c_player_info& message) {
    recordMessage(type::s2c_player_info, message);
}

void RecordingReceiver::onEndGame(const game::s2c_end_game& message) {
    recordMessage(type::s2c_end_game, message);
}

void RecordingReceiver::onAccountInfo(const game::s2c_account_info& message) {
    recordMessage(type::s2c_account_info, message);
}

void RecordingReceiver::onTeamPush(const game::s2c_team_push& message) {
    recordMessage(type::s2c_team_push, message);
}

void RecordingReceiver::onTeamInfo(const game::s2c_team_info& message) {
    recordMessage(type::s2c_team_info, message);
}

void RecordingReceiver::onTeamError(const game::s2c_team_error& message) {
    recordMessage(type::s2c_team_error, message);
}

void RecordingReceiver::onFoundOnlineUser(const game::s2c_random_online_list& message) {
    recordMessage(type::s2c_random_online_list, message);
}

void RecordingReceiver::onTeamStart(const game::s2c_team_start& message) {
    recordMessage(type::s2c_team_start, message);
}

void RecordingReceiver::onBuyItem(const game::s2c_buy_item& message) {
    recordMessage(type::s2c_buy_item, message);
}

void RecordingReceiver::onPropertyInfo(const game::s2c_property_info& message) {
    recordMessage(type::s2c_property_info, message);
}

void RecordingReceiver::onNewObserve(const game::s2c_new_observe& message) {
    recordMessage(type::s2c_new_observe, message);
}

void RecordingReceiver::onNewObserveNotify(const game::s2c_new_observe_notify& message) {
    recordMessage(type::s2c_new_observe_notify, message);
}

// A notice has type 0, no text and an empty record; the int argument is not kept.
void RecordingReceiver::onDataSourceStop(IServerStub* source, int) {
    record(Event{Kind::Stop,
                 0,
                 std::string(),
                 std::this_thread::get_id(),
                 source,
                 {},
                 std::chrono::steady_clock::now()});
}

void RecordingReceiver::onDataSourceStart(IServerStub* source, int) {
    record(Event{Kind::Start,
                 0,
                 std::string(),
                 std::this_thread::get_id(),
                 source,
                 {},
                 std::chrono::steady_clock::now()});
    std::function<void(IServerStub*)> hook;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        hook = _whenStarted;
    }
    // The start hook gets the stub itself, so a test can act on the connection from inside the
    // notice.
    if (hook) {
        hook(source);
    }
}
