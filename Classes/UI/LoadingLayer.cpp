/*
 * Drives the start-up screen as a small state machine polled once a frame. Creation registers
 * three tasks, and init loads the layout, builds the bar, box and label, then starts the server
 * selection and the local configuration. Each update ticks the hub and walks the tasks: the
 * network task starts once a server is known, and the next scene opens once the login is seen.
 * Nothing reports back by callback; the walk reads the results from the shared DataManager. The
 * debug box hands an address to the same selector that the walk is waiting for.
 */
#include "UI/LoadingLayer.h"

#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "GameManager.h"
#include "Platform/JniController.h"
#include "Server/ServerSelector.h"
#include "UI/LayoutBinding.h"
#include "UI/NicknameBox.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"

namespace {

using TaskId = LoadingLayer::TaskId;

// The progress rules: task 2's start lifts the bar to just above half, it creeps while the
// login is awaited and stops short of the end, which only the login reaches.
constexpr double kNetworkStartProgress = 50;
// Creeping stops at the first value not below 95, about 95.2, so a bar that has crept all the way
// still gets its one step when the network task starts.
constexpr double kNetworkStartCeiling = 97;
constexpr double kCreepCeiling = 95;
constexpr double kFullProgress = 100;
// Below this many counted logins the player first sees the tutorial.
constexpr int kLoginsBeforeLobby = 2;

constexpr float kDebugBoxWidth = 280;
constexpr float kDebugBoxHeight = 40;
constexpr float kDebugBoxFontSize = 28;
constexpr int kDebugBoxMaxLength = 16;
const engine::Color3B kDebugTextColor(0, 255, 0);
constexpr float kVersionFontSize = 30;

// The layout loader takes frames from the cache only, and the hall loads the lobby atlas much
// later, so the first screen loads the frames of its document, its bar and its box itself.
const char* const kScreenAtlas = "Common/Common_1.plist";
const char* const kSkinAtlas = "res/skin/default.plist";

// A test server on the local network and two game servers.
const char* const kDebugServers[] = {RONDIVEL_DEBUG_SERVER_1, RONDIVEL_DEBUG_SERVER_2,
                                     RONDIVEL_DEBUG_SERVER_3};
// Process-wide, so that a new loading screen goes on where the last one stopped.
std::size_t nextDebugServer = 0;

// The pointer leads into the configuration's own string, so use it at once and do not keep it
// across a change of the configuration.
const char* debugAddressKey() {
    return GameConfig::instance()._userReferenceKey.debugIpAddress.c_str();
}

const char* loginTimesKey() { return GameConfig::instance()._userReferenceKey.loginTimes.c_str(); }

// The hub reads the selector it was handed, on both threads, until the host stops it before
// the process ends; so every selector a loading screen makes is kept that long.
ServerSelector* keepForProcess(std::unique_ptr<ServerSelector> selector) {
    // The vector may move its elements as it grows, but the selectors stay where they are on the
    // heap, so pointers returned earlier remain valid.
    static std::vector<std::unique_ptr<ServerSelector>> kept;
    kept.push_back(std::move(selector));
    return kept.back().get();
}

// Either side may be null: the holder when the layout did not bind it, the child when it could not
// be made. Then nothing is added.
void addToNode(engine::Node* parent, engine::Node* child) {
    if (parent && child) {
        parent->addChild(child);
    }
}

// Where a middle-left anchored child sits in a holder node of the document.
engine::Vec2 middleLeftOf(const engine::Node* holder) {
    return holder ? engine::Vec2(0, holder->getContentSize().height / 2) : engine::Vec2::ZERO;
}

}  // namespace

LoadingLayer* LoadingLayer::create() {
    auto* layer = new (std::nothrow) LoadingLayer();
    return engine::finishCreate(layer, layer && layer->init());
}

// The table is filled here because init already starts tasks from it. An id that was not added
// would give an entry with an empty start function, and calling that throws.
LoadingLayer::LoadingLayer() {
    _backKeyEnabled = true;
    addTask(TaskId::SERVER_SELECTION, &LoadingLayer::startServerSelection,
            &LoadingLayer::isServerSelected);
    addTask(TaskId::NETWORK, &LoadingLayer::startNetwork, &LoadingLayer::isLoggedIn);
    addTask(TaskId::LOCAL_CONFIG, &LoadingLayer::loadLocalConfig, &LoadingLayer::isConfigLoaded);
}

void LoadingLayer::addTask(TaskId id, void (LoadingLayer::*start)(),
                           bool (LoadingLayer::*done)() const) {
    LoadingTask& entry = _tasks[id];
    entry.id = static_cast<int>(id);
    entry.state = LoadingTask::IDLE;
    // Both closures hold a bare pointer to this layer. They live in the layer's own table, so do
    // not copy them to anything that can outlive it.
    entry.start = [this, start] { (this->*start)(); };
    entry.done = [this, done] { return (this->*done)(); };
}

bool LoadingLayer::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    _progress = 0;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kScreenAtlas);
    // Loading binds the holder nodes through onAssignCCBMemberVariable, so it has to come before
    // the bar and the box, which are placed in those holders.
    if (!loadCCB("LoadingScene", this)) {
        return false;
    }
    createProgressBar();
    createDebugEditBox();
    createVersionLabel();
    // These two tasks do not wait for each other. The network task is left IDLE here, since
    // walkTasks may start it only after a server has been selected.
    startTask(TaskId::SERVER_SELECTION);
    startTask(TaskId::LOCAL_CONFIG);
    return true;
}

// Without the picture's frame there is no bar. The tasks run all the same, because showProgress
// accepts a missing bar.
void LoadingLayer::createProgressBar() {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("loading_progress.png");
    if (!picture) {
        return;
    }
    picture->setAnchorPoint(engine::Vec2(0, 0.5f));
    _progressBar = engine::ProgressTimer::create(picture);
    _progressBar->setType(engine::ProgressTimer::Type::BAR);
    _progressBar->setAnchorPoint(engine::Vec2(0, 0.5f));
    _progressBar->setPercentage(0);
    // The midpoint at the left edge and a change rate of 1 across and 0 down make the bar grow
    // from left to right at full height.
    _progressBar->setMidpoint(engine::Vec2(0, 0.5f));
    _progressBar->setBarChangeRate(engine::Vec2(1, 0));
    _progressBar->setPosition(middleLeftOf(m_progressNode.get()));
    addToNode(m_progressNode.get(), _progressBar.get());
}

void LoadingLayer::createDebugEditBox() {
    // The address stored by onDebugGo comes back here on the next loading screen. An empty one
    // counts as none, so storing an empty box brings the built-in host back.
    std::string address = engine::UserDefault::getInstance().getStringForKey(debugAddressKey());
    if (address.empty()) {
        address = RONDIVEL_GAME_SERVER_HOST;
    }
    _debugEditBox =
        makeSingleLineBox(engine::Size(kDebugBoxWidth, kDebugBoxHeight), kDebugBoxFontSize,
                          kDebugTextColor, address, kDebugBoxMaxLength, nullptr);
    if (!_debugEditBox) {
        return;
    }
    _debugEditBox->setAnchorPoint(engine::Vec2(0, 0.5f));
    _debugEditBox->setText(address);
    _debugEditBox->setPosition(middleLeftOf(m_debugNode.get()));
    addToNode(m_debugNode.get(), _debugEditBox.get());
}

void LoadingLayer::createVersionLabel() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _versionLabel = engine::Label::createWithSystemFont(
        JniController::getInstance()->getVersion(), GameConfig::instance().defaultFontPath,
        kVersionFontSize, engine::Size::ZERO, engine::TextHAlignment::RIGHT,
        engine::TextVAlignment::TOP);
    _versionLabel->setTextColor(engine::Color4B::WHITE);
    // Anchored by its top right corner, the label grows left and down, so a longer version text
    // stays inside the window.
    _versionLabel->setAnchorPoint(engine::Vec2(1, 1));
    _versionLabel->setPosition(engine::Vec2(window.width, window.height));
    addChild(_versionLabel.get());
}

void LoadingLayer::onEnter() {
    BaseCCBLayer::onEnter();
    setMemberVisible(m_debugBtnGo, true);
    setMemberVisible(m_btnRefresh, true);
    setMemberVisible(m_refresh, true);
    scheduleUpdate();
}

void LoadingLayer::onExit() {
    unscheduleUpdate();
    BaseCCBLayer::onExit();
}

void LoadingLayer::update(float dt) {
    // The hub goes first, so that whatever this tick changes is seen by the task walk in the same
    // frame.
    ISingleton<DataManager>::instance().onInterval(dt);
    // True means the bar has already been moved for this frame or the screen has been replaced; in
    // both cases the creep below must not run.
    if (walkTasks()) {
        return;
    }
    if (_progress < kCreepCeiling) {
        _progress += kProgressStep;
    }
    showProgress();
}

// Returns false while a server or the login is still awaited, which lets the bar creep. The
// references stay good across the second lookup because the constructor has already added each id,
// so no lookup inserts.
bool LoadingLayer::walkTasks() {
    LoadingTask& selection = task(TaskId::SERVER_SELECTION);
    if (!selection.done()) {
        return false;
    }
    selection.state = LoadingTask::DONE;
    LoadingTask& network = task(TaskId::NETWORK);
    // Only an IDLE task is started, so the connection is opened once per screen however many
    // frames the login takes.
    if (network.state == LoadingTask::IDLE) {
        startTask(TaskId::NETWORK);
        // For example, a bar at 12 jumps to 50.4, while one at 60 moves on to 60.4, so the bar
        // never runs backwards.
        if (_progress < kNetworkStartProgress) {
            _progress = kNetworkStartProgress + kProgressStep;
        } else if (_progress < kNetworkStartCeiling) {
            _progress += kProgressStep;
        }
        showProgress();
        return true;
    }
    if (!network.done()) {
        return false;
    }
    network.state = LoadingTask::DONE;
    _progress = kFullProgress;
    showProgress();
    // Replaces this screen, which touches nothing of itself afterwards.
    goNextScene();
    return true;
}

void LoadingLayer::showProgress() {
    if (_progressBar) {
        _progressBar->setPercentage(static_cast<float>(_progress));
    }
}

void LoadingLayer::startTask(TaskId id) {
    LoadingTask& entry = task(id);
    // The state changes before the call, so anything that runs inside start already sees the task
    // as STARTED.
    entry.state = LoadingTask::STARTED;
    entry.start();
}

// Looks up with find, so that asking never adds an entry; an unknown id reads as IDLE.
int LoadingLayer::getTaskState(TaskId id) const {
    const auto found = _tasks.find(id);
    return found == _tasks.end() ? LoadingTask::IDLE : found->second.state;
}

void LoadingLayer::startServerSelection() {
    // The hub's pointer is what isServerSelected polls, while the layer's own copy serves
    // onDebugGo. A later loading screen replaces the hub's pointer with its own selector.
    _serverSelector =
        keepForProcess(std::make_unique<ServerSelector>(&LoadingLayer::onServerChosen));
    ISingleton<DataManager>::instance()._serverSelector = _serverSelector;
}

// Nothing to do here: the choice is picked up by polling the selector in isServerSelected, on the
// main thread.
void LoadingLayer::onServerChosen(std::string) {}

bool LoadingLayer::isServerSelected() const {
    const ServerSelector* selector = ISingleton<DataManager>::instance()._serverSelector.load();
    return selector && !selector->getServer().empty();
}

void LoadingLayer::startNetwork() { ISingleton<DataManager>::instance().start(); }

bool LoadingLayer::isLoggedIn() const {
    return ISingleton<DataManager>::instance()._gameStatus.logined();
}

void LoadingLayer::loadLocalConfig() {
    GameConfig::instance().loadConfig();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSkinAtlas);
}

// loadLocalConfig does its work before it returns, so there is nothing to wait for, and walkTasks
// does not ask.
bool LoadingLayer::isConfigLoaded() const { return true; }

void LoadingLayer::onDebugRefresh(engine::Ref*, engine::Control::EventType) {
    if (_debugEditBox) {
        _debugEditBox->setText(kDebugServers[nextDebugServer]);
    }
    // Wraps after the last address: from index 2 the next is (2 + 1) % 3 = 0. The index moves on
    // even when there is no box to write into.
    nextDebugServer = (nextDebugServer + 1) % std::size(kDebugServers);
}

void LoadingLayer::onDebugGo(engine::Ref*, engine::Control::EventType) {
    const std::string address = _debugEditBox ? _debugEditBox->getText() : std::string();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setStringForKey(debugAddressKey(), address);
    store.flush();
    // The selector exists by now, because init started the selection task before any button could
    // be pressed.
    _serverSelector->setSelectServer(address);
}

void LoadingLayer::goNextScene() {
    GameManager& screens = ISingleton<GameManager>::instance();
    // A missing counter reads as 0. So 0 and 1 lead to the tutorial, and 2 is the first count that
    // leads to the lobby.
    if (engine::UserDefault::getInstance().getIntegerForKey(loginTimesKey(), 0) <
        kLoginsBeforeLobby) {
        screens.onGuideStart();
    } else {
        screens.onLoadingFinished();
    }
}

engine::Control::Handler LoadingLayer::onResolveControlSelector(engine::Ref*,
                                                                const std::string& selectorName) {
    return resolveLayoutHandler(this, selectorName,
                                {{"onDebugGo", &LoadingLayer::onDebugGo},
                                 {"onDebugRefresh", &LoadingLayer::onDebugRefresh}});
}

// The strings must match the names in the layout document. A holder left unbound stays null, and
// its bar or box is then made but not shown.
bool LoadingLayer::onAssignCCBMemberVariable(engine::Ref*, const std::string& memberName,
                                             engine::Node* node) {
    return bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                            {{"m_progressNode", m_progressNode},
                             {"m_debugNode", m_debugNode},
                             {"m_btnRefresh", m_btnRefresh},
                             {"m_refresh", m_refresh},
                             {"m_debugBtnGo", m_debugBtnGo}});
}
