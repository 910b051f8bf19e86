// A loopback port where every connect is refused, held for as long as the object lives.
// A socket bound without listening keeps the port from any other test's listener, which a
// listener opened and closed to find a free port does not.
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <string>

class RefusingPort {
public:
    RefusingPort() : _socket(_loop, asio::ip::tcp::v4()) {
        _socket.bind({asio::ip::address_v4::loopback(), 0});
    }

    std::string port() const { return std::to_string(_socket.local_endpoint().port()); }

private:
    asio::io_context _loop;
    asio::ip::tcp::socket _socket;
};
