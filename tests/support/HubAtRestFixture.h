// The screen switcher's fixture with the process's data hub stopped, its game state settled
// and its connections made by FakeConnections; the same again afterwards. The hub is the
// singleton the screens talk to, so tests of screens and hub together start here.
#pragma once

#include "Data/DataManager.h"
#include "support/FakeConnections.h"
#include "support/ScreenSwitchFixture.h"

class HubAtRestFixture : public ScreenSwitchFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static DataManager& hub() { return ISingleton<DataManager>::instance(); }
    // Drops the hub's game: its state reset and no world frame in its cache.
    static void clearGame();

    FakeConnections connections_;
};
