// Controls: layers that take one touch at a time and report events to their targets.
#pragma once

#include <vector>

#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

namespace engine {

// Registers a swallowing targeted delegate at its touch priority (default 0). The base control
// tracks a press: TouchDown when it begins inside, TouchUpInside or TouchUpOutside when it ends,
// TouchCancel when it is cancelled; it is highlighted while the finger is inside. Each move sends
// TouchDragInside or TouchDragOutside, or TouchDragEnter or TouchDragExit when it crosses the
// edge. Only a visible (up the tree), enabled control takes touches.
class Control : public Layer {
public:
    static Control* create();
    bool init() override;

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return m_highlighted; }
    // The priority the control registers at: its layer's touch priority.
    void setDefaultTouchPriority(int priority) { setTouchPriority(priority); }
    int getDefaultTouchPriority() const { return getTouchPriority(); }

    // Targets are not retained. A (target, action) pair is kept once per event.
    void addTargetWithActionForControlEvents(Object* target, ControlSelector action,
                                             ControlEvent events);
    void removeTargetWithActionForControlEvents(Object* target, ControlSelector action,
                                                ControlEvent events);
    // Calls the targets of each event of the set, in the order they were added.
    virtual void sendActionsForControlEvents(ControlEvent events);

    void registerWithTouchDispatcher() override;
    // The touch in the control's box, in its parent's space.
    bool isTouchInside(Touch* touch) const;
    // The touch in the control's own space.
    Point getTouchLocation(Touch* touch) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    // The look follows the state; called after each state change.
    virtual void needsLayout() {}

protected:
    Control() = default;
    // Visible up the tree and enabled.
    bool canTakeTouches() const;

private:
    struct Target {
        Object* target;
        ControlSelector action;
        ControlEvent event;
    };

    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_touchInside = false;  // where the tracked touch was last seen
};

}  // namespace engine
