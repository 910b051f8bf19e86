/*
 * Checks the reference counting of CCSafeObject: holding, replacing, nulling, copying and moving.
 * Each test creates a Label with one reference of its own and gives that up after a holder has
 * taken another, so the holders alone then decide when it dies.
 */
#include <gtest/gtest.h>

#include "Util/CCSafeObject.h"
#include "engine/Ref.h"

namespace {

// Counts destructions in an int that belongs to the test, so the count can still be read once the
// object is gone.
class Label : public engine::Ref {
public:
    explicit Label(int& destroyed) : destroyed_(destroyed) {}
    ~Label() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(CCSafeObject, KeepsTheHeldObjectAliveUntilItIsReplacedOrDestroyed) {
    int destroyed = 0;
    Label* label = new Label(destroyed);
    {
        CCSafeObject<Label> holder;
        EXPECT_FALSE(holder);
        holder = label;
        EXPECT_EQ(label->getReferenceCount(), 2u);
        label->release();  // the creator lets go; the holder keeps it
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(holder.get(), label);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(CCSafeObject, AssigningTheHeldObjectAgainKeepsItAlive) {
    int destroyed = 0;
    Label* label = new Label(destroyed);
    CCSafeObject<Label> holder;
    holder = label;
    label->release();
    // The holder has the only reference here, so releasing the old pointer before retaining the
    // new one would destroy the label.
    holder = holder.get();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(label->getReferenceCount(), 1u);
}

TEST(CCSafeObject, AssigningNullReleasesAndHoldsNothing) {
    int destroyed = 0;
    Label* label = new Label(destroyed);
    CCSafeObject<Label> holder;
    holder = label;
    label->release();
    holder = nullptr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(holder.get(), nullptr);
}

TEST(CCSafeObject, CopiesHoldTheirOwnReference) {
    int destroyed = 0;
    Label* label = new Label(destroyed);
    {
        CCSafeObject<Label> first;
        first = label;
        label->release();
        {
            CCSafeObject<Label> second(first);
            CCSafeObject<Label> third;
            third = first;
            EXPECT_EQ(label->getReferenceCount(), 3u);
        }
        EXPECT_EQ(destroyed, 0);
        CCSafeObject<Label> moved(std::move(first));
        // second and third are gone, and the move hands over first's reference without adding one.
        EXPECT_EQ(label->getReferenceCount(), 1u);
        EXPECT_EQ(first.get(), nullptr);
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
