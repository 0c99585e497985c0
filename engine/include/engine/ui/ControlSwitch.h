// A two-state switch: a thumb between an "on" and an "off" part that slide under a mask.
#pragma once

#include "engine/ui/Control.h"

namespace engine {

class Sprite;

// The mask gives the size (and the clip); on, off, thumb and the optional labels slide in one
// strip: on, the thumb rests at the right end with the "on" part and label to its left; off, at
// the left end with the "off" part to its right. A tap flips the switch; a thumb dragged past the
// middle and let go switches it, one let go short of the middle slides back. ValueChanged is sent
// only when the state changes. Anchor (0.5, 0.5).
class ControlSwitch : public Control {
public:
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb);
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                 Node* onLabel, Node* offLabel);
    ~ControlSwitch() override;
    virtual bool initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                 Node* onLabel, Node* offLabel);

    // Animated, the strip slides in 0.2 s.
    virtual void setOn(bool on, bool animated = false);
    bool isOn() const { return m_on; }
    // The strip's offset: 0 when on, getOffPosition() when off.
    float getSliderPosition() const;
    float getOffPosition() const { return m_offPosition; }

    Sprite* getThumbSprite() const { return m_thumb; }
    Node* getOnLabel() const { return m_onLabel; }
    Node* getOffLabel() const { return m_offLabel; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ControlSwitch() = default;

private:
    void slideTo(float position, bool animated);
    // Lets go of a press: on or off by where the strip is, or flipped after a tap.
    void finishPress(bool tapped);

    Sprite* m_mask = nullptr;  // retained, not drawn
    Sprite* m_thumb = nullptr;
    Node* m_onLabel = nullptr;
    Node* m_offLabel = nullptr;
    Node* m_slider = nullptr;  // the strip, a child
    float m_offPosition = 0;
    bool m_on = true;
    bool m_moved = false;
    float m_pressX = 0;  // the touch's x minus the strip's offset at the press
};

}  // namespace engine
