/*
 * Resets the hub around each test and lets the test drive it by messages and by ticks.
 */
#include "HubFixture.h"

void HubFixture::SetUp() {
    HubAtRestFixture::SetUp();
    hub()._serverSelector = nullptr;
    clearGame();
    hub().onAppEnterForeground();
}

void HubFixture::TearDown() {
    hub()._serverSelector = nullptr;
    HubAtRestFixture::TearDown();
}

void HubFixture::receive(const std::function<void(DataManager&)>& message) {
    network_.run([&] { message(hub()); });
}

int HubFixture::tickUntil(const std::function<bool()>& done, float dt, int most) {
    for (int ticks = 1; ticks <= most; ++ticks) {
        hub().onInterval(dt);
        // Checked after the tick, so a condition that already holds still costs one tick and
        // returns 1.
        if (done()) {
            return ticks;
        }
    }
    return -1;
}
