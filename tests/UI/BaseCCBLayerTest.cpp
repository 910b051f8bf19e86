// Loading a screen's layout document by name, and the base's answers to the loader.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "UI/BaseCCBLayer.h"
#include "engine/GLView.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Adds nothing to the base but a way to be created, so what the tests see is how the base itself
// answers the loader.
class PlainScreen : public BaseCCBLayer {
public:
    static PlainScreen* create() {
        auto* screen = new (std::nothrow) PlainScreen();
        // The null check comes first because the nothrow new yields null when memory runs out, and
        // init() must not be called on that.
        return engine::finishCreate(screen, screen && screen->init());
    }
};

class BaseCCBLayerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        screen_ = PlainScreen::create();
        // The fixture object is built anew for each test, so the screen starts without children
        // and the child counts below can be absolute.
        scene()->addChild(screen_);
    }

    TemporaryResourceRoot resources_{"baseccblayer"};
    PlainScreen* screen_ = nullptr;
};

TEST_F(BaseCCBLayerTest, NothingIsLoadedForAnEmptyNameAMissingOwnerOrAMissingDocument) {
    resources_.write("layout/Panel.json", R"({"root": {"type": "Node"}})");
    struct Case {
        const char* name;
        bool withOwner;
        bool loaderLogs;
    };
    // One thing is wrong in each case. Panel exists on disk, so its null result can come from
    // nothing but the missing owner. The missing document is the one case in which the loader logs
    // a message; the empty name and the missing owner end quietly.
    const Case cases[] = {{"", true, false}, {"Panel", false, false}, {"Nowhere", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name \"") + c.name + "\"");
        LogCapture log;
        EXPECT_EQ(BaseCCBLayer::loadCCB(c.name, c.withOwner ? screen_ : nullptr), nullptr);
        // The screen is shared by the three cases, so a zero here also shows that no earlier case
        // left a child behind.
        EXPECT_EQ(screen_->getChildrenCount(), 0u);
        EXPECT_EQ(log.contains("no layout document"), c.loaderLogs);
    }
}

TEST_F(BaseCCBLayerTest, ARootWithoutChildrenIsAddedUnchanged) {
    resources_.write("layout/Panel.json", R"({"root": {"type": "Node", "size": [30, 40]}})");
    engine::Node* root = BaseCCBLayer::loadCCB("Panel", screen_);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), screen_);
    EXPECT_EQ(root->getContentSize(), engine::Size(30, 40));
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(BaseCCBLayerTest, TheRootsFirstChildIsStretchedToTheWindow) {
    // Set before loading, so that the window size is no longer 852 by 640. A first child given
    // that fixed size would then fail the comparison below.
    engine::Director::getInstance()->getOpenGLView()->setFrameSize(1920, 1080);
    resources_.write("layout/Panel.json", R"({"root": {"type": "Node", "size": [30, 40],
        "children": [{"type": "Node", "size": [10, 10], "children": [
                         {"type": "Node", "size": [5, 5]}]},
                     {"type": "LayerColor", "size": [10, 10]}]}})");
    engine::Node* root = BaseCCBLayer::loadCCB("Panel", screen_);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    engine::Node* first = root->getChildren()[0];
    EXPECT_EQ(first->getContentSize(), engine::Director::getInstance()->getWinSize());
    EXPECT_NE(first->getContentSize(), engine::Size(852, 640));
    // The stretch goes neither deeper nor sideways: the grandchild keeps 5 by 5, the second child
    // 10 by 10 and the root its own 30 by 40.
    EXPECT_EQ(first->getChildren()[0]->getContentSize(), engine::Size(5, 5));
    EXPECT_EQ(root->getChildren()[1]->getContentSize(), engine::Size(10, 10));
    EXPECT_EQ(root->getContentSize(), engine::Size(30, 40));
}

TEST_F(BaseCCBLayerTest, TheBaseTakesNoMemberAndResolvesNoHandler) {
    resources_.write("layout/Panel.json", R"({"root": {"type": "Node", "children": [
        {"type": "Label", "member": "m_title"},
        {"type": "ControlButton", "handlers": [{"event": "touchUpInside", "selector": "onGo"}]}]}})");
    LogCapture log;
    // A refused member or handler does not fail the load. The root still comes back, and the log
    // names what the owner turned down.
    ASSERT_NE(BaseCCBLayer::loadCCB("Panel", screen_), nullptr);
    EXPECT_TRUE(log.contains("the owner takes no member m_title"));
    EXPECT_TRUE(log.contains("the owner has no handler onGo"));
}

}  // namespace
