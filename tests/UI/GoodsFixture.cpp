#include "GoodsFixture.h"

#include "Data/AccountInfo.h"
#include "support/Finger.h"
#include "support/LogCapture.h"
#include "support/WitnessedScreen.h"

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
    std::vector<engine::Vec2> whole{from};
    whole.insert(whole.end(), path.begin(), path.end());
    finger::drag(whole);
}

engine::Vec2 GoodsFixture::centreOf(const engine::Node* node) { return worldCentre(node); }
