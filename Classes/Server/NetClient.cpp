// The game connection's asynchronous chain: resolve, connect, then read and decode without
// pause, with one write at a time of everything queued, and one close notice when the last
// operation has ended.
#include "Server/NetClient.h"

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/system_error.hpp>
#include <asio/write.hpp>
#include <iostream>
#include <iterator>
#include <utility>

#include "Server/IClientManager.h"
#include "Server/IDataReceiver.h"
#include "Server/MessageTypes.h"
#include "engine/Log.h"

namespace type = game::message_type;

std::shared_ptr<NetClient> NetClient::create(asio::io_context& loop, const std::string& host,
                                             const std::string& service, IDataReceiver* receiver,
                                             IClientManager* manager) {
    // The resolve is posted instead of being started in the constructor, because pending() calls
    // shared_from_this(), which works only once a shared_ptr owns the object. The posted handler
    // holds a reference, so the client lives at least until doResolve() has run.
    auto client = std::make_shared<NetClient>(Key{}, loop, receiver, manager);
    asio::post(loop, [client, host, service] { client->doResolve(host, service); });
    return client;
}

// _deletor owns no object; it exists for its deleter, which runs doClose() when the last copy is
// released. The deleter captures a plain this, because a shared pointer to the client stored in
// its own member would keep it alive forever.
NetClient::NetClient(Key, asio::io_context& loop, IDataReceiver* receiver, IClientManager* manager)
    : _ioService(loop),
      _resolver(loop),
      _socket(loop),
      _receiver(receiver),
      _manager(manager),
      _readData(std::make_shared<MessageData>()),
      _deletor(nullptr, [this](void*) { doClose(); }) {
    _readData->setDataReceiver(receiver);
}

NetClient::~NetClient() {
    // A connection dropped without stop gives no notice: its manager may be gone.
    _manager = nullptr;
    _deletor.reset();
}

// There is nothing left to start, as create() has already posted the resolve.
bool NetClient::start() { return true; }

// Receiver and manager are cleared before abort(), which may release the last copy of _deletor and
// run doClose() at once. A stopped connection therefore gives its manager no close notice. The
// members are changed without a lock, so this belongs on the thread that runs the loop.
void NetClient::stop() {
    _receiver = nullptr;
    _manager = nullptr;
    _readData->setDataReceiver(nullptr);
    abort();
}

// This and the request methods below only pair a record with its type id. send() accepts any
// combination, so the compiler does not notice an id that belongs to another record.
void NetClient::onLogin(const game::c2s_login_account& request) {
    send(request, type::c2s_login_account);
}

void NetClient::onSetScreenSize(const game::c2s_screen_size& request) {
    send(request, type::c2s_screen_size);
}

void NetClient::onNewGame(const game::c2s_new_game& request) { send(request, type::c2s_new_game); }

void NetClient::onPlayerMove(const game::c2s_player_move& request) {
    send(request, type::c2s_player_move);
}

void NetClient::onPlayerInfoRequest(const game::c2s_player_info& request) {
    send(request, type::c2s_player_info);
}

void NetClient::onPlayerSplit(const game::c2s_player_split& request) {
    send(request, type::c2s_player_split);
}

void NetClient::onPlayerEmit(const game::c2s_player_emit& request) {
    send(request, type::c2s_player_emit);
}

void NetClient::onAccountInfoRequest(const game::c2s_account_info& request) {
    send(request, type::c2s_account_info);
}

void NetClient::onTeamCreate(const game::c2s_team_create& request) {
    send(request, type::c2s_team_create);
}

void NetClient::onTeamLeave(const game::c2s_team_leave& request) {
    send(request, type::c2s_team_leave);
}

void NetClient::onTeamInvite(const game::c2s_team_invite& request) {
    send(request, type::c2s_team_invite);
}

void NetClient::onTeamKick(const game::c2s_team_kick& request) {
    send(request, type::c2s_team_kick);
}

void NetClient::onTeamAccept(const game::c2s_team_accept& request) {
    send(request, type::c2s_team_accept);
}

void NetClient::onUpdateAccount(const game::c2s_update_account& request) {
    send(request, type::c2s_update_account);
}

void NetClient::onFindOnlineUsers(const game::c2s_random_online_list& request) {
    send(request, type::c2s_random_online_list);
}

void NetClient::onEndGame(const game::c2s_end_game& request) { send(request, type::c2s_end_game); }

void NetClient::onBuyItem(const game::c2s_buy_item& request) { send(request, type::c2s_buy_item); }

void NetClient::onPropertyInfo(const game::c2s_property_info& request) {
    send(request, type::c2s_property_info);
}

void NetClient::onNewObserve(const game::c2s_new_observe& request) {
    send(request, type::c2s_new_observe);
}

// The receiver is fixed at construction, where _readData gets it too. A call here raises the
// assertion and changes nothing.
void NetClient::setDataReceiver(IDataReceiver*) {
    engine::assertFailed("receiver should be set in constructor", "Classes/Server/NetClient",
                         "setDataReceiver", __LINE__);
}

// The address is that of the remote end, not of this device. The overload with an error code
// reports a socket that is not connected instead of throwing, and that becomes the empty string.
std::string NetClient::selfIP() {
    asio::error_code error;
    const asio::ip::tcp::endpoint peer = _socket.remote_endpoint(error);
    return error ? std::string() : peer.address().to_string();
}

template <class Request>
void NetClient::send(const Request& request, unsigned int type) {
    // A new message for each request gives each queued frame its own buffer. The record is fully
    // encoded before the method returns, so the caller need not keep it. A request that does not
    // fit is dropped here.
    MessageData message;
    if (message.encode(request, type)) {
        doWrite(message);
    }
}

void NetClient::doWrite(const MessageData& message) {
    // On the loop's thread the frame is queued before the call returns; handleConnect() relies on
    // this to put the requests of the start notice first. From another thread it is posted, so
    // that _writeQueue is touched by the loop's thread only.
    if (_ioService.get_executor().running_in_this_thread()) {
        enqueueWrite(message);
        return;
    }
    asio::post(_ioService, [self = shared_from_this(), message] { self->enqueueWrite(message); });
}

// Closing the socket makes the outstanding operations complete with an error, and their handlers
// still run later. Each holds a copy of _deletor, so resetting the member only gives up the
// client's own share, and doClose() waits for the last of them. Shutdown and close errors are
// ignored because the socket may not be connected or may already be closed, which also makes a
// second call harmless.
void NetClient::abort() {
    _resolver.cancel();
    asio::error_code ignored;
    _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    _socket.close(ignored);
    _deletor.reset();
}

// Every asynchronous operation carries this pair: the first part keeps the client alive for the
// handler, the second delays the close notice until the operation has ended. An operation started
// without it could outlive the notice.
NetClient::Pending NetClient::pending() { return Pending{shared_from_this(), _deletor}; }

void NetClient::doResolve(const std::string& host, const std::string& service) {
    if (closing()) {
        return;
    }
    _resolver.async_resolve(host, service,
                            [op = pending()](const asio::error_code& error,
                                             const asio::ip::tcp::resolver::results_type& found) {
                                op.self->handleResolve(error, found);
                            });
}

void NetClient::handleResolve(const asio::error_code& error,
                              const asio::ip::tcp::resolver::results_type& endpoints) {
    // Checked before the error, so a resolve cancelled by stop() is not reported as a failure.
    if (closing()) {
        return;
    }
    if (error) {
        std::cerr << "Exception: " << asio::system_error(error, "resolve").what() << "\n";
        abort();
        return;
    }
    doConnect(endpoints);
}

void NetClient::doConnect(const asio::ip::tcp::resolver::results_type& endpoints) {
    if (closing()) {
        return;
    }
    asio::async_connect(
        _socket, endpoints,
        [op = pending()](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
            op.self->handleConnect(error);
        });
}

void NetClient::handleConnect(const asio::error_code& error) {
    if (error) {
        engine::log("connect failed, ec=(%d)%s", error.value(), error.message().c_str());
        abort();
        return;
    }
    // The connect may have succeeded just before the connection was stopped, with its handler
    // already waiting to run.
    if (closing()) {
        return;
    }
    asio::error_code option;
    // Without this option small request frames could be held back to be merged with later ones.
    _socket.set_option(asio::ip::tcp::no_delay(true), option);
    if (option) {
        engine::log("set no-delay failed, ec=(%d)%s", option.value(), option.message().c_str());
        abort();
        return;
    }
    // Requests made while connecting go behind what the start notice sends: no request may
    // reach the server ahead of the login.
    std::deque<MessageData> madeWhileConnecting;
    // _connected is still false during the notice, so its requests are queued without starting a
    // write. If A and B were waiting and the notice sends L, the queue becomes L, A, B and goes
    // out in one write.
    madeWhileConnecting.swap(_writeQueue);
    if (_receiver != nullptr) {
        _receiver->onDataSourceStart(this, 0);
    }
    // The receiver may have stopped the connection from within the start notice.
    if (closing()) {
        return;
    }
    _writeQueue.insert(_writeQueue.end(), std::make_move_iterator(madeWhileConnecting.begin()),
                       std::make_move_iterator(madeWhileConnecting.end()));
    _connected = true;
    doRead();
    if (!_writeQueue.empty()) {
        doWrite();
    }
}

void NetClient::doRead() {
    // One read is outstanding at a time, and the next starts only after decode() has compacted the
    // buffer, so the bytes never move under a running read. The space must not be 0: such a read
    // would complete at once with no bytes, again and again.
    _socket.async_read_some(asio::buffer(_readData->readPosition(), _readData->readSpace()),
                            [op = pending()](const asio::error_code& error, std::size_t bytes) {
                                op.self->handleRead(error, bytes);
                            });
}

void NetClient::handleRead(const asio::error_code& error, std::size_t bytes) {
    // The server closing its side also arrives here as an error, as does a read ended by abort().
    if (error) {
        engine::log("doReadHeader() error, ec=(%d)%s", error.value(), error.message().c_str());
        abort();
        return;
    }
    // Bytes that arrive after stop or an error are not dispatched.
    if (closing()) {
        return;
    }
    _readData->onRead(static_cast<unsigned int>(bytes));
    if (!_readData->decode()) {
        abort();
        return;
    }
    // A receiver may have stopped the connection while it was handling a message.
    if (!closing()) {
        doRead();
    }
}

void NetClient::enqueueWrite(const MessageData& message) {
    if (closing()) {
        return;
    }
    if (_writeQueue.size() >= kMaxQueuedWrites) {
        engine::log("write queue full (%zu frames unwritten), the server reads nothing: closing",
                    _writeQueue.size());
        abort();
        return;
    }
    // Taken before the push: once connected, a queue that is not empty means a write is in flight,
    // and handleWrite() will send what is added meanwhile. A second write started beside it could
    // mix the bytes of two frames.
    const bool idle = _writeQueue.empty();
    _writeQueue.push_back(message);
    if (idle && _connected) {
        doWrite();
    }
}

// One gathered write of every queued frame: under a heavy receive load the loop completes about
// one write per read, and a write of one frame each would let a fast sender's queue grow
// although the server reads.
void NetClient::doWrite() {
    // The buffers only point into the queued frames, so those stay in _writeQueue until the write
    // has completed. The number of buffers also tells handleWrite() how many frames were sent.
    _writeBuffers.clear();
    for (const MessageData& frame : _writeQueue) {
        _writeBuffers.push_back(asio::buffer(frame.data(), frame.length()));
    }
    asio::async_write(_socket, _writeBuffers,
                      [op = pending()](const asio::error_code& error, std::size_t) {
                          op.self->handleWrite(error);
                      });
}

void NetClient::handleWrite(const asio::error_code& error) {
    if (error) {
        engine::log("doWrite() error, ec=(%d)%s", error.value(), error.message().c_str());
        abort();
        // The client's own share is gone by now, so the count covers the operations that have not
        // ended, this one included.
        engine::log("_deletor ref count is %ld", _deletor.use_count());
        return;
    }
    // Frames queued during the write stand behind the written ones. If 3 were written and 2 added
    // meanwhile, the first 3 are erased and the other 2 form the next write.
    _writeQueue.erase(_writeQueue.begin(),
                      _writeQueue.begin() + static_cast<std::ptrdiff_t>(_writeBuffers.size()));
    if (!_writeQueue.empty() && !closing()) {
        doWrite();
    }
}

// The socket was closed when the close began; what is left is the notice, at most once.
void NetClient::doClose() {
    // The member is cleared before the call, so a repeated close finds no manager to notify.
    if (IClientManager* manager = std::exchange(_manager, nullptr)) {
        manager->onClientClose(this, 0);
    }
}
