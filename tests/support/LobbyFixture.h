// The lobby screens as a test finds them: the screen switcher's root scene on a fresh director
// with empty slots and a view of 852 x 640 design points at a fixed height, the sprite frames the
// screens show (the player skins' atlas and the lobby's own), the shipped configuration tables, the
// hub at rest with no result, no toast and an own account of nothing but zeros.
#pragma once

#include <string>
#include <vector>

#include "Data/AccountInfo.h"
#include "Server/ClientMessages.h"
#include "engine/Sprite.h"
#include "support/FakeServerStub.h"
#include "support/HubAtRestFixture.h"

class LobbyFixture : public HubAtRestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Where screens under test are put: the screen slot.
    static engine::Node* stage() { return slot(SceneSlot::MAIN); }
    // Steps the director `frames` times by `dt`.
    static void step(float dt, int frames = 1);
    // Makes `account` the hub's own record, the way a refresh from the server does: its
    // user-data fields travel in the user-data string, and an empty name or portrait is
    // filled in (set them afterwards to test those).
    static void giveOwnAccount(AccountInfo account);
    // Whether `sprite` shows the frame of that name.
    static bool shows(const engine::Sprite* sprite, const std::string& frameName);
    // The text of the toast on screen; "" when none is shown.
    static std::string toastText();
    // Starts the hub on a fake connection, which every manager then sends through.
    FakeServerStub& connect();
    // After connect(): makes `account` the own record and forgets the saves that made.
    void setOwnAccount(const AccountInfo& account);
    // The account saves sent on that connection since, in order.
    std::vector<game::c2s_update_account> saves() const;

private:
    FakeServerStub* connection_ = nullptr;
};

// A query that the hub's tick answers once half a second of ticks has passed: it tells whether
// a screen keeps the hub ticking. Arm it after the screen is shown.
class HubTickProbe {
public:
    HubTickProbe();
    ~HubTickProbe();
    HubTickProbe(const HubTickProbe&) = delete;
    HubTickProbe& operator=(const HubTickProbe&) = delete;

    bool answered() const { return answered_; }

private:
    bool answered_ = false;
};
