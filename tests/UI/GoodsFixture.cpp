/*
 * Builds the state the goods tests start from: a fake connection, an own account with chosen
 * contents, and the shop in the main slot.
 */
#include "GoodsFixture.h"

#include "Data/AccountInfo.h"
#include "UI/ShopView.h"
#include "support/LogCapture.h"

void GoodsFixture::SetUp() {
    LobbyFixture::SetUp();
    // The connection has to come first, because arrangeAccount ends by clearing the requests
    // recorded by stub_.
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
    setOwnAccount(record);
    // Set apart: the user-data string keeps only the last 19 digits of a balance.
    account().updateMoney(wanted.money);
    stub_->clearRequests();
}

void GoodsFixture::logIn() { hub()._gameStatus.onServerLogined(); }

ShopView* GoodsFixture::openShop() {
    engine::Node* node = ShopView::scene();
    if (!node) {
        ADD_FAILURE() << "no shop";
        return nullptr;
    }
    screens().addSceneBySlot(SceneSlot::MAIN, node, true);
    // The shop is the first child of the scene node; the cast gives null if another type sits
    // there.
    return dynamic_cast<ShopView*>(node->getChildren().front());
}
