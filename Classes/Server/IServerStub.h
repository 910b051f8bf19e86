// What the data side asks of a server connection: start and stop it, send each kind of request,
// name the receiver of the answers, tell the server's address.
#pragma once

#include <string>

#include "Server/ClientMessages.h"

class IDataReceiver;

// The game server's TCP service.
constexpr char kGameService[] = "9876";

class IServerStub {
public:
    // False when the connection could not be started; the connect itself completes later.
    virtual bool start() = 0;
    virtual void stop() = 0;

    // Each request is encoded on the caller's thread and sent by the connection's network
    // thread; none reports anything back. Any thread may call them.
    virtual void onLogin(const game::c2s_login_account& request) = 0;
    virtual void onSetScreenSize(const game::c2s_screen_size& request) = 0;
    virtual void onNewGame(const game::c2s_new_game& request) = 0;
    virtual void onPlayerMove(const game::c2s_player_move& request) = 0;
    virtual void onPlayerInfoRequest(const game::c2s_player_info& request) = 0;
    virtual void onPlayerSplit(const game::c2s_player_split& request) = 0;
    virtual void onPlayerEmit(const game::c2s_player_emit& request) = 0;
    virtual void onAccountInfoRequest(const game::c2s_account_info& request) = 0;
    virtual void onTeamCreate(const game::c2s_team_create& request) = 0;
    virtual void onTeamLeave(const game::c2s_team_leave& request) = 0;
    virtual void onTeamInvite(const game::c2s_team_invite& request) = 0;
    virtual void onTeamKick(const game::c2s_team_kick& request) = 0;
    virtual void onTeamAccept(const game::c2s_team_accept& request) = 0;
    virtual void onUpdateAccount(const game::c2s_update_account& request) = 0;
    virtual void onFindOnlineUsers(const game::c2s_random_online_list& request) = 0;
    virtual void onEndGame(const game::c2s_end_game& request) = 0;
    virtual void onBuyItem(const game::c2s_buy_item& request) = 0;
    virtual void onPropertyInfo(const game::c2s_property_info& request) = 0;
    virtual void onNewObserve(const game::c2s_new_observe& request) = 0;

    virtual void setDataReceiver(IDataReceiver* receiver) = 0;
    // The dotted address of the server at the other end; empty while there is none.
    virtual std::string selfIP() = 0;

    virtual ~IServerStub() = default;
};
