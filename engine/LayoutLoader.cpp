/*
 * Turns a JSON layout document into a node tree with animation sequences and wires the result to
 * an owner. LayoutLoader::load parses the file and gives it to a DocumentBuilder, which creates
 * the nodes depth first, reading each object through a Fields that rejects keys nobody asked for,
 * and then reads the sequences, which refer to nodes by name. Members and handlers are collected
 * on the way and reach the owner through bind once the whole document has been accepted. A format
 * error travels as a DocumentError up to load, which logs it and returns null, while a missing
 * sprite frame is just logged.
 */
#include "engine/LayoutLoader.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/AnimationManager.h"
#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/LayoutSelectorResolver.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Size for labels, button titles and edit boxes whose description gives no "fontSize".
constexpr float kDefaultFontSize = 24.0f;

// A document that breaks the format; LayoutLoader::load catches it, logs it and gives null.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One resolver is shared by every loader. As a local static it is built on the first call, so it
// can be set or used whatever order other globals are initialised in.
LayoutLoader::TextResolver& textResolver() {
    static LayoutLoader::TextResolver resolver;
    return resolver;
}

// With no resolver set, the key itself becomes the visible text.
std::string resolveText(const std::string& key) {
    return textResolver() ? textResolver()(key) : key;
}

// Maps the spelling used in documents to an enum value. Lookup is exact and case matters: "Left"
// does not match "left". A name absent from its table makes the document fail, so a new enum value
// needs an entry before documents can use it.
template <class Value>
using Names = std::map<std::string, Value>;

const Names<Control::State> kStates = {{"normal", Control::State::NORMAL},
                                       {"highlighted", Control::State::HIGHLIGHTED},
                                       {"disabled", Control::State::DISABLED},
                                       {"selected", Control::State::SELECTED}};

const Names<Control::EventType> kEvents = {{"touchDown", Control::EventType::TOUCH_DOWN},
                                           {"dragInside", Control::EventType::DRAG_INSIDE},
                                           {"dragOutside", Control::EventType::DRAG_OUTSIDE},
                                           {"dragEnter", Control::EventType::DRAG_ENTER},
                                           {"dragExit", Control::EventType::DRAG_EXIT},
                                           {"touchUpInside", Control::EventType::TOUCH_UP_INSIDE},
                                           {"touchUpOutside", Control::EventType::TOUCH_UP_OUTSIDE},
                                           {"touchCancel", Control::EventType::TOUCH_CANCEL},
                                           {"valueChanged", Control::EventType::VALUE_CHANGED}};

const Names<TextHAlignment> kHorizontal = {{"left", TextHAlignment::LEFT},
                                           {"center", TextHAlignment::CENTER},
                                           {"right", TextHAlignment::RIGHT}};

const Names<TextVAlignment> kVertical = {{"top", TextVAlignment::TOP},
                                         {"center", TextVAlignment::CENTER},
                                         {"bottom", TextVAlignment::BOTTOM}};

const Names<ScrollView::Direction> kDirections = {{"none", ScrollView::Direction::NONE},
                                                  {"horizontal", ScrollView::Direction::HORIZONTAL},
                                                  {"vertical", ScrollView::Direction::VERTICAL},
                                                  {"both", ScrollView::Direction::BOTH}};

const Names<EditBox::InputMode> kInputModes = {{"any", EditBox::InputMode::ANY},
                                               {"singleLine", EditBox::InputMode::SINGLE_LINE}};

const Names<EditBox::ReturnType> kReturnTypes = {{"default", EditBox::ReturnType::DEFAULT},
                                                 {"done", EditBox::ReturnType::DONE},
                                                 {"send", EditBox::ReturnType::SEND},
                                                 {"search", EditBox::ReturnType::SEARCH},
                                                 {"go", EditBox::ReturnType::GO}};

const Names<AnimationManager::Property> kProperties = {
    {"position", AnimationManager::Property::POSITION},
    {"scale", AnimationManager::Property::SCALE},
    {"rotation", AnimationManager::Property::ROTATION},
    {"opacity", AnimationManager::Property::OPACITY},
    {"visible", AnimationManager::Property::VISIBLE},
    {"color", AnimationManager::Property::COLOR}};

// One object of the document, read key by key. A key that nobody read is an error, so that a
// misspelt field cannot pass unnoticed.
class Fields {
public:
    // Keeps a reference to the object, not a copy, so the parsed JSON must outlive this reader.
    // The path in where opens each error message, for example "root/children[2]".
    Fields(const Json& object, std::string where) : _object(object), _where(std::move(where)) {
        if (!object.is_object()) {
            fail("is not an object");
        }
    }

    // Being noreturn lets the checks below run on to their normal return, and lets non-void
    // methods end in a call to it.
    [[noreturn]] void fail(const std::string& problem) const {
        throw DocumentError(_where + ": " + problem);
    }
    const std::string& where() const { return _where; }

    // Returns null for an absent key, otherwise a pointer into the document. A key whose value is
    // JSON null counts as present, so the type check that follows rejects it and no fallback
    // applies.
    const Json* find(const std::string& key) {
        const auto found = _object.find(key);
        if (found == _object.end()) {
            return nullptr;
        }
        // Marks the key as read even if the caller later ignores the value. An optional field must
        // therefore be looked up on each path where it is allowed.
        _read.insert(key);
        return &*found;
    }

    const Json& require(const std::string& key) {
        const Json* value = find(key);
        if (!value) {
            fail("needs \"" + key + "\"");
        }
        return *value;
    }

    // Call this last, after all helpers sharing the reader have looked up their keys. Called
    // earlier, it would report valid fields as unknown. It stops at the first unread key.
    void finish() const {
        for (const auto& entry : _object.items()) {
            if (_read.count(entry.key()) == 0) {
                fail("has an unknown field \"" + entry.key() + "\"");
            }
        }
    }

    float asNumber(const Json& value, const std::string& key) const {
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            fail("\"" + key + "\" must be a number");
        }
        return value.get<float>();
    }
    float number(const std::string& key, float fallback) {
        const Json* value = find(key);
        return value ? asNumber(*value, key) : fallback;
    }

    int asInteger(const Json& value, const std::string& key, int low, int high) const {
        // The JSON library stores 3.0 as a floating-point number, so it is refused here although
        // it is whole. Both bounds are inclusive and compared as long long before narrowing:
        // 5000000000 is rejected, not cut down to an int.
        if (!value.is_number_integer() || value.get<long long>() < low ||
            value.get<long long>() > high) {
            fail("\"" + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        }
        return value.get<int>();
    }
    // The bounds apply to a value from the document. The fallback is returned unchecked, so a
    // node's current value passes through even if it lies outside them.
    int integer(const std::string& key, int fallback, int low = -1000000000,
                int high = 1000000000) {
        const Json* value = find(key);
        return value ? asInteger(*value, key, low, high) : fallback;
    }

    bool asFlag(const Json& value, const std::string& key) const {
        if (!value.is_boolean()) {
            fail("\"" + key + "\" must be true or false");
        }
        return value.get<bool>();
    }
    bool flag(const std::string& key, bool fallback) {
        const Json* value = find(key);
        return value ? asFlag(*value, key) : fallback;
    }

    std::string asText(const Json& value, const std::string& key) const {
        if (!value.is_string()) {
            fail("\"" + key + "\" must be a string");
        }
        return value.get<std::string>();
    }
    std::string text(const std::string& key, const std::string& fallback = std::string()) {
        const Json* value = find(key);
        return value ? asText(*value, key) : fallback;
    }

    // A text given either as itself under `key` or by its text key under `key`Key.
    std::string textOrKey(const std::string& key) {
        // Both spellings are looked up before either is judged, so both count as read. Giving
        // neither yields an empty string; an empty literal still counts as given and conflicts
        // with a key.
        const Json* literal = find(key);
        const Json* byKey = find(key + "Key");
        if (literal && byKey) {
            fail("gives both \"" + key + "\" and \"" + key + "Key\"");
        }
        if (byKey) {
            return resolveText(asText(*byKey, key + "Key"));
        }
        return literal ? asText(*literal, key) : std::string();
    }

    // A size of 0 accepts any length, including an empty array. Callers that index the result must
    // pass a size or check the length themselves.
    const Json& array(const Json& value, const std::string& key, std::size_t size = 0) const {
        if (!value.is_array() || (size > 0 && value.size() != size)) {
            fail("\"" + key + "\" must be an array" +
                 (size > 0 ? " of " + std::to_string(size) : std::string()));
        }
        return value;
    }

    const Json& object(const Json& value, const std::string& key) const {
        if (!value.is_object()) {
            fail("\"" + key + "\" must be an object");
        }
        return value;
    }

    // Plain numbers only: a percentage string is refused here, unlike in point and size.
    std::vector<float> numbers(const Json& value, const std::string& key, std::size_t size) const {
        std::vector<float> result;
        for (const Json& element : array(value, key, size)) {
            result.push_back(asNumber(element, key));
        }
        return result;
    }

    template <class Value>
    Value choice(const Json& value, const std::string& key, const Names<Value>& names) const {
        const std::string name = asText(value, key);
        const auto found = names.find(name);
        if (found == names.end()) {
            fail("\"" + key + "\" has no value \"" + name + "\"");
        }
        return found->second;
    }
    // The fallback covers an absent key only; a name that is present but unknown still fails.
    template <class Value>
    Value choice(const std::string& key, const Names<Value>& names, Value fallback) {
        const Json* value = find(key);
        return value ? choice(*value, key, names) : fallback;
    }

    // A length in points, or "p%" of the parent's length, optionally followed by "+d" or "-d".
    float length(const Json& value, const std::string& key, float parentLength) const {
        if (!value.is_string()) {
            return asNumber(value, key);
        }
        const std::string spelled = value.get<std::string>();
        const char* begin = spelled.c_str();
        char* end = nullptr;
        // For "50%+10", strtod reads 50 and leaves end on the percent sign. A string without a
        // percent sign, such as "120", is refused; plain points must be written as a JSON number.
        const double percent = std::strtod(begin, &end);
        double offset = 0.0;
        bool valid = end != begin && *end == '%' && std::isfinite(percent);
        // The increment steps over the percent sign and runs only if the first part was valid.
        // With "50%" it lands on the terminator and the offset stays 0.
        if (valid && *++end != '\0') {
            char* rest = nullptr;
            offset = std::strtod(end, &rest);
            // The sign is checked separately because strtod would also accept "50%10" or a space
            // before the number. Requiring rest to sit on the terminator refuses trailing text, as
            // in "50%+10px".
            valid = (*end == '+' || *end == '-') && rest != end && *rest == '\0' &&
                    std::isfinite(offset);
        }
        if (!valid) {
            fail("\"" + key + "\" has a bad length \"" + spelled + "\"");
        }
        // With a parent length of 400, "50%+10" gives 400 * 50 / 100 + 10 = 210, and "100%-20"
        // gives 380.
        return static_cast<float>(parentLength * percent / 100.0 + offset);
    }

    // The first element is measured against the parent's width and the second against its height.
    Vec2 point(const Json& value, const std::string& key, const Size& parent) const {
        const Json& pair = array(value, key, 2);
        return Vec2(length(pair[0], key, parent.width), length(pair[1], key, parent.height));
    }

    Size size(const Json& value, const std::string& key, const Size& parent) const {
        const Vec2 both = point(value, key, parent);
        // The test runs on the resolved lengths, since a percentage with an offset can fall below
        // zero: "10%-50" of 400 is -10 and fails, while the same text under a parent of 1000 gives
        // 50 and passes.
        if (both.x < 0.0f || both.y < 0.0f) {
            fail("\"" + key + "\" must not be negative");
        }
        return Size(both.x, both.y);
    }

    Color3B color3(const Json& value, const std::string& key) const {
        const Json& parts = array(value, key, 3);
        return Color3B(byte(parts[0], key), byte(parts[1], key), byte(parts[2], key));
    }

    // Three bytes, or four with the alpha.
    Color4B color4(const Json& value, const std::string& key) const {
        // No size is passed because two lengths are allowed; the next check must come before the
        // elements are indexed.
        const Json& parts = array(value, key);
        if (parts.size() != 3 && parts.size() != 4) {
            fail("\"" + key + "\" must be an array of 3 or 4");
        }
        // Three elements mean a fully opaque colour.
        return Color4B(byte(parts[0], key), byte(parts[1], key), byte(parts[2], key),
                       parts.size() == 4 ? byte(parts[3], key) : 255);
    }

    Rect rect(const Json& value, const std::string& key) const {
        const std::vector<float> parts = numbers(value, key, 4);
        return Rect(parts[0], parts[1], parts[2], parts[3]);
    }

private:
    // The range check comes first, so the cast cannot lose anything; 256 or -1 fails instead of
    // wrapping.
    std::uint8_t byte(const Json& value, const std::string& key) const {
        return static_cast<std::uint8_t>(asInteger(value, key, 0, 255));
    }

    const Json& _object;
    std::string _where;
    // Keys handed out by find so far, which finish compares with the keys of the object.
    std::set<std::string> _read;
};

// An event and the selector name to resolve for it. The name stays text until bind asks the owner
// for the actual handler.
struct HandlerBinding {
    Control::EventType event;
    std::string selector;
};

// What the owner should receive for one node. The node pointer is raw and owns nothing, so a
// binding is usable only while the tree is alive. An empty member means that none was asked for.
struct Binding {
    Node* node;
    std::string member;
    std::vector<HandlerBinding> handlers;
};

// Builds the tree and the sequences of one document, remembering in pre-order what to bind.
class DocumentBuilder {
public:
    explicit DocumentBuilder(std::string document) : _document(std::move(document)) {}

    // The order matters: the nodes come first because they fill _named, then the manager, which
    // needs the root, and then the sequences, which need both. Percentages on the root are taken
    // from the window size.
    Node* build(const Json& document) {
        Fields fields(document, "the document");
        Node* root =
            buildNode(fields.require("root"), Director::getInstance()->getWinSize(), "root");
        _animationManager = AnimationManager::create(root);
        if (!_animationManager) {
            fields.fail("could not get an animation manager");
        }
        if (const Json* sequences = fields.find("sequences")) {
            readSequences(fields.array(*sequences, "sequences"));
        }
        // Only "root" and "sequences" are read at the top level, so any other key there fails the
        // document.
        fields.finish();
        return root;
    }

    const std::vector<Binding>& bindings() const { return _bindings; }
    AnimationManager* animationManager() const { return _animationManager; }

private:
    // Creates one node and, by recursion, its subtree. The parent's size is passed in because a
    // node is attached only after it is complete, so it cannot ask its parent while it is being
    // read.
    Node* buildNode(const Json& description, const Size& parentSize, const std::string& where) {
        Fields fields(description, where);
        Node* node = make(fields.asText(fields.require("type"), "type"), fields, parentSize);
        // The creators return null when the engine gives no object; this turns that into an error
        // for the whole document, before anything uses the node.
        if (!node) {
            fields.fail("could not be created");
        }
        applyCommon(*node, fields, parentSize);
        Binding binding{node, fields.text("member"), {}};
        readControl(node, fields, binding);
        // Runs before the children are read, which gives the pre-order: a parent's binding
        // precedes those of its descendants. Nodes with neither member nor handlers leave no
        // entry.
        if (!binding.member.empty() || !binding.handlers.empty()) {
            _bindings.push_back(std::move(binding));
        }
        // Depends on applyCommon having set the name. Unnamed nodes are left out, so no track can
        // refer to them.
        if (!node->getName().empty()) {
            _named.emplace_back(node->getName(), node);
        }
        if (const Json* children = fields.find("children")) {
            const Json& list = fields.array(*children, "children");
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Children measure their percentages against this node's content size, so make
                // must have applied any size by now. The index in the path counts from 0: the
                // third child of the root is "root/children[2]".
                node->addChild(buildNode(list[i], node->getContentSize(),
                                         where + "/children[" + std::to_string(i) + "]"));
            }
        }
        fields.finish();
        return node;
    }

    // Each creator reads only the fields of its own type. A field belonging to another type stays
    // unread and makes finish fail, such as "fontSize" on a Sprite.
    Node* make(const std::string& type, Fields& fields, const Size& parent) {
        if (type == "Node") {
            return sized(Node::create(), fields, parent);
        }
        if (type == "Layer") {
            return sized(Layer::create(), fields, parent);
        }
        if (type == "LayerColor") {
            return sized(LayerColor::create(), fields, parent);
        }
        if (type == "Sprite") {
            return makeSprite(fields);
        }
        if (type == "Scale9Sprite") {
            return makeNineSlice(fields, parent);
        }
        if (type == "Label") {
            return makeLabel(fields, parent);
        }
        if (type == "ControlButton") {
            return makeButton(fields, parent);
        }
        if (type == "ScrollView") {
            return makeScrollView(fields, parent);
        }
        if (type == "EditBox") {
            return makeEditBox(fields, parent);
        }
        fields.fail("unknown node type \"" + type + "\"");
    }

    Node* sized(Node* node, Fields& fields, const Size& parent) {
        // The lookup stands in the initialiser so that "size" is marked as read even when node is
        // null. Without a "size" the node keeps what its create gave it.
        if (const Json* size = fields.find("size"); node && size) {
            node->setContentSize(fields.size(*size, "size", parent));
        }
        return node;
    }

    // A missing frame is logged and returned as null, and the callers fall back to an object
    // without a frame, so one absent image does not discard the layout.
    SpriteFrame* frameNamed(const std::string& name) const {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            log("LayoutLoader: %s: no sprite frame named %s", _document.c_str(), name.c_str());
        }
        return frame;
    }

    Node* makeSprite(Fields& fields) {
        const Json* name = fields.find("frame");
        SpriteFrame* frame = name ? frameNamed(fields.asText(*name, "frame")) : nullptr;
        return frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
    }

    // Falls back to an empty nine-slice when the frame is unknown, and then the cap insets go
    // unused.
    Scale9Sprite* nineSlice(const std::string& frameName, const Rect& capInsets) const {
        SpriteFrame* frame = frameNamed(frameName);
        return frame ? Scale9Sprite::createWithSpriteFrame(frame, capInsets)
                     : Scale9Sprite::create();
    }

    Rect capInsets(Fields& fields) {
        const Json* insets = fields.find("capInsets");
        return insets ? fields.rect(*insets, "capInsets") : Rect::ZERO;
    }

    Node* makeNineSlice(Fields& fields, const Size& parent) {
        // Read whether or not there is a "frame", so that "capInsets" on its own is not reported
        // as unknown.
        const Rect insets = capInsets(fields);
        const Json* name = fields.find("frame");
        Scale9Sprite* sprite =
            name ? nineSlice(fields.asText(*name, "frame"), insets) : Scale9Sprite::create();
        if (const Json* size = fields.find("size"); sprite && size) {
            sprite->setPreferredSize(fields.size(*size, "size", parent));
        }
        return sprite;
    }

    Node* makeLabel(Fields& fields, const Size& parent) {
        const std::string text = fields.textOrKey("text");
        const std::string font = fields.text("font");
        const float fontSize = fields.number("fontSize", kDefaultFontSize);
        const Json* dimensions = fields.find("dimensions");
        // The arguments may be evaluated in any order. That does no harm to the result, since each
        // one looks up a key of its own.
        Label* label = Label::createWithSystemFont(
            text, font, fontSize,
            dimensions ? fields.size(*dimensions, "dimensions", parent) : Size::ZERO,
            fields.choice("hAlign", kHorizontal, TextHAlignment::LEFT),
            fields.choice("vAlign", kVertical, TextVAlignment::TOP));
        if (!label) {
            return nullptr;
        }
        if (const Json* color = fields.find("textColor")) {
            label->setTextColor(fields.color4(*color, "textColor"));
        }
        if (const Json* outline = fields.find("outline")) {
            // The nested object gets its own reader, because keys are tracked per object: it needs
            // its own finish, and the outer one sees only "outline".
            Fields stroke(fields.object(*outline, "outline"), fields.where() + "/outline");
            label->enableOutline(stroke.color4(stroke.require("color"), "color"),
                                 stroke.asInteger(stroke.require("width"), "width", 1, 100));
            stroke.finish();
        }
        return label;
    }

    // "titles", "titleKeys", "titleColors" and "backgrounds": objects keyed by state name.
    template <class Read>
    void forEachState(Fields& fields, const std::string& key, Read read) {
        if (const Json* states = fields.find(key)) {
            for (const auto& entry : fields.object(*states, key).items()) {
                const auto found = kStates.find(entry.key());
                if (found == kStates.end()) {
                    fields.fail("\"" + key + "\" has no state \"" + entry.key() + "\"");
                }
                read(found->second, entry.value());
            }
        }
    }

    Node* makeButton(Fields& fields, const Size& parent) {
        std::map<Control::State, std::string> titles;
        forEachState(fields, "titles", [&](Control::State state, const Json& value) {
            titles[state] = fields.asText(value, "titles");
        });
        forEachState(fields, "titleKeys", [&](Control::State state, const Json& value) {
            // emplace does not replace an existing entry, so a false second means that "titles"
            // already filled this state. Having "normal" in both objects fails, while "normal" in
            // one and "disabled" in the other is fine.
            if (!titles.emplace(state, resolveText(fields.asText(value, "titleKeys"))).second) {
                fields.fail("gives a title and a title key for one state");
            }
        });
        const std::string font = fields.text("font");
        const float fontSize = fields.number("fontSize", kDefaultFontSize);
        const Rect insets = capInsets(fields);
        // Collected before the button exists, because the button is created from the normal title
        // alone and receives the sprites state by state afterwards.
        std::map<Control::State, Scale9Sprite*> backgrounds;
        forEachState(fields, "backgrounds", [&](Control::State state, const Json& value) {
            backgrounds[state] = nineSlice(fields.asText(value, "backgrounds"), insets);
        });
        // operator[] adds an empty title if the document gave none for the normal state, so the
        // loop below always sets a normal title, possibly an empty one.
        ControlButton* button = ControlButton::create(
            Label::createWithSystemFont(titles[Control::State::NORMAL], font, fontSize), nullptr);
        if (!button) {
            return nullptr;
        }
        for (const auto& [state, title] : titles) {
            button->setTitleForState(title, state);
        }
        for (const auto& [state, background] : backgrounds) {
            button->setBackgroundSpriteForState(background, state);
        }
        // Read this late because the callback writes straight to the button, which has to exist
        // and be non-null.
        forEachState(fields, "titleColors", [&](Control::State state, const Json& value) {
            button->setTitleColorForState(fields.color3(value, "titleColors"), state);
        });
        if (const Json* size = fields.find("size")) {
            button->setPreferredSize(fields.size(*size, "size", parent));
        }
        return button;
    }

    Node* makeScrollView(Fields& fields, const Size& parent) {
        const Json* size = fields.find("size");
        ScrollView* view =
            ScrollView::create(size ? fields.size(*size, "size", parent) : Size::ZERO);
        if (!view) {
            return nullptr;
        }
        // The content is measured against the view, not the parent: in a view 300 wide, a content
        // width of "200%" is 600. The view must therefore be created with its size first.
        if (const Json* content = fields.find("contentSize")) {
            view->setContentSize(fields.size(*content, "contentSize", view->getViewSize()));
        }
        view->setDirection(fields.choice("direction", kDirections, ScrollView::Direction::BOTH));
        view->setBounceable(fields.flag("bounce", true));
        view->setTouchEnabled(fields.flag("touchEnabled", true));
        return view;
    }

    Node* makeEditBox(Fields& fields, const Size& parent) {
        const Json* size = fields.find("size");
        // Looked up even without a "background", so that the key still counts as read.
        const Rect insets = capInsets(fields);
        const Json* background = fields.find("background");
        EditBox* box = EditBox::create(
            size ? fields.size(*size, "size", parent) : Size::ZERO,
            background ? nineSlice(fields.asText(*background, "background"), insets) : nullptr);
        if (!box) {
            return nullptr;
        }
        box->setText(fields.textOrKey("text"));
        box->setPlaceHolder(fields.textOrKey("placeholder"));
        box->setFontSize(fields.number("fontSize", kDefaultFontSize));
        if (const Json* color = fields.find("fontColor")) {
            box->setFontColor(fields.color3(*color, "fontColor"));
        }
        if (const Json* color = fields.find("placeholderColor")) {
            box->setPlaceholderFontColor(fields.color3(*color, "placeholderColor"));
        }
        // An absent "maxLength" sets 0, the same as writing 0 in the document.
        box->setMaxLength(fields.integer("maxLength", 0, 0, 100000));
        box->setInputMode(fields.choice("inputMode", kInputModes, EditBox::InputMode::ANY));
        box->setReturnType(fields.choice("returnType", kReturnTypes, EditBox::ReturnType::DEFAULT));
        return box;
    }

    // Applies the fields shared by all node types. Most fallbacks are the node's current value, so
    // an absent field keeps what the type set up. A LayerColor, for instance, starts with opacity
    // 0, and "color" alone changes its tint but not that opacity.
    void applyCommon(Node& node, Fields& fields, const Size& parent) {
        node.setName(fields.text("name"));
        if (const Json* anchor = fields.find("anchor")) {
            // Anchors are plain fractions, so percentage strings are not accepted here as they are
            // for "position".
            const std::vector<float> point = fields.numbers(*anchor, "anchor", 2);
            node.setAnchorPoint(Vec2(point[0], point[1]));
        }
        node.setIgnoreAnchorPointForPosition(
            fields.flag("ignoreAnchor", node.isIgnoreAnchorPointForPosition()));
        if (const Json* position = fields.find("position")) {
            node.setPosition(fields.point(*position, "position", parent));
        }
        if (const Json* scale = fields.find("scale")) {
            // A single number serves both axes: 2 becomes {2, 2}. The parentheses matter, as
            // braces would build a vector holding the count and the value.
            const std::vector<float> both =
                scale->is_array() ? fields.numbers(*scale, "scale", 2)
                                  : std::vector<float>(2, fields.asNumber(*scale, "scale"));
            node.setScale(both[0], both[1]);
        }
        node.setRotation(fields.number("rotation", node.getRotation()));
        node.setVisible(fields.flag("visible", node.isVisible()));
        // The 0 to 255 range keeps the cast from wrapping a document value.
        node.setOpacity(
            static_cast<std::uint8_t>(fields.integer("opacity", node.getOpacity(), 0, 255)));
        if (const Json* color = fields.find("color")) {
            node.setColor(fields.color3(*color, "color"));
        }
        node.setTag(fields.integer("tag", node.getTag()));
        node.setLocalZOrder(fields.integer("z", node.getLocalZOrder()));
    }

    // Reads the fields only controls have and stores the handlers in binding. On other nodes
    // "enabled" and "selected" stay unread and so fail as unknown fields.
    void readControl(Node* node, Fields& fields, Binding& binding) {
        auto* control = dynamic_cast<Control*>(node);
        // Looked up before the type test, so that handlers on a plain node get the clearer message
        // below instead of the one for an unknown field.
        const Json* handlers = fields.find("handlers");
        if (!control) {
            if (handlers) {
                fields.fail("has handlers but is no control");
            }
            return;
        }
        control->setEnabled(fields.flag("enabled", true));
        control->setSelected(fields.flag("selected", false));
        if (!handlers) {
            return;
        }
        const Json& list = fields.array(*handlers, "handlers");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields handler(list[i], fields.where() + "/handlers[" + std::to_string(i) + "]");
            // Only reached for a Control, which is what lets bind cast the node without testing it
            // again.
            binding.handlers.push_back({handler.choice(handler.require("event"), "event", kEvents),
                                        handler.asText(handler.require("selector"), "selector")});
            handler.finish();
        }
    }

    // Takes the first match in pre-order, so when names repeat, the node nearest the start of the
    // document wins. Names are searched across the whole tree.
    Node* namedNode(const Fields& fields, const std::string& name) const {
        for (const auto& [nodeName, node] : _named) {
            if (nodeName == name) {
                return node;
            }
        }
        fields.fail("names no node \"" + name + "\"");
    }

    void readSequences(const Json& list) {
        std::set<int> ids;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields fields(list[i], "sequences[" + std::to_string(i) + "]");
            AnimationManager::Sequence sequence;
            sequence.id = fields.asInteger(fields.require("id"), "id", 0, 1000000);
            // insert reports false in second when the id is already there. Ids must be unique
            // within a document; names are not checked and may repeat or be empty.
            if (!ids.insert(sequence.id).second) {
                fields.fail("repeats the sequence id " + std::to_string(sequence.id));
            }
            sequence.name = fields.text("name");
            // Has to be read before the tracks, whose key times are checked against it. Zero is
            // allowed, and then all keys must lie at time 0.
            sequence.duration = fields.asNumber(fields.require("duration"), "duration");
            if (sequence.duration < 0.0f) {
                fields.fail("\"duration\" must not be negative");
            }
            const Json& tracks = fields.array(fields.require("tracks"), "tracks");
            for (std::size_t t = 0; t < tracks.size(); ++t) {
                sequence.tracks.push_back(
                    readTrack(tracks[t], fields.where() + "/tracks[" + std::to_string(t) + "]",
                              sequence.duration));
            }
            fields.finish();
            // The sequence is moved away, so it has to be complete by now; the next round starts
            // with a new one.
            _animationManager->addSequence(std::move(sequence));
        }
    }

    AnimationManager::Track readTrack(const Json& description, const std::string& where,
                                      float duration) {
        Fields fields(description, where);
        AnimationManager::Track track;
        track.node = namedNode(fields, fields.asText(fields.require("node"), "node"));
        track.property = fields.choice(fields.require("property"), "property", kProperties);
        const Json& keys = fields.array(fields.require("keys"), "keys");
        if (keys.empty()) {
            fields.fail("needs at least one key");
        }
        for (std::size_t k = 0; k < keys.size(); ++k) {
            Fields key(keys[k], where + "/keys[" + std::to_string(k) + "]");
            AnimationManager::Keyframe frame;
            frame.time = key.asNumber(key.require("time"), "time");
            // Times may repeat but not go back. With a duration of 2, the times 0, 0.5, 0.5, 2
            // pass, while 0.4 after 0.5 or a final 2.1 fails. The first key need not be at 0.
            const float earliest = track.keys.empty() ? 0.0f : track.keys.back().time;
            if (frame.time < earliest || frame.time > duration) {
                key.fail("\"time\" must follow the key before and lie within the sequence");
            }
            // Depends on the property, which is why that is read before the keys.
            frame.value = keyValue(key, key.require("value"), track.property);
            key.finish();
            track.keys.push_back(std::move(frame));
        }
        fields.finish();
        return track;
    }

    // Flattens a key's value into floats, the one form all properties share. True becomes {1}, a
    // scale of 2 becomes {2, 2}, a colour of [255, 128, 0] becomes {255, 128, 0} and an opacity of
    // 128 becomes {128}, not a fraction.
    static std::vector<float> keyValue(const Fields& key, const Json& value,
                                       AnimationManager::Property property) {
        using Property = AnimationManager::Property;
        switch (property) {
            case Property::VISIBLE:
                return {key.asFlag(value, "value") ? 1.0f : 0.0f};
            case Property::SCALE:
                // A pair of scales leaves the switch and is read as an array by the general code
                // below.
                if (!value.is_array()) {
                    return std::vector<float>(2, key.asNumber(value, "value"));
                }
                break;
            case Property::COLOR: {
                const Color3B color = key.color3(value, "value");
                return {static_cast<float>(color.r), static_cast<float>(color.g),
                        static_cast<float>(color.b)};
            }
            case Property::OPACITY:
                return {static_cast<float>(key.asInteger(value, "value", 0, 255))};
            default:
                break;
        }
        // A property with one component is written as a bare number, any other as an array of
        // exactly that size. Percentages are refused in both forms, so an animated position is in
        // points even though a node's own "position" may be relative.
        const std::size_t size = AnimationManager::valueSize(property);
        return size == 1 ? std::vector<float>{key.asNumber(value, "value")}
                         : key.numbers(value, "value", size);
    }

    // Document name, used in log messages.
    std::string _document;
    std::vector<Binding> _bindings;
    // A list and not a map, so that pre-order is kept and namedNode can return the first of
    // several equal names.
    std::vector<std::pair<std::string, Node*>> _named;
    AnimationManager* _animationManager = nullptr;
};

// Offers the owner each member and asks it for each handler. The two interfaces are independent:
// an owner may implement one, both or neither. A null owner makes both casts null, so nothing is
// bound.
void bind(const std::vector<Binding>& bindings, Ref* owner, const std::string& document) {
    auto* assigner = dynamic_cast<LayoutMemberAssigner*>(owner);
    auto* resolver = dynamic_cast<LayoutSelectorResolver*>(owner);
    for (const Binding& binding : bindings) {
        // The owner is called only if it is an assigner and the node names a member. A refusal is
        // logged and binding carries on.
        if (assigner && !binding.member.empty() &&
            !assigner->onAssignCCBMemberVariable(owner, binding.member, binding.node)) {
            log("LayoutLoader: %s: the owner takes no member %s", document.c_str(),
                binding.member.c_str());
        }
        for (const HandlerBinding& wanted : binding.handlers) {
            // Leaves only this node's handler loop, so members of later nodes are still assigned.
            // An owner that resolves no selectors gets no log message for them.
            if (!resolver) {
                break;
            }
            Control::Handler handler = resolver->onResolveControlSelector(owner, wanted.selector);
            if (!handler) {
                log("LayoutLoader: %s: the owner has no handler %s", document.c_str(),
                    wanted.selector.c_str());
                continue;
            }
            // The static cast holds because readControl records handlers for controls only and
            // fails the document for any other node.
            static_cast<Control*>(binding.node)->addHandler(wanted.event, std::move(handler));
        }
    }
}

}  // namespace

// Gives up the manager kept from the last load by the same helper that stored it.
LayoutLoader::~LayoutLoader() {
    assignRetained(_animationManager, static_cast<AnimationManager*>(nullptr));
}

// Affects all loaders, but only documents loaded afterwards, since texts are resolved while the
// tree is built. An empty resolver brings back showing the keys.
void LayoutLoader::setTextResolver(TextResolver resolver) { textResolver() = std::move(resolver); }

// The name "menu" gives "layout/menu.json".
std::string LayoutLoader::documentPath(const std::string& name) {
    return "layout/" + name + ".json";
}

// Returns the root, or null after logging if the document is missing, malformed or breaks the
// format. A null owner is allowed and just leaves the tree unbound.
Node* LayoutLoader::load(const std::string& name, Ref* owner) {
    // Cleared first, so that after a failed load the manager of an earlier document is not taken
    // for this one's.
    assignRetained(_animationManager, static_cast<AnimationManager*>(nullptr));
    const FileUtils& files = FileUtils::getInstance();
    const std::string path = documentPath(name);
    if (name.empty() || !files.isFileExist(path)) {
        log("LayoutLoader: no layout document %s", name.c_str());
        return nullptr;
    }
    DocumentBuilder builder(name);
    Node* root = nullptr;
    try {
        // The parsed JSON is a temporary that lives until build returns, which is long enough for
        // the readers that refer to it. Bindings and sequences hold copies of the strings they
        // need.
        root = builder.build(Json::parse(files.getStringFromFile(path)));
    } catch (const Json::parse_error& error) {
        log("LayoutLoader: %s is malformed: %s", name.c_str(), error.what());
        return nullptr;
    } catch (const DocumentError& error) {
        log("LayoutLoader: %s: %s", name.c_str(), error.what());
        return nullptr;
    }
    // Outside the try block and after a complete build, so the owner is never given nodes from a
    // rejected document.
    bind(builder.bindings(), owner, name);
    // Must happen while builder is in scope, as it holds the pointer until then.
    assignRetained(_animationManager, builder.animationManager());
    return root;
}

}  // namespace engine
