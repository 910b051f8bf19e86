/*
 * Tests posting by name, and changes to the observer list while a post is running. Observers are
 * registered under an owner pointer and a name, and their callbacks append a word to the fixture's
 * list, which shows who was called and in what order. The center is a shared instance, so
 * registrations last beyond a test unless removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NotificationCenter.h"

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so they must be gone before it is destroyed; a later post
    // would otherwise reach a dead object.
    void TearDown() override {
        for (const int* owner : {&first, &second, &third}) {
            center()->removeAllObservers(owner);
        }
    }
    static engine::NotificationCenter* center() {
        return engine::NotificationCenter::getInstance();
    }
    void observe(const int* owner, const std::string& name, const std::string& said) {
        center()->addObserver(owner, name, [this, said](engine::Ref*) { heard.push_back(said); });
    }

    // Only the addresses matter, as owner keys; the values are not read.
    int first = 0, second = 0, third = 0;
    std::vector<std::string> heard;
};

TEST_F(NotificationCenterTest, PostReachesTheObserversOfItsNameInRegistrationOrder) {
    observe(&second, "updateMoney", "second");
    observe(&first, "updateMoney", "first");
    observe(&third, "changeShopView", "other name");
    center()->postNotification("updateMoney");
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"}));
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringAPostAreNotCalledAfterwards) {
    center()->addObserver(&first, "changeHead", [this](engine::Ref*) {
        heard.push_back("first");
        center()->removeObserver(&first, "changeHead");
        // Removes an observer whose turn has not come yet. It must be skipped, while the third,
        // behind it, must still be reached.
        center()->removeAllObservers(&second);
    });
    observe(&second, "changeHead", "second");
    observe(&third, "changeHead", "third");
    center()->postNotification("changeHead");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    heard.clear();
    center()->postNotification("changeHead");
    EXPECT_EQ(heard, std::vector<std::string>{"third"});
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostHearsOnlyTheNextPost) {
    center()->addObserver(&first, "isSigned", [this](engine::Ref*) {
        heard.push_back("first");
        observe(&second, "isSigned", "second");
    });
    center()->postNotification("isSigned");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // The first callback registers the second observer again here, which has no effect as that
    // owner and name are already present.
    center()->postNotification("isSigned");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "second"}));
}

TEST_F(NotificationCenterTest, SecondRegistrationIsIgnoredAndRemovalCountsRegistrations) {
    observe(&first, "enableTips", "once");
    observe(&first, "enableTips", "twice");
    observe(&first, "disableTips", "other");
    center()->postNotification("enableTips");
    EXPECT_EQ(heard, std::vector<std::string>{"once"});
    // Two, not three: the repeated "enableTips" was not stored, even though its callback differed,
    // which leaves one registration for each name.
    EXPECT_EQ(center()->removeAllObservers(&first), 2);
    EXPECT_FALSE(center()->hasObserver(&first, "enableTips"));
}

}  // namespace
