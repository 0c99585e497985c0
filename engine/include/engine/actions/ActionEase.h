// Easing: reshapes the progress of any interval action, a sequence included.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

enum class EaseKind {
    In,     // t ^ rate
    Out,    // t ^ (1 / rate)
    InOut,  // t ^ rate on each half
    SineIn,
    SineOut,
    SineInOut,
    ElasticIn,  // param: the period (0.3 by default)
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    ExpoIn,
    ExpoOut,
};

// Each kind's own default: a rate of 2, an elastic period of 0.3.
constexpr float kEaseDefaultParam = -1.0f;

class Ease : public IntervalAction {
public:
    static Ease* create(EaseKind kind, IntervalAction* action, float param = kEaseDefaultParam);
    ~Ease() override;

    // The curve: eased progress for progress t.
    static float apply(EaseKind kind, float t, float param);
    // The kind that runs the curve backwards (In and Out swap).
    static EaseKind reverseKind(EaseKind kind);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Ease* clone() const override;
    // Null when the inner action has no reverse.
    Ease* reverse() const override;

    EaseKind getKind() const { return m_kind; }
    float getParam() const { return m_param; }
    IntervalAction* getInnerAction() const { return m_inner; }

private:
    EaseKind m_kind = EaseKind::In;
    float m_param = 2.0f;
    IntervalAction* m_inner = nullptr;  // retained
};

}  // namespace engine
