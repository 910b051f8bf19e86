// The server selection: the configured host, the server table, and probe sweeps against
// loopback listeners.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Server/ServerSelector.h"
#include "support/LogCapture.h"
#include "support/RefusingPort.h"

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

// The server-found calls, as the probe thread makes them.
class FoundServers {
public:
    // The returned callable keeps a pointer to this object, so the object must outlive the
    // selector whose probe thread calls it. Each test declares it before the selector for that
    // reason: locals are destroyed in reverse order.
    std::function<void(std::string)> callback() {
        return [this](std::string address) {
            std::lock_guard<std::mutex> lock(mutex_);
            found_.push_back(std::move(address));
            // A call that comes before anyone waits is not lost, because waitForOne() checks the
            // list itself under the same mutex.
            changed_.notify_all();
        };
    }
    // Hands out a copy made under the lock, so a test can look through it while the probe thread
    // may still add to the list.
    std::vector<std::string> found() {
        std::lock_guard<std::mutex> lock(mutex_);
        return found_;
    }
    // Returns at once if an address is already there, and false after 10 seconds without one. It
    // takes nothing out of the list.
    bool waitForOne() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 10s, [this] { return !found_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> found_;
};

// Polls every 5 ms until the fragment has been logged at least `count` times, and gives up with
// false after 10 seconds.
bool waitForLog(const LogCapture& log, const std::string& fragment, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (log.count(fragment) < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Listening sockets on several loopback addresses and one port: the kernel completes the
// handshake of a probe without anyone accepting.
class Listeners {
public:
    explicit Listeners(const std::vector<std::string>& addresses) {
        // The port is free at the first address but may be taken at a later one, so the whole set
        // is tried again, up to 20 times.
        for (int attempt = 0; attempt < 20 && acceptors_.empty(); ++attempt) {
            if (!listenOnAll(addresses)) {
                // Closes the sockets of a half-finished try and makes the loop condition true
                // again, so the next try starts with a new port.
                acceptors_.clear();
            }
        }
    }
    // Needs at least one open acceptor. They all share one port, so the first speaks for the rest.
    std::string service() const {
        return std::to_string(acceptors_.front()->local_endpoint().port());
    }

private:
    bool listenOnAll(const std::vector<std::string>& addresses) {
        unsigned short port = 0;
        for (const std::string& address : addresses) {
            auto acceptor = std::make_unique<tcp::acceptor>(loop_);
            asio::error_code error;
            const tcp::endpoint endpoint(asio::ip::make_address(address), port);
            acceptor->open(endpoint.protocol(), error);
            acceptor->bind(endpoint, error);
            if (error) {
                return false;
            }
            acceptor->listen(asio::socket_base::max_listen_connections, error);
            port = acceptor->local_endpoint().port();
            acceptors_.push_back(std::move(acceptor));
        }
        return true;
    }

    // The acceptors refer to this context, so it is declared before them and destroyed after them.
    asio::io_context loop_;
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors_;
};

TEST(ServerSelector, AFreshSelectorHoldsTheLocalRowAndNamesTheConfiguredHost) {
    // No sweep is started in this test, so the null callback is not needed.
    ServerSelector selector(nullptr);
    const ServerSelector::ServerTable table = selector.getServerStatus();
    ASSERT_EQ(table.size(), 1u);
    const ServerStatus& row = table.begin()->second;
    EXPECT_EQ(table.begin()->first, "127.0.0.1");
    EXPECT_EQ(row.ip, "127.0.0.1");
    EXPECT_EQ(row.name, "本地");
    EXPECT_EQ(row.ms, 0u);
    EXPECT_EQ(selector.getServer(), RONDIVEL_GAME_SERVER_HOST);
    EXPECT_FALSE(selector.getServer().empty());
}

TEST(ServerSelector, AHandMadeSelectionAddsARowAndLeavesTheServerUnchanged) {
    ServerSelector selector(nullptr);
    // This address already has its row, so two selections must end in two rows, not three, and the
    // row keeps its name.
    selector.setSelectServer("127.0.0.1");
    selector.setSelectServer("10.1.2.3");
    const ServerSelector::ServerTable table = selector.getServerStatus();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.find("127.0.0.1")->second.name, "本地");
    const ServerStatus& added = table.find("10.1.2.3")->second;
    EXPECT_EQ(added.ip, "10.1.2.3");
    EXPECT_EQ(added.name, "10.1.2.3");
    EXPECT_EQ(added.ms, 0u);
    EXPECT_EQ(selector.getServer(), RONDIVEL_GAME_SERVER_HOST);
}

TEST(ServerSelector, ASweepWithTwoAnswersCallsBackOnceWithTheFirst) {
    LogCapture log;
    const Listeners listeners({"127.0.0.1", "127.0.0.2"});
    FoundServers found;
    ServerSelector selector(found.callback(), listeners.service());
    selector.setSelectServer("127.0.0.2");
    selector.ping();
    ASSERT_TRUE(found.waitForOne());
    // The callback count is read only after both answers are logged; read earlier, it could miss a
    // wrong second call.
    ASSERT_TRUE(waitForLog(log, "response from ", 2));
    EXPECT_EQ(found.found().size(), 1u);
    // Either address may answer first, so the log is checked against the one that was reported.
    EXPECT_NE(log.count("response from " + found.found().front() + " in "), 0u);
    for (const auto& row : selector.getServerStatus()) {
        EXPECT_NE(row.second.ms, ServerStatus::kUnanswered) << row.first;
    }
    EXPECT_EQ(log.count("ping 127.0.0.1:" + listeners.service()), 1u);
    EXPECT_EQ(selector.getServer(), RONDIVEL_GAME_SERVER_HOST);
}

TEST(ServerSelector, ASweepWithoutAnswersMarksEveryRowAndCallsNothing) {
    LogCapture log;
    const RefusingPort refusing;
    FoundServers found;
    ServerSelector selector(found.callback(), refusing.port());
    selector.ping();
    // With no callback to wait for, the failure's log line is the sign that the row can be read.
    ASSERT_TRUE(waitForLog(log, "connect 127.0.0.1 failed, ec=(", 1));
    EXPECT_EQ(selector.getServerStatus().find("127.0.0.1")->second.ms, ServerStatus::kUnanswered);
    EXPECT_TRUE(found.found().empty());
}

TEST(ServerSelector, ANewSweepOrTheDestructorEndsTheSweepBefore) {
    LogCapture log;
    const Listeners listeners({"127.0.0.1"});
    FoundServers found;
    auto selector = std::make_unique<ServerSelector>(found.callback(), listeners.service());
    selector->ping();
    // Starts a second sweep while the first may still be running. The test has no check on the
    // outcome of this: it passes if the calls return and the callback comes.
    selector->ping();
    ASSERT_TRUE(found.waitForOne());
    selector->ping();
    // Destroys the selector straight after a new sweep began, while the callback's target and the
    // listeners still exist.
    selector.reset();
}

}  // namespace
