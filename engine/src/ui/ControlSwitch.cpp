// The switch control.
#include "engine/ui/ControlSwitch.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/sprites/Sprite.h"
#include "ui/WidgetSupport.h"

namespace engine {

namespace {
// Shows a switch as a strip of parts that slides sideways and is clipped to the control's
// rectangle. The strip's x is 0 while on and m_offPosition, zero or below, while off. A press
// moves the strip directly; the release flips the state after a tap or takes the nearer end after
// a drag. Both go through setOn(), which slides the strip to its end and sends ValueChanged if the
// state changed.
constexpr float kSlideSeconds = 0.2f;
constexpr int kSlideTag = 0x5317C4;
}  // namespace

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    return create(mask, on, off, thumb, nullptr, nullptr);
}

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                     Node* onLabel, Node* offLabel) {
    auto* s = new ControlSwitch();
    return finishCreate(s, s->initWithSprites(mask, on, off, thumb, onLabel, offLabel));
}

ControlSwitch::~ControlSwitch() {
    if (m_mask) m_mask->release();
}

bool ControlSwitch::initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb,
                                    Node* onLabel, Node* offLabel) {
    if (!mask || !on || !off || !thumb || !Control::init()) return false;
    m_mask = mask;
    // The mask gives the size but is never added as a child, so the switch holds its own reference
    // until the destructor.
    m_mask->retain();
    m_thumb = thumb;
    m_onLabel = onLabel;
    m_offLabel = offLabel;
    const Size size = mask->getContentSize();
    const float thumbWidth = thumb->getContentSize().width;
    // A mask 100 wide with a thumb of 30 gives -70. A thumb wider than the mask gives 0, which
    // keeps the bounds for std::clamp in touchMoved() in order.
    m_offPosition = -std::max(0.0f, size.width - thumbWidth);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(size);

    // Places on the strip, as they stand while the switch is on.
    const float thumbX = size.width - thumbWidth / 2;
    const float middle = size.height / 2;
    m_slider = Node::create();
    addChild(m_slider);
    // With the same sizes, the on and off sprites meet at 85, under the middle of the thumb. The
    // labels stand at 35 and 135; sliding by -70 brings the thumb to 15 and the off label to 65,
    // the middle of the free part.
    struct Part {
        Node* node;
        float x;
        int z;
    } parts[] = {
        {on, thumbX - on->getContentSize().width / 2, 0},
        {off, thumbX + off->getContentSize().width / 2, 0},
        {onLabel, (size.width - thumbWidth) / 2, 1},
        {offLabel, size.width + (size.width - thumbWidth) / 2, 1},
        {thumb, thumbX, 2},
    };
    for (const Part& part : parts) {
        if (!part.node) continue;
        part.node->setAnchorPoint(Point(0.5f, 0.5f));
        part.node->setPosition(Point(part.x, middle));
        m_slider->addChild(part.node, part.z);
    }
    return true;
}

float ControlSwitch::getSliderPosition() const { return m_slider->getPosition().x; }

void ControlSwitch::slideTo(float position, bool animated) {
    // A slide still running would go on moving the strip away from the new position.
    m_slider->stopActionByTag(kSlideTag);
    if (!animated) {
        m_slider->setPosition(Point(position, 0));
        return;
    }
    Action* slide = MoveTo::create(kSlideSeconds, Point(position, 0));
    slide->setTag(kSlideTag);
    m_slider->runAction(slide);
}

void ControlSwitch::setOn(bool on, bool animated) {
    // Done even when the state stays the same, as a drag may have left the strip between its ends.
    slideTo(on ? 0.0f : m_offPosition, animated);
    if (on == m_on) return;
    // Stored before the event, so callbacks read the new state.
    m_on = on;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool ControlSwitch::touchBegan(Touch* touch) {
    if (!canTakeTouches() || !isTouchInside(touch)) return false;
    m_slider->stopActionByTag(kSlideTag);
    m_moved = false;
    // The finger's distance from the strip, kept so that the strip does not jump. A press at 60
    // with the strip at -70 gives 130; moving to 80 puts the strip at -50.
    m_pressX = getTouchLocation(touch).x - getSliderPosition();
    setHighlighted(true);
    return true;
}

void ControlSwitch::touchMoved(Touch* touch) {
    // One move, however small, makes the press a drag.
    m_moved = true;
    float x = std::clamp(getTouchLocation(touch).x - m_pressX, m_offPosition, 0.0f);
    m_slider->setPosition(Point(x, 0));
}

void ControlSwitch::finishPress(bool tapped) {
    setHighlighted(false);
    // With an off position of -70 the border is -35: a strip let go at -30 turns on, one at
    // exactly -35 turns off.
    if (tapped)
        setOn(!m_on, true);
    else
        setOn(getSliderPosition() > m_offPosition / 2, true);
}

void ControlSwitch::touchEnded(Touch* /*touch*/) { finishPress(!m_moved); }

void ControlSwitch::touchCancelled(Touch* /*touch*/) {
    // A cancelled press changes nothing: the strip goes back to the state it shows.
    setHighlighted(false);
    slideTo(m_on ? 0.0f : m_offPosition, true);
}

void ControlSwitch::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    widget::ScissorScope clip(
        nodeToParentTransform().concat(parentToWorld).apply(Rect(Point(), getContentSize())));
    Control::visit(renderer, parentToWorld);
}

}  // namespace engine
