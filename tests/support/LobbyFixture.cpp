/*
 * Prepares the hub's managers for lobby screens and feeds them accounts by playing the server's
 * part. giveOwnAccount() walks a record through request, answer and tick; setOwnAccount() adds a
 * clean request list on top. connect() must come before setOwnAccount() and saves(), which use the
 * connection it stores.
 */
#include "support/LobbyFixture.h"

#include "Data/GameConfig.h"
#include "UI/AlertPop.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/WitnessedScreen.h"

namespace {

// The account manager hands answers over at most every half second.
constexpr float kAccountDelivery = 0.5f;

}  // namespace

void LobbyFixture::SetUp() {
    HubAtRestFixture::SetUp();
    useTestView();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/skin/default.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Common/Common_1.plist"));
    GameConfig::instance().loadConfig();
    giveOwnAccount(AccountInfo());
    hub()._battleResultManager.reset();
    hub()._battleResultManager.setImprovement(AccountInfo(), AccountInfo());
    AlertPop::instance().clear();
}

void LobbyFixture::TearDown() {
    AlertPop::instance().clear();
    HubAtRestFixture::TearDown();
}

void LobbyFixture::step(float dt, int frames) { stepTestEngine(dt, frames); }

void LobbyFixture::giveOwnAccount(AccountInfo account) {
    AccountDataManager& manager = hub()._accountDataManager;
    // The caller's uid is replaced by the hub's current one, so the answer is for the account the
    // manager already holds as its own.
    account.info.main.uid = manager.getAccountInfo().info.main.uid;
    // Has to precede the answer, which carries only account.info.
    ASSERT_TRUE(AccountDataManager::encodeUserdata(account));
    manager.refreshSelfAccount(nullptr);
    game::s2c_account_info answer;
    answer.info.push_back(account.info);
    manager.onAccountInfo(answer);
    // Ticks the manager by the full delivery period, so the answer is handed over before this
    // returns.
    manager.onInterval(kAccountDelivery);
}

bool LobbyFixture::shows(const engine::Sprite* sprite, const std::string& frameName) {
    return sprite && sprite->isFrameDisplayed(
                         engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

std::string LobbyFixture::toastText() {
    const engine::Label* label = findA<engine::Label>(slot(SceneSlot::OVERLAY));
    return label ? label->getString() : "";
}

FakeServerStub& LobbyFixture::connect() {
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(hub().start());
    connection_ = connections_.latest().get();
    return *connection_;
}

void LobbyFixture::setOwnAccount(const AccountInfo& account) {
    const LogCapture quiet;
    giveOwnAccount(account);
    // Clears every recorded request, not just saves, so call this before the actions whose
    // requests a test wants to see.
    connection_->clearRequests();
}

std::vector<game::c2s_update_account> LobbyFixture::saves() const {
    return connection_->recordsOf<game::c2s_update_account>();
}

HubTickProbe::HubTickProbe() {
    AccountDataManager& accounts = ISingleton<DataManager>::instance()._accountDataManager;
    const std::uint64_t self = accounts.getAccountInfo().info.main.uid;
    accounts.getDetailAccountInfo(this, {self},
                                  [this](unsigned, std::vector<AccountInfo>) { answered_ = true; });
    // The answer is supplied right away, which leaves only the manager's ticks to wait for.
    game::s2c_account_info answer;
    answer.info.push_back(accounts.getAccountInfo().info);
    accounts.onAccountInfo(answer);
}

// The callback writes through `this`, so the query must be withdrawn before the probe is gone.
HubTickProbe::~HubTickProbe() {
    ISingleton<DataManager>::instance()._accountDataManager.cancelGetDetailAccountInfo(this);
}
