/*
 * Surrounds each dialog test with its own key-value file, a connected hub and a sample account,
 * and puts the earlier store back afterwards. It can also place a button and a touch witness on
 * the stage, whose counters in lobbyBelow_ show which taps got past a dialog.
 */
#include "support/DialogFixture.h"

#include <cstdio>

#include "Platform/HyphenateManager.h"
#include "engine/AudioEngine.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/UserDefault.h"
#include "support/Finger.h"
#include "support/TouchWitness.h"

void DialogFixture::SetUp() {
    LobbyFixture::SetUp();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // Must be read before reopen replaces it, since TearDown returns to this path.
    previousStore_ = store.filePath();
    store_ = engine::FileUtils::getInstance().getWritablePath() + "dialog-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // The name depends only on the test, so a file left by an interrupted run would otherwise be
    // loaded as old settings.
    std::remove(store_.c_str());
    store.reopen(store_);

    engine::AudioEngine::getInstance()->reset();
    ISingleton<HyphenateManager>::instance().setVoiceEnabled(true);
    connect();
    setOwnAccount(sampleAccount());
    hub()._gameStatus.onServerLogined();
}

void DialogFixture::TearDown() {
    // The store leaves the test's file before that file is deleted.
    engine::UserDefault::getInstance().reopen(previousStore_);
    std::remove(store_.c_str());
    LobbyFixture::TearDown();
}

AccountInfo DialogFixture::sampleAccount() {
    AccountInfo account;
    game::account_info_main& main = account.info.main;
    main.name = "Marble";
    main.face = "skin_default_0003.png";
    main.exp = 250;
    main.elo = {2000, 1000, 300, 0};
    account.info.achievement = {12, 3, 140, 9, 10};
    account.info.nickname = "Marble";
    account.skin.color = 0xFF0000FF;
    account.money.pay_point = 100;
    return account;
}

namespace {

// Used both to place the button and to tap it, so the two cannot drift apart.
const engine::Vec2 kLobbyButtonAt(426, 120);

}  // namespace

void DialogFixture::addLobbyBelow() {
    addTouchWitness(stage(), [this] { ++lobbyBelow_.heard; });
    engine::ControlButton* button = engine::ControlButton::create("Play", "", 20);
    button->setPreferredSize(engine::Size(200, 100));
    button->setPosition(kLobbyButtonAt);
    button->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                       [this](engine::Ref*, engine::Control::EventType) { ++lobbyBelow_.pressed; });
    stage()->addChild(button);
}

void DialogFixture::tapLobbyBelow() {
    tap(kLobbyButtonAt);
    // The button is 200 by 100 around or beside (426, 120), so this corner lies clear of it and
    // reaches the witness instead.
    tap(engine::Vec2(5, 5));
}

void DialogFixture::tap(const engine::Vec2& at) { finger::tap(at); }

void DialogFixture::drag(const std::vector<engine::Vec2>& path) { finger::drag(path); }
