// Easing curves and the wrapper that applies them.
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Bends the progress of a wrapped interval action without changing its length. Ease copies the
// inner action's duration, and its update passes t through the curve chosen by kind before handing
// the result to the inner update, so the inner action is driven by update and not by step. Most
// curves derive from a few in or out shapes by mirroring. The wrapper holds a reference to the
// inner action from create until its destructor, and reverse pairs a reversed inner action with
// the opposite curve.
constexpr float kPi = 3.14159265358979f;

constexpr double kBackOvershoot = 1.70158;
constexpr double kBackInOutOvershoot = 1.70158 * 1.525;

// The in curves the others are built from; each is exactly 0 at 0 and 1 at 1, so eased
// actions end exactly where they would unshaped.
float elasticIn(float t, float period) {
    // The formula alone misses 0 slightly: at t = 0 with period 0.3 it gives about -0.0005.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // A zero or negative period falls back to 0.3, which also keeps the division by p defined.
    double p = period > 0 ? period : 0.3;
    double u = static_cast<double>(t) - 1;
    return static_cast<float>(-std::pow(2.0, 10 * u) *
                              std::sin((u - p / 4) * 2 * 3.14159265358979323846 / p));
}

// Four pieces of one parabola, shifted so that they meet at 1. For t = 0.5 the second applies: u
// becomes about -0.0455 and the result is 0.765625.
float bounceOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    double u = t;
    if (u < 1 / 2.75) return static_cast<float>(7.5625 * u * u);
    if (u < 2 / 2.75) {
        u -= 1.5 / 2.75;
        return static_cast<float>(7.5625 * u * u + 0.75);
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        return static_cast<float>(7.5625 * u * u + 0.9375);
    }
    u -= 2.625 / 2.75;
    return static_cast<float>(7.5625 * u * u + 0.984375);
}

// Dips below 0 before rising: t = 0.5 with overshoot 1.70158 gives about -0.088. Zero needs no
// guard because u * u is already 0 there.
float backIn(float t, double overshoot) {
    if (t >= 1) return 1.0f;
    double u = t;
    return static_cast<float>(u * u * ((overshoot + 1) * u - overshoot));
}

// The parameter is a period for the elastic kinds and an exponent for In, Out and InOut; the other
// kinds ignore it.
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
    // Inverse of In at the same rate: with rate 2, In maps 0.5 to 0.25 and Out maps 0.25 back to
    // 0.5.
    case EaseKind::Out: return std::pow(t, 1.0f / param);
    case EaseKind::InOut: {
        float u = t * 2;
        if (u < 1) return 0.5f * std::pow(u, param);
        return 1.0f - 0.5f * std::pow(2.0f - u, param);
    }
    case EaseKind::SineIn: return 1.0f - std::cos(t * kPi / 2);
    case EaseKind::SineOut: return std::sin(t * kPi / 2);
    case EaseKind::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case EaseKind::ElasticIn: return elasticIn(t, param);
    // An in curve becomes its out curve by flipping both axes, 1 - f(1 - t); the in-out kinds join
    // two half-size copies at t = 0.5.
    case EaseKind::ElasticOut: return 1.0f - elasticIn(1.0f - t, param);
    case EaseKind::ElasticInOut:
        return t < 0.5f ? elasticIn(2 * t, param) / 2 : 1.0f - elasticIn(2 - 2 * t, param) / 2;
    case EaseKind::BounceIn: return 1.0f - bounceOut(1.0f - t);
    case EaseKind::BounceOut: return bounceOut(t);
    case EaseKind::BounceInOut:
        return t < 0.5f ? (1.0f - bounceOut(1 - 2 * t)) / 2 : bounceOut(2 * t - 1) / 2 + 0.5f;
    case EaseKind::BackIn: return backIn(t, kBackOvershoot);
    case EaseKind::BackOut: return 1.0f - backIn(1.0f - t, kBackOvershoot);
    case EaseKind::BackInOut:
        return t < 0.5f ? backIn(2 * t, kBackInOutOvershoot) / 2
                        : 1.0f - backIn(2 - 2 * t, kBackInOutOvershoot) / 2;
    case EaseKind::ExpoIn:
        // Without the guard, t = 0 would give 2^-10, about 0.001, and the action would not begin
        // on its start value.
        return t <= 0 ? 0.0f : static_cast<float>(std::pow(2.0, 10.0 * (t - 1.0)));
    case EaseKind::ExpoOut:
        return t >= 1 ? 1.0f : static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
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
    // The default marker is resolved here, so clone and reverse pass on a real period or rate.
    e->m_param = param == kEaseDefaultParam ? defaultParam(kind) : param;
    action->retain();
    e->m_inner = action;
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

// The curve's result is not clamped, so the back and elastic kinds can hand the inner action
// values below 0 or above 1.
void Ease::update(float t) { m_inner->update(apply(m_kind, t, m_param)); }

void Ease::stop() {
    m_inner->stop();
    IntervalAction::stop();
}

Ease* Ease::clone() const { return create(m_kind, m_inner->clone(), m_param); }

Ease* Ease::reverse() const {
    IntervalAction* inner = m_inner->reverse();
    if (!inner) return nullptr;
    bool rate = m_kind == EaseKind::In || m_kind == EaseKind::Out;
    // In with rate 2 reverses to In with rate 0.5. A rate of 0 is kept, since it has no inverse.
    return create(reverseKind(m_kind), inner, rate && m_param != 0 ? 1.0f / m_param : m_param);
}

}  // namespace engine
