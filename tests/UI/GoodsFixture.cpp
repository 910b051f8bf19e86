#include "GoodsFixture.h"

#include <limits>

#include "Data/GameConfig.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "support/LogCapture.h"

void GoodsFixture::SetUp() {
    OverlayFixture::SetUp();
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/skin/default.plist"));
    GameConfig::instance().loadConfig();
    std::shared_ptr<IServerStub> connection = stub_;
    account().setServerStub(connection);
    logOut();
    arrangeAccount(Account{});
}

void GoodsFixture::TearDown() {
    slot(SceneSlot::MAIN)->removeAllChildren();
    std::shared_ptr<IServerStub> none;
    account().setServerStub(none);
    logOut();
    OverlayFixture::TearDown();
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

std::string GoodsFixture::toastText() {
    for (engine::Node* box : overlayNodes()) {
        for (engine::Node* child : box->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label->getString();
            }
        }
    }
    return "";
}
