// A node of the scene graph: children in draw order, the full visual state a renderer would
// need (transform, colour, opacity, visibility, z order), the running state with enter and
// exit handlers, and the node's schedules and actions.
//
// Transform: a point p of the node maps into its parent as
// position + R(rotation) S(scale) (p - anchor in points); a node that ignores the anchor for
// its position (layers and scenes) adds the anchor in points to its position, so the position
// names its lower-left corner. Rotation is in degrees, clockwise.
//
// Removing a child releases the parent's reference at the end of the frame (the release
// pool), so a node removed from inside one of its own handlers lives until the handler, and
// the frame, are over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // Children, kept in draw order: by local z, then by the order they were added. A change of
    // z only marks the order stale; it is sorted again when the children are next read.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return sortedChildren(); }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // An object the node keeps alive for as long as it lives (a layout document's animation
    // manager, for instance); retained, and the previous one released.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // Visual state.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Virtual so that a scroll view can name its scrollable content by them; the transform
    // and the bounding box always use the node's own size.
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful when both scales are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    // Whether the node and every ancestor are visible: what touchable nodes ask before they
    // take a touch.
    bool isShownWithAncestors() const;
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // Coordinates: node space is the node's own (0, 0) to its content size; world space is
    // the space of the root of its tree.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (the axis-aligned box around it).
    Rect getBoundingBox() const;

    // Running state: a node runs while it belongs to the running scene. Overrides call the
    // base, which recurses into the children.
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onExit();
    // Stops the actions and schedules of this node and its children.
    virtual void cleanup();

    // Scheduling. Everything is paused while the node is off stage.
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Actions; the node's actions are paused while it is off stage.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Pause and resume the node's schedules and actions (entering and leaving the stage do).
    void pause();
    void resume();

protected:
    Node();
    // What layers and scenes start as: the window's size, turned and scaled about the centre,
    // placed by the lower-left corner.
    void fillWindow();

private:
    void detachChild(Node* child, bool cleanup);
    const std::vector<Node*>& sortedChildren() const;

    Node* _parent = nullptr;
    // Mutable so that reading the children can sort them: a reader always sees draw order.
    mutable std::vector<Node*> _children;
    mutable bool _childrenOrderStale = false;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;
    std::uint8_t _opacity = 255;
    Color3B _color = Color3B::WHITE;
    bool _ignoreAnchorPointForPosition = false;

    bool _running = false;
};

}  // namespace engine
