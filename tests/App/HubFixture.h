// The hub at rest and further reset: no selector, no world frame, in the foreground. For tests
// of the screen changes and the hub together.
#pragma once

#include <functional>
#include <string>

#include "support/FakeNetworkThread.h"
#include "support/HubAtRestFixture.h"

class HubFixture : public HubAtRestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static GameStatus& status() { return hub()._gameStatus; }
    FakeServerStub& stub() { return *connections_.latest(); }
    // Runs `message` on the network thread, as a connection delivers, and waits for it.
    void receive(const std::function<void(DataManager&)>& message);
    // Ticks the hub by `dt` until `done` holds; the number of ticks, or -1 when it never did.
    static int tickUntil(const std::function<bool()>& done, float dt = 0.016f, int most = 400);

    FakeNetworkThread network_;
};
