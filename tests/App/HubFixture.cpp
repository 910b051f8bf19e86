#include "HubFixture.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "support/FrameCacheInspector.h"

void HubFixture::SetUp() {
    ScreenSwitchFixture::SetUp();
    hub().stop();
    hub()._serverSelector = nullptr;
    settle(status());
    hub().reset();
    FrameCacheInspector::clearCurrentFrame(hub()._frameCacheManager);
    hub().onAppEnterForeground();
    hub().setConnectionFactory(connections_.factory());
}

void HubFixture::TearDown() {
    hub().stop();
    hub().setConnectionFactory(nullptr);
    hub()._serverSelector = nullptr;
    settle(status());
    ScreenSwitchFixture::TearDown();
}

void HubFixture::receive(const std::function<void(DataManager&)>& message) {
    network_.run([&] { message(hub()); });
}

int HubFixture::tickUntil(const std::function<bool()>& done, float dt, int most) {
    for (int ticks = 1; ticks <= most; ++ticks) {
        hub().onInterval(dt);
        if (done()) {
            return ticks;
        }
    }
    return -1;
}

std::size_t HubFixture::requestsOf(std::uint32_t type) {
    const std::vector<std::uint32_t> types = stub().requestTypes();
    return static_cast<std::size_t>(std::count(types.begin(), types.end(), type));
}

void HubFixture::settle(GameStatus& state) {
    state.onClientEndGame();
    state.onClientManualRebirth();
    state.onClientTeamStart();
    state.onClientEnterForeground();
    state.onServerDisconnected();
    state.count4reconnect(std::numeric_limits<float>::max());
}
