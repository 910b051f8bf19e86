/*
 * Queues team invitations as they arrive and shows them one at a time as a banner in an overlay
 * container. onInviteReceived() only records data; update() does the showing and expiring, one
 * step per frame. A button press either drops the current invitation or sends an acceptance, whose
 * answer comes back later through onAcceptResult(). One non-recursive mutex guards the queue, the
 * display data and the state of the banner. findDisplayInfo(), countDown(), showNextInvite() and
 * removeCurrentInvite() expect it to be held already, so they must not call the methods that lock.
 */
#include "UI/InviteManager.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "Data/DataManager.h"
#include "Data/GameConfig.h"
#include "GameManager.h"
#include "UI/AlertPop.h"
#include "UI/SkinManager.h"
#include "UI/TeamPlayView.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace {

constexpr float kBannerTop = 50.0f;
constexpr float kBackgroundHeight = 110.0f;
constexpr float kBackgroundOverhang = 10.0f;
constexpr float kMargin = 20.0f;
constexpr float kPortraitFrameSide = 90.0f;
constexpr float kPortraitWidth = 80.0f;
// From the portrait's centre to the start of the text.
constexpr float kTextOffset = 50.0f;
constexpr float kTextFontSize = 30.0f;
constexpr float kButtonFontSize = 40.0f;
constexpr float kButtonHeight = 60.0f;
constexpr float kYesWidth = 150.0f;
constexpr float kNoWidth = 100.0f;
const engine::Color4B kGreen(0, 255, 0, 255);
constexpr float kToastSeconds = 2.0f;

TeamDataManager& teamData() { return ISingleton<DataManager>::instance()._teamDataManager; }

engine::Label* systemLabel(const std::string& text, float fontSize) {
    return engine::Label::createWithSystemFont(text, GameConfig::instance().defaultFontPath,
                                               fontSize);
}

// The portrait: the frame, and the inviter's picture 80 units wide when there is one.
engine::Node* makePortrait(const InviteDisplayInfo& info, float x) {
    engine::Node* portrait = engine::Node::create();
    portrait->setPositionX(x);
    if (engine::Scale9Sprite* frame =
            engine::Scale9Sprite::createWithSpriteFrameName("kuang.png")) {
        frame->setPreferredSize(engine::Size(kPortraitFrameSide, kPortraitFrameSide));
        portrait->addChild(frame);
    }
    // An explicit sprite frame wins; otherwise the face is looked up among the player skins.
    // Invitations from onInviteReceived() leave the frame empty and so take the lookup.
    const std::string face = info.frame.empty()
                                 ? ISingleton<SkinManager>::instance().getPlayerSkin(info.face)
                                 : info.frame;
    if (face.empty()) {
        engine::log("InviteManager::getDisplayNode : face empty!");
        return portrait;
    }
    engine::Sprite* picture = engine::Sprite::create();
    // The width test also protects the division below. On failure the portrait is returned with
    // its border only, so the banner still appears.
    if (!ISingleton<SkinManager>::instance().loadPlayerSkin(face, picture) ||
        picture->getContentSize().width <= 0) {
        engine::log("InviteManager::getDisplayNode : no such face : %s", face.c_str());
        return portrait;
    }
    // One factor for both axes keeps the proportions: a picture 160 wide is scaled by 0.5. At 80
    // wide it leaves 5 units on either side inside the 90-unit border.
    picture->setScale(kPortraitWidth / picture->getContentSize().width);
    portrait->addChild(picture);
    return portrait;
}

// "Player <name> invite you to his team, agree?", the name in green.
engine::Node* makeTextLine(const std::string& name, float x) {
    engine::Node* line = engine::Node::create();
    line->setPositionX(x);
    struct Part {
        std::string text;
        engine::Color4B color;
    };
    const Part parts[] = {{"Player ", engine::Color4B::WHITE},
                          {name, kGreen},
                          {" invite you to his team, agree?", engine::Color4B::WHITE}};
    // A label has one colour here, so the sentence is built from three, each starting where the
    // last one ended. With widths of 100 and 60 they start at 0, 100 and 160, which relies on the
    // left anchor set below.
    float left = 0.0f;
    for (const auto& [text, color] : parts) {
        engine::Label* label = systemLabel(text, kTextFontSize);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        label->setTextColor(color);
        label->setPositionX(left);
        line->addChild(label);
        left += label->getContentSize().width;
    }
    return line;
}

engine::ControlButton* makeButton(const std::string& title, const std::string& frame, float width,
                                  int tag, InviteManager* manager) {
    engine::Label* label = systemLabel(title, kButtonFontSize);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    engine::ControlButton* button = engine::ControlButton::create(
        label, engine::Scale9Sprite::createWithSpriteFrameName(frame));
    button->setPreferredSize(engine::Size(width, kButtonHeight));
    // Anchored at the right edge, so the x given to a button is where it ends, and it grows to the
    // left.
    button->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    button->setTag(tag);
    button->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                       [manager](engine::Ref* sender, engine::Control::EventType event) {
                           manager->buttonHandler(sender, event);
                       });
    return button;
}

const char* failureText(unsigned result) {
    // The caller handles 0 as success before it asks for a text. Any code not listed gets the
    // general message, so a toast is never empty.
    switch (result) {
        case 1:
        case 2:
            return "This team dismissed!";
        case 65:
            return "This team already start game!";
        default:
            return "Can't join this team now!";
    }
}

}  // namespace

template <>
InviteManager& ISingleton<InviteManager>::instance() {
    // The process's own reference: a release by the container never frees the manager, and at
    // exit the manager leaves its container before this reference goes, so that nothing
    // releases it afterwards.
    struct ProcessReference {
        ProcessReference() : manager(InviteManager::create()) { manager->retain(); }
        ~ProcessReference() {
            manager->leaveStage();
            manager->release();
        }
        InviteManager* manager;
    };
    // Built on the first call, which also runs init() and rebuild(). Nothing they reach may call
    // instance() again, since re-entering the initialisation of a static is undefined behaviour.
    static ProcessReference held;
    return *held.manager;
}

InviteManager* InviteManager::create() {
    auto* manager = new (std::nothrow) InviteManager();
    return engine::finishCreate(manager, manager && manager->init());
}

bool InviteManager::init() {
    if (!Node::init()) {
        return false;
    }
    rebuild();
    return true;
}

void InviteManager::rebuild() {
    // Must come first: the manager has to leave its old container before it can be added to a new
    // one, and the old callback goes before a new one is registered under the same owner.
    leaveStage();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.clear();
        _infos.clear();
        _displayFlag = false;
        _currentKey.clear();
        _remainingTime = 0.0f;
        _extensionFlag = true;
        _answered = false;
        _banner = nullptr;
    }
    _container = engine::Node::create();
    ISingleton<GameManager>::instance().addSceneBySlot(SceneSlot::OVERLAY, _container.get(), false);
    _container->addChild(this);
    scheduleUpdate();
    // Registered last, when the queue is empty and the container is in place, so an invitation
    // arriving at once meets a complete manager.
    teamData().RegisterTeamInviteCallback(
        this, [this](const game::account_info_main& inviter) { onInviteReceived(inviter); });
}

void InviteManager::leaveStage() {
    teamData().UnregisterTeamInviteCallback(this);
    removeFromParent();
    if (_container) {
        _container->removeFromParent();
        _container = nullptr;
    }
}

void InviteManager::onInviteReceived(const game::account_info_main& inviter) {
    const std::string key = std::to_string(inviter.uid);
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(key);
    // emplace() leaves an existing entry alone, so a repeated invitation queues its key a second
    // time but keeps the name and face stored first.
    _infos.emplace(key, InviteDisplayInfo{inviter.name, inviter.face, ""});
    // The banner on show is in its extension, granted only because nobody was waiting. Zeroing the
    // time makes the next update() with a positive dt expire it, and the newcomer gets its turn.
    if (!_extensionFlag) {
        _remainingTime = 0.0f;
    }
}

InviteDisplayInfo InviteManager::getDisplayInfo(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    return findDisplayInfo(key);
}

InviteDisplayInfo InviteManager::findDisplayInfo(const std::string& key) const {
    const auto found = _infos.find(key);
    if (found == _infos.end()) {
        engine::log("InviteManager::getDisplayInfo : info not found ! : %s", key.c_str());
        // A missing entry yields empty strings; the banner is then built with no name and, at
        // most, a border for the portrait.
        return {};
    }
    return found->second;
}

engine::Node* InviteManager::getDisplayNode(const InviteDisplayInfo& info) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Node* banner = engine::Node::create();
    banner->setPosition(window.width / 2, window.height - kBannerTop);

    if (engine::Scale9Sprite* background =
            engine::Scale9Sprite::createWithSpriteFrameName("grayBg.png")) {
        background->setPreferredSize(
            engine::Size(window.width + kBackgroundOverhang, kBackgroundHeight));
        background->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // The banner's origin lies 50 below the window's top. The background starts another 50
        // lower and is 110 high, so it reaches 10 above the top edge; its extra width likewise
        // passes each side by 5.
        background->setPositionY(-kBannerTop);
        banner->addChild(background);
    }

    // Banner coordinates start at the window's middle. For a window 1000 wide this is 20 - 500 +
    // 45 = -435, so the border's left edge is at -480, 20 units from the window's edge, and the
    // text starts at -385.
    const float portraitX = (kMargin - window.width / 2) + kPortraitFrameSide / 2;
    banner->addChild(makePortrait(info, portraitX));
    banner->addChild(makeTextLine(info.name, portraitX + kTextOffset));

    engine::Node* buttons = engine::Node::create();
    buttons->setPositionX(window.width / 2 - kMargin);
    engine::ControlButton* yes =
        makeButton("Yes", "Button_small_blue.png", kYesWidth, kYesTag, this);
    buttons->addChild(yes);
    engine::ControlButton* no = makeButton("No", "Button_small_red.png", kNoWidth, kNoTag, this);
    // "Yes" covers -150 to 0 from the right margin; "No" ends at -170 and covers -270 to -170, a
    // gap of 20.
    no->setPositionX(-(kYesWidth + kMargin));
    buttons->addChild(no);
    banner->addChild(buttons);
    return banner;
}

void InviteManager::buttonHandler(engine::Ref* sender, engine::Control::EventType) {
    const auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button ? button->getTag() : engine::Node::INVALID_TAG;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // One answer per banner: while an acceptance is waiting for its result, further presses on
        // either button are ignored.
        if (_currentKey.empty() || _answered) {
            return;
        }
        if (tag != kYesTag && tag != kNoTag) {
            engine::log("InviteManager::buttonHandler : error tag : %d", tag);
            return;
        }
        // Set while still under the lock, which is then released because denyInvite() and
        // acceptInvite() take it themselves.
        _answered = true;
    }
    if (tag == kNoTag) {
        denyInvite();
    } else {
        acceptInvite();
    }
}

void InviteManager::denyInvite() {
    std::lock_guard<std::mutex> lock(_mutex);
    removeCurrentInvite();
}

void InviteManager::acceptInvite() {
    const std::string key = getCurrentKey();
    // The key is the uid's own decimal form, so the full 64-bit range reads back.
    const std::uint64_t inviter = std::strtoull(key.c_str(), nullptr, 10);
    // Sent without holding the lock, since onAcceptResult() locks. The key travels with the
    // request because the banner keeps counting down and may be gone when the answer comes.
    teamData().teamAccept(
        inviter, [this, key](const TeamAcceptResult& answer) { onAcceptResult(key, answer); });
}

void InviteManager::onAcceptResult(const std::string& key, const TeamAcceptResult& answer) {
    if (answer.result == 0) {
        ISingleton<GameManager>::instance().addSceneBySlot(SceneSlot::MAIN,
                                                           TeamPlayView::create(answer.team), true);
    } else {
        AlertPop::instance().show(failureText(answer.result), kToastSeconds);
    }
    // Locked only after the scene change or toast, so code they run can still call the locking
    // methods. The key is compared because another inviter's banner may be on show by now, and
    // that one must stay.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_currentKey == key) {
        removeCurrentInvite();
    }
}

void InviteManager::setDisplayFlag(bool shown) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Takes effect in the next update(). It only hides the container: the count-down goes on, so
    // an invitation can expire unseen.
    _displayFlag = shown;
}

bool InviteManager::getDisplayFlag() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _displayFlag;
}

engine::Node* InviteManager::getBanner() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _banner.get();
}

std::string InviteManager::getCurrentKey() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _currentKey;
}

void InviteManager::update(float dt) {
    std::lock_guard<std::mutex> lock(_mutex);
    _container->setVisible(_displayFlag);
    // Either counts down or shows, never both in one frame; after a banner is removed, the next
    // one appears in the following update().
    if (_banner) {
        countDown(dt);
    } else {
        showNextInvite();
    }
}

void InviteManager::countDown(float dt) {
    _remainingTime -= dt;
    if (_remainingTime >= 0) {
        return;
    }
    // Time is up, but with nobody waiting the banner may stay for _extensionTime more. The flag
    // allows this once per banner; showNextInvite() sets it again for the next.
    if (_queue.empty() && _extensionFlag) {
        _extensionFlag = false;
        _remainingTime = _extensionTime;
        return;
    }
    removeCurrentInvite();
    _remainingTime = 0.0f;
}

void InviteManager::showNextInvite() {
    if (_queue.empty()) {
        return;
    }
    _currentKey = _queue.front();
    _queue.pop_front();
    _remainingTime = _showTime;
    _extensionFlag = true;
    _answered = false;
    // Calls findDisplayInfo() and not getDisplayInfo(), which would lock the mutex that update()
    // already holds.
    _banner = getDisplayNode(findDisplayInfo(_currentKey));
    _container->addChild(_banner.get());
}

void InviteManager::removeCurrentInvite() {
    // A repeated invitation from the same inviter still needs the entry.
    if (std::find(_queue.begin(), _queue.end(), _currentKey) == _queue.end()) {
        _infos.erase(_currentKey);
    }
    // The key is cleared together with the banner, and buttonHandler() takes an empty key to mean
    // there is nothing to answer. The search above needs the key, so it has to come first.
    if (_banner) {
        _banner->removeFromParent();
        _banner = nullptr;
        _currentKey.clear();
    }
}
