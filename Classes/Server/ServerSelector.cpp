// The server selection: the configured host, the server table and the probe sweeps, which run
// on a thread and an event loop of their own.
#include "Server/ServerSelector.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace {

std::uint64_t wallClockMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

// One sweep of probes; its loop runs until the last probe has finished.
struct ServerSelector::Sweep {
    asio::io_context loop;
    // Bound to loop, so it must stay declared below it: members are destroyed in reverse order.
    asio::ip::tcp::resolver resolver{loop};
    std::thread thread;
};

ServerSelector::ServerSelector(std::function<void(std::string)> serverFoundCallback,
                               std::string service)
    : _serverFoundCallback(std::move(serverFoundCallback)), _service(std::move(service)) {
    _servers["127.0.0.1"] = ServerStatus{"127.0.0.1", "本地", 0};
}

// The probe thread uses the table and the mutex, so it must have ended before the members are
// destroyed.
ServerSelector::~ServerSelector() { finishSweep(); }

std::string ServerSelector::getServer() const { return RONDIVEL_GAME_SERVER_HOST; }

void ServerSelector::setSelectServer(std::string address) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A known address keeps its row, name and last time; a new one gets a row named after itself
    // and joins the next sweep.
    if (_servers.find(address) == _servers.end()) {
        _servers[address] = ServerStatus{address, address, 0};
    }
    _selectedServer = std::move(address);
}

ServerSelector::ServerTable ServerSelector::getServerStatus() const {
    // The copy is made under the lock, so a caller can go through it while probes write to the
    // table.
    std::lock_guard<std::mutex> lock(_mutex);
    return _servers;
}

void ServerSelector::ping() {
    // Must come before _mutex is taken: handlers on the old probe thread lock it too, so joining
    // that thread while holding it could deadlock.
    finishSweep();
    std::vector<std::string> addresses;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Empty again, so that the first answer of this sweep reaches the callback; a selection
        // made by hand is dropped as well.
        _firstServer.clear();
        _selectedServer.clear();
        for (auto& row : _servers) {
            row.second.ms = ServerStatus::kUnanswered;
            addresses.push_back(row.first);
        }
    }
    _sweep = std::make_unique<Sweep>();
    // Probes are queued before the thread starts, because run() returns at once when the loop has
    // no work.
    for (const std::string& address : addresses) {
        startProbe(*_sweep, address);
    }
    try {
        _sweep->thread = std::thread(&ServerSelector::runPingThread, this, std::ref(*_sweep));
    } catch (const std::exception& e) {
        // Without a thread the queued probes never run and their rows stay kUnanswered;
        // finishSweep copes, as it joins only a joinable thread.
        std::cerr << "Exception: " << e.what() << "\n";
    }
}

void ServerSelector::startProbe(Sweep& sweep, const std::string& address) {
    try {
        const std::uint64_t start = wallClockMs();
        engine::log("ping %s:%s", address.c_str(), _service.c_str());
        // The handler copies address because ping's list may be gone when it runs; sweep can be a
        // reference because finishSweep joins the thread before freeing it.
        sweep.resolver.async_resolve(
            address, _service,
            [this, &sweep, address, start](const asio::error_code& error,
                                           const asio::ip::tcp::resolver::results_type& found) {
                handleResolve(sweep, address, start, error, found);
            });
    } catch (const std::exception& e) {
        std::cerr << "Exception: " << e.what() << "\n";
    }
}

void ServerSelector::runPingThread(Sweep& sweep) {
    for (;;) {
        try {
            // An exception from a handler leaves run(), which may be called again without a
            // restart, so the remaining probes still finish.
            sweep.loop.run();
            return;
        } catch (const std::exception& e) {
            engine::log("exception on the ping thread: %s", e.what());
        } catch (...) {
            engine::log("unknown exception on the ping thread");
        }
    }
}

void ServerSelector::handleResolve(Sweep& sweep, const std::string& address, std::uint64_t start,
                                   const asio::error_code& error,
                                   const asio::ip::tcp::resolver::results_type& endpoints) {
    if (error) {
        onConnectFailed(address);
        engine::log("resolve %s failed, ec=(%d) %s", address.c_str(), error.value(),
                    error.message().c_str());
        return;
    }
    // The handler's copy of this pointer keeps the socket alive while the endpoints are tried in
    // turn.
    auto socket = std::make_shared<asio::ip::tcp::socket>(sweep.loop);
    asio::async_connect(*socket, endpoints,
                        [this, address, start, socket](const asio::error_code& failure,
                                                       const asio::ip::tcp::endpoint&) {
                            handleConnect(address, start, *socket, failure);
                        });
}

void ServerSelector::handleConnect(const std::string& address, std::uint64_t start,
                                   asio::ip::tcp::socket& socket, const asio::error_code& error) {
    if (error) {
        onConnectFailed(address);
        engine::log("connect %s failed, ec=(%d) %s", address.c_str(), error.value(),
                    error.message().c_str());
        return;
    }
    // The start was taken before the name lookup, so the time covers lookup and connect: 1000 to
    // 1045 gives 45.
    onConnectOK(address, wallClockMs() - start);
    asio::error_code ignored;
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

void ServerSelector::onConnectOK(std::string address, std::uint64_t ms) {
    std::lock_guard<std::mutex> lock(_mutex);
    _servers[address].ms = ms;
    engine::log("response from %s in %llu ms", address.c_str(),
                static_cast<unsigned long long>(ms));
    // With answers after 30 and 45 ms the callback runs once, for the first; address is moved only
    // after the table and log have used it.
    if (_firstServer.empty()) {
        _firstServer = std::move(address);
        onServerFound();
    }
}

void ServerSelector::onConnectFailed(std::string address) {
    std::lock_guard<std::mutex> lock(_mutex);
    _servers[address].ms = ServerStatus::kUnanswered;
}

void ServerSelector::onServerFound() {
    if (_serverFoundCallback) {
        _serverFoundCallback(_firstServer);
    }
}

void ServerSelector::finishSweep() {
    if (!_sweep) {
        return;
    }
    // Stopping first keeps the join from waiting on slow lookups or connects; handlers not yet run
    // are destroyed uncalled with the loop.
    _sweep->loop.stop();
    if (_sweep->thread.joinable()) {
        _sweep->thread.join();
    }
    _sweep.reset();
}
