// The request interface the data hub holds for one connection attempt: owns the network event
// loop and its thread, creates the connection (which resolves the host) on that loop, forwards
// every request to it (or drops it when there is none) and turns its close into the receiver's
// stop notice.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Server/IClientManager.h"
#include "Server/IServerStub.h"

class NetClient;

class RemoteDataSource : public IServerStub, public IClientManager {
public:
    explicit RemoteDataSource(std::string host, std::string service = kGameService);
    // Stops the connection and the loop and joins the network thread, unless it runs on that
    // thread itself: the thread then ends on its own, holding the loop until it has left it.
    // The loop's end waits for a name lookup still running: a lookup cannot be cancelled.
    ~RemoteDataSource() override;
    RemoteDataSource(const RemoteDataSource&) = delete;
    RemoteDataSource& operator=(const RemoteDataSource&) = delete;

    // Starts the network thread, which resolves the host and connects; returns at once. A data
    // source is started once; false when it was started before or no thread could be made. A
    // host that cannot be resolved ends in the receiver's stop notice, as a refused connect does.
    bool start() override;
    // Releases the connection and stops the loop; no notice follows. From any thread but the
    // network thread it also waits for the receiver call in progress and the thread to end.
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

    // Needed before start.
    void setDataReceiver(IDataReceiver* receiver) override;
    // "" without a connection. The network thread only, like the connection's.
    std::string selfIP() override;

    // The connection has closed: stop, then the receiver's stop notice.
    void onClientClose(NetClient* client, int code) override;

private:
    using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

    template <class Request>
    void forward(void (IServerStub::*operation)(const Request&), const Request& request);
    std::shared_ptr<NetClient> client() const;
    bool onNetworkThread() const;
    bool startNetworkThread();
    void runNetworkThread(std::shared_ptr<asio::io_context> loop);
    void closeAfterException();

    IDataReceiver* _dataReceiver = nullptr;
    std::shared_ptr<NetClient> _netClient;
    std::shared_ptr<asio::io_context> _ioService;
    std::optional<WorkGuard> _work;
    std::string _host;
    std::string _service;
    // Guards _netClient and _work, which the network thread releases while other threads use.
    mutable std::mutex _mutex;
    // Belong to the thread that starts, stops and destroys the data source (the main thread);
    // a stop on the network thread leaves them alone.
    bool _started = false;
    std::thread _networkThread;
    std::atomic<std::thread::id> _networkThreadId{};
};
