// The scene-graph node: children in z order, transforms, running state, actions and timers.
#pragma once

#include <cstdint>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Selector.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class Renderer;
struct DrawItem;

class Node : public Object, public Updatable {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // Children. Walked and drawn in z order, then order of arrival. Without a z or tag the
    // child keeps its own. A child that already has a parent is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    Array* getChildren() const { return m_children; }
    unsigned getChildrenCount() const { return m_children->count(); }
    Node* getParent() const { return m_parent; }
    // Removing stops the child's actions and timers when `cleanup`; without it they wait,
    // paused, until the child is added to a running parent. Removing a stranger does nothing.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    virtual void removeFromParent(bool cleanup = true);
    // Moves the child to another z; it counts as a new arrival.
    virtual void reorderChild(Node* child, int zOrder);

    // Life cycle. onEnter sets running, resumes timers and actions, then enters the children;
    // onExit exits the children, pauses, then clears running. Entering twice is harmless.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers, here and in every child.
    virtual void cleanup();
    virtual bool isRunning() const { return m_running; }

    // Geometry, in the parent's space. Rotation is in degrees, clockwise.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    virtual const Point& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Point(x, getPosition().y)); }
    void setPositionY(float y) { setPosition(Point(getPosition().x, y)); }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    // As a fraction of the content size; (0, 0) for nodes, layers and scenes.
    virtual void setAnchorPoint(const Point& anchor);
    virtual const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return m_contentSize; }
    // Negative scales mirror.
    virtual void setScale(float scale);
    virtual float getScale() const { return m_scaleX; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return m_scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return m_visible; }
    // With a parent this reorders the node there.
    virtual void setZOrder(int zOrder);
    virtual int getZOrder() const { return m_zOrder; }
    virtual void setTag(int tag) { m_tag = tag; }
    virtual int getTag() const { return m_tag; }
    virtual void setUserData(void* data) { m_userData = data; }
    virtual void* getUserData() const { return m_userData; }
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    // Up to the root of the node's tree (a running scene's space is the window in points).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;

    // Drawing: visit skips an invisible node, visits the children below z 0, draws the node,
    // then visits the rest. draw adds the node's own items; the base node draws nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // Actions. A node that is not running keeps them paused.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // Timers on this node; scheduled paused while the node is not running.
    void update(float /*dt*/) override {}
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(TickSelector selector) { schedule(selector, 0.0f); }
    void schedule(TickSelector selector, float interval);
    void schedule(TickSelector selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(TickSelector selector, float delay);
    void unschedule(TickSelector selector);
    void unscheduleAllSelectors();
    bool isScheduled(TickSelector selector) const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node();
    // Fills the item's quad with `rect` (in node space) carried to world space.
    static void setQuad(DrawItem& item, const Rect& rect, const AffineTransform& nodeToWorld);
    void setParent(Node* parent) { m_parent = parent; }

private:
    void insertChild(Node* child, int zOrder);

    Node* m_parent = nullptr;
    Array* m_children = nullptr;
    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    bool m_running = false;
    int m_zOrder = 0;
    int m_tag = kInvalidTag;
    void* m_userData = nullptr;
    uint64_t m_orderOfArrival = 0;
};

}  // namespace engine
