// Controls: state, event targets and the base press tracking.
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "ui/WidgetSupport.h"

namespace engine {

namespace {
// Turns touches into control events and passes them to registered callbacks. A press that begins
// inside an enabled, shown control highlights it and sends TouchDown; each move is compared with
// the place before it to choose a drag event, and the release counts as inside or outside. Callers
// may combine events in one value, which is tested against this list. An event missing here could
// be neither registered nor sent, and the order here is the order of sending.
const ControlEvent kAllEvents[] = {
    ControlEvent::TouchDown,      ControlEvent::TouchDragInside, ControlEvent::TouchDragOutside,
    ControlEvent::TouchDragEnter, ControlEvent::TouchDragExit,   ControlEvent::TouchUpInside,
    ControlEvent::TouchUpOutside, ControlEvent::TouchCancel,     ControlEvent::ValueChanged,
};
}  // namespace

Control* Control::create() {
    auto* control = new Control();
    return finishCreate(control, control->init());
}

bool Control::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    needsLayout();
}

// Splits a combined value into one entry per event. Adding the same target, action and event again
// changes nothing, so the action is not called twice.
void Control::addTargetWithActionForControlEvents(Object* target, ControlSelector action,
                                                  ControlEvent events) {
    for (ControlEvent e : kAllEvents) {
        if (!hasEvent(events, e)) continue;
        bool known = std::any_of(m_targets.begin(), m_targets.end(), [&](const Target& t) {
            return t.target == target && t.action == action && t.event == e;
        });
        if (!known) m_targets.push_back(Target{target, action, e});
    }
}

// Takes away only the events given: a target added for TouchDown and TouchCancel still gets
// TouchCancel after TouchDown is removed.
void Control::removeTargetWithActionForControlEvents(Object* target, ControlSelector action,
                                                     ControlEvent events) {
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(),
                                   [&](const Target& t) {
                                       return t.target == target && t.action == action &&
                                              hasEvent(events, t.event);
                                   }),
                    m_targets.end());
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // A callback may drop the last outside reference to this control, while the loop still needs
    // m_targets.
    RefPtr<Control> hold(this);
    for (ControlEvent e : kAllEvents) {
        if (!hasEvent(events, e)) continue;
        // Over a copy: a target may add or remove targets while it is called.
        std::vector<Target> targets = m_targets;
        for (const Target& t : targets)
            if (t.event == e && t.target && t.action) (t.target->*t.action)(this, e);
    }
}

void Control::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                       true);
}

// The bounding box lies in the parent's space, so the touch is taken there too; without a parent
// its location is used as it is.
bool Control::isTouchInside(Touch* touch) const {
    Point p =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

Point Control::getTouchLocation(Touch* touch) const {
    return widget::touchInNodeSpace(this, touch);
}

bool Control::canTakeTouches() const { return m_enabled && widget::isShownInTree(this); }

bool Control::touchBegan(Touch* touch) {
    if (!canTakeTouches() || !isTouchInside(touch)) return false;
    // Makes a first move inside the control count as TouchDragInside and not as TouchDragEnter.
    m_touchInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void Control::touchMoved(Touch* touch) {
    bool inside = isTouchInside(touch);
    bool wasInside = m_touchInside;
    m_touchInside = inside;
    // Only a difference is passed on, since the setter asks for a new layout each time.
    if (inside != m_highlighted) setHighlighted(inside);
    if (inside && wasInside)
        sendActionsForControlEvents(ControlEvent::TouchDragInside);
    else if (inside)
        sendActionsForControlEvents(ControlEvent::TouchDragEnter);
    else if (wasInside)
        sendActionsForControlEvents(ControlEvent::TouchDragExit);
    else
        sendActionsForControlEvents(ControlEvent::TouchDragOutside);
}

void Control::touchEnded(Touch* touch) {
    // Dropped before the event goes out, so callbacks find the control no longer highlighted.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? ControlEvent::TouchUpInside
                                                     : ControlEvent::TouchUpOutside);
}

void Control::touchCancelled(Touch* /*touch*/) {
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace engine
