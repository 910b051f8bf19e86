// A screen's members and handlers bound by name through its tables.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "UI/BaseCCBLayer.h"
#include "UI/LayoutBinding.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/ReleasePool.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

using engine::Control;

// Test screen with three retaining members and one plain pointer, so a single binding table mixes
// both kinds. It records which handlers ran and the binding line the log should name.
class BoundScreen : public BaseCCBLayer {
public:
    static BoundScreen* create() {
        auto* screen = new (std::nothrow) BoundScreen();
        // The init call runs only when the non-throwing new gave an object, so a failed allocation
        // reaches finishCreate as a null pointer and false.
        return engine::finishCreate(screen, screen && screen->init());
    }

    bool onAssignCCBMemberVariable(engine::Ref*, const std::string& name,
                                   engine::Node* node) override {
        // The site is taken once and kept, so that its line can be stored in bindingLine and later
        // compared with the line the log reports.
        const LayoutBindingSite site = LAYOUT_BINDING_SITE;
        bindingLine = site.line;
        // The result says whether the name is in the table, not whether the node fitted: a known
        // name with a node of another type still gives true, and only an unlisted name gives
        // false.
        return bindLayoutMember(
            site, name, node,
            {{"m_title", m_title}, {"m_icon", m_icon}, {"m_panel", m_panel}, {"m_note", m_note}});
    }
    Control::Handler onResolveControlSelector(engine::Ref*, const std::string& name) override {
        // onGo stands second in the table, so a lookup that ignored the name and took the first
        // entry would add "stop" to fired.
        return resolveLayoutHandler(
            this, name, {{"onStop", &BoundScreen::onStop}, {"onGo", &BoundScreen::onGo}});
    }

    void onGo(engine::Ref* sender, Control::EventType) {
        fired += "go";
        lastSender = sender;
    }
    void onStop(engine::Ref*, Control::EventType) { fired += "stop"; }

    CCSafeObject<engine::Label> m_title;
    CCSafeObject<engine::Sprite> m_icon;
    CCSafeObject<engine::Node> m_panel;
    // A plain pointer takes no reference, so it is valid only as long as the node's parent keeps
    // the node.
    engine::Label* m_note = nullptr;
    int bindingLine = 0;
    // Handlers append here, so a handler called twice would read "gogo" and not pass for a single
    // call.
    std::string fired;
    engine::Ref* lastSender = nullptr;
};

class LayoutBindingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        screen_ = BoundScreen::create();
        scene()->addChild(screen_);
    }

    // Every call writes the same layout file, so a second load in one test reads the new document.
    // Draining the pool drops the references left by creation, and the counts checked afterwards
    // show only lasting owners. The returned root is used after the drain, so it must have an
    // owner by then.
    engine::Node* load(const std::string& document) {
        resources_.write("layout/Bound.json", document);
        engine::Node* root = BaseCCBLayer::loadCCB("Bound", screen_);
        engine::ReleasePool::getInstance().drain();
        return root;
    }

    TemporaryResourceRoot resources_{"layoutbinding"};
    BoundScreen* screen_ = nullptr;
};

TEST_F(LayoutBindingTest, MembersAreBoundAndRetainedByNameAndHandlersCallTheScreen) {
    LogCapture log;
    engine::Node* root = load(R"({"root": {"type": "Node", "children": [
        {"type": "Label", "member": "m_title"},
        {"type": "Sprite", "member": "m_icon"},
        {"type": "Node", "member": "m_panel"},
        {"type": "ControlButton", "member": "m_extra",
         "handlers": [{"event": "touchUpInside", "selector": "onGo"},
                      {"event": "touchDown", "selector": "onWhatever"}]}]}})");
    ASSERT_NE(root, nullptr);
    const auto& children = root->getChildren();
    EXPECT_EQ(screen_->m_title.get(), children[0]);
    EXPECT_EQ(screen_->m_icon.get(), children[1]);
    EXPECT_EQ(screen_->m_panel.get(), children[2]);
    // The parent's reference and the member's.
    EXPECT_EQ(children[0]->getReferenceCount(), 2u);
    // Names outside the tables are the loader's to report.
    EXPECT_TRUE(log.contains("the owner takes no member m_extra"));
    EXPECT_TRUE(log.contains("the owner has no handler onWhatever"));
    // A refused node is logged with "function:" in its line, so this shows that unlisted names do
    // not go down that path.
    EXPECT_FALSE(log.contains("function:"));

    auto* button = static_cast<engine::ControlButton*>(children[3]);
    button->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    // The touch-down selector was not resolved, so this event adds nothing to fired, which stays
    // at a single "go".
    button->sendEvents(Control::EventType::TOUCH_DOWN);
    EXPECT_EQ(screen_->fired, "go");
    EXPECT_EQ(screen_->lastSender, button);
}

TEST_F(LayoutBindingTest, AMemberOfAnotherKindIsLeftNullWithALogLineAndBindingGoesOn) {
    LogCapture log;
    engine::Node* root = load(R"({"root": {"type": "Node", "children": [
        {"type": "Label", "member": "m_icon"},
        {"type": "Label", "member": "m_title"}]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(screen_->m_icon.get(), nullptr);
    EXPECT_EQ(screen_->m_title.get(), root->getChildren()[1]);
    // The whole log is compared, so the refused Label must give exactly one line and the m_title
    // bound after it none. The expected line number is the one the screen stored while binding.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{std::string(__FILE__) +
                                                     " function:onAssignCCBMemberVariable line:" +
                                                     std::to_string(screen_->bindingLine)}));
    // The node the member refused keeps only its parent's reference.
    EXPECT_EQ(root->getChildren()[0]->getReferenceCount(), 1u);
}

TEST_F(LayoutBindingTest, APlainMemberPointsAtItsNodeWithoutRetainingIt) {
    LogCapture log;
    engine::Node* root = load(R"({"root": {"type": "Node", "children": [
        {"type": "Label", "member": "m_note"}]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(screen_->m_note, root->getChildren()[0]);
    EXPECT_EQ(root->getChildren()[0]->getReferenceCount(), 1u);

    // The second document puts a Sprite where m_note needs a Label. The pointer must become null
    // and not go on pointing at the first document's Label.
    engine::Node* root2 = load(R"({"root": {"type": "Node", "children": [
        {"type": "Sprite", "member": "m_note"}]}})");
    ASSERT_NE(root2, nullptr);
    EXPECT_EQ(screen_->m_note, nullptr);
    // One line for both loads together: the fitting Label logged nothing, the Sprite once.
    EXPECT_EQ(log.count(" function:onAssignCCBMemberVariable line:"), 1u);
}

TEST_F(LayoutBindingTest, BindingAgainReleasesTheNodeHeldBefore) {
    engine::Label* first = engine::Label::create();
    engine::Label* second = engine::Label::create();
    engine::Sprite* other = engine::Sprite::create();
    for (engine::Node* node :
         {static_cast<engine::Node*>(first), static_cast<engine::Node*>(second),
          static_cast<engine::Node*>(other)}) {
        // The test takes its own reference before the pool is drained. Without it the drain would
        // destroy the nodes; with it each one starts at a count of exactly 1.
        node->retain();
    }
    engine::ReleasePool::getInstance().drain();

    EXPECT_TRUE(screen_->onAssignCCBMemberVariable(screen_, "m_title", first));
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // The member moves from first to second: first falls from 2 to 1, second rises from 1 to 2.
    EXPECT_TRUE(screen_->onAssignCCBMemberVariable(screen_, "m_title", second));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    {
        LogCapture log;
        // A Sprite is refused by the Label member, yet the name is known, so the call gives true.
        // The member lets go of second, which is back at 1 below, and takes no reference to other.
        EXPECT_TRUE(screen_->onAssignCCBMemberVariable(screen_, "m_title", other));
        // A null node is logged like one of the wrong type, which makes the second of the two
        // lines counted next.
        EXPECT_TRUE(screen_->onAssignCCBMemberVariable(screen_, "m_panel", nullptr));
        EXPECT_EQ(log.count(" function:onAssignCCBMemberVariable line:"), 2u);
    }
    EXPECT_EQ(screen_->m_title.get(), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(other->getReferenceCount(), 1u);
    EXPECT_FALSE(screen_->onAssignCCBMemberVariable(screen_, "m_unknown", first));
    EXPECT_EQ(first->getReferenceCount(), 1u);

    // Gives back the references taken at the start, which the last count checks show to be the
    // only ones left.
    first->release();
    second->release();
    other->release();
}

}  // namespace
