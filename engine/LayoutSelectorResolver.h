// The owner's side of a layout document's handler binding: the loader asks it for the handler
// that each selector name of a control means.
#pragma once

#include <string>

#include "engine/Control.h"

namespace engine {

class Ref;

class LayoutSelectorResolver {
public:
    virtual ~LayoutSelectorResolver() = default;
    // `target` is the document's owner. An empty handler means the owner has none.
    virtual Control::Handler onResolveControlSelector(Ref* target,
                                                      const std::string& selectorName) = 0;
};

}  // namespace engine
