// The owner's side of a layout document's member binding: the loader hands it every node that
// the document names as a member.
#pragma once

#include <string>

namespace engine {

class Node;
class Ref;

class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner() = default;
    // `target` is the document's owner. True when the owner took the node for `memberName`.
    virtual bool onAssignCCBMemberVariable(Ref* target, const std::string& memberName,
                                           Node* node) = 0;
};

}  // namespace engine
