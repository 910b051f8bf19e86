// The data source of one connection attempt: the network thread and its loop, the start, the
// stop and the forwarding of requests to the current connection.
#include "Server/RemoteDataSource.h"

#include <exception>
#include <iostream>
#include <utility>

#include "Server/IDataReceiver.h"
#include "Server/NetClient.h"
#include "engine/Log.h"

// Runs one connection on an asio loop that has a thread of its own. Starting creates the loop,
// then the connection and a work guard, and last the thread that runs them. Requests take a
// counted copy of the connection pointer under the mutex and call through it after the lock is
// released. A close comes back through onClientClose, which stops the loop before it tells the
// receiver. The receiver has to be set before the start, because the connection takes the pointer
// when it is created.
RemoteDataSource::RemoteDataSource(std::string host, std::string service)
    : _host(std::move(host)), _service(std::move(service)) {}

RemoteDataSource::~RemoteDataSource() {
    stop();
    // Still joinable when stop ran on the network thread itself, which cannot join itself, or when
    // the join threw. Destroying a joinable std::thread ends the process, so it is detached.
    if (_networkThread.joinable()) {
        _networkThread.detach();
    }
}

bool RemoteDataSource::start() {
    // A stopped loop never runs again, so a second start could only look like success.
    if (_started) {
        engine::assertFailed("RemoteDataSource is started once", "Classes/Server/RemoteDataSource",
                             "start", __LINE__);
        return false;
    }
    if (!_ioService) {
        _ioService = std::make_shared<asio::io_context>();
    }
    if (_dataReceiver == nullptr) {
        engine::assertFailed("_dataReceiver is nullptr in RemoteDataSource::startNetClient().",
                             "Classes/Server/RemoteDataSource", "start", __LINE__);
    }
    engine::log("connect to %s:%s", _host.c_str(), _service.c_str());
    // The connection resolves the host on the network thread: a slow lookup never holds up the
    // frame loop, and a failed one ends in the one stop notice of a failed connect.
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _netClient = NetClient::create(*_ioService, _host, _service, _dataReceiver, this);
        // The guard counts as outstanding work, so run() does not return merely because no
        // operation is pending. Stop releases it.
        _work.emplace(asio::make_work_guard(*_ioService));
    }
    return startNetworkThread();
}

bool RemoteDataSource::startNetworkThread() {
    try {
        // The thread gets its own counted copy of the loop pointer, so the loop outlives this
        // object if the thread is detached. _started is set after the thread exists, so a failed
        // attempt leaves it false and start may be tried again.
        _networkThread = std::thread(&RemoteDataSource::runNetworkThread, this, _ioService);
        _started = true;
        return true;
    } catch (const std::exception& e) {
        std::cerr << "Exception: " << e.what() << "\n";
        std::lock_guard<std::mutex> lock(_mutex);
        _netClient.reset();
        _work.reset();
        return false;
    }
}

void RemoteDataSource::stop() {
    std::shared_ptr<NetClient> client;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Moving the pointer out leaves the member null: requests from here on find no connection,
        // and a second stop, such as the destructor's, has none to stop again.
        client = std::move(_netClient);
        _work.reset();
    }
    if (_ioService) {
        _ioService->stop();
    }
    // Off the network thread the connection is stopped only once that thread has left the loop,
    // so that no completion runs beside it.
    if (!onNetworkThread() && _networkThread.joinable()) {
        try {
            _networkThread.join();
        } catch (const std::exception& e) {
            engine::log("exception %s", e.what());
        }
    }
    if (client) {
        client->stop();
    }
}

void RemoteDataSource::onLogin(const game::c2s_login_account& request) {
    forward(&IServerStub::onLogin, request);
}

void RemoteDataSource::onSetScreenSize(const game::c2s_screen_size& request) {
    forward(&IServerStub::onSetScreenSize, request);
}

void RemoteDataSource::onNewGame(const game::c2s_new_game& request) {
    forward(&IServerStub::onNewGame, request);
}

void RemoteDataSource::onPlayerMove(const game::c2s_player_move& request) {
    forward(&IServerStub::onPlayerMove, request);
}

void RemoteDataSource::onPlayerInfoRequest(const game::c2s_player_info& request) {
    forward(&IServerStub::onPlayerInfoRequest, request);
}

void RemoteDataSource::onPlayerSplit(const game::c2s_player_split& request) {
    forward(&IServerStub::onPlayerSplit, request);
}

void RemoteDataSource::onPlayerEmit(const game::c2s_player_emit& request) {
    forward(&IServerStub::onPlayerEmit, request);
}

void RemoteDataSource::onAccountInfoRequest(const game::c2s_account_info& request) {
    forward(&IServerStub::onAccountInfoRequest, request);
}

void RemoteDataSource::onTeamCreate(const game::c2s_team_create& request) {
    forward(&IServerStub::onTeamCreate, request);
}

void RemoteDataSource::onTeamLeave(const game::c2s_team_leave& request) {
    forward(&IServerStub::onTeamLeave, request);
}

void RemoteDataSource::onTeamInvite(const game::c2s_team_invite& request) {
    forward(&IServerStub::onTeamInvite, request);
}

void RemoteDataSource::onTeamKick(const game::c2s_team_kick& request) {
    forward(&IServerStub::onTeamKick, request);
}

void RemoteDataSource::onTeamAccept(const game::c2s_team_accept& request) {
    forward(&IServerStub::onTeamAccept, request);
}

void RemoteDataSource::onUpdateAccount(const game::c2s_update_account& request) {
    forward(&IServerStub::onUpdateAccount, request);
}

void RemoteDataSource::onFindOnlineUsers(const game::c2s_random_online_list& request) {
    forward(&IServerStub::onFindOnlineUsers, request);
}

void RemoteDataSource::onEndGame(const game::c2s_end_game& request) {
    forward(&IServerStub::onEndGame, request);
}

void RemoteDataSource::onBuyItem(const game::c2s_buy_item& request) {
    forward(&IServerStub::onBuyItem, request);
}

void RemoteDataSource::onPropertyInfo(const game::c2s_property_info& request) {
    forward(&IServerStub::onPropertyInfo, request);
}

void RemoteDataSource::onNewObserve(const game::c2s_new_observe& request) {
    forward(&IServerStub::onNewObserve, request);
}

// A change after the start reaches only the stop notice; the connection keeps the pointer it was
// created with.
void RemoteDataSource::setDataReceiver(IDataReceiver* receiver) { _dataReceiver = receiver; }

std::string RemoteDataSource::selfIP() {
    const std::shared_ptr<NetClient> current = client();
    return current ? current->selfIP() : std::string();
}

// Stopping first means that the receiver finds no current connection when the notice arrives. The
// code is ignored and the receiver gets 0. No member is used after the notice.
void RemoteDataSource::onClientClose(NetClient*, int) {
    stop();
    if (_dataReceiver != nullptr) {
        _dataReceiver->onDataSourceStop(this, 0);
    }
}

template <class Request>
void RemoteDataSource::forward(void (IServerStub::*operation)(const Request&),
                               const Request& request) {
    // The local copy keeps the connection alive through the call even if another thread stops the
    // data source meanwhile. The call goes through the virtual operation, so &IServerStub::onLogin
    // ends in NetClient::onLogin.
    if (const std::shared_ptr<NetClient> current = client()) {
        (current.get()->*operation)(request);
    }
}

std::shared_ptr<NetClient> RemoteDataSource::client() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _netClient;
}

// Before the thread has stored its id, the default id matches no running thread, so the answer is
// false.
bool RemoteDataSource::onNetworkThread() const {
    return std::this_thread::get_id() == _networkThreadId.load();
}

void RemoteDataSource::runNetworkThread(std::shared_ptr<asio::io_context> loop) {
    // Stored before the loop runs, so that a stop called from a handler recognises its own thread
    // and skips the join.
    _networkThreadId = std::this_thread::get_id();
    for (;;) {
        try {
            loop->run();
            return;
        } catch (const std::exception& e) {
            engine::log("exception on the network thread: %s", e.what());
        } catch (...) {
            engine::log("unknown exception on the network thread");
        }
        // An exception leaves run() but does not stop the loop. The connection is aborted and the
        // loop entered again, so that the cancelled operations can finish and the close can be
        // reported. If stop came first, there is nothing to abort and run() returns at once.
        closeAfterException();
    }
}

void RemoteDataSource::closeAfterException() {
    if (const std::shared_ptr<NetClient> current = client()) {
        current->abort();
    }
}
