// The notice from one TCP connection to the object that owns it that the connection has closed.
#pragma once

class NetClient;

class IClientManager {
public:
    // Called once per connection, on its network thread, after its socket has been closed.
    virtual void onClientClose(NetClient* client, int code) = 0;

protected:
    // The manager is never destroyed through this interface.
    ~IClientManager() = default;
};
