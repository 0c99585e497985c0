// Touches and touch sets.
#include "engine/scene/Touch.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace engine {

namespace {
// The view's top-left origin turned to the scene's bottom-left one.
Point toScene(const Point& viewPoint) {
    // With a window height of 640, a view y of 100 becomes 540.
    return Point(viewPoint.x, Director::getInstance()->getWinSize().height - viewPoint.y);
}
}  // namespace

Touch* Touch::create(int id) { return finishCreate(new Touch(id), true); }

Point Touch::getLocation() const { return toScene(m_point); }
Point Touch::getPreviousLocation() const { return toScene(m_previousPoint); }
Point Touch::getStartLocation() const { return toScene(m_startPoint); }
// Taken in scene coordinates: a finger moving down the view from y 100 to 110 gives a y delta of
// -10.
Point Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

// The first call sets the current, previous and start points alike, so the first delta is zero.
// Later calls shift the current point to the previous one and leave the start alone.
void Touch::setTouchInfo(float viewX, float viewY) {
    m_previousPoint = m_started ? m_point : Point(viewX, viewY);
    m_point = Point(viewX, viewY);
    if (!m_started) m_startPoint = m_point;
    m_started = true;
}

// Compares pointers, not ids.
bool TouchSet::containsObject(const Touch* touch) const {
    return std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end();
}

// Null and repeated touches are ignored, which is why removeObject needs to erase just one entry.
void TouchSet::addObject(Touch* touch) {
    if (touch && !containsObject(touch)) m_touches.push_back(touch);
}

void TouchSet::removeObject(const Touch* touch) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    if (it != m_touches.end()) m_touches.erase(it);
}

}  // namespace engine
