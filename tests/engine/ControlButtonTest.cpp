/*
 * Checks ControlButton by sending touches through the GLView, as the platform would, and reading
 * the events that its handlers receive. SetUp installs one handler that writes an event name to
 * the journal, and a listener below writes there too when a touch passes the button by. The
 * journal therefore shows both whether the button claimed a touch and in which order its events
 * came. The last test looks at the title, colour and background shown for a state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/TouchWitness.h"

namespace {

using engine::Control;
using Event = engine::Control::EventType;

// A 100 x 40 button centred at (200, 100) inside a holder node, above a listener that writes
// down the touches the button leaves to it.
class ControlButtonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        addTouchWitness(scene(), [this] { journal.push_back("below began"); });
        holder = engine::Node::create();
        scene()->addChild(holder);
        button = engine::ControlButton::create("Go", "", 20);
        // With its centre at (200, 100), the box spans 150 to 250 across and 80 to 120 upwards;
        // the touch points in the tests are chosen around these edges.
        button->setPreferredSize(engine::Size(100, 40));
        button->setPosition(200, 100);
        holder->addChild(button);
        // The events are joined into one mask, but the handler is called with a single event at a
        // time, which name can turn into text.
        button->addHandler(Event::TOUCH_DOWN | Event::DRAG_INSIDE | Event::DRAG_OUTSIDE |
                               Event::DRAG_ENTER | Event::DRAG_EXIT | Event::TOUCH_UP_INSIDE |
                               Event::TOUCH_UP_OUTSIDE | Event::TOUCH_CANCEL,
                           [this](engine::Ref* sender, Event event) {
                               EXPECT_EQ(sender, button);
                               journal.push_back(name(event));
                           });
    }

    static std::string name(Event event) {
        switch (event) {
            case Event::TOUCH_DOWN:
                return "down";
            case Event::DRAG_INSIDE:
                return "drag inside";
            case Event::DRAG_OUTSIDE:
                return "drag outside";
            case Event::DRAG_ENTER:
                return "enter";
            case Event::DRAG_EXIT:
                return "exit";
            case Event::TOUCH_UP_INSIDE:
                return "up inside";
            case Event::TOUCH_UP_OUTSIDE:
                return "up outside";
            case Event::TOUCH_CANCEL:
                return "cancel";
            case Event::VALUE_CHANGED:
                return "changed";
        }
        // The switch has no default, so compilers that check enum switches can point out a new
        // enumerator that lacks a case. A value outside the enumerators ends up here.
        return "?";
    }

    engine::GLView* view() const { return engine::Director::getInstance()->getOpenGLView(); }
    // These three helpers use the same touch id, 1, so a press, its moves and its release count as
    // one finger.
    void press(engine::Vec2 at) { view()->handleTouchesBegin({{1, at}}); }
    void move(engine::Vec2 to) { view()->handleTouchesMove({{1, to}}); }
    void release(engine::Vec2 at) { view()->handleTouchesEnd({{1, at}}); }

    engine::Node* holder = nullptr;
    engine::ControlButton* button = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ControlButtonTest, ClaimsOnlyWhenEnabledShownWithEveryAncestorAndTouchedInsideItsBox) {
    struct Case {
        const char* what;
        bool enabled;
        bool visible;
        bool holderVisible;
        engine::Vec2 at;
        bool claims;
    };
    // The corner (150, 80) belongs to the box, while x = 149, one unit further left, does not.
    const Case cases[] = {
        {"inside", true, true, true, {200, 100}, true},
        {"on the box's corner", true, true, true, {150, 80}, true},
        {"just outside", true, true, true, {149, 100}, false},
        {"disabled", false, true, true, {200, 100}, false},
        {"hidden", true, false, true, {200, 100}, false},
        {"in a hidden parent", true, true, false, {200, 100}, false},
    };
    for (const Case& touch : cases) {
        SCOPED_TRACE(touch.what);
        journal.clear();
        // All three flags are set for each case, so nothing carries over from the case before.
        button->setEnabled(touch.enabled);
        button->setVisible(touch.visible);
        holder->setVisible(touch.holderVisible);
        press(touch.at);
        release(touch.at);
        const std::vector<std::string> claimed{"down", "up inside"};
        // A claimed touch leaves no "below began", so the button keeps it from the listener below;
        // an unclaimed one leaves that entry alone and no button event.
        EXPECT_EQ(journal, touch.claims ? claimed : std::vector<std::string>{"below began"});
    }
}

TEST_F(ControlButtonTest, IsHighlightedWhilePressedAndTheFingerIsInside) {
    press({200, 100});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getState(), Control::State::HIGHLIGHTED);
    move({205, 100});
    EXPECT_TRUE(button->isHighlighted());
    // x = 400 is beyond the right edge at 250. The highlight goes, but the touch stays with the
    // button, so coming back inside restores it.
    move({400, 100});
    EXPECT_FALSE(button->isHighlighted());
    move({410, 100});
    move({210, 100});
    EXPECT_TRUE(button->isHighlighted());
    release({210, 100});
    EXPECT_FALSE(button->isHighlighted());
    // Each move gives one event: a move that crosses the edge reports "exit" or "enter" in place
    // of a drag, and a drag is reported when the finger stays on the same side.
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "drag inside", "exit", "drag outside",
                                                 "enter", "up inside"}));
}

TEST_F(ControlButtonTest, TouchUpInsideFiresOnlyWhenTheTouchEndsInside) {
    press({200, 100});
    move({400, 100});
    release({400, 100});
    // There is no "drag outside" here, because the one move was the crossing itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "exit", "up outside"}));
    journal.clear();
    press({200, 100});
    // The point lies inside the box, yet a cancelled touch must not count as a click.
    view()->handleTouchesCancel({{1, {200, 100}}});
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlButtonTest, ButtonDisabledWhileItsTouchIsDownFiresNothingMore) {
    press({200, 100});
    // The button already owns the touch when it is disabled, so the move and release that follow
    // must be ignored and the highlight dropped at once.
    button->setEnabled(false);
    move({201, 100});
    release({201, 100});
    EXPECT_EQ(journal, std::vector<std::string>{"down"});
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlButtonTest, HandlerMayRemoveTheButtonItFiresFor) {
    // This handler comes on top of the one from SetUp. It detaches the button while the button is
    // still sending the event, so the button has to outlive that call; the test does not use the
    // pointer afterwards.
    button->addHandler(Event::TOUCH_UP_INSIDE,
                       [this](engine::Ref*, Event) { holder->removeAllChildren(); });
    press({200, 100});
    release({200, 100});
    step(0.1f);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(ControlButtonTest, ShowsTheTitleColourAndBackgroundOfItsStateFallingBackToNormal) {
    engine::Texture2D* texture = engine::Texture2D::createWithSize(30, 60);
    // The two backgrounds differ in size and are separate sprites, so the checks can tell which
    // one is in use.
    auto* normal = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 30, 60)));
    auto* disabled = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 20, 20)));
    // This button never joins the scene and no step runs, so what the checks see must come
    // straight from the setters.
    auto* plain =
        engine::ControlButton::create(engine::Label::createWithSystemFont("Buy", "", 20), normal);
    plain->setTitleForState("Bought", Control::State::DISABLED);
    plain->setTitleColorForState(engine::Color3B::RED, Control::State::DISABLED);
    plain->setBackgroundSpriteForState(disabled, Control::State::DISABLED);
    // Without a preferred size: the title's 30 wide by 25 high, the background's 30 by 60.
    EXPECT_EQ(plain->getContentSize(), engine::Size(30, 60));
    EXPECT_EQ(plain->getCurrentTitle(), "Buy");
    // No title was set for HIGHLIGHTED, so the normal one is returned.
    EXPECT_EQ(plain->getTitleForState(Control::State::HIGHLIGHTED), "Buy");
    EXPECT_EQ(plain->getCurrentBackground(), normal);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());

    // Changing the state swaps title, colour and background together, and hides the sprite that
    // was shown before.
    plain->setEnabled(false);
    EXPECT_EQ(plain->getTitleLabel()->getString(), "Bought");
    EXPECT_EQ(plain->getTitleLabel()->getColor(), engine::Color3B::RED);
    EXPECT_EQ(plain->getCurrentBackground(), disabled);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());

    // A preferred size replaces the size fitted to title and background. It is handed on to the
    // background in use, and the title moves to the new centre, (150 / 2, 60 / 2).
    plain->setPreferredSize(engine::Size(150, 60));
    EXPECT_EQ(plain->getContentSize(), engine::Size(150, 60));
    EXPECT_EQ(disabled->getPreferredSize(), engine::Size(150, 60));
    EXPECT_EQ(plain->getTitleLabel()->getPosition(), engine::Vec2(75, 30));
}

}  // namespace
