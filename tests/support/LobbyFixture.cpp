#include "support/LobbyFixture.h"

#include <cstdio>

#include "GameManager.h"
#include "Platform/HyphenateManager.h"
#include "UI/AlertPop.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "support/LogCapture.h"

void LobbyFixture::SetUp() {
    EngineFixture::SetUp();
    GameManager& screens = GameManager::instance();
    stage()->removeAllChildren();
    screens.getSlot(SceneSlot::OVERLAY)->removeAllChildren();
    engine::Director::getInstance()->runWithScene(screens.getRootScene());
    AlertPop::instance().clear();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Common/Common_1.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("skin/default.plist"));

    engine::UserDefault& store = engine::UserDefault::getInstance();
    previousStore_ = store.filePath();
    store_ = engine::FileUtils::getInstance().getWritablePath() + "lobby-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    std::remove(store_.c_str());
    store.reopen(store_);

    engine::AudioEngine::getInstance()->reset();
    ISingleton<HyphenateManager>::instance().setVoiceEnabled(true);

    std::shared_ptr<IServerStub> connection = stub_;
    accounts().setServerStub(connection);
    setOwnAccount(sampleAccount());
    hub()._gameStatus.onServerLogined();
}

void LobbyFixture::TearDown() {
    AlertPop::instance().clear();
    hub()._gameStatus.onServerDisconnected();
    std::shared_ptr<IServerStub> none;
    accounts().setServerStub(none);
    engine::UserDefault::getInstance().reopen(previousStore_);
    std::remove(store_.c_str());
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    EngineFixture::TearDown();
}

engine::Node* LobbyFixture::stage() { return GameManager::instance().getSlot(SceneSlot::MAIN); }

std::string LobbyFixture::shownMessage() {
    for (engine::Node* box : GameManager::instance().getSlot(SceneSlot::OVERLAY)->getChildren()) {
        for (engine::Node* child : box->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                return label->getString();
            }
        }
    }
    return "";
}

game::account_info LobbyFixture::sampleAccount() {
    game::account_info account;
    account.main.name = "Marble";
    account.main.face = "skin_default_0003.png";
    account.main.exp = 250;
    account.main.elo = {2000, 1000, 300, 0};
    account.achievement = {12, 3, 140, 9, 10};
    account.nickname = "Marble";
    // Red, no goods, no sign-in yet, 100 coins.
    account.userdata = "0,0,4278190335,s,,,h,,,0,0,100,0,0";
    return account;
}

void LobbyFixture::setOwnAccount(const game::account_info& account) {
    const LogCapture quiet;
    bool refreshed = false;
    accounts().refreshSelfAccount([&refreshed] { refreshed = true; });
    game::s2c_account_info answer;
    answer.info.push_back(account);
    accounts().onAccountInfo(answer);
    // Answers reach their callbacks in the half-second delivery tick.
    accounts().onInterval(0.5f);
    ASSERT_TRUE(refreshed);
    stub_->clearRequests();
}

std::vector<game::c2s_update_account> LobbyFixture::saves() const {
    return stub_->recordsOf<game::c2s_update_account>();
}

void LobbyFixture::tap(const engine::Vec2& at) { drag({at}); }

void LobbyFixture::drag(const std::vector<engine::Vec2>& path) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleTouchesBegin({{1, path.front()}});
    for (std::size_t i = 1; i < path.size(); ++i) {
        view->handleTouchesMove({{1, path[i]}});
    }
    view->handleTouchesEnd({{1, path.back()}});
}
