// One TCP connection to the game server: resolves the host, connects to the first reachable
// endpoint, reads and decodes without pause, and writes the requests strictly in order.
// Everything but the request operations runs on the thread of the event loop, which alone
// touches the socket and the queue.
#pragma once

#include <asio/buffer.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Server/IServerStub.h"
#include "Server/MessageData.h"

class IClientManager;
class IDataReceiver;

class NetClient : public IServerStub, public std::enable_shared_from_this<NetClient> {
    struct Key {};

public:
    // The most frames the server has not taken: some 25 s of stick moves, and 16 MB of frame
    // buffers. Each write takes every queued frame, so only a server that stops reading fills
    // the socket's buffers and then this queue, and it gets its connection closed rather than an
    // ever-growing queue.
    static constexpr std::size_t kMaxQueuedWrites = 256;

    // The connection starts at once on the loop's thread: it resolves the host there, then
    // connects. A failed lookup writes "Exception: resolve: ..." to the standard error stream and
    // closes the connection like a failed connect. The receiver and the manager are not owned;
    // the receiver cannot be changed later.
    static std::shared_ptr<NetClient> create(asio::io_context& loop, const std::string& host,
                                             const std::string& service, IDataReceiver* receiver,
                                             IClientManager* manager);
    NetClient(Key, asio::io_context& loop, IDataReceiver* receiver, IClientManager* manager);
    ~NetClient() override;

    // Nothing to do: the connection connects from its creation.
    bool start() override;
    // Forgets the receiver and the manager, so nothing more is dispatched and no close notice
    // follows, and closes the socket. Call it on the loop's thread or once no thread runs the
    // loop.
    void stop() override;

    void onLogin(const game::c2s_login_account& request) override;
    void onSetScreenSize(const game::c2s_screen_size& request) override;
    void onNewGame(const game::c2s_new_game& request) override;
    void onPlayerMove(const game::c2s_player_move& request) override;
    void onPlayerInfoRequest(const game::c2s_player_info& request) override;
    void onPlayerSplit(const game::c2s_player_split& request) override;
    void onPlayerEmit(const game::c2s_player_emit& request) override;
    void onAccountInfoRequest(const game::c2s_account_info& request) override;
    void onTeamCreate(const game::c2s_team_create& request) override;
    void onTeamLeave(const game::c2s_team_leave& request) override;
    void onTeamInvite(const game::c2s_team_invite& request) override;
    void onTeamKick(const game::c2s_team_kick& request) override;
    void onTeamAccept(const game::c2s_team_accept& request) override;
    void onUpdateAccount(const game::c2s_update_account& request) override;
    void onFindOnlineUsers(const game::c2s_random_online_list& request) override;
    void onEndGame(const game::c2s_end_game& request) override;
    void onBuyItem(const game::c2s_buy_item& request) override;
    void onPropertyInfo(const game::c2s_property_info& request) override;
    void onNewObserve(const game::c2s_new_observe& request) override;

    // Raises the assertion and keeps the receiver given at creation.
    void setDataReceiver(IDataReceiver* receiver) override;
    // The server's address, or "" when the socket has no peer. The loop's thread only.
    std::string selfIP() override;

    // Hands an encoded frame to the loop's thread; any thread may call it. On the loop's own
    // thread the frame joins the queue at once, so what the start notice sends (the login) goes
    // ahead of every request made while connecting.
    void doWrite(const MessageData& message);
    // Closes the connection as after an error: the manager is told once every operation in
    // flight has ended. The loop's thread only.
    void abort();

private:
    // What every completion handler holds: the connection, then one count of the close trigger.
    // Members are released in reverse order, so the close always runs on a live connection.
    struct Pending {
        std::shared_ptr<NetClient> self;
        std::shared_ptr<void> closer;
    };

    template <class Request>
    void send(const Request& request, unsigned int type);
    Pending pending();
    // The member owns its null pointer until the close has begun.
    bool closing() const { return _deletor.use_count() == 0; }

    void doResolve(const std::string& host, const std::string& service);
    void handleResolve(const asio::error_code& error,
                       const asio::ip::tcp::resolver::results_type& endpoints);
    void doConnect(const asio::ip::tcp::resolver::results_type& endpoints);
    void handleConnect(const asio::error_code& error);
    void doRead();
    void handleRead(const asio::error_code& error, std::size_t bytes);
    void enqueueWrite(const MessageData& message);
    void doWrite();
    void handleWrite(const asio::error_code& error);
    void doClose();

    asio::io_context& _ioService;
    asio::ip::tcp::resolver _resolver;
    asio::ip::tcp::socket _socket;
    IDataReceiver* _receiver;
    IClientManager* _manager;
    // The front frames, one for each of _writeBuffers, are in the write in flight; the others
    // wait for the next one.
    std::deque<MessageData> _writeQueue;
    std::vector<asio::const_buffer> _writeBuffers;
    std::shared_ptr<MessageData> _readData;
    // Writes wait in the queue until the connect and the start notice have completed.
    bool _connected = false;
    // Points to nothing; its deleter runs doClose when the member and every handler's copy are
    // gone. The first error, abort or stop resets the member.
    std::shared_ptr<void> _deletor;
};
