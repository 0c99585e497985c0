// Easing curves and the wrapper that applies them.
#include "engine/ActionEase.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
// Bends the progress of a wrapped interval action. Each update sends t through the curve chosen by
// the kind and hands the result to the inner action, which does the visible work. The wrapper
// takes its duration from the inner action and passes start and stop on to it, so both cover the
// same span on the same target. It retains the inner action at creation and releases it in the
// destructor.
constexpr float kPi = 3.14159265358979f;

float defaultParam(EaseKind kind) {
    switch (kind) {
        case EaseKind::ElasticIn:
        case EaseKind::ElasticOut:
        case EaseKind::ElasticInOut: return 0.3f;
        default: return 2.0f;
    }
}
}  // namespace

float Ease::apply(EaseKind kind, float t, float param) {
    switch (kind) {
        case EaseKind::In: return std::pow(t, param);
        // With param 2, t = 0.25 comes out as 0.5, where In gives 0.0625.
        case EaseKind::Out: return std::pow(t, 1.0f / param);
        case EaseKind::InOut: {
            // Two half-height curves meet at t = 0.5. With param 2, t = 0.25 gives u = 0.5 and
            // 0.125; t = 0.75 gives u = 1.5 and 1 - 0.5 * 0.25 = 0.875.
            float u = t * 2;
            if (u < 1) return 0.5f * std::pow(u, param);
            return 1.0f - 0.5f * std::pow(2.0f - u, param);
        }
        case EaseKind::SineIn: return 1.0f - std::cos(t * kPi / 2);
        case EaseKind::SineOut: return std::sin(t * kPi / 2);
        case EaseKind::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.0f);
        // FIXME: the elastic, bounce, back and expo curves are not built yet; they run linear.
        case EaseKind::ElasticIn:
        case EaseKind::ElasticOut:
        case EaseKind::ElasticInOut:
        case EaseKind::BounceIn:
        case EaseKind::BounceOut:
        case EaseKind::BounceInOut:
        case EaseKind::BackIn:
        case EaseKind::BackOut:
        case EaseKind::BackInOut:
        case EaseKind::ExpoIn:
        case EaseKind::ExpoOut: return t;
    }
    return t;
}

EaseKind Ease::reverseKind(EaseKind kind) {
    switch (kind) {
        case EaseKind::SineIn: return EaseKind::SineOut;
        case EaseKind::SineOut: return EaseKind::SineIn;
        case EaseKind::ElasticIn: return EaseKind::ElasticOut;
        case EaseKind::ElasticOut: return EaseKind::ElasticIn;
        case EaseKind::BounceIn: return EaseKind::BounceOut;
        case EaseKind::BounceOut: return EaseKind::BounceIn;
        case EaseKind::BackIn: return EaseKind::BackOut;
        case EaseKind::BackOut: return EaseKind::BackIn;
        case EaseKind::ExpoIn: return EaseKind::ExpoOut;
        case EaseKind::ExpoOut: return EaseKind::ExpoIn;
        // The rate kinds keep their kind and invert the rate; the in-out kinds are symmetric.
        default: return kind;
    }
}

Ease* Ease::create(EaseKind kind, IntervalAction* action, float param) {
    if (!action) {
        log("Ease: no action");
        return nullptr;
    }
    Ease* e = new Ease();
    e->m_kind = kind;
    // The default marker is resolved here, so clone() passes on the number in use and not the
    // marker.
    e->m_param = param == kEaseDefaultParam ? defaultParam(kind) : param;
    action->retain();
    e->m_inner = action;
    // Copied in nanoseconds, so no rounding through float seconds can part the two durations.
    e->initWithDurationNanos(action->getDurationNanos());
    return finishCreate(e, true);
}

Ease::~Ease() {
    if (m_inner) m_inner->release();
}

void Ease::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Ease::update(float t) { m_inner->update(apply(m_kind, t, m_param)); }

void Ease::stop() {
    // The inner action stops before the wrapper, the reverse of the order in startWithTarget.
    m_inner->stop();
    IntervalAction::stop();
}

Ease* Ease::clone() const { return create(m_kind, m_inner->clone(), m_param); }

Ease* Ease::reverse() const {
    IntervalAction* inner = m_inner->reverse();
    // An inner action that cannot be reversed leaves the ease without a reverse too.
    if (!inner) return nullptr;
    bool rate = m_kind == EaseKind::In || m_kind == EaseKind::Out;
    // A rate of 2 becomes 0.5; a zero rate is kept, which avoids the division.
    return create(reverseKind(m_kind), inner, rate && m_param != 0 ? 1.0f / m_param : m_param);
}

}  // namespace engine
