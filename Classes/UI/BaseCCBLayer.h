// The base of every screen built from a layout document: loading a document by name, and the
// default answers to the loader's questions (no member taken, no handler), which each screen
// overrides with its own table of names (UI/LayoutBinding.h).
#pragma once

#include <string>

#include "UI/BaseLayer.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/LayoutSelectorResolver.h"

class BaseCCBLayer : public BaseLayer,
                     public engine::LayoutSelectorResolver,
                     public engine::LayoutMemberAssigner {
public:
    // Loads "layout/<name>.json" with `owner` as the document's owner, so that the owner binds
    // its members and handlers, adds the root to `owner` and stretches the root's first child
    // (a document's background panel) to the window. Null, and nothing loaded, for an empty
    // name, a missing owner or a document that fails to load.
    static engine::Node* loadCCB(const std::string& name, engine::Node* owner);

    // A plain node holding `screen`, as the screen slot takes whole screens; null, and `screen`
    // left to the release pool, when either is null.
    static engine::Node* holdInPlainNode(engine::Node* screen);

    // Called by a screen on itself right before it removes itself from its parent.
    virtual void onCloseLayer() {}
    // Closes the screen: onCloseLayer, then the removal from its parent.
    void closeLayer();

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

protected:
    BaseCCBLayer() = default;
};
