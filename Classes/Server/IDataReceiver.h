// What a connection delivers: one operation per kind of server message, and the notices that
// the connection has started and stopped. Every call runs on the connection's network thread.
#pragma once

#include "Server/ServerMessages.h"

class IServerStub;

class IDataReceiver {
public:
    // The record belongs to the connection's receive buffer and is valid only during the call:
    // the next message of its kind is decoded into the same object.
    virtual void onLoginAccount(const game::s2c_login_account& message) = 0;
    virtual void onActionData(const game::s2c_action& message) = 0;
    virtual void onWorldData(const game::s2c_map_sync& message) = 0;
    virtual void onNewGame(const game::s2c_new_game& message) = 0;
    virtual void onPlayerData(const game::s2c_player_info& message) = 0;
    virtual void onEndGame(const game::s2c_end_game& message) = 0;
    virtual void onAccountInfo(const game::s2c_account_info& message) = 0;
    virtual void onTeamPush(const game::s2c_team_push& message) = 0;
    virtual void onTeamInfo(const game::s2c_team_info& message) = 0;
    virtual void onTeamError(const game::s2c_team_error& message) = 0;
    virtual void onFoundOnlineUser(const game::s2c_random_online_list& message) = 0;
    virtual void onTeamStart(const game::s2c_team_start& message) = 0;
    virtual void onBuyItem(const game::s2c_buy_item& message) = 0;
    virtual void onPropertyInfo(const game::s2c_property_info& message) = 0;
    virtual void onNewObserve(const game::s2c_new_observe& message) = 0;
    virtual void onNewObserveNotify(const game::s2c_new_observe_notify& message) = 0;

    // The stub is the data source for a stop and the connection for a start; the number is 0.
    virtual void onDataSourceStop(IServerStub* source, int code) = 0;
    virtual void onDataSourceStart(IServerStub* source, int code) = 0;

protected:
    // The receiver is never destroyed through this interface.
    ~IDataReceiver() = default;
};
