// The scene-graph node.
#include "engine/scene/Node.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {
// Keeps the scene tree: a node has its children in an array sorted by z order and then by arrival,
// and each child points back at its parent. addChild and removeChild drive onEnter and onExit,
// which carry the running state down the tree and resume or pause timers and actions. Those live
// in the director's scheduler and action manager, with the node as their target. The enter, exit
// and cleanup walks go over a held copy of the children, since callbacks may change the list.
// Transforms are worked out afresh on each call, and visit passes them down while drawing.
uint64_t g_arrivals = 0;

// Children held for a walk that may change the list.
std::vector<RefPtr<Node>> holdChildren(const Array* children) {
    std::vector<RefPtr<Node>> held;
    held.reserve(children->count());
    for (Object* o : *children) held.emplace_back(static_cast<Node*>(o));
    return held;
}

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
}  // namespace

Node::Node() {
    // The retain keeps the array for the node's whole life and is matched by the release in the
    // destructor.
    m_children = Array::create();
    m_children->retain();
}

Node::~Node() {
    // A node dies out of every tree; its entries must not outlive it. After the director is
    // gone there is nothing left to tell.
    if (Director* d = Director::peekInstance()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
    }
    // A child held elsewhere outlives this node. Clearing its parent pointer stops it from
    // dangling and lets the child be added to another node.
    for (Object* o : *m_children) static_cast<Node*>(o)->m_parent = nullptr;
    m_children->release();
}

Node* Node::create() {
    Node* node = new Node();
    return finishCreate(node, node->init());
}

bool Node::init() { return true; }

void Node::addChild(Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

// A child that still has a parent is refused, not moved: take it out of the old parent first.
// onEnter comes last, so the child already has its tag, its place in the list and its parent when
// its own code runs.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->m_parent || child == this) {
        log("Node: child already has a parent");
        return;
    }
    // The root of this node's own tree would close a loop that every walk runs round for ever.
    for (const Node* n = m_parent; n; n = n->m_parent) {
        if (n == child) {
            log("Node: a node cannot be added below itself");
            return;
        }
    }
    child->setTag(tag);
    insertChild(child, zOrder);
    child->setParent(this);
    if (m_running) child->onEnter();
}

// Expects a child that is not in the list. With children of z -1, 0, 0, 5 and a new z of 0, the
// search steps back over the 5 and inserts at index 3.
void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_arrivals;
    // A new arrival goes after every child of its z: searched from the end, where it most often
    // lands, so that adding many children costs no scan of those already there.
    unsigned index = m_children->count();
    while (index > 0 && static_cast<Node*>(m_children->objectAtIndex(index - 1))->m_zOrder > zOrder)
        --index;
    m_children->insertObject(child, index);
}

Node* Node::getChildByTag(int tag) const {
    for (Object* o : *m_children)
        if (static_cast<Node*>(o)->getTag() == tag) return static_cast<Node*>(o);
    return nullptr;
}

// Does nothing for null or for another node's child. With cleanup false the child keeps its timers
// and actions, paused by onExit, and they go on when it enters a running tree again.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    // The array may own the last reference; without this hold, removeObject could destroy the
    // child inside this call.
    RefPtr<Node> hold(child);
    if (child->isRunning()) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    m_children->removeObject(child);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild shrinks m_children, so the loop needs the copy. A child that a sibling's onExit
    // has already taken out fails the parent test there and is skipped.
    for (auto& child : holdChildren(m_children)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// Moves the child behind its siblings of the new z, even when the z is unchanged. It stays in the
// tree, so neither onExit nor onEnter is called.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    RefPtr<Node> hold(child);
    m_children->removeObject(child);
    insertChild(child, zOrder);
}

void Node::onEnter() {
    // Set before the children enter: a child added from one of their callbacks then gets its
    // onEnter from addChild, as it is not in the held copy.
    m_running = true;
    resumeSchedulerAndActions();
    for (auto& child : holdChildren(m_children))
        if (child->m_parent == this) child->onEnter();
}

void Node::onExit() {
    // Children exit first, while this node still counts as running, the reverse of onEnter. The
    // parent test skips those that an earlier sibling's onExit has removed.
    for (auto& child : holdChildren(m_children))
        if (child->m_parent == this) child->onExit();
    pauseSchedulerAndActions();
    m_running = false;
}

// Drops the timers and actions of the whole subtree for good, where onExit only pauses them. The
// tree itself and the running state stay as they are.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (auto& child : holdChildren(m_children)) child->cleanup();
}

void Node::setPosition(const Point& position) { m_position = position; }

void Node::setAnchorPoint(const Point& anchor) { m_anchorPoint = anchor; }

Point Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    const Point& anchor = getAnchorPoint();
    return Point(anchor.x * size.width, anchor.y * size.height);
}

void Node::setContentSize(const Size& size) { m_contentSize = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scaleX) { m_scaleX = scaleX; }

void Node::setScaleY(float scaleY) { m_scaleY = scaleY; }

void Node::setRotation(float degrees) { m_rotation = degrees; }

void Node::setVisible(bool visible) { m_visible = visible; }

// With a parent the change must go through reorderChild, or the child list would no longer be
// sorted, which insertChild and visit rely on. Without one the value waits for addChild(child) to
// use it.
void Node::setZOrder(int zOrder) {
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

// The box in the parent's space of this node's own content size; children that reach beyond it do
// not count.
Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(Point(), getContentSize()));
}

AffineTransform Node::nodeToParentTransform() const {
    // Clockwise degrees: a positive rotation turns the node's x axis towards its -y.
    double radians = -static_cast<double>(getRotation()) * M_PI / 180.0;
    float cs = 1.0f, sn = 0.0f;
    // Without rotation the sine and cosine calls are skipped and the factors are exactly 1 and 0.
    if (getRotation() != 0.0f) {
        cs = static_cast<float>(std::cos(radians));
        sn = static_cast<float>(std::sin(radians));
    }
    float sx = getScaleX(), sy = getScaleY();
    float a = cs * sx, b = sn * sx, c = -sn * sy, d = cs * sy;
    Point anchor = getAnchorPointInPoints();
    const Point& pos = getPosition();
    // The translation is chosen so that the anchor lands on the position. For size 100 x 50,
    // anchor (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor is (50, 25) and
    // the translation (100, 50), so the node's origin lands at (100, 50) and its centre at (200,
    // 100).
    return AffineTransform::make(a, b, c, d, pos.x - (a * anchor.x + c * anchor.y),
                                 pos.y - (b * anchor.x + d * anchor.y));
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

// Goes from the node up to the root, adding each parent's transform after those below it; the
// order matters, since rotation and scale do not commute with translation.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// An invisible node hides its whole subtree. The child count is read once and children are not
// held, so a draw must not change the child list.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    unsigned i = 0, n = m_children->count();
    for (; i < n; ++i) {
        Node* child = static_cast<Node*>(m_children->objectAtIndex(i));
        // The list is sorted, so negative z values form its front part: children of z -2, 0, 3 are
        // drawn as -2, then this node, then 0 and 3.
        if (child->m_zOrder >= 0) break;
        child->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < n; ++i) static_cast<Node*>(m_children->objectAtIndex(i))->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// The corners go in zigzag order, not round the edge: the two of the low y first, then the two of
// the high y, each pair from low x to high x.
void Node::setQuad(DrawItem& item, const Rect& rect, const AffineTransform& nodeToWorld) {
    item.quad[0] = nodeToWorld.apply(Point(rect.getMinX(), rect.getMinY()));
    item.quad[1] = nodeToWorld.apply(Point(rect.getMaxX(), rect.getMinY()));
    item.quad[2] = nodeToWorld.apply(Point(rect.getMinX(), rect.getMaxY()));
    item.quad[3] = nodeToWorld.apply(Point(rect.getMaxX(), rect.getMaxY()));
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction without an action");
        return nullptr;
    }
    // An action given to a node that is not running starts paused; onEnter resumes it. Timers and
    // updates are scheduled in the same way below.
    actions()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actions()->removeAction(action); }

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, const_cast<Node*>(this));
}

unsigned Node::numberOfRunningActions() const {
    return actions()->numberOfRunningActions(const_cast<Node*>(this));
}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, !m_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(TickSelector selector, float interval) {
    schedule(selector, interval, kRepeatForever, 0.0f);
}

void Node::schedule(TickSelector selector, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(this, selector, interval, repeat, delay, !m_running);
}

// A repeat of 0 means a single run, after which the scheduler removes the timer.
void Node::scheduleOnce(TickSelector selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(TickSelector selector) { scheduler()->unschedule(this, selector); }

void Node::unscheduleAllSelectors() { scheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(TickSelector selector) const {
    return scheduler()->isScheduled(const_cast<Node*>(this), selector);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

}  // namespace engine
