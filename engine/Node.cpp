/*
 * Keeps a tree of retained children in draw order, turns position, scale, rotation and anchor into
 * affine transforms, and forwards schedules and actions to the director's shared scheduler and
 * action manager. Entering the stage runs down the tree and resumes what the nodes have scheduled;
 * leaving pauses it. Changes that disturb the draw order only mark the parent's list stale, and
 * sortedChildren sorts it at the next read. Schedules and actions are registered under the node's
 * address, so the destructor has to remove them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ObjectHooks.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

std::uint64_t nextOrderOfArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }

// After a pass of z changes the children are mostly still in order (a renderer that ranks its
// nodes moves only the few whose rank changed), so an insertion sort puts them right in about
// one sweep. When the order proves far from that, std::sort does the rest.
template <class Less>
void sortNearlySorted(std::vector<Node*>& nodes, const Less& less) {
    // The budget keeps the insertion pass linear: 10 children allow 40 shifts, and the next one
    // hands the list over to std::sort.
    const std::size_t shiftBudget = 4 * nodes.size();
    std::size_t shifts = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        Node* const node = nodes[i];
        std::size_t place = i;
        for (; place > 0 && less(node, nodes[place - 1]); --place) {
            nodes[place] = nodes[place - 1];
            if (++shifts > shiftBudget) {
                // At this point one neighbour sits in the list twice and the held node not at all,
                // so it must go into the gap before std::sort sees the list.
                nodes[place - 1] = node;
                std::sort(nodes.begin(), nodes.end(), less);
                return;
            }
        }
        nodes[place] = node;
    }
}

}  // namespace

Node* Node::create() {
    auto* node = new (std::nothrow) Node();
    // A failed nothrow allocation gives null, and the && keeps init from being called on it.
    return finishCreate(node, node && node->init());
}

Node::Node() {
    if (ObjectHooks::get().nodeCreated) {
        ObjectHooks::get().nodeCreated();
    }
}

Node::~Node() {
    for (Node* child : sortedChildren()) {
        // A child that someone else retains outlives this node, so its parent pointer must not be
        // left pointing here.
        child->_parent = nullptr;
        child->release();
    }
    scheduler().unscheduleAllForTarget(this);
    actionManager().removeAllActionsFromTarget(this);
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // Last: the object may be what this node's schedules and actions called into.
    assignRetained(_userObject, static_cast<Ref*>(nullptr));
    if (ObjectHooks::get().nodeDestroyed) {
        ObjectHooks::get().nodeDestroyed();
    }
}

bool Node::init() { return true; }

void Node::fillWindow() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

// The shorter overloads keep the z and tag the child already has. A null child is passed on, so
// that the last overload can report it.
void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The assertions only log and carry on; the test below them is what rejects the child. Adding
    // a node to itself is refused without a log line.
    ENGINE_ASSERT(child != nullptr, "Node::addChild: child is null");
    ENGINE_ASSERT(!child || !child->_parent, "Node::addChild: child already has a parent");
    if (!child || child->_parent || child == this) {
        return;
    }
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    // A new number on each addition puts a child that was removed and added again behind its
    // siblings of equal z.
    child->_orderOfArrival = nextOrderOfArrival();
    // The newest child belongs at the end unless its z is below the last one's.
    if (!_children.empty() && localZOrder < _children.back()->_localZOrder) {
        // With equal z the larger arrival number already belongs at the end, so only a lower z
        // marks the list. If the list was stale before, the comparison may use the wrong last
        // child, but the flag is already set then.
        _childrenOrderStale = true;
    }
    _children.push_back(child);
    // The child is in the list and has its parent by now, so its enter handler sees the finished
    // tree.
    if (_running) {
        child->onEnter();
    }
}

// Arrival numbers are unique, so this order is the one a stable sort by z gives, and no sort
// here needs a buffer.
const std::vector<Node*>& Node::sortedChildren() const {
    if (_childrenOrderStale) {
        sortNearlySorted(_children, [](const Node* left, const Node* right) {
            if (left->_localZOrder != right->_localZOrder) {
                return left->_localZOrder < right->_localZOrder;
            }
            return left->_orderOfArrival < right->_orderOfArrival;
        });
        _childrenOrderStale = false;
    }
    // This refers to the live list, which adding or removing a child changes. Code that runs
    // handlers while looping, such as onEnter, onExit and cleanup, therefore takes a copy first.
    return _children;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->_parent == this) {
        detachChild(child, cleanup);
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit and cleanup run while the child still has its parent, so its handlers can reach the
    // tree they are leaving.
    if (child->_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit handlers may have removed the child already.
    const auto found = std::find(_children.begin(), _children.end(), child);
    if (found == _children.end()) {
        return;
    }
    _children.erase(found);
    // addChild refuses a child that has a parent, so clearing the pointer here lets the child join
    // another node within the same frame.
    child->_parent = nullptr;
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Reads the first child afresh on each round, because exit handlers may change the list. A
    // child added by such a handler is removed too.
    while (!_children.empty()) {
        detachChild(sortedChildren().front(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->_parent == this) {
        child->setLocalZOrder(localZOrder);
    }
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder == _localZOrder) {
        return;
    }
    // The arrival number stays as it was: a child added first and raised from z 1 to 2 is drawn
    // before a later sibling that already had z 2.
    _localZOrder = localZOrder;
    if (_parent) {
        _parent->_childrenOrderStale = true;
    }
}

// Looks at direct children only; when several share the tag, the first in draw order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : sortedChildren()) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : sortedChildren()) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::setUserObject(Ref* object) { assignRetained(_userObject, object); }

void Node::setPosition(const Vec2& position) { _position = position; }

void Node::setAnchorPoint(const Vec2& anchorPoint) { _anchorPoint = anchorPoint; }

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200 by 100 node gives (100, 50).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) { _contentSize = size; }

void Node::setScale(float scale) {
    // Goes through the virtual per-axis setters, so a class that overrides those also sees uniform
    // scaling.
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { _scaleX = scaleX; }
void Node::setScaleY(float scaleY) { _scaleY = scaleY; }
void Node::setRotation(float degrees) { _rotation = degrees; }
void Node::setVisible(bool visible) { _visible = visible; }

bool Node::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->_parent) {
        if (!node->_visible) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(std::uint8_t opacity) { _opacity = opacity; }
void Node::setColor(const Color3B& color) { _color = color; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition) {
        origin += anchor;
    }
    const float radians = _rotation * kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform transform;
    // The matrix maps x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, a =
    // 0, b = -1, c = 1 and d = 0, so the direction (1, 0) becomes (0, -1): clockwise with y
    // pointing up.
    transform.a = cosine * _scaleX;
    transform.b = -sine * _scaleX;
    transform.c = sine * _scaleY;
    transform.d = cosine * _scaleY;
    // The translation is chosen so that the anchor lands exactly on origin. With anchor x 50,
    // scale 2, no rotation and origin x 100, tx is 100 - 100 = 0, and the anchor maps to 2 * 50 +
    // 0 = 100.
    transform.tx = origin.x - (transform.a * anchor.x + transform.c * anchor.y);
    transform.ty = origin.y - (transform.b * anchor.x + transform.d * anchor.y);
    return transform;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        // Climbs from the node to the root. An ancestor's transform applies to the result of those
        // below it, so the two operands cannot be swapped.
        transform = ancestor->getNodeToParentTransform().after(transform);
    }
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // With the anchor at (100, 50) in points, the input (0, 0) means the node point (100, 50).
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, _contentSize));
}

void Node::onEnter() {
    // Set before the children enter, so that addChild enters a child which a handler adds
    // meanwhile; the copy taken below does not contain it.
    _running = true;
    const std::vector<Node*> children = sortedChildren();
    for (Node* child : children) {
        // An earlier sibling's handler may have removed this child or entered it already. The
        // copied pointer still works after a removal, since detachChild leaves the release to the
        // pool.
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
    resume();
}

void Node::onExit() {
    // The reverse of onEnter: the node's own schedules and actions stop first, then the children
    // leave.
    pause();
    _running = false;
    const std::vector<Node*> children = sortedChildren();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
}

// Removes schedules and actions where onExit only pauses them. A child removed with cleanup false
// therefore carries on with them when it enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<Node*> children = sortedChildren();
    for (Node* child : children) {
        child->cleanup();
    }
}

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer and does not keep the node alive; the unscheduling in the
    // destructor ends its use. Off stage the entry starts out paused, and onEnter resumes it.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

Action* Node::runAction(Action* action) {
    // An action given to a node off stage is added paused and waits for the resume in onEnter.
    actionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

}  // namespace engine
