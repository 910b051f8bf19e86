// Reusable nodes of one kind under one parent: a pass takes as many as it draws, and a new node
// is made only when the pass needs more than any pass before it. Pools never shrink.
//
// The pool holds a reference to every node it made, so its nodes outlive a parent that goes
// first. Main thread only, like the nodes.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Util/CCSafeObject.h"
#include "engine/Node.h"

template <class T>
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // The drawing node new nodes are added to; the nodes made so far stay where they are.
    void setParent(engine::Node* parent) { _parent = parent; }

    // The next node of this pass: a new one (added to the parent at the default z) when every
    // node made is taken. Null only when a new node cannot be made.
    T* take() {
        if (_used == _nodes.size()) {
            T* node = T::create();
            if (!node) {
                return nullptr;
            }
            if (onCreate) {
                onCreate(node);
            }
            if (_parent) {
                _parent->addChild(node);
            }
            _nodes.emplace_back();
            _nodes.back() = node;
        }
        return _nodes[_used++].get();
    }

    // Starts a pass: nothing taken, and `visit` called with every node made.
    template <class Visit>
    void rewind(Visit&& visit) {
        _used = 0;
        for (const CCSafeObject<T>& node : _nodes) {
            visit(*node);
        }
    }

    std::size_t used() const { return _used; }
    std::size_t size() const { return _nodes.size(); }
    T* at(std::size_t index) const { return _nodes[index].get(); }

    // Called with every new node before it is added; optional.
    std::function<void(T*)> onCreate;

private:
    std::vector<CCSafeObject<T>> _nodes;
    std::size_t _used = 0;
    engine::Node* _parent = nullptr;
};
