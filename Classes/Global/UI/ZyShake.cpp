// A shake action.
#include "Global/UI/ZyShake.h"

#include <cstdlib>

#include "engine/scene/Node.h"

namespace {
float offsetWithin(int range) {
    // A range of 10 gives -5 to 4. For 5 the raw values run from -2.5 to 1.5, and the integer cast
    // cuts towards zero, leaving -2 to 1.
    const double v = static_cast<double>(lrand48() % range) - range * 0.5;
    return static_cast<float>(static_cast<int>(v));
}
}  // namespace

ZyShake* ZyShake::create(float seconds, int range) {
    auto* shake = new ZyShake();
    shake->m_range = range;
    return engine::finishCreate(shake, shake->initWithDuration(seconds));
}

void ZyShake::startWithTarget(engine::Node* target) {
    engine::IntervalAction::startWithTarget(target);
    // Each jump is measured from this point, not from the previous jump, so the target cannot
    // drift away.
    m_start = target->getPosition();
}

void ZyShake::update(float t) {
    engine::Node* target = getTarget();
    if (!target) return;
    if (t >= 1) {
        target->setPosition(m_start);
        return;
    }
    // A range of 0 would divide by zero.
    if (m_range <= 0) return;
    const float dx = offsetWithin(m_range);
    const float dy = offsetWithin(m_range);
    target->setPosition(engine::Point(m_start.x + dx, m_start.y + dy));
}

// The start position is not carried over; the clone takes its own when it starts.
ZyShake* ZyShake::clone() const { return create(getDuration(), m_range); }
