// A scroll view: a container of content moved behind a fixed view by the finger.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

class ScrollViewDelegate {
public:
    // Each time the content offset is set, and each frame that moves it.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    // Never called: the engine does not zoom.
    virtual void scrollViewDidZoom(ScrollView* view) = 0;

protected:
    virtual ~ScrollViewDelegate() = default;
};

// Scrolling constants, in points and frames. The finger moves kScrollSlop before the content
// follows; a released speed is multiplied by kScrollDeceleration each frame until it is below
// kScrollStopSpeed a frame; coasting content may pass its bounds by kScrollBounceBand view
// sizes; animated offsets, and the return inside the bounds, take kScrollAnimationSeconds.
constexpr float kScrollSlop = 4.0f;
constexpr float kScrollDeceleration = 0.95f;
constexpr float kScrollStopSpeed = 0.5f;
constexpr float kScrollBounceBand = 0.2f;
constexpr float kScrollAnimationSeconds = 0.15f;

// The content offset is the container's position in the view: (0, 0) shows the container's
// bottom-left corner at the view's; minContainerOffset() shows its top-right end. Content smaller
// than the view sits at the view's top-left. The view's own content size is the container's.
//
// It registers a targeted delegate at its touch priority that swallows nothing, and claims the
// touches that begin inside its view while it is visible (up the tree), counting them. With one
// touch, past kScrollSlop the content follows the finger (beyond the bounds when bounceable,
// else held inside them). Released, the content goes on at the speed of the last frame's moves,
// times kScrollDeceleration a frame, until it is slower than kScrollStopSpeed or reaches the
// bounce band; then it returns inside the bounds in kScrollAnimationSeconds. A release more than
// a frame after the last move does not fling.
class ScrollView : public Layer {
public:
    // A 200 x 200 view.
    static ScrollView* create();
    // Without a container, a layer (window-sized) is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // Without bounce the offset is held inside the bounds. Animated, it moves in
    // kScrollAnimationSeconds.
    virtual void setContentOffset(const Point& offset, bool animated = false);
    Point getContentOffset() const;
    // Moves the offset over `seconds`, reporting each frame that moves it.
    virtual void setContentOffsetInDuration(const Point& offset, float seconds);
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    // Replaces the container (a child of the view) and puts it at offset (0, 0).
    virtual void setContainer(Node* container);
    virtual void setDirection(ScrollViewDirection direction) { m_direction = direction; }
    ScrollViewDirection getDirection() const { return m_direction; }
    virtual void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    // Clips what it draws to the view with the view's scissor (default on).
    virtual void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    bool isClippingToBounds() const { return m_clipping; }
    // Not retained.
    virtual void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    bool isDecelerating() const { return m_decelerating; }
    bool isAnimating() const { return m_animating; }
    unsigned getTouchCount() const { return static_cast<unsigned>(m_touches.size()); }
    // The view in world points.
    Rect getViewRect() const;
    // Whether a node of the container shows in the view.
    bool isNodeVisible(const Node* node) const;

    // The content size is the container's.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    // Touches in progress are forgotten.
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ScrollView() = default;
    // The offset has changed (set, dragged, decelerated or animated); runs before the delegate
    // hears of it. A table view lays its cells out here.
    virtual void onContentOffsetChanged() {}
    // Brings the content back inside its bounds.
    void relocateContainer(bool animated);
    // The offset held inside the bounds along the scrolling directions.
    Point clampedOffset(const Point& offset) const;

private:
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    void notifyScrolled();
    void removeTouch(Touch* touch);
    void finishTouches();
    void startDeceleration();
    void stopDeceleration();
    void stopAnimation();
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();

    Node* m_container = nullptr;  // a child
    Size m_viewSize;
    ScrollViewDirection m_direction = ScrollViewDirection::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    ScrollViewDelegate* m_delegate = nullptr;

    std::vector<RefPtr<Touch>> m_touches;
    Point m_touchStart;  // world points
    Point m_lastPoint;   // the view's space
    bool m_dragging = false;
    bool m_touchMoved = false;
    Point m_speed;  // points a frame
    uint64_t m_speedFrame = 0;
    bool m_decelerating = false;
    bool m_animating = false;
    Point m_reportedOffset;
};

}  // namespace engine
