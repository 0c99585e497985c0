// A finger on the screen, the set handed to standard delegates, and both delegate interfaces.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Touch : public Object {
public:
    static Touch* create(int id);

    int getID() const { return m_id; }
    // In points with the origin at the bottom-left, as nodes see them.
    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    // Location minus previous location.
    Point getDelta() const;
    // In points with the origin at the top-left, as the view reports them.
    Point getLocationInView() const { return m_point; }
    Point getPreviousLocationInView() const { return m_previousPoint; }
    Point getStartLocationInView() const { return m_startPoint; }

    // Moves the touch; the first call also sets the start.
    void setTouchInfo(float viewX, float viewY);

private:
    explicit Touch(int id) : m_id(id) {}

    int m_id;
    bool m_started = false;
    Point m_point;
    Point m_previousPoint;
    Point m_startPoint;
};

// The touches of one event; not retained.
class TouchSet {
public:
    TouchSet() = default;
    explicit TouchSet(std::vector<Touch*> touches) : m_touches(std::move(touches)) {}
    unsigned count() const { return static_cast<unsigned>(m_touches.size()); }
    bool containsObject(const Touch* touch) const;
    // The first touch, or null.
    Touch* anyObject() const { return m_touches.empty() ? nullptr : m_touches.front(); }
    void addObject(Touch* touch);
    void removeObject(const Touch* touch);
    std::vector<Touch*>::const_iterator begin() const { return m_touches.begin(); }
    std::vector<Touch*>::const_iterator end() const { return m_touches.end(); }

private:
    std::vector<Touch*> m_touches;
};

// Targeted: one touch at a time. touchBegan says whether it claims the touch; only a claimed
// touch is then moved, ended or cancelled here.
class TouchDelegate {
public:
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* /*touch*/) {}
    virtual void touchEnded(Touch* /*touch*/) {}
    virtual void touchCancelled(Touch* /*touch*/) {}

protected:
    virtual ~TouchDelegate() = default;
};

// Standard: every touch no targeted delegate swallowed.
class MultiTouchDelegate {
public:
    virtual void touchesBegan(const TouchSet& /*touches*/) {}
    virtual void touchesMoved(const TouchSet& /*touches*/) {}
    virtual void touchesEnded(const TouchSet& /*touches*/) {}
    virtual void touchesCancelled(const TouchSet& /*touches*/) {}

protected:
    virtual ~MultiTouchDelegate() = default;
};

}  // namespace engine
