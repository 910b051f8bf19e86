// A plain engine node that sets a flag when it is destroyed, to see when the engine frees it.
#pragma once

#include "engine/Node.h"

class TrackedNode : public engine::Node {
public:
    static TrackedNode* create(bool& destroyed) {
        auto* node = new TrackedNode(destroyed);
        return engine::finishCreate(node, node->init());
    }
    ~TrackedNode() override { destroyed_ = true; }

private:
    explicit TrackedNode(bool& destroyed) : destroyed_(destroyed) {}
    bool& destroyed_;
};
