// The view's resolution policy, scissor conversion and touch entry.
#include "engine/scene/View.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

// Maps a design area onto the frame and routes touches through that mapping. setFrameSize and
// setDesignResolutionSize both end in updateViewPort, which derives the scale and the centred
// viewport that the scissor, point and touch conversions read. Scissor rectangles are stored in
// the current Renderer in pixels and converted back on reading. Touches arrive in frame pixels,
// become view points, are tracked by id in m_touches and go to the Director's TouchDispatcher as
// one set per call.
View* View::create(float frameWidth, float frameHeight) {
    View* view = new View();
    view->setFrameSize(frameWidth, frameHeight);
    return finishCreate(view, frameWidth > 0 && frameHeight > 0);
}

void View::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    // Until a design size is set, the design follows the frame, so the scale stays 1 and the
    // viewport fills the frame.
    if (!m_designSet) m_designSize = m_frameSize;
    updateViewPort();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    m_designSize = Size(width, height);
    m_designSet = true;
    m_policy = policy;
    updateViewPort();
}

// Takes the smaller of the two ratios so that the whole design fits, then centres it. A 1000x600
// frame with a 400x300 design gives min(2.5, 2) = 2, an 800x600 viewport and its origin at (100,
// 0).
void View::updateViewPort() {
    // Avoids dividing by a zero design size; the previous scale and viewport stay in place.
    if (m_designSize.width <= 0 || m_designSize.height <= 0) return;
    float scale =
        std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    m_scaleX = m_scaleY = scale;
    float w = m_designSize.width * scale, h = m_designSize.height * scale;
    m_viewPort = Rect((m_frameSize.width - w) / 2, (m_frameSize.height - h) / 2, w, h);
}

void View::setScissorInPoints(float x, float y, float w, float h) {
    Renderer* renderer = Renderer::current();
    if (!renderer) return;
    // Scales and then shifts by the viewport origin. With scale 2 and origin (100, 0), (10, 20,
    // 50, 30) becomes (120, 40, 100, 60).
    renderer->setViewScissor(Rect(x * m_scaleX + m_viewPort.origin.x,
                                  y * m_scaleY + m_viewPort.origin.y, w * m_scaleX, h * m_scaleY));
}

bool View::isScissorEnabled() const {
    Renderer* renderer = Renderer::current();
    return renderer && renderer->viewScissor().enabled;
}

// Inverse of setScissorInPoints; gives a default Rect when there is no renderer or no enabled
// scissor.
Rect View::getScissorRect() const {
    Renderer* renderer = Renderer::current();
    if (!renderer || !renderer->viewScissor().enabled) return Rect();
    const Rect& px = renderer->viewScissor().pixels;
    return Rect((px.origin.x - m_viewPort.origin.x) / m_scaleX,
                (px.origin.y - m_viewPort.origin.y) / m_scaleY, px.size.width / m_scaleX,
                px.size.height / m_scaleY);
}

// Takes a point with y up and gives a pixel with y down, hence the subtraction from the frame
// height.
Point View::framePixelFromPoint(const Point& p) const {
    return Point(m_viewPort.origin.x + p.x * m_scaleX,
                 m_frameSize.height - (m_viewPort.origin.y + p.y * m_scaleY));
}

// The result keeps y down, measured from the viewport's top edge, so this is not the inverse of
// framePixelFromPoint.
Point View::viewPointFromFramePixel(const Point& pixel) const {
    float top = m_frameSize.height - m_viewPort.getMaxY();
    return Point((pixel.x - m_viewPort.origin.x) / m_scaleX, (pixel.y - top) / m_scaleY);
}

void View::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    TouchSet set;
    for (int i = 0; i < count; ++i) {
        // A begin for an id already down replaces that touch: its end was lost.
        Touch* touch = Touch::create(ids[i]);
        Point p = viewPointFromFramePixel(Point(xs[i], ys[i]));
        touch->setTouchInfo(p.x, p.y);
        m_touches[ids[i]] = touch;
        set.addObject(touch);
    }
    Director::getInstance()->getTouchDispatcher()->touchesBegan(set);
}

void View::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Moved, count, ids, xs, ys);
}

void View::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Ended, count, ids, xs, ys);
}

void View::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handleTouches(Phase::Cancelled, count, ids, xs, ys);
}

// Shared path for moves, ends and cancels. Ids without a tracked begin are skipped, and nothing is
// dispatched if none remain.
void View::handleTouches(Phase phase, int count, const int ids[], const float xs[],
                         const float ys[]) {
    // Keeps a reference to each touch until dispatch is over, because ended and cancelled touches
    // leave m_touches before the dispatcher sees them.
    std::vector<RefPtr<Touch>> held;
    TouchSet set;
    for (int i = 0; i < count; ++i) {
        auto it = m_touches.find(ids[i]);
        if (it == m_touches.end()) continue;
        Point p = viewPointFromFramePixel(Point(xs[i], ys[i]));
        it->second->setTouchInfo(p.x, p.y);
        held.push_back(it->second);
        set.addObject(it->second);
        if (phase != Phase::Moved) m_touches.erase(it);
    }
    if (set.count() == 0) return;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (phase == Phase::Moved)
        dispatcher->touchesMoved(set);
    else if (phase == Phase::Ended)
        dispatcher->touchesEnded(set);
    else
        dispatcher->touchesCancelled(set);
}

}  // namespace engine
