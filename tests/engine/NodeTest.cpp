/*
 * Tests the scene graph node: child order and lookup, entering and leaving the stage, removal with
 * and without cleanup, and conversion between local and world points. Order is read as a list of
 * tags and compared with fixed lists or with a simple model that sorts its own copy. Geometry is
 * compared with hand-worked points within 1e-4, as rotation brings rounding. Nodes come from
 * create() and are held by the release pool, so tests that don't step can use them without
 * retaining.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/DelayTime.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using NodeTest = EngineFixture;

std::vector<int> tagsOf(const engine::Node* parent) {
    std::vector<int> tags;
    for (const engine::Node* child : parent->getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

TEST_F(NodeTest, ChildrenDrawByZThenByInsertion) {
    engine::Node* parent = engine::Node::create();
    // The arguments are z, then tag. Sorted by z the tags read 4 (-1), 2 (0), then 1 and 3, which
    // share z 1 and keep the order they were added in.
    parent->addChild(engine::Node::create(), 1, 1);
    parent->addChild(engine::Node::create(), 0, 2);
    parent->addChild(engine::Node::create(), 1, 3);
    parent->addChild(engine::Node::create(), -1, 4);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 2, 1, 3}));

    parent->reorderChild(parent->getChildByTag(1), -2);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 2, 3}));
    // Back at z 1, tag 1 again comes before tag 3, although its z was set later. Ties go by the
    // order of addition, not by the latest change.
    parent->getChildByTag(1)->setLocalZOrder(1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{4, 2, 1, 3}));
}

// Children with their tag and z, in the order they were added: the draw order is this list
// stably sorted by z, however the z values came about.
struct ExpectedChild {
    engine::Node* node;
    int tag;
    int z;
};

// Takes the list by value, so sorting leaves the caller's copy in order of addition, which the
// next call needs to settle ties. A plain std::sort would not keep that order among equal z
// values.
std::vector<int> drawOrderOf(std::vector<ExpectedChild> children) {
    std::stable_sort(children.begin(), children.end(),
                     [](const ExpectedChild& a, const ExpectedChild& b) { return a.z < b.z; });
    std::vector<int> tags;
    for (const ExpectedChild& child : children) {
        tags.push_back(child.tag);
    }
    return tags;
}

TEST_F(NodeTest, ChildrenKeepTheDrawOrderThroughRandomAdditionsZChangesAndRemovals) {
    // The fixed seed makes a failing round come up again on the next run with the same library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> zOf(-3, 3);
    engine::Node* parent = engine::Node::create();
    std::vector<ExpectedChild> expected;
    int nextTag = 0;
    for (int round = 1; round <= 3000; ++round) {
        // Of the eight values, 0 and 1 add a child, 2 to 6 set a z and 7 removes one. Additions
        // are twice as likely as removals, so the list tends to grow over the rounds.
        const unsigned action = random() % 8;
        if (round % 97 == 0) {
            // Every child at once, far more disorder than a pass of a few changes brings.
            for (ExpectedChild& child : expected) {
                // Spreads z over -63 to 63 instead of -3 to 3; for example 2 and -1 give 2 * 20 -
                // 1 = 39.
                child.z = zOf(random) * 20 + zOf(random);
                child.node->setLocalZOrder(child.z);
            }
        } else if (expected.empty() || action < 2) {
            const int z = zOf(random);
            engine::Node* node = engine::Node::create();
            parent->addChild(node, z, nextTag);
            // The tag advances here, after addChild() has used it, so node and model entry carry
            // the same one.
            expected.push_back({node, nextTag++, z});
        } else if (action < 7) {
            ExpectedChild& changed = expected[random() % expected.size()];
            // One time in five the child is given the z it already has.
            changed.z = action == 6 ? changed.z : zOf(random);
            changed.node->setLocalZOrder(changed.z);
        } else {
            const auto gone =
                expected.begin() + static_cast<std::ptrdiff_t>(random() % expected.size());
            parent->removeChild(gone->node);
            // Comes after removeChild(), which still reads the node from this entry. Erasing keeps
            // the others in order of addition, where swapping with the last entry would break the
            // model.
            expected.erase(gone);
        }
        // Reading now and then, so that several changes pile up between two sorts.
        if (round % 3 == 0) {
            ASSERT_EQ(tagsOf(parent), drawOrderOf(expected)) << "round " << round;
        }
    }
}

TEST_F(NodeTest, ZChangesAndReadingTheChildrenAllocateNothing) {
    engine::Node* parent = engine::Node::create();
    std::vector<engine::Node*> children;
    for (int z = 0; z < 200; ++z) {
        children.push_back(engine::Node::create());
        parent->addChild(children.back(), z);
    }
    // Counting starts once the nodes and both lists exist, so it covers the z changes and the sort
    // that reading the children brings, not the setup.
    const AllocationCount count;
    for (int pass = 1; pass <= 3; ++pass) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            // As 7 and 200 share no factor, each pass gives the children 200 different z values in
            // a shuffled order: in pass 1, child 28 gets 197 and child 29 gets 204 % 200 = 4.
            children[i]->setLocalZOrder(static_cast<int>((i * 7 + pass) % children.size()));
        }
        EXPECT_EQ(parent->getChildren().size(), children.size());
    }
    EXPECT_EQ(count.made(), 0u);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndNameAndRemovedByTag) {
    engine::Node* parent = engine::Node::create();
    engine::Node* named = engine::Node::create();
    named->setName("m_listNode");
    parent->addChild(named, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), named);
    EXPECT_EQ(parent->getChildByName("m_listNode"), named);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The node is still readable after its removal because no frame has ended and the pool holds
    // it.
    EXPECT_EQ(named->getParent(), nullptr);
}

// Writes its name to a shared journal on entering and leaving the stage. The journal is held by
// reference and must outlive those calls.
class RecordingNode : public engine::Node {
public:
    static RecordingNode* create(const std::string& name, std::vector<std::string>& journal) {
        auto* node = new RecordingNode(name, journal);
        return engine::finishCreate(node, node->init());
    }
    void onEnter() override {
        // Written before the base call, which goes on to the children, so a parent's entry
        // precedes theirs. onExit() does the same, which is why "exit outer" also comes first.
        journal_.push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        journal_.push_back("exit " + name_);
        Node::onExit();
    }

private:
    RecordingNode(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST_F(NodeTest, EnterAndExitHandlersRecurseThroughTheSubtree) {
    std::vector<std::string> journal;
    RecordingNode* outer = RecordingNode::create("outer", journal);
    outer->addChild(RecordingNode::create("inner", journal));
    EXPECT_TRUE(journal.empty());

    scene()->addChild(outer);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter outer", "enter inner"}));
    EXPECT_TRUE(outer->getChildren().front()->isRunning());

    journal.clear();
    // Also takes the nodes off stage while the journal, a local of this test, still exists.
    scene()->removeAllChildren();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit outer", "exit inner"}));
    EXPECT_FALSE(outer->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutItTheyWaitOffStage) {
    engine::Node* kept = engine::Node::create();
    engine::Node* cleaned = engine::Node::create();
    int keptRuns = 0;
    for (engine::Node* node : {kept, cleaned}) {
        scene()->addChild(node);
        node->runAction(engine::DelayTime::create(10.0f));
    }
    kept->schedule([&](float) { ++keptRuns; }, "tick");
    cleaned->schedule([](float) {}, "tick");
    // Once off stage, this node has no parent to hold it, and the step below empties the pool. The
    // other node is not read after that step and needs no reference.
    kept->retain();

    scene()->removeChild(kept, false);
    scene()->removeChild(cleaned, true);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    step(0.1f);
    // The schedule was paused, not dropped: it does not run off stage, and runs once in the step
    // after the node is added again.
    EXPECT_EQ(keptRuns, 0);

    scene()->addChild(kept);
    step(0.1f);
    EXPECT_EQ(keptRuns, 1);
    kept->release();
}

// One placement of a node and one point given in both systems, so a row checks the conversion in
// each direction.
struct ConversionCase {
    const char* name;
    engine::Vec2 anchor;
    // When true, the position places the corner, but scaling still goes about the anchor. For the
    // 20 x 10 node at (100, 50) with scale 2, the centre is (110, 55) and the corner lands at (110
    // - 20, 55 - 10) = (90, 45).
    bool ignoreAnchor;
    engine::Vec2 scale;
    // In degrees, clockwise, applied after the scale. With scale (2, 3) and 90 degrees, (1, 1)
    // becomes (2, 3), turns to (3, -2) and lands at (103, 48).
    float rotation;
    engine::Vec2 local;
    engine::Vec2 world;
};

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldWithAnchorScaleAndRotation) {
    // Every node is 20 x 10 and stands at (100, 50).
    const ConversionCase cases[] = {
        {"plain node", {0, 0}, false, {1, 1}, 0, {0, 0}, {100, 50}},
        {"centre anchor", {0.5f, 0.5f}, false, {1, 1}, 0, {0, 0}, {90, 45}},
        {"centre anchor at its anchor", {0.5f, 0.5f}, false, {1, 1}, 0, {10, 5}, {100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, false, {2, 2}, 0, {0, 0}, {80, 40}},
        {"turned clockwise", {0, 0}, false, {1, 1}, 90, {1, 0}, {100, 49}},
        {"turned clockwise, y axis", {0, 0}, false, {1, 1}, 90, {0, 1}, {101, 50}},
        {"per-axis scale and turn", {0, 0}, false, {2, 3}, 90, {1, 1}, {103, 48}},
        {"layer-like: position is the corner", {0.5f, 0.5f}, true, {1, 1}, 0, {0, 0}, {100, 50}},
        {"layer-like scaled about its centre", {0.5f, 0.5f}, true, {2, 2}, 0, {0, 0}, {90, 45}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(20, 10));
        node->setPosition(100, 50);
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScale(c.scale.x, c.scale.y);
        node->setRotation(c.rotation);
        const engine::Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        const engine::Vec2 back = node->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }
}

TEST_F(NodeTest, ConversionRunsThroughEveryAncestor) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    engine::Node* child = engine::Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(5, 5);
    layer->addChild(parent);

    // Worked from the inside out: (1, 0) plus the child's position is (11, 0), doubled is (22, 0),
    // turned clockwise is (0, -22), plus the parent's position is (100, 78), plus the layer's is
    // (105, 83).
    const engine::Vec2 world = child->convertToWorldSpace(engine::Vec2(1, 0));
    EXPECT_NEAR(world.x, 105, 1e-4);
    EXPECT_NEAR(world.y, 105 - 22, 1e-4);
    const engine::Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // The child's anchor is at its origin, so measuring from the anchor gives the same point as
    // above.
    const engine::Vec2 fromAnchor = child->convertToNodeSpaceAR(world);
    EXPECT_NEAR(fromAnchor.x, 1, 1e-4);
    engine::Touch* touch = engine::Touch::create(0, world);
    EXPECT_NEAR(child->convertTouchToNodeSpace(touch).x, 1, 1e-4);
}

TEST_F(NodeTest, BoundingBoxEnclosesTheTurnedContent) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(20, 10));
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setRotation(90);
    // Turned by 90 degrees about its centre (100, 50), the 20 x 10 content becomes 10 wide and 20
    // high, spanning 95 to 105 and 40 to 60.
    const engine::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 95, 1e-4);
    EXPECT_NEAR(box.getMinY(), 40, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);
}

TEST_F(NodeTest, LayersFillTheWindowAndPlainNodesStartEmpty) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), engine::Size(852, 640));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    engine::Node* node = engine::Node::create();
    EXPECT_EQ(node->getContentSize(), engine::Size::ZERO);
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2::ZERO);
}

}  // namespace
