// The view: frame size in pixels, design resolution, scales, viewport, scissor and raw touches.
#pragma once

#include <map>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Touch.h"

namespace engine {

enum class ResolutionPolicy {
    // The whole design area is shown, scaled evenly and centred; the rest is letterbox.
    ShowAll,
};

class View : public Object {
public:
    static View* create(float frameWidth, float frameHeight);

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    // Until it is set, the design size is the frame size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // Pixels per point; equal under show-all.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lies in the frame, in pixels from the bottom-left.
    const Rect& getViewPortRect() const { return m_viewPort; }
    const Point& getViewOrigin() const { return m_viewPort.origin; }
    // The part of the design area on screen, in points: all of it under show-all.
    Size getVisibleSize() const { return m_designSize; }
    Point getVisibleOrigin() const { return Point(); }

    // Clips the drawing walk in progress to a rectangle in points (scaled and offset into
    // frame pixels); recorded on the current renderer's view scissor.
    void setScissorInPoints(float x, float y, float w, float h);
    bool isScissorEnabled() const;
    // The current view scissor back in points.
    Rect getScissorRect() const;

    // A design point as a platform touch reports it: frame pixels from the top-left.
    Point framePixelFromPoint(const Point& designPoint) const;
    // A frame pixel (from the top-left) in points from the design area's top-left.
    Point viewPointFromFramePixel(const Point& pixel) const;

    // Raw touches in frame pixels from the top-left, as the platform reports them; they reach
    // the director's touch dispatcher at once. Unknown ids are ignored after began.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // Touches down now.
    unsigned activeTouches() const { return static_cast<unsigned>(m_touches.size()); }

private:
    View() = default;
    void updateViewPort();
    enum class Phase { Moved, Ended, Cancelled };
    void handleTouches(Phase phase, int count, const int ids[], const float xs[], const float ys[]);

    Size m_frameSize;
    Size m_designSize;
    bool m_designSet = false;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Rect m_viewPort;
    std::map<int, RefPtr<Touch>> m_touches;
};

}  // namespace engine
