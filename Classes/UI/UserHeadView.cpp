/*
 * Lets the player pick a head portrait from a horizontal strip. UserHeadView is the surrounding
 * dialog, and it shows a HeadView page in its m_showNode. The page lays out one square cell per
 * portrait and remembers each centre; a touch is matched against those centres, and selectHeadIcon
 * moves the selection frame and stores the choice in the account data. Leaving the page posts
 * "changeHead", by which time the choice has already been stored.
 */
#include "UI/UserHeadView.h"

#include <new>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/ControlUtil.h"
#include "UI/DialogTabs.h"
#include "UI/LayoutBinding.h"
#include "UI/SkinManager.h"
#include "engine/NotificationCenter.h"
#include "engine/Touch.h"

namespace {

// A sprite of a lobby frame; an empty one, which still holds its children, when the atlas lacks
// the frame.
engine::Sprite* frameSprite(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::create();
    ISingleton<SkinManager>::instance().initWithSpriteFrameName(frameName, sprite);
    return sprite;
}

// Children are positioned from their parent's lower left corner, so this point centres a child in
// the node.
engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

HeadView* HeadView::create() {
    auto* page = new (std::nothrow) HeadView();
    return engine::finishCreate(page, page && page->init());
}

bool HeadView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    // The result is not checked: without the layout's m_listNode the page still comes up, but with
    // no scroll view, and createList and onTouchBegan then return at once.
    loadCCB("HeadView", this);
    if (m_listNode) {
        _scrollView = engine::ScrollView::create(m_listNode->getContentSize());
        _scrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        m_listNode->addChild(_scrollView);
    }
    createList();
    return true;
}

float HeadView::listHeight() const { return m_listNode ? m_listNode->getContentSize().height : 0; }

void HeadView::createList() {
    if (!_scrollView) {
        return;
    }
    // The old cells go together with their centres and frames, so that the three stay in step when
    // the list is rebuilt.
    _scrollView->getContainer()->removeAllChildren();
    _positions.clear();
    _selectionFrames.clear();
    const float height = listHeight();
    for (unsigned i = 0; i < kPortraitCount; ++i) {
        // Portraits are numbered from 1, which leaves 0 free to mean that none is selected. Frame
        // number n is stored at index n - 1.
        const unsigned number = i + 1;
        engine::Sprite* background = frameSprite("skinItemBg.png");

        engine::Sprite* frame = frameSprite("selectFrame.png");
        frame->setPosition(middleOf(background));
        frame->setVisible(false);
        background->addChild(frame);
        _selectionFrames.emplace_back();
        _selectionFrames.back() = frame;

        engine::Sprite* portrait = engine::Sprite::create();
        ISingleton<SkinManager>::instance().loadPlayerSkin(number, portrait);
        const float width = portrait->getContentSize().width;
        // A portrait that failed to load has no width, and dividing by it would give a useless
        // scale.
        if (width > 0) {
            portrait->setScale(height / width * kPortraitShare);
        }
        portrait->setPosition(middleOf(background));
        background->addChild(portrait);

        // Cells are squares as wide as the list is high. In a list 100 high, portraits 1, 2 and 3
        // are centred at x = 50, 150 and 250, and the content width set below is 100 times the
        // number of portraits.
        const engine::Vec2 centre(static_cast<float>(i) * height + height / 2, height / 2);
        background->setPosition(centre);
        _positions[number] = centre;
        _scrollView->addChild(background);
    }
    _scrollView->setContentSize(engine::Size(kPortraitCount * height, height));
    _scrollView->setContentOffset(engine::Vec2(0, 0), false);
}

void HeadView::selectHeadIcon(unsigned n) {
    if (n < 1 || n > _selectionFrames.size()) {
        return;
    }
    // The old frame is hidden before the new one is shown, so picking the same portrait again
    // leaves its frame visible.
    if (_selectedHead != 0) {
        setMemberVisible(_selectionFrames[_selectedHead - 1], false);
    }
    setMemberVisible(_selectionFrames[n - 1], true);
    _selectedHead = n;
    const std::string portrait = ISingleton<SkinManager>::instance().getPlayerSkinName(n);
    DataManager& hub = ISingleton<DataManager>::instance();
    // Before login only the frame on screen changes; the account data is left alone.
    if (hub._gameStatus.logined()) {
        hub._accountDataManager.setAccountPortrait(portrait);
    }
}

bool HeadView::onTouchBegan(engine::Touch* touch) {
    if (!_scrollView) {
        return false;
    }
    const engine::Vec2 inView = _scrollView->convertToNodeSpace(touch->getLocation());
    // m_listNode needs no check of its own, since the scroll view exists only if the node did.
    const engine::Size listSize = m_listNode->getContentSize();
    if (inView.x < 0 || inView.y < 0 || inView.x > listSize.width || inView.y > listSize.height) {
        return false;
    }
    const float h = listHeight() / 2;
    // The centres are stored in content coordinates, so the scrolled distance has to be taken out.
    // With the content moved to x = -200, a touch at 50 in the view lies at 250 in the content, on
    // portrait 3 when the list is 100 high.
    const engine::Vec2 inContent = inView - _scrollView->getContentOffset();
    for (const auto& entry : _positions) {
        if (ControlUtil::isInSquare(entry.second, h, inContent)) {
            selectHeadIcon(entry.first);
            return true;
        }
    }
    // A touch that hits no portrait is not claimed and stays available to other listeners.
    return false;
}

void HeadView::onEnter() {
    BaseCCBLayer::onEnter();
    _touchListener.start(this, true, [this](engine::Touch* touch) { return onTouchBegan(touch); });
}

void HeadView::onExit() {
    // Posted on every exit, whether or not a new portrait was picked.
    engine::NotificationCenter::getInstance()->postNotification("changeHead");
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

engine::Control::Handler HeadView::onResolveControlSelector(engine::Ref*, const std::string&) {
    // The page offers no button handlers, as portraits are chosen through the touch listener.
    return {};
}

bool HeadView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                         engine::Node* node) {
    return target == this &&
           bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node, {{"m_listNode", m_listNode}});
}

UserHeadView* UserHeadView::create() {
    auto* dialog = new (std::nothrow) UserHeadView();
    return engine::finishCreate(dialog, dialog && dialog->init());
}

bool UserHeadView::init() {
    if (!BaseCCBLayer::init()) {
        return false;
    }
    loadCCB("UserHeadView", this);
    setMemberTitle(m_headBtn, lang("head_portrait"));
    // This has to follow loadCCB, which fills m_headBtn and m_showNode. The page itself is made by
    // the function passed in.
    showTabPage(m_headBtn.get(), {}, m_showNode.get(), [] { return HeadView::create(); });
    return true;
}

void UserHeadView::onEnter() {
    BaseCCBLayer::onEnter();
    // Claims the touches that reach the dialog, so those beside its controls do not act on what
    // lies beneath it.
    _touchListener.start(this, true, ScreenTouchListener::claimAll);
}

void UserHeadView::onExit() {
    _touchListener.stop();
    BaseCCBLayer::onExit();
}

void UserHeadView::onCloseClick(engine::Ref*, engine::Control::EventType) { closeLayer(); }

engine::Control::Handler UserHeadView::onResolveControlSelector(engine::Ref* target,
                                                                const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onCloseClick", &UserHeadView::onCloseClick}});
}

bool UserHeadView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                             engine::Node* node) {
    return target == this &&
           bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                            {{"m_headBtn", m_headBtn}, {"m_showNode", m_showNode}});
}
