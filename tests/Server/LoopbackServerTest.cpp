// The tests' loopback game server itself: it must go cleanly whatever its client is doing, or
// every test that uses it reports its leftovers.
#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

TEST(LoopbackServerLife, GoesWithAWriteToAClientThatReadsNothingStillInProgress) {
    asio::io_context loop;
    asio::ip::tcp::socket client(loop);
    {
        LoopbackServer server;
        const auto port = static_cast<unsigned short>(std::stoi(server.service()));
        client.connect({asio::ip::address_v4::loopback(), port});
        ASSERT_TRUE(server.waitForClients(1, 2s));
        // Far more than the sockets' buffers hold, so the server's write cannot complete.
        for (int piece = 0; piece < 64; ++piece) {
            server.sendRaw(std::vector<std::uint8_t>(65536, 0));
        }
        std::this_thread::sleep_for(100ms);
    }
    // Under the leak checker, what the server left behind fails this program at its exit.
    SUCCEED();
}

}  // namespace
