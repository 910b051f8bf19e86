/*
 * Feeds small JSON documents to the layout loader and checks what comes out: the node tree, the
 * calls made to the owner, the log lines and the animation manager. The fixture puts one frame,
 * panel.png, into the shared cache and a recording owner on the scene. Its load() writes the
 * document under a fixed name in a temporary resource root and has the loader read it back, so
 * tests can run several documents through the same loader and owner if they clear the records in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AnimationManager.h"
#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingLayoutOwner.h"
#include "support/TemporaryResourceRoot.h"

namespace {

using engine::Control;

class LayoutLoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The texture is made from a size alone, so no picture file is needed.
        engine::Texture2D* texture = engine::Texture2D::createWithSize(64, 32);
        // Kept in a field so that tests can check by address that a node shows this very frame.
        frame_ = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 64, 32));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame_, "panel.png");
        owner_ = RecordingLayoutOwner::create();
        scene()->addChild(owner_);
    }
    // The text resolver is static and the frame cache is shared, so both outlive the fixture. A
    // resolver left in place would change the texts of documents loaded by later tests.
    void TearDown() override {
        engine::LayoutLoader::setTextResolver(nullptr);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    // Each call overwrites the same file, so tests with several documents rely on the loader
    // reading it anew each time. Unlike a screen's root, the one returned here is given no parent;
    // null means that the load failed.
    engine::Node* load(const std::string& document, engine::Ref* owner) {
        resources_.write("layout/Test.json", document);
        return loader_.load("Test", owner);
    }

    // Gives null if the child is of another class, which callers assert before use. The index
    // counts in the order of getChildren(), which follows z and so can differ from the document's
    // order.
    template <class Kind>
    Kind* child(engine::Node* parent, std::size_t index) {
        return dynamic_cast<Kind*>(parent->getChildren().at(index));
    }

    // Declared before the loader, so it is constructed earlier and destroyed later than the loader
    // that reads from it.
    TemporaryResourceRoot resources_{"layouts"};
    engine::LayoutLoader loader_;
    engine::SpriteFrame* frame_ = nullptr;
    RecordingLayoutOwner* owner_ = nullptr;
};

// An empty name takes the same path as an unknown one, hence a log line with nothing after its
// last space. A failed load leaves the loader without an animation manager.
TEST_F(LayoutLoaderTest, MissingDocumentIsLoggedAndGivesNull) {
    LogCapture log;
    EXPECT_EQ(loader_.load("Nowhere", owner_), nullptr);
    EXPECT_EQ(loader_.load("", owner_), nullptr);
    EXPECT_EQ(loader_.getAnimationManager(), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"LayoutLoader: no layout document Nowhere",
                                                     "LayoutLoader: no layout document "}));
}

// The loader has to refuse the document as a whole: no root, no manager and not a single call to
// the owner, whether the fault lies in the syntax, in a node or in a sequence.
TEST_F(LayoutLoaderTest, BrokenDocumentsAreLoggedGiveNullAndBindNothing) {
    struct Case {
        const char* what;
        const char* document;
        // Only a part of the expected line, searched for within the log; where it contains a path
        // such as root/children[0], the place of the fault is checked too.
        const char* logged;
    };
    const Case cases[] = {
        {"malformed JSON", R"({"root": {"type": "Node",}})", "LayoutLoader: Test is malformed"},
        {"no root", R"({})", "the document: needs \"root\""},
        {"a root that is no object", R"({"root": 3})", "root: is not an object"},
        {"an unknown node type", R"({"root": {"type": "Sprit", "member": "m_a"}})",
         "root: unknown node type \"Sprit\""},
        {"an unknown type deeper down",
         R"({"root": {"type": "Node", "member": "m_a", "children": [{"type": "Widget"}]}})",
         "root/children[0]: unknown node type \"Widget\""},
        {"a misspelt field", R"({"root": {"type": "Node", "positon": [0, 0]}})",
         "unknown field \"positon\""},
        {"a field of the wrong kind", R"({"root": {"type": "Node", "position": "here"}})",
         "\"position\" must be an array of 2"},
        {"a length that is no percentage", R"({"root": {"type": "Node", "size": ["50", 10]}})",
         "bad length \"50\""},
        {"an opacity beyond a byte", R"({"root": {"type": "Node", "opacity": 300}})",
         "\"opacity\" must be a whole number from 0 to 255"},
        {"handlers on a plain node",
         R"({"root": {"type": "Node", "handlers": [{"event": "touchUpInside", "selector": "a"}]}})",
         "has handlers but is no control"},
        {"an unknown control event",
         R"({"root": {"type": "ControlButton",
                      "handlers": [{"event": "tapped", "selector": "onGo"}]}})",
         "\"event\" has no value \"tapped\""},
        {"a track of a node that is not there",
         R"({"root": {"type": "Node"}, "sequences": [{"id": 0, "duration": 1,
             "tracks": [{"node": "ghost", "property": "opacity", "keys": [{"time": 0, "value": 1}]}]}]})",
         "names no node \"ghost\""},
        {"keys out of order",
         R"({"root": {"type": "Node", "name": "a"}, "sequences": [{"id": 0, "duration": 1,
             "tracks": [{"node": "a", "property": "rotation",
                         "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}]}]}]})",
         "\"time\" must follow the key before"},
        {"a repeated sequence id",
         R"({"root": {"type": "Node"}, "sequences": [{"id": 3, "duration": 1, "tracks": []},
                                                     {"id": 3, "duration": 2, "tracks": []}]})",
         "repeats the sequence id 3"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        // A new capture for each case, so a line logged by an earlier document cannot satisfy this
        // one.
        LogCapture log;
        // The owner is shared by the cases, so its journal has to start empty each time.
        owner_->journal.clear();
        EXPECT_EQ(load(broken.document, owner_), nullptr);
        EXPECT_TRUE(log.contains(broken.logged)) << log.texts().front();
        // The telling case is the unknown type deeper down: its parent is valid, comes first and
        // names m_a. An empty journal there shows that nothing is bound until the whole document
        // has been accepted.
        EXPECT_TRUE(owner_->journal.empty());
        EXPECT_EQ(loader_.getAnimationManager(), nullptr);
    }
}

// A missing frame does not make the load fail, unlike a broken document. The node is built without
// a picture, and every use is logged, so three nodes with the same name give three equal lines.
TEST_F(LayoutLoaderTest, MissingSpriteFramesGiveEmptyPicturesAndALogLineEach) {
    LogCapture log;
    engine::Node* root = load(R"({"root": {"type": "Node", "children": [
        {"type": "Sprite", "frame": "gone.png"},
        {"type": "Scale9Sprite", "frame": "gone.png", "size": [50, 20]},
        {"type": "ControlButton", "backgrounds": {"normal": "gone.png"}}]}})",
                              owner_);
    ASSERT_NE(root, nullptr);
    auto* sprite = child<engine::Sprite>(root, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size::ZERO);
    auto* nineSlice = child<engine::Scale9Sprite>(root, 1);
    ASSERT_NE(nineSlice, nullptr);
    EXPECT_EQ(nineSlice->getSpriteFrame(), nullptr);
    // The nine-slice keeps the size from the document, while the plain sprite above, which gets
    // its size from the frame, is left with none.
    EXPECT_EQ(nineSlice->getPreferredSize(), engine::Size(50, 20));
    ASSERT_NE(child<engine::ControlButton>(root, 2), nullptr);
    EXPECT_EQ(log.texts(),
              std::vector<std::string>(3, "LayoutLoader: Test: no sprite frame named gone.png"));
}

TEST_F(LayoutLoaderTest, BuildsEveryNodeKindWithItsPropertiesAndLengthsRelativeToTheParent) {
    // Has to be set before the load, which is when keys become texts. The brackets tell a resolved
    // key apart from plain text: title turns into <title>, while the literal Go stays as it is.
    engine::LayoutLoader::setTextResolver([](const std::string& key) { return "<" + key + ">"; });
    engine::Node* root = load(R"({"root": {"type": "Node", "size": ["100%", "100%"], "children": [
        {"type": "LayerColor", "color": [10, 20, 30], "opacity": 128, "size": [200, 100],
         "position": [5, 6]},
        {"type": "Sprite", "frame": "panel.png", "position": ["50%", "50%-20"],
         "anchor": [0, 1], "scale": 2, "rotation": 30, "tag": 7, "z": -3, "visible": false},
        {"type": "Scale9Sprite", "frame": "panel.png", "capInsets": [4, 4, 8, 8],
         "size": ["25%", 40]},
        {"type": "Label", "textKey": "title", "fontSize": 30, "hAlign": "center",
         "dimensions": [300, 0], "textColor": [1, 2, 3], "outline": {"color": [0, 0, 0, 100],
         "width": 2}},
        {"type": "ControlButton", "titles": {"normal": "Go"}, "titleKeys": {"disabled": "gone"},
         "titleColors": {"disabled": [9, 9, 9]}, "fontSize": 20,
         "backgrounds": {"normal": "panel.png"}, "size": [120, 50], "enabled": false},
        {"type": "ScrollView", "size": [300, 200], "contentSize": ["100%", "250%"],
         "direction": "vertical", "bounce": false, "children": [
             {"type": "Node", "position": [0, "100%-10"]}]},
        {"type": "EditBox", "size": [280, 40], "background": "panel.png",
         "placeholderKey": "hint", "maxLength": 16, "inputMode": "singleLine",
         "returnType": "done", "fontSize": 28, "fontColor": [0, 255, 0]}]}})",
                              owner_);
    ASSERT_NE(root, nullptr);
    // The root has no parent during the load, so its percentages refer to the window of 852 x 640.
    EXPECT_EQ(root->getContentSize(), engine::Size(852, 640));
    // Fatal, because the checks below go by index.
    ASSERT_EQ(root->getChildrenCount(), 7u);

    // The sprite's z of -3 puts it first.
    auto* sprite = child<engine::Sprite>(root, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame_));
    // Half of 852 is 426, and 50%-20 of the height is 320 - 20 = 300.
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(426, 300));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_EQ(sprite->getScaleY(), 2.0f);
    EXPECT_EQ(sprite->getRotation(), 30.0f);
    EXPECT_EQ(sprite->getTag(), 7);
    EXPECT_FALSE(sprite->isVisible());

    // First in the document, but second here because the sprite moved in front of it. The
    // remaining children have equal z and keep their places.
    auto* colour = child<engine::LayerColor>(root, 1);
    ASSERT_NE(colour, nullptr);
    // The opacity of 128 arrives as the alpha of the fill colour.
    EXPECT_EQ(colour->getFillColor(), engine::Color4B(10, 20, 30, 128));
    EXPECT_EQ(colour->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(colour->getPosition(), engine::Vec2(5, 6));

    auto* nineSlice = child<engine::Scale9Sprite>(root, 2);
    ASSERT_NE(nineSlice, nullptr);
    // A quarter of the root's width of 852 is 213; the height is given in plain units.
    EXPECT_EQ(nineSlice->getPreferredSize(), engine::Size(213, 40));
    EXPECT_EQ(nineSlice->getCapInsets(), engine::Rect(4, 4, 8, 8));

    auto* label = child<engine::Label>(root, 3);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "<title>");
    EXPECT_EQ(label->getFontSize(), 30.0f);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getDimensions(), engine::Size(300, 0));
    // A colour of three numbers is taken as opaque, so the alpha is 255.
    EXPECT_EQ(label->getTextColor(), engine::Color4B(1, 2, 3, 255));
    EXPECT_EQ(label->getOutlineSize(), 2);

    auto* button = child<engine::ControlButton>(root, 4);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getTitleForState(Control::State::NORMAL), "Go");
    // The button is disabled, so the current title and colour are those of the disabled state,
    // here from a title key. The normal title checked above stays stored beside it.
    EXPECT_EQ(button->getCurrentTitle(), "<gone>");
    EXPECT_EQ(button->getTitleLabel()->getColor(), engine::Color3B(9, 9, 9));
    EXPECT_EQ(button->getTitleLabel()->getFontSize(), 20.0f);
    EXPECT_EQ(button->getContentSize(), engine::Size(120, 50));
    // Only the normal state was given a background, and the disabled button falls back on it.
    EXPECT_EQ(button->getCurrentBackground()->getSpriteFrame(), frame_);

    auto* scroll = child<engine::ScrollView>(root, 5);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getViewSize(), engine::Size(300, 200));
    // Percentages of the content refer to the view of 300 x 200, so 250% of the height is 500.
    EXPECT_EQ(scroll->getContentSize(), engine::Size(300, 500));
    EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(scroll->isBounceable());
    // The document's children go into the container, not beside it in the scroll view.
    ASSERT_EQ(scroll->getContainer()->getChildrenCount(), 1u);
    // Children are measured against the content, not the view: 100%-10 of 500 is 490, where the
    // view's height would give 190.
    EXPECT_EQ(scroll->getContainer()->getChildren()[0]->getPosition(), engine::Vec2(0, 490));

    auto* box = child<engine::EditBox>(root, 6);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), engine::Size(280, 40));
    EXPECT_EQ(box->getPlaceHolder(), "<hint>");
    EXPECT_EQ(box->getMaxLength(), 16);
    EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getReturnType(), engine::EditBox::ReturnType::DONE);
    EXPECT_EQ(box->getFontSize(), 28.0f);
    EXPECT_EQ(box->getFontColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(box->getBackground()->getSpriteFrame(), frame_);
}

// Fixes the order an owner may rely on: a node's member, then that node's handlers as listed, then
// its children, and only then its next sibling. When a handler is resolved, the button it belongs
// to has already been bound.
TEST_F(LayoutLoaderTest, BindsMembersThenHandlersNodeByNodeInPreOrder) {
    engine::Node* root = load(R"({"root": {"type": "Node", "member": "m_root", "children": [
        {"type": "Node", "member": "m_first", "children": [
            {"type": "ControlButton", "member": "m_button", "handlers": [
                {"event": "touchUpInside", "selector": "onGo"},
                {"event": "touchDown", "selector": "onPress"}]}]},
        {"type": "Label", "member": "m_second", "text": "x"},
        {"type": "Scale9Sprite", "member": "m_panel"},
        {"type": "Sprite", "member": "m_icon"}]}})",
                              owner_);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner_->journal,
              (std::vector<std::string>{"member m_root", "member m_first", "member m_button",
                                        "selector onGo", "selector onPress", "member m_second",
                                        "member m_panel", "member m_icon"}));
    // Six members and two selectors make eight calls, and each one passes the owner itself as the
    // target.
    EXPECT_EQ(owner_->targets, std::vector<engine::Ref*>(8, owner_));
    EXPECT_EQ(owner_->member("m_root"), root);
    EXPECT_NE(dynamic_cast<engine::ControlButton*>(owner_->member("m_button")), nullptr);
    EXPECT_NE(dynamic_cast<engine::Label*>(owner_->member("m_second")), nullptr);
    EXPECT_NE(dynamic_cast<engine::Scale9Sprite*>(owner_->member("m_panel")), nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(owner_->member("m_icon")), nullptr);

    auto* button = static_cast<engine::ControlButton*>(owner_->member("m_button"));
    button->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(owner_->fired, std::vector<std::string>{"onGo"});
    // Two events in one call, of which only touch-down has a handler, so onPress is added once and
    // onGo is not repeated.
    button->sendEvents(Control::EventType::TOUCH_DOWN | Control::EventType::TOUCH_UP_OUTSIDE);
    EXPECT_EQ(owner_->fired, (std::vector<std::string>{"onGo", "onPress"}));
}

// An owner that says no does not stop the load: the tree is still returned, and each refusal gets
// a log line in the order of binding.
TEST_F(LayoutLoaderTest, MembersTheOwnerRefusesAndSelectorsItCannotResolveAreLogged) {
    owner_->takesMembers = false;
    owner_->resolvesSelectors = false;
    LogCapture log;
    engine::Node* root = load(R"({"root": {"type": "ControlButton", "member": "m_go",
        "handlers": [{"event": "touchUpInside", "selector": "onGo"}]}})",
                              owner_);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"LayoutLoader: Test: the owner takes no member m_go",
                                        "LayoutLoader: Test: the owner has no handler onGo"}));
    // The handler was never resolved, so the event finds nothing to call.
    static_cast<engine::ControlButton*>(root)->sendEvents(Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_TRUE(owner_->fired.empty());
}

// Takes members but resolves no selectors, as a list cell does.
class MembersOnlyOwner : public engine::Node, public engine::LayoutMemberAssigner {
public:
    // Returning true tells the loader that the member was taken; false would be logged as a
    // refusal.
    bool onAssignCCBMemberVariable(engine::Ref*, const std::string& memberName,
                                   engine::Node*) override {
        members.push_back(memberName);
        return true;
    }
    std::vector<std::string> members;
};

// Having no interface differs from refusing. A plain node and a null owner are not asked at all,
// and the members-only owner is not asked for onGo, so the log stays empty in all three loads.
TEST_F(LayoutLoaderTest, OwnersGetOnlyTheBindingTheirInterfacesAskFor) {
    const char* document = R"({"root": {"type": "Node", "member": "m_root", "children": [
        {"type": "ControlButton", "member": "m_go",
         "handlers": [{"event": "touchUpInside", "selector": "onGo"}]}]}})";
    LogCapture log;
    engine::Node* plainOwner = engine::Node::create();
    EXPECT_NE(load(document, plainOwner), nullptr);
    // A null owner is allowed; the tree is then built without any binding.
    EXPECT_NE(load(document, nullptr), nullptr);
    MembersOnlyOwner membersOnly;
    EXPECT_NE(load(document, &membersOnly), nullptr);
    EXPECT_EQ(membersOnly.members, (std::vector<std::string>{"m_root", "m_go"}));
    EXPECT_TRUE(log.texts().empty());
}

// Follows a sequence from the document into the manager, including how node names and key values
// are converted on the way.
TEST_F(LayoutLoaderTest, SequencesGoToTheAnimationManagerThatTheRootKeeps) {
    engine::Node* root = load(R"({"root": {"type": "Node", "children": [
        {"type": "Sprite", "name": "wave", "opacity": 0}]},
        "sequences": [{"id": 4, "name": "pulse", "duration": 1, "tracks": [
            {"node": "wave", "property": "opacity",
             "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 200}]},
            {"node": "wave", "property": "scale",
             "keys": [{"time": 0, "value": 1}, {"time": 1, "value": [2, 3]}]}]}]})",
                              owner_);
    ASSERT_NE(root, nullptr);
    engine::AnimationManager* manager = loader_.getAnimationManager();
    ASSERT_NE(manager, nullptr);
    // The root carries the manager as its user object, so code that has only the root can still
    // reach it.
    EXPECT_EQ(root->getUserObject(), manager);
    ASSERT_EQ(manager->getSequences().size(), 1u);
    const auto& sequence = manager->getSequences()[0];
    EXPECT_EQ(sequence.id, 4);
    EXPECT_EQ(sequence.name, "pulse");
    ASSERT_EQ(sequence.tracks.size(), 2u);
    // The name wave has become a pointer to the node, so a track needs no look-up by name later.
    EXPECT_EQ(sequence.tracks[0].node, root->getChildren()[0]);
    // A single number for scale is spread over both axes, so 1 becomes {1, 1}, while the pair in
    // the second key is kept as written.
    EXPECT_EQ(sequence.tracks[1].keys[0].value, (std::vector<float>{1, 1}));
    EXPECT_EQ(sequence.tracks[1].keys[1].value, (std::vector<float>{2, 3}));
}

}  // namespace
