/*
 * Feeds touches and keys into the GL view and checks which listeners the dispatcher calls, and in
 * what order. Most tests hang listeners on nodes of the running scene and let them write to a
 * shared journal, which is then compared as a whole. The path is the one real input takes: view,
 * dispatcher, listener. A listener follows a touch past its beginning only if its began handler
 * returned true, so the claims argument decides whether moved and ended entries appear. A touch
 * that is begun and not ended stays down, which is why later touches in a test often use a new id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "support/EngineFixture.h"

namespace {

// Holds the journal and the helpers that fill it. The handlers made here write through this
// fixture, so they may run only while the test is alive.
class EventDispatcherTest : public EngineFixture {
protected:
    engine::EventDispatcher* dispatcher() const {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    engine::GLView* view() const { return engine::Director::getInstance()->getOpenGLView(); }

    // A touch listener that writes "<name> began|moved|ended" and claims when told to.
    engine::EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims,
                                                      bool swallows) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim are copied into the handler because it runs long after this call
        // has returned. Only the journal is reached through the fixture.
        listener->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
            journal.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            journal.push_back(name + " moved");
        };
        listener->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            journal.push_back(name + " ended");
        };
        return listener;
    }

    engine::EventListenerTouchOneByOne* listenOn(engine::Node* node, const std::string& name,
                                                 bool claims, bool swallows) {
        engine::EventListenerTouchOneByOne* listener = touchListener(name, claims, swallows);
        // The listener gets no number of its own. Its place follows from where the node is drawn,
        // and it is heard only while that node is on stage.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // The node joins the running scene at once, so a listener added to it can hear the very next
    // event.
    engine::Node* stagedNode(int z) {
        engine::Node* node = engine::Node::create();
        scene()->addChild(node, z);
        return node;
    }

    // Sends one complete touch: began, moved and ended. A listener that claims it writes three
    // entries and one that refuses it writes one.
    void tap(int id = 1) {
        view()->handleTouchesBegin({{id, {10, 10}}});
        view()->handleTouchesMove({{id, {12, 12}}});
        view()->handleTouchesEnd({{id, {12, 12}}});
    }

    std::vector<std::string> journal;
};

TEST_F(EventDispatcherTest, TopmostNodeHearsFirstAndSwallowingHidesTheTouchFromLowerListeners) {
    listenOn(stagedNode(0), "lower", true, false);
    listenOn(stagedNode(1), "upper", true, true);
    // This listener sits on the highest node and still hears nothing. Listeners that take touches
    // one by one are served before those that take them all at once, and the upper one has already
    // swallowed the only touch.
    auto* all = engine::EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::Event*) {
        journal.push_back("all began");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, stagedNode(2));
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"upper began", "upper moved", "upper ended"}));
}

TEST_F(EventDispatcherTest, WithoutSwallowingEveryClaimingListenerHearsTheTouchTopmostFirst) {
    listenOn(stagedNode(0), "lower", true, false);
    listenOn(stagedNode(1), "upper", true, false);
    // The refuser asks to swallow but returns false from its began handler. Swallowing works only
    // together with a claim, so the touch goes on to the lower nodes, and the refuser gets neither
    // the move nor the end.
    listenOn(stagedNode(2), "refuser", false, true);
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"refuser began", "upper began", "lower began",
                                                 "upper moved", "lower moved", "upper ended",
                                                 "lower ended"}));
}

TEST_F(EventDispatcherTest, DrawOrderAcrossTheTreeDecidesNotTheOrderOfRegistration) {
    engine::Node* lowParent = stagedNode(0);
    engine::Node* behind = engine::Node::create();
    // A negative z puts the child behind its own parent in the draw order.
    lowParent->addChild(behind, -1);
    engine::Node* highParent = stagedNode(1);
    engine::Node* inHigh = engine::Node::create();
    highParent->addChild(inHigh);
    listenOn(behind, "behind its parent", false, false);
    listenOn(lowParent, "low parent", false, false);
    listenOn(inHigh, "in the high parent", false, false);
    // The nodes are drawn as: behind its parent, low parent, this node, high parent, in the high
    // parent. This one has the same z as the low parent but joined the scene later, so it is drawn
    // over it. Touches are offered in the reverse of that order.
    listenOn(stagedNode(0), "added last at z 0", false, false);
    view()->handleTouchesBegin({{1, {0, 0}}});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"in the high parent began", "added last at z 0 began",
                                        "low parent began", "behind its parent began"}));
}

TEST_F(EventDispatcherTest, AZChangeAfterRegistrationDecidesWhoHearsFirst) {
    engine::Node* raised = stagedNode(0);
    listenOn(raised, "raised", false, false);
    listenOn(stagedNode(1), "was on top", false, false);
    // Both listeners are already registered when the z changes from 0 to 2. An order fixed at
    // registration would still put the other node first, so the dispatcher has to sort again
    // before the next event.
    raised->setLocalZOrder(2);
    view()->handleTouchesBegin({{1, {0, 0}}});
    EXPECT_EQ(journal, (std::vector<std::string>{"raised began", "was on top began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheNodeListeners) {
    listenOn(stagedNode(0), "node", false, false);
    // Negative priorities come before the node listeners and positive ones after them, with lower
    // numbers first: -2, -1, the node, 1. They are added out of order so that registration order
    // cannot give the expected result.
    dispatcher()->addEventListenerWithFixedPriority(touchListener("after", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("first", false, false), -2);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("second", false, false), -1);
    view()->handleTouchesBegin({{1, {0, 0}}});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began", "second began", "node began",
                                                 "after began"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchHearsNothingMore) {
    engine::EventListenerTouchOneByOne* lower = listenOn(stagedNode(0), "lower", true, false);
    engine::EventListenerTouchOneByOne* upper = listenOn(stagedNode(1), "upper", true, false);
    // This handler replaces the one made by the helper. It removes a listener whose turn is still
    // to come and then itself while it is running, so the dispatcher must cope with its list
    // changing in the middle of an event.
    upper->onTouchBegan = [this, lower, upper](engine::Touch*, engine::Event*) {
        journal.push_back("upper began");
        dispatcher()->removeEventListener(lower);
        dispatcher()->removeEventListener(upper);
        return true;
    };
    tap();
    // The lower listener never gets its turn. The upper one returned true, but its removal
    // outweighs the claim, so the move and the end do not reach it either.
    EXPECT_EQ(journal, std::vector<std::string>{"upper began"});
    EXPECT_FALSE(lower->isRegistered());
    tap();
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchHearsTheNextEvent) {
    engine::Node* node = stagedNode(0);
    engine::EventListenerTouchOneByOne* first = listenOn(node, "first", false, false);
    first->onTouchBegan = [this, node](engine::Touch*, engine::Event*) {
        journal.push_back("first began");
        // Adds the second listener on the first event only; without the check each event would add
        // one more.
        if (journal.size() == 1) {
            listenOn(node, "added", false, false);
        }
        return false;
    };
    view()->handleTouchesBegin({{1, {0, 0}}});
    EXPECT_EQ(journal, std::vector<std::string>{"first began"});
    // The first touch is still down, so this one needs another id to count as a new touch. The
    // added listener missed the event during which it was added and hears this one, after the
    // older listener on the same node.
    view()->handleTouchesBegin({{2, {0, 0}}});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began", "first began", "added began"}));
}

TEST_F(EventDispatcherTest, NodeRemovingItselfFromItsOwnHandlerStopsHearing) {
    engine::Node* node = stagedNode(0);
    engine::EventListenerTouchOneByOne* listener = listenOn(node, "self", true, true);
    listener->onTouchEnded = [this, node](engine::Touch*, engine::Event*) {
        journal.push_back("self ended");
        // The node takes its listener along when it leaves the scene, from inside that listener's
        // own handler. The second tap therefore writes nothing.
        node->removeFromParent();
    };
    tap();
    tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"self began", "self moved", "self ended"}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOffStageAndDisabledListenersArePaused) {
    engine::Node* offStage = engine::Node::create();
    // No parent holds this node yet, so the test keeps its own reference and gives it back at the
    // end.
    offStage->retain();
    listenOn(offStage, "off stage", false, false);
    engine::EventListenerTouchOneByOne* disabled =
        listenOn(stagedNode(0), "disabled", false, false);
    disabled->setEnabled(false);
    view()->handleTouchesBegin({{1, {0, 0}}});
    EXPECT_TRUE(journal.empty());

    // Entering the scene resumes the listener that was added while the node was off stage, with no
    // second registration. Together with the enabled one that makes two entries, one from each
    // listener.
    scene()->addChild(offStage);
    disabled->setEnabled(true);
    view()->handleTouchesBegin({{2, {0, 0}}});
    EXPECT_EQ(journal.size(), 2u);
    offStage->release();
}

TEST_F(EventDispatcherTest, TouchThatEndsWhileItsListenerIsPausedIsNoLongerClaimed) {
    engine::Node* node = stagedNode(0);
    engine::EventListenerTouchOneByOne* listener = listenOn(node, "node", true, false);
    view()->handleTouchesBegin({{1, {0, 0}}});
    engine::Touch* claimed = nullptr;
    // The handler is set after the touch has been claimed, to get hold of the touch object that
    // the claim is recorded under.
    listener->onTouchMoved = [&](engine::Touch* touch, engine::Event*) { claimed = touch; };
    view()->handleTouchesMove({{1, {1, 1}}});
    ASSERT_NE(claimed, nullptr);
    EXPECT_TRUE(listener->hasClaimed(claimed));
    // The listener will not be told that the touch ended, but its claim must still be dropped.
    // Otherwise it would go on holding a touch that no longer exists on the screen.
    listener->setEnabled(false);
    view()->handleTouchesEnd({{1, {1, 1}}});
    EXPECT_FALSE(listener->hasClaimed(claimed));
}

TEST_F(EventDispatcherTest, DisabledDispatcherDropsEveryEvent) {
    listenOn(stagedNode(0), "node", true, false);
    dispatcher()->setEnabled(false);
    tap();
    EXPECT_TRUE(journal.empty());
    dispatcher()->setEnabled(true);
    // Events dropped while the dispatcher was off are not delivered later: the three entries are
    // the began, moved and ended of this tap alone.
    tap(2);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(EventDispatcherTest, InjectedTouchKeepsItsIdStartAndPreviousLocations) {
    std::vector<engine::Touch*> seen;
    engine::Vec2 start, previous, current, inView;
    int id = -1;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        seen.push_back(touch);
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* touch, engine::Event*) { seen.push_back(touch); };
    listener->onTouchEnded = [&](engine::Touch* touch, engine::Event*) {
        seen.push_back(touch);
        id = touch->getId();
        // The locations are read inside the handler, while the touch holds the values that belong
        // to its end.
        start = touch->getStartLocation();
        previous = touch->getPreviousLocation();
        current = touch->getLocation();
        inView = touch->getLocationInView();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, stagedNode(0));
    view()->handleTouchesBegin({{3, {10, 20}}});
    view()->handleTouchesMove({{3, {15, 25}}});
    view()->handleTouchesMove({{3, {20, 30}}});
    // The end carries a position too and moves the touch once more. The previous location is
    // therefore that of the last move, (20, 30), while the start stays at (10, 20).
    view()->handleTouchesEnd({{3, {22, 32}}});

    ASSERT_EQ(seen.size(), 4u);
    // The view keeps one touch object per id from began to ended, so a listener may compare
    // addresses to follow a finger.
    EXPECT_TRUE(seen[0] == seen[3]);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(start, engine::Vec2(10, 20));
    EXPECT_EQ(previous, engine::Vec2(20, 30));
    EXPECT_EQ(current, engine::Vec2(22, 32));
    // View coordinates count y from the top of the screen and the others from the bottom, so 32
    // becomes 640 - 32 = 608.
    EXPECT_EQ(inView, engine::Vec2(22, 640 - 32));
}

TEST_F(EventDispatcherTest, MultiTouchListenerGetsEveryTouchOfTheEventInOrder) {
    std::vector<int> ids;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<engine::Touch*>& touches, engine::Event*) {
        for (const engine::Touch* touch : touches) {
            ids.push_back(touch->getId());
        }
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, stagedNode(0));
    // Both touches arrive in one call, in the order they were given and not sorted by id.
    view()->handleTouchesBegin({{4, {1, 1}}, {2, {2, 2}}});
    // Touch 4 is still down, so beginning it again is ignored and adds no third id.
    view()->handleTouchesBegin({{4, {3, 3}}});
    EXPECT_EQ(ids, (std::vector<int>{4, 2}));
}

TEST_F(EventDispatcherTest, KeyReleaseReachesKeyboardListenersAndBackIsEscape) {
    std::vector<engine::EventKeyboard::KeyCode> released;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](engine::EventKeyboard::KeyCode key, engine::Event*) {
        released.push_back(key);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, stagedNode(0));
    // The listener has no handler for presses, so this call leaves no trace. The release of the
    // back key arrives as escape, and the menu key keeps its own code.
    view()->handleKeyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    view()->handleKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    view()->handleKeyReleased(engine::EventKeyboard::KeyCode::KEY_MENU);
    EXPECT_EQ(released, (std::vector<engine::EventKeyboard::KeyCode>{
                            engine::EventKeyboard::KeyCode::KEY_ESCAPE,
                            engine::EventKeyboard::KeyCode::KEY_MENU}));
}

}  // namespace
