// A bitmap-font number that counts to its target.
#include "Battle/AttackForce/ZyBlinkNumberLabel.h"

#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"

// Shows a number that counts up or down to a target while the label hops and swells. blinkToNumber
// starts a ZyNumberBlink, which takes the label's current number as its start and writes each step
// back through setNumber. hideAndClearToZero hides the label after a delay and puts it back to 0,
// so that the next count begins from there.
std::string ZyBlinkNumberLabel::fontForType(int type) {
    static const char* const kColours[] = {"blue", "red", "green", "yellow", "purple"};
    return std::string(type >= 0 && type <= 4 ? kColours[type] : "red") + "num.fnt";
}

ZyBlinkNumberLabel* ZyBlinkNumberLabel::create(const std::string& fntFile) {
    auto* label = new ZyBlinkNumberLabel();
    return engine::finishCreate(label, label->initWithFont(fntFile));
}

ZyBlinkNumberLabel* ZyBlinkNumberLabel::createWithType(int type) {
    return create(fontForType(type));
}

bool ZyBlinkNumberLabel::initWithFont(const std::string& fntFile) {
    if (!initWithString("00000", fntFile)) {
        engine::log("ZyBlinkNumberLabel: no font %s", fntFile.c_str());
        if (!engine::Node::init()) return false;
    }
    setNumber(0);
    return true;
}

void ZyBlinkNumberLabel::setNumber(int number) {
    m_number = number;
    char text[64];
    snprintf(text, sizeof text, m_format.c_str(), number);
    setString(text);
}

void ZyBlinkNumberLabel::clearToZero() {
    setNumber(0);
    setVisible(false);
}

// Only the first entry stores the rest position; a position set after that does not move the spot
// where the hops land.
void ZyBlinkNumberLabel::onEnter() {
    engine::BitmapLabel::onEnter();
    if (!m_restTaken) {
        m_rest = getPosition();
        m_restTaken = true;
    }
}

void ZyBlinkNumberLabel::blinkToNumber(int number, float seconds) {
    setVisible(true);
    if (seconds <= 0) {
        setNumber(number);
        return;
    }
    runAction(ZyNumberBlink::create(seconds, number));
    engine::Point rest = m_restTaken ? m_rest : getPosition();
    // Two hops or two swells at once would both write the position or the scale, so the old ones
    // stop first. The new hop lands on the stored rest position, not on wherever the old one was
    // cut off.
    stopActionByTag(kJumpTag);
    stopActionByTag(kScaleTag);
    engine::Action* jump = engine::JumpTo::create(seconds, rest, 50, 1);
    jump->setTag(kJumpTag);
    runAction(jump);
    engine::Action* scale = engine::Sequence::create(
        {engine::ScaleTo::create(seconds / 2, 2.0f), engine::ScaleTo::create(seconds / 2, 1.0f)});
    scale->setTag(kScaleTag);
    runAction(scale);
}

void ZyBlinkNumberLabel::hideAndClearToZero(float seconds) {
    runAction(engine::Sequence::create(
        {engine::Delay::create(seconds),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyBlinkNumberLabel::clearToZero))}));
}

ZyNumberBlink* ZyNumberBlink::create(float seconds, int target) {
    auto* action = new ZyNumberBlink();
    action->m_target = target;
    return engine::finishCreate(action, action->initWithDuration(seconds));
}

void ZyNumberBlink::startWithTarget(engine::Node* target) {
    engine::IntervalAction::startWithTarget(target);
    auto* label = dynamic_cast<ZyBlinkNumberLabel*>(target);
    if (!ZY_ASSERT(label)) return;
    m_start = label->getNumber();
    // Widened before subtracting: from -2000000000 to 2000000000 the difference is 4000000000, too
    // big for an int.
    m_difference = static_cast<int64_t>(m_target) - m_start;
}

void ZyNumberBlink::update(float t) {
    auto* label = dynamic_cast<ZyBlinkNumberLabel*>(getTarget());
    if (!label) return;
    // Between the start and the target, both ints, so the sum is one too.
    const double step = static_cast<double>(m_difference) * static_cast<double>(t);
    // The cast drops the fraction: from 100 to 250 at t = 0.25 the step is 37.5, so 137 shows; at
    // t = 1 it is exactly the target.
    label->setNumber(static_cast<int>(m_start + static_cast<int64_t>(step)));
}
