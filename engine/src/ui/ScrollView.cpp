// Scroll views: dragging, deceleration, bounce, animated offsets and clipping.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "ui/WidgetSupport.h"

namespace engine {

namespace {
// Moves a container inside a fixed view by drags, coasting and animated offsets; the offset is the
// container's position. Drags and coasting go through setContentOffset(), which stops a running
// animation and reports the change. An animation moves the container by an action with this tag,
// while a tick reports its progress. After a drag the view either coasts or slides back into its
// range, and coasting ends with the same return. m_reportedOffset keeps the offset last reported,
// so a tick without movement stays silent.
constexpr int kAnimationTag = 0x5C7011;
}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    return finishCreate(view, view->init());
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    return finishCreate(view, view->initWithViewSize(viewSize, container));
}

// The container may outlive the view; its animation must not call back into it. Past the
// director's end there is nothing left to stop.
ScrollView::~ScrollView() {
    if (m_animating && m_container && Director::peekInstance())
        m_container->stopActionByTag(kAnimationTag);
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) container = Layer::create();
    if (!container) return false;
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    // Has to run while m_container is still the old node, since the action runs on that one.
    stopAnimation();
    if (m_container) removeChild(m_container, true);
    m_container = container;
    m_container->setAnchorPoint(Point());
    m_container->setPosition(Point());
    addChild(m_container);
    // The new container starts at the origin without a report, and this keeps the next tick from
    // taking that for a scroll.
    m_reportedOffset = Point();
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Names the base class because setContentSize() of this class resizes the container and not
    // the view.
    Layer::setContentSize(size);
}

// To callers the content size is the container's, here and in getContentSize(); the layer's own
// size serves only while there is no container.
void ScrollView::setContentSize(const Size& size) {
    if (m_container)
        m_container->setContentSize(size);
    else
        Layer::setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Layer::getContentSize();
}

Point ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Point();
}

Point ScrollView::maxContainerOffset() const { return Point(); }

// The offset at which the content's right and top edges meet those of the view. A view 200 wide
// with content of 500 gives -300, so x runs from -300 to 0. Content of 120 gives 80, which lies
// above the maximum; users of both bounds have to allow for that order.
Point ScrollView::minContainerOffset() const {
    if (!m_container) return Point();
    const Size& content = m_container->getContentSize();
    return Point(m_viewSize.width - content.width * m_container->getScaleX(),
                 m_viewSize.height - content.height * m_container->getScaleY());
}

bool ScrollView::scrollsHorizontally() const {
    return m_direction == ScrollViewDirection::Horizontal ||
           m_direction == ScrollViewDirection::Both;
}

bool ScrollView::scrollsVertically() const {
    return m_direction == ScrollViewDirection::Vertical || m_direction == ScrollViewDirection::Both;
}

Point ScrollView::clampedOffset(const Point& offset) const {
    // std::clamp needs its lower bound first, so content smaller than the view is handled apart.
    // An axis that does not scroll keeps the value given.
    Point min = minContainerOffset(), max = maxContainerOffset();
    Point p = offset;
    // Content narrower than the view keeps to its left, lower content to its top.
    if (scrollsHorizontally()) p.x = min.x > max.x ? max.x : std::clamp(p.x, min.x, max.x);
    // For content 120 high in a view of 200, min.y is 80, which puts the content's top at the
    // view's top.
    if (scrollsVertically()) p.y = min.y > max.y ? min.y : std::clamp(p.y, min.y, max.y);
    return p;
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (!m_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kScrollAnimationSeconds);
        return;
    }
    stopAnimation();
    // With bouncing on, the offset may lie outside the range until relocateContainer() brings it
    // back.
    m_container->setPosition(m_bounceable ? offset : clampedOffset(offset));
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
    if (!m_container) return;
    if (seconds <= 0) {
        setContentOffset(offset);
        return;
    }
    stopAnimation();
    Sequence* move = Sequence::create(
        {MoveTo::create(seconds, offset),
         CallFunction::create(this, selector<VoidSelector>(&ScrollView::stoppedAnimatedScroll))});
    if (!move) return;
    move->setTag(kAnimationTag);
    m_animating = true;
    m_container->runAction(move);
    // The action moves the container without setContentOffset(), so this tick reports the offsets
    // on the way. The sequence's last step removes it.
    schedule(selector<TickSelector>(&ScrollView::performedAnimatedScroll), 0.0f);
}

void ScrollView::performedAnimatedScroll(float /*dt*/) {
    if (getContentOffset() != m_reportedOffset) notifyScrolled();
}

void ScrollView::stoppedAnimatedScroll() {
    unschedule(selector<TickSelector>(&ScrollView::performedAnimatedScroll));
    m_animating = false;
    // Reports the final offset if no tick has done so.
    if (getContentOffset() != m_reportedOffset) notifyScrolled();
}

// Leaves the container where the animation had brought it and reports nothing.
void ScrollView::stopAnimation() {
    if (!m_animating) return;
    m_animating = false;
    if (m_container) m_container->stopActionByTag(kAnimationTag);
    unschedule(selector<TickSelector>(&ScrollView::performedAnimatedScroll));
}

void ScrollView::notifyScrolled() {
    // A callback may drop the last outside reference to the view.
    RefPtr<ScrollView> hold(this);
    // Recorded before the callbacks: one that scrolls again records a newer offset, which must not
    // be overwritten afterwards.
    m_reportedOffset = getContentOffset();
    onContentOffsetChanged();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    Point inside = clampedOffset(getContentOffset());
    if (inside != getContentOffset()) setContentOffset(inside, animated);
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().apply(Rect(Point(), m_viewSize));
}

// Meant for children of the container, as the view's rectangle is turned into the container's
// space and compared with the node's box. An offset of -300 at scale 2 and a view 200 wide cover x
// from 150 to 250. A scale of zero shows nothing and would divide by zero.
bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node || !m_container) return false;
    Point offset = getContentOffset();
    float sx = m_container->getScaleX(), sy = m_container->getScaleY();
    if (sx == 0 || sy == 0) return false;
    Rect view(-offset.x / sx, -offset.y / sy, m_viewSize.width / sx, m_viewSize.height / sy);
    return view.intersectsRect(node->boundingBox());
}

// Touches

void ScrollView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                       false);
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!m_container || !widget::isShownInTree(this)) return false;
    // Once a drag has passed the slop, further fingers are refused and cannot disturb it.
    if (m_touches.size() > 2 || m_touchMoved || !getViewRect().containsPoint(touch->getLocation()))
        return false;
    m_touches.emplace_back(touch);
    if (m_touches.size() == 1) {
        // The finger holds the content: coasting and animations stop.
        stopDeceleration();
        stopAnimation();
        m_touchStart = touch->getLocation();
        m_lastPoint = convertToNodeSpace(m_touchStart);
        m_touchMoved = false;
        m_dragging = true;
        m_speed = Point();
    } else {
        // Stays false until all fingers are up. Lifting the second one does not resume the drag,
        // which would start from an outdated m_lastPoint.
        m_dragging = false;  // no gestures beyond one finger
    }
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    bool ours = std::any_of(m_touches.begin(), m_touches.end(),
                            [touch](const RefPtr<Touch>& t) { return t == touch; });
    if (!ours || m_touches.size() != 1 || !m_dragging) return;
    Point location = touch->getLocation();
    if (!m_touchMoved) {
        Point d = location - m_touchStart;
        float distance = m_direction == ScrollViewDirection::Vertical     ? std::fabs(d.y)
                         : m_direction == ScrollViewDirection::Horizontal ? std::fabs(d.x)
                                                                          : d.length();
        // Up to this distance the content stays still. Only movement along the scrolling direction
        // counts, so a sideways move does not start a drag in a vertical view.
        if (distance <= kScrollSlop) return;
        // m_lastPoint is still the starting point, so the first movement includes the slop and the
        // content catches up with the finger.
        m_touchMoved = true;
    }
    Point point = convertToNodeSpace(location);
    Point delta = point - m_lastPoint;
    // Updated even if the delta is dropped below, so the content does not jump when the finger
    // comes back into the view.
    m_lastPoint = point;
    if (!scrollsHorizontally()) delta.x = 0;
    if (!scrollsVertically()) delta.y = 0;
    // A finger outside the view does not move the content.
    if (!getViewRect().containsPoint(location)) delta = Point();
    uint64_t frame = Director::getInstance()->getFrameCount();
    // Movement per frame: moves of 3 and 4 in the same frame give 7, and the first move of another
    // frame starts over.
    m_speed = frame == m_speedFrame ? m_speed + delta : delta;
    m_speedFrame = frame;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::touchEnded(Touch* touch) {
    // Worked out before the touch state is cleared. The last move must belong to this frame or the
    // one before, so a finger that rested before lifting does not fling the content.
    bool fling =
        m_touches.size() == 1 && m_dragging && m_touchMoved &&
        Director::getInstance()->getFrameCount() <= m_speedFrame + 1 &&
        (std::fabs(m_speed.x) >= kScrollStopSpeed || std::fabs(m_speed.y) >= kScrollStopSpeed);
    bool moved = m_touchMoved;
    removeTouch(touch);
    if (!m_touches.empty()) return;
    finishTouches();
    // Coasting returns to the range by itself when it ends; a drag without a fling has to be
    // brought back here.
    if (fling)
        startDeceleration();
    else if (moved)
        relocateContainer(true);
}

// Like the end of a touch, but never with a fling.
void ScrollView::touchCancelled(Touch* touch) {
    bool moved = m_touchMoved;
    removeTouch(touch);
    if (!m_touches.empty()) return;
    finishTouches();
    if (moved) relocateContainer(true);
}

void ScrollView::removeTouch(Touch* touch) {
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [touch](const RefPtr<Touch>& t) { return t == touch; }),
                    m_touches.end());
}

void ScrollView::finishTouches() {
    m_touches.clear();
    m_dragging = false;
    m_touchMoved = false;
}

void ScrollView::onExit() {
    // Touches still held are dropped, or they would count as fingers when the view enters again.
    finishTouches();
    Layer::onExit();
}

// Deceleration

void ScrollView::startDeceleration() {
    m_decelerating = true;
    schedule(selector<TickSelector>(&ScrollView::deaccelerateScrolling), 0.0f);
}

void ScrollView::stopDeceleration() {
    if (!m_decelerating) return;
    m_decelerating = false;
    unschedule(selector<TickSelector>(&ScrollView::deaccelerateScrolling));
}

// One step of coasting: adds the speed to the offset, then scales the speed for the next step. The
// elapsed time is not used, so the pace depends on the frame rate.
void ScrollView::deaccelerateScrolling(float /*dt*/) {
    if (m_dragging) {
        stopDeceleration();
        return;
    }
    Point min = minContainerOffset(), max = maxContainerOffset();
    // For content smaller than the view the minimum lies above the maximum, so the bounds are
    // sorted before std::clamp.
    Point lo(std::min(min.x, max.x), std::min(min.y, max.y));
    Point hi(std::max(min.x, max.x), std::max(min.y, max.y));
    if (m_bounceable) {
        // Bouncing lets the content coast past its range by a share of the view's size.
        Point band(m_viewSize.width * kScrollBounceBand, m_viewSize.height * kScrollBounceBand);
        lo -= band;
        hi += band;
    }
    Point next = getContentOffset() + m_speed;
    Point held(std::clamp(next.x, lo.x, hi.x), std::clamp(next.y, lo.y, hi.y));
    // Compared before next takes the held values. An axis that does not scroll cannot end the
    // coasting.
    bool atEdge =
        (scrollsHorizontally() && held.x != next.x) || (scrollsVertically() && held.y != next.y);
    if (scrollsHorizontally()) next.x = held.x;
    if (scrollsVertically()) next.y = held.y;
    m_speed = m_speed * kScrollDeceleration;
    setContentOffset(next);
    if (atEdge ||
        (std::fabs(m_speed.x) < kScrollStopSpeed && std::fabs(m_speed.y) < kScrollStopSpeed)) {
        // Stopped before the return begins: another step would call setContentOffset(), which
        // would stop the return animation.
        stopDeceleration();
        relocateContainer(true);
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Layer::visit(renderer, parentToWorld);
        return;
    }
    // Uses m_viewSize because getContentSize() gives the size of the container, which may be
    // larger than the view.
    Rect view = nodeToParentTransform().concat(parentToWorld).apply(Rect(Point(), m_viewSize));
    widget::ScissorScope clip(view);
    Layer::visit(renderer, parentToWorld);
}

}  // namespace engine
