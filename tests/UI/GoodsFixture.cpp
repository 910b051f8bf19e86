#include "GoodsFixture.h"

#include "Data/AccountInfo.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "support/LogCapture.h"

void GoodsFixture::SetUp() {
    LobbyFixture::SetUp();
    stub_ = &connect();
    arrangeAccount(Account{});
}

void GoodsFixture::arrangeAccount(const Account& wanted) {
    const LogCapture quiet;
    AccountInfo record;
    record.info.main.name = "Ann";
    record.info.main.face = "skin_default_0003.png";
    record.info.nickname = "Annie";
    record.skin = wanted.look;
    record.properties = wanted.owned;
    giveOwnAccount(record);
    // Set apart: the user-data string keeps only the last 19 digits of a balance.
    account().updateMoney(wanted.money);
    stub_->clearRequests();
}

void GoodsFixture::logIn() { hub()._gameStatus.onServerLogined(); }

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
