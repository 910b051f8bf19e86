// Builds the node tree of a layout document (res/layout/<Name>.json; the format is described in
// engine/README.md), then binds it to the document's owner: walking the tree in pre-order, it
// hands every node named as a member to the owner's member assigner and attaches to each
// control the handlers that the owner's selector resolver gives for the document's selector
// names. An owner that is no LayoutMemberAssigner or LayoutSelectorResolver gets no binding of
// that kind. The document's animation sequences go to an AnimationManager kept by the root.
//
// A missing file, a malformed document and an unknown node type are logged and give null; a
// sprite frame missing from the sprite-frame cache gives an empty picture and a log line.
#pragma once

#include <functional>
#include <string>

namespace engine {

class AnimationManager;
class Node;
class Ref;

class LayoutLoader {
public:
    // Turns a document's text key into the text shown.
    using TextResolver = std::function<std::string(const std::string& key)>;

    LayoutLoader() = default;
    ~LayoutLoader();
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    // Process-wide, main thread. Without a resolver a text key shows as itself.
    static void setTextResolver(TextResolver resolver);
    // The packaged name of a document: "layout/<name>.json".
    static std::string documentPath(const std::string& name);

    // The root of the document `name` (autoreleased, like any created node), or null.
    Node* load(const std::string& name, Ref* owner);
    // The animations of the document loaded last; null before a load or after a failed one.
    AnimationManager* getAnimationManager() const { return _animationManager; }

private:
    AnimationManager* _animationManager = nullptr;
};

}  // namespace engine
