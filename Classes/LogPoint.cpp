/*
 * Builds one form-style line about the client and posts it over HTTP. The short getParamString
 * gathers player, remote address and host from the data hub into a Client and hands it to the long
 * one, which formats, logs, posts and returns the record. postAtEveryLogin ties the short one to
 * the login answer. The endpoint is the one piece of state kept between calls, guarded by a mutex.
 */
#include "LogPoint.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "Data/DataManager.h"
#include "Platform/JniController.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace {

constexpr char kPath[] = "/client/loading";
// The record names the game server's service as it stands in the protocol.
constexpr int kReportedPort = 9876;
constexpr char kNoHost[] = "0.0.0.0";

// Right-aligns the number in 64 columns: 42 becomes 62 spaces and then 42. The largest 64-bit
// value has 20 digits, so the text is 64 characters long and fits the buffer with its terminator.
std::string paddedUid(std::uint64_t uid) {
    char text[80];
    std::snprintf(text, sizeof text, "%64" PRIu64, uid);
    return text;
}

}  // namespace

LogPoint& LogPoint::GetSingle() {
    static LogPoint single;
    return single;
}

LogPoint::LogPoint() : _endpoint(RONDIVEL_TELEMETRY_URL) {}

void LogPoint::postAtEveryLogin(AccountDataManager& accounts) {
    accounts.setLoginObserver([] { GetSingle().getParamString("LOGIN", ""); });
}

std::string LogPoint::getParamString(const std::string& step, const std::string& ext) {
    DataManager& hub = ISingleton<DataManager>::instance();
    Client client;
    client.uid = hub._accountDataManager.getAccountInfo().info.main.uid;
    if (const std::shared_ptr<IServerStub> connection = hub.getServerStub()) {
        client.serverIP = connection->selfIP();
    }
    if (const ServerSelector* selector = hub._serverSelector.load()) {
        client.host = selector->getServer();
    }
    return getParamString(client, step, ext);
}

std::string LogPoint::getParamString(const Client& client, const std::string& step,
                                     const std::string& ext) {
    char record[kMaxRecordLength + 1];
    // ext stands last, so an overlong record loses the end of ext first.
    std::snprintf(record, sizeof record,
                  "uid=%s&prod=4&deviceId=%s&country=%s&ip=%s&version=%s&platform=%s&step=%s"
                  "&connection=%s:%d:%s&networkStatus=%d&gaid=%s&ext=%s",
                  paddedUid(client.uid).c_str(), GetDeviceUid().c_str(), "ID",
                  client.serverIP.c_str(), GetVer().c_str(), GetPlatform().c_str(), step.c_str(),
                  client.host.empty() ? kNoHost : client.host.c_str(), kReportedPort, "undef", 1,
                  "gaid", ext.empty() ? "{}" : ext.c_str());
    engine::log("LogPoint: %s", record);
    post(record);
    return record;
}

void LogPoint::setEndpoint(std::string url) {
    std::lock_guard<std::mutex> lock(_mutex);
    _endpoint = std::move(url);
}

std::string LogPoint::getEndpoint() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _endpoint;
}

void LogPoint::post(const std::string& record) const {
    engine::HttpRequest request;
    request.url = getEndpoint() + kPath;
    request.method = engine::HttpRequest::Method::POST;
    request.body = record;
    engine::HttpClient::getInstance().send(std::move(request));
}
