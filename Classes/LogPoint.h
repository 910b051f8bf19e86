// The telemetry record: at every login one form-style line about the player, the device, the
// version and the game server is logged and posted to the telemetry endpoint. The reply is not
// read, and a failed post changes nothing.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

class AccountDataManager;

class LogPoint {
public:
    // What the record tells of the client besides the device.
    struct Client {
        std::uint64_t uid = 0;
        // The connection's remote address.
        std::string serverIP;
        // The game server's host; "" when none is named.
        std::string host;
    };

    // The body is cut to this many characters.
    static constexpr std::size_t kMaxRecordLength = 8190;

    static LogPoint& GetSingle();

    // Makes every login answer of `accounts` post the "LOGIN" record; the launch calls it.
    static void postAtEveryLogin(AccountDataManager& accounts);

    // The record of the data hub's player and connection; the login answer sends it on the
    // network thread, the only thread on which the connection tells its remote address.
    std::string getParamString(const std::string& step, const std::string& ext);
    // The record of `client` at `step` (`ext` "" is sent as "{}"), logged and posted to the
    // endpoint's "/client/loading"; returns it. Any thread.
    std::string getParamString(const Client& client, const std::string& step,
                               const std::string& ext);

    // The telemetry endpoint, "http://host[:port]" without a path; the build's setting unless
    // replaced.
    void setEndpoint(std::string url);
    std::string getEndpoint() const;

private:
    LogPoint();

    void post(const std::string& record) const;

    mutable std::mutex _mutex;
    std::string _endpoint;
};
