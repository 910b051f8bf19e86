#include "GoodsFixture.h"

#include <limits>

#include "Data/GameConfig.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

void emptySlots() {
    for (const SceneSlot which : {SceneSlot::MAIN, SceneSlot::OVERLAY}) {
        ISingleton<GameManager>::instance().getSlot(which)->removeAllChildren();
    }
}

}  // namespace

void GoodsFixture::SetUp() {
    EngineFixture::SetUp();
    emptySlots();
    engine::Director::getInstance()->runWithScene(screens().getRootScene());
    engine::ReleasePool::getInstance().drain();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/skin/default.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Common/Common_1.plist"));
    GameConfig::instance().loadConfig();
    std::shared_ptr<IServerStub> connection = stub_;
    account().setServerStub(connection);
    logOut();
    arrangeAccount(Account{});
}

void GoodsFixture::TearDown() {
    emptySlots();
    engine::ReleasePool::getInstance().drain();
    std::shared_ptr<IServerStub> none;
    account().setServerStub(none);
    logOut();
    EngineFixture::TearDown();
}

void GoodsFixture::arrangeAccount(const Account& wanted) {
    const LogCapture quiet;
    AccountInfo record;
    record.info.main.uid = account().getAccountInfo().info.main.uid;
    record.info.main.name = "Ann";
    record.info.main.face = "skin_default_0003.png";
    record.info.nickname = "Annie";
    record.skin = wanted.look;
    record.properties = wanted.owned;
    ASSERT_TRUE(AccountDataManager::encodeUserdata(record));
    account().refreshSelfAccount(nullptr);
    game::s2c_account_info answer;
    answer.info.push_back(record.info);
    account().onAccountInfo(answer);
    account().onInterval(0.5f);
    // Set apart: the user-data string keeps only the last 19 digits of a balance.
    account().updateMoney(wanted.money);
    stub_->clearRequests();
}

void GoodsFixture::logIn() { hub()._gameStatus.onServerLogined(); }

void GoodsFixture::logOut() {
    GameStatus& status = hub()._gameStatus;
    status.onServerDisconnected();
    status.count4reconnect(std::numeric_limits<float>::max());
}

std::vector<game::c2s_update_account> GoodsFixture::accountSaves() const {
    return stub_->recordsOf<game::c2s_update_account>();
}

void GoodsFixture::touch(const engine::Vec2& from, const std::vector<engine::Vec2>& path) {
    constexpr int kFinger = 1;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->handleTouchesBegin({{kFinger, from}});
    for (const engine::Vec2& point : path) {
        view->handleTouchesMove({{kFinger, point}});
    }
    view->handleTouchesEnd({{kFinger, path.empty() ? from : path.back()}});
}

engine::Vec2 GoodsFixture::centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

bool GoodsFixture::shows(const engine::Sprite* sprite, const std::string& frameName) {
    return sprite && sprite->isFrameDisplayed(
                         engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}
