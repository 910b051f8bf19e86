/*
 * Stops the shared hub before swapping its connection factory and settling its game status, on the
 * way in and out; the base fixture goes up first and down last.
 */
#include "support/HubAtRestFixture.h"

#include "support/FrameCacheInspector.h"
#include "support/SettledGameStatus.h"

void HubAtRestFixture::SetUp() {
    ScreenSwitchFixture::SetUp();
    hub().stop();
    hub().setConnectionFactory(connections_.factory());
    settleGameStatus(hub()._gameStatus);
}

void HubAtRestFixture::TearDown() {
    hub().stop();
    // Drops the factory obtained from connections_, which dies with this fixture while the hub
    // lives on.
    hub().setConnectionFactory(nullptr);
    settleGameStatus(hub()._gameStatus);
    ScreenSwitchFixture::TearDown();
}

void HubAtRestFixture::clearGame() {
    hub().reset();
    FrameCacheInspector::clearCurrentFrame(hub()._frameCacheManager);
}
