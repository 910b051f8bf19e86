// The screen switcher's fixture with the process's data hub brought to rest: no connection, no
// game, no selector, in the foreground, and connections made by FakeConnections. The hub is
// the singleton the screen changes talk to, so tests of the two together use it.
#pragma once

#include <functional>
#include <string>

#include "Data/DataManager.h"
#include "support/FakeConnections.h"
#include "support/FakeNetworkThread.h"
#include "support/ScreenSwitchFixture.h"

class HubFixture : public ScreenSwitchFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static DataManager& hub() { return ISingleton<DataManager>::instance(); }
    static GameStatus& status() { return hub()._gameStatus; }
    FakeServerStub& stub() { return *connections_.latest(); }
    // Runs `message` on the network thread, as a connection delivers, and waits for it.
    void receive(const std::function<void(DataManager&)>& message);
    // Ticks the hub by `dt` until `done` holds; the number of ticks, or -1 when it never did.
    static int tickUntil(const std::function<bool()>& done, float dt = 0.016f, int most = 400);
    std::size_t requestsOf(std::uint32_t type);

    FakeConnections connections_;
    FakeNetworkThread network_;
};
