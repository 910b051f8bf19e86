// Names the game server the data hub connects to, and keeps a small table of candidate servers
// that it can probe by a timed TCP connect. The server it names is the configured host, whatever
// the table, the probes or the hand-made selection say.
#pragma once

#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Server/IServerStub.h"
#include "Util/contiguous_hash.h"

// One row of the server table.
struct ServerStatus {
    // The probe of this row is running, or failed.
    static constexpr std::uint64_t kUnanswered = ~std::uint64_t{0};

    std::string ip;
    std::string name;
    // 0 never probed, else the connect time of the last answered probe in whole milliseconds,
    // or kUnanswered.
    std::uint64_t ms = 0;
};

class ServerSelector {
public:
    using ServerTable = contiguous_hash<chash_map_config_t<std::string, ServerStatus>>;

    // The callback runs on the probe thread with the selector's lock held: it must not call
    // back into the selector.
    explicit ServerSelector(std::function<void(std::string)> serverFoundCallback,
                            std::string service = kGameService);
    // Cancels a sweep still running and waits for its thread.
    ~ServerSelector();
    ServerSelector(const ServerSelector&) = delete;
    ServerSelector& operator=(const ServerSelector&) = delete;

    // The configured game-server host; takes no lock.
    std::string getServer() const;
    void setSelectServer(std::string address);
    ServerTable getServerStatus() const;

    // Starts a sweep of probes over every row and returns at once; a sweep still running is
    // cancelled first.
    void ping();
    void onConnectOK(std::string address, std::uint64_t ms);
    void onConnectFailed(std::string address);

private:
    struct Sweep;

    void onServerFound();
    void startProbe(Sweep& sweep, const std::string& address);
    void runPingThread(Sweep& sweep);
    void handleResolve(Sweep& sweep, const std::string& address, std::uint64_t start,
                       const asio::error_code& error,
                       const asio::ip::tcp::resolver::results_type& endpoints);
    void handleConnect(const std::string& address, std::uint64_t start,
                       asio::ip::tcp::socket& socket, const asio::error_code& error);
    void finishSweep();

    ServerTable _servers;
    std::string _firstServer;
    // Chosen by hand; nothing reads it.
    std::string _selectedServer;
    mutable std::mutex _mutex;
    std::function<void(std::string)> _serverFoundCallback;
    std::string _service;
    std::unique_ptr<Sweep> _sweep;
};
