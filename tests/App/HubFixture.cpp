#include "HubFixture.h"

#include "support/FrameCacheInspector.h"

void HubFixture::SetUp() {
    HubAtRestFixture::SetUp();
    hub()._serverSelector = nullptr;
    hub().reset();
    FrameCacheInspector::clearCurrentFrame(hub()._frameCacheManager);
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
        if (done()) {
            return ticks;
        }
    }
    return -1;
}
