// Interval actions: elapsed time in whole nanoseconds, the first-tick rule and the 1 µs tolerance.
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Runs actions over time by turning elapsed nanoseconds into a progress t and passing it to the
// subclass's update. Starting an action captures the node's current state, and update blends from
// there to the end, so start must come first. Sequence, Parallel and Repeat receive t, turn it
// back into nanoseconds and drive their parts through update, while RepeatForever steps its inner
// action directly. These containers retain their parts and release them when destroyed. A part may
// stop or remove its container from inside a call, so the containers check for that before going
// on.
template <class T>
std::vector<T*> partsOf(std::initializer_list<T*> list) {
    return std::vector<T*>(list.begin(), list.end());
}

// The interval actions of an array; a null marks an element that is not one.
std::vector<IntervalAction*> partsOf(Array* array) {
    std::vector<IntervalAction*> parts;
    if (!array) return parts;
    // Elements of another type are kept as nulls and not dropped, so validParts rejects the whole
    // array instead of running a shortened one.
    for (Object* o : *array) parts.push_back(dynamic_cast<IntervalAction*>(o));
    return parts;
}

// An empty list fails too: Sequence::update reads m_parts[0] without checking.
bool validParts(const std::vector<IntervalAction*>& parts, const char* what) {
    bool ok = !parts.empty() &&
              std::none_of(parts.begin(), parts.end(), [](IntervalAction* a) { return !a; });
    if (!ok) log("%s: needs one or more actions and no null", what);
    return ok;
}

// Parts carry their own elapsed time and start values, so a copied container needs its own parts.
std::vector<IntervalAction*> clonesOf(const std::vector<IntervalAction*>& parts) {
    std::vector<IntervalAction*> clones;
    for (IntervalAction* a : parts) clones.push_back(a->clone());
    return clones;
}

// The parts' reverses, last part first when `backwards`; empty when one has none.
std::vector<IntervalAction*> reversesOf(const std::vector<IntervalAction*>& parts, bool backwards) {
    std::vector<IntervalAction*> reversed;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        IntervalAction* r = parts[backwards ? parts.size() - 1 - i : i]->reverse();
        // One part without a reverse voids the whole result. Callers can read an empty list as
        // failure because validParts has already ruled out containers with no parts.
        if (!r) return {};
        reversed.push_back(r);
    }
    return reversed;
}

// Limits t while it is still a double, then narrows it.
float clamp01(double t) { return static_cast<float>(std::min(1.0, std::max(0.0, t))); }
}  // namespace

// IntervalAction

bool IntervalAction::initWithDuration(float seconds) {
    // Negative input becomes 0, and so does NaN, because the comparison is false for it.
    m_duration = seconds > 0 ? seconds : 0;
    m_durationNanos = Clock::nanosFromSeconds(m_duration);
    return true;
}

// Keeps the nanoseconds exact and derives the float seconds from them, so a container's length is
// the true integer sum or maximum of its parts, free of float rounding.
void IntervalAction::initWithDurationNanos(int64_t nanos) {
    m_durationNanos = std::max<int64_t>(0, nanos);
    m_duration = static_cast<float>(static_cast<double>(m_durationNanos) / 1e9);
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsedNanos = 0;
    m_firstTick = true;
}

// Returns exactly 1 once the remaining time is within the tolerance, which lets the update methods
// test t == 1 to land on their end values. A zero duration also gives 1, avoiding a division by
// zero.
double IntervalAction::progressAt(double nanos) const {
    if (m_durationNanos == 0 ||
        nanos + kActionToleranceNanos >= static_cast<double>(m_durationNanos))
        return 1.0;
    return nanos / static_cast<double>(m_durationNanos);
}

void IntervalAction::step(float dt) { stepNanos(Director::getInstance()->nanosForDelta(dt)); }

// The first step after a start discards its time and shows the action at 0, so a long frame before
// the start does not eat into it. A 1 s action stepped by 0.5 s three times gets t = 0, 0.5 and 1.
// An action of zero length gets t = 1 on that first step.
void IntervalAction::stepNanos(int64_t nanos) {
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsedNanos = 0;
    } else {
        m_elapsedNanos += nanos;
    }
    update(clamp01(progressAt(static_cast<double>(m_elapsedNanos))));
}

// Starts with some time already used and updates at once, in the same frame. The first-tick flag
// must be cleared after startWithTarget, which sets it; otherwise the next step would throw the
// carried time away.
void IntervalAction::restartWithElapsed(Node* target, int64_t nanos) {
    startWithTarget(target);
    m_firstTick = false;
    m_elapsedNanos = nanos;
    update(clamp01(progressAt(static_cast<double>(nanos))));
}

// Uses the same tolerance as progressAt, so an action is done exactly when it has reached t = 1.
// The flag keeps a zero-length action from counting as done before its first step.
bool IntervalAction::isDone() const {
    return !m_firstTick && m_elapsedNanos + kActionToleranceNanos >= m_durationNanos;
}

// Delay

Delay* Delay::create(float seconds) {
    Delay* d = new Delay();
    return finishCreate(d, d->initWithDuration(seconds));
}

Delay* Delay::clone() const { return create(getDuration()); }

// A wait is the same in both directions, so a copy serves as the reverse.
Delay* Delay::reverse() const { return clone(); }

// MoveBy, MoveTo

MoveBy* MoveBy::create(float seconds, const Point& delta) {
    MoveBy* m = new MoveBy();
    return finishCreate(m, m->initWithDuration(seconds, delta));
}

bool MoveBy::initWithDuration(float seconds, const Point& delta) {
    m_delta = delta;
    return IntervalAction::initWithDuration(seconds);
}

// The position is read at start and not at creation, so inside a sequence the move sets off from
// wherever the earlier parts left the node.
void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_start = target->getPosition();
    m_end = m_start + m_delta;
}

void MoveBy::update(float t) {
    // Exactly 1 lands on the end; an ease may carry t past it, and the node with it.
    if (m_target) m_target->setPosition(t == 1 ? m_end : m_start + m_delta * t);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), m_delta); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -m_delta); }

MoveTo* MoveTo::create(float seconds, const Point& position) {
    MoveTo* m = new MoveTo();
    m->m_goal = position;
    return finishCreate(m, m->initWithDuration(seconds));
}

// Derives the delta from the goal: from (10, 0) to (30, 0) it is (20, 0). The end is the goal
// itself, not start plus delta, so rounding cannot shift it.
void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_start = target->getPosition();
    m_end = m_goal;
    m_delta = m_goal - m_start;
}

// Passes the goal and not m_delta, which depends on where the last run started.
MoveTo* MoveTo::clone() const { return create(getDuration(), m_goal); }

// ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float seconds, float scale) { return create(seconds, scale, scale); }

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    ScaleTo* s = new ScaleTo();
    return finishCreate(s, s->initWithDuration(seconds, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float seconds, float scaleX, float scaleY) {
    m_argX = scaleX;
    m_argY = scaleY;
    return IntervalAction::initWithDuration(seconds);
}

// The arguments stay apart from the end values because ScaleBy reads the same arguments as factors
// and computes other ends.
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_endX = m_argX;
    m_endY = m_argY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
    } else {
        m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
        m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
    }
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), m_argX, m_argY); }

ScaleBy* ScaleBy::create(float seconds, float scale) { return create(seconds, scale, scale); }

ScaleBy* ScaleBy::create(float seconds, float scaleX, float scaleY) {
    ScaleBy* s = new ScaleBy();
    return finishCreate(s, s->initWithDuration(seconds, scaleX, scaleY));
}

// The base call must come first, as it fills the start scales used here. With factor 4, a node at
// scale 2 ends at 8; the dividing form takes 8 back to 2. Dividing by a factor of 0 leaves that
// axis at its start scale.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    if (m_divide) {
        m_endX = m_argX != 0 ? m_startX / m_argX : m_startX;
        m_endY = m_argY != 0 ? m_startY / m_argY : m_startY;
    } else {
        m_endX = m_startX * m_argX;
        m_endY = m_startY * m_argY;
    }
}

ScaleBy* ScaleBy::clone() const {
    ScaleBy* s = create(getDuration(), m_argX, m_argY);
    // The direction is not an argument of create, so it has to be copied by hand or the clone of a
    // reversed action would multiply.
    s->m_divide = m_divide;
    return s;
}

// Flips the direction and keeps the factors, so a factor of 3 is never turned into a rounded 1/3
// and reversing twice restores the original.
ScaleBy* ScaleBy::reverse() const {
    ScaleBy* s = clone();
    s->m_divide = !m_divide;
    return s;
}

// Fades

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    FadeTo* f = new FadeTo();
    return finishCreate(f, f->initWithDuration(seconds, opacity));
}

bool FadeTo::initWithDuration(float seconds, uint8_t opacity) {
    m_to = opacity;
    return IntervalAction::initWithDuration(seconds);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Null for a node without the Colorable interface; update then does nothing while time still
    // runs.
    m_colorable = dynamic_cast<Colorable*>(target);
    if (m_colorable) m_from = m_colorable->getOpacity();
}

void FadeTo::update(float t) {
    // The cached pointer refers to the target, so it is used only while m_target is set.
    Colorable* c = m_target ? m_colorable : nullptr;
    if (!c) return;
    if (t == 1) {
        c->setOpacity(m_to);
        return;
    }
    float v =
        static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    // An ease can push t past 1: fading from 0 to 255 at t = 1.1 gives 280.5. The clamp comes
    // before the cast because converting an out-of-range float to uint8_t is undefined.
    c->setOpacity(static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, v))));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), m_to); }

FadeIn* FadeIn::create(float seconds) {
    FadeIn* f = new FadeIn();
    return finishCreate(f, f->initWithDuration(seconds, 255));
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the opacity that FadeTo has just read, so the fade begins at 0 whatever the node
    // showed before. Setting it ahead of the base call would be overwritten.
    m_from = 0;
}

FadeIn* FadeIn::clone() const { return create(getDuration()); }

FadeOut* FadeOut::create(float seconds) {
    FadeOut* f = new FadeOut();
    return finishCreate(f, f->initWithDuration(seconds, 0));
}

// Mirror of FadeIn: the fade begins at 255 even if the node was already partly transparent.
void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    m_from = 255;
}

FadeOut* FadeOut::clone() const { return create(getDuration()); }

// JumpBy, JumpTo

JumpBy* JumpBy::create(float seconds, const Point& delta, float height, unsigned jumps) {
    JumpBy* j = new JumpBy();
    return finishCreate(j, j->initWithDuration(seconds, delta, height, jumps));
}

bool JumpBy::initWithDuration(float seconds, const Point& delta, float height, unsigned jumps) {
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return IntervalAction::initWithDuration(seconds);
}

void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_start = target->getPosition();
    m_endPosition = m_start + m_delta;
}

void JumpBy::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setPosition(m_endPosition);
        return;
    }
    // f is the position within the current hop, and 4 * f * (1 - f) peaks at 1 when f is 0.5. With
    // 2 jumps, t = 0.25 gives f = 0.5, the top of the first hop, and t = 0.75 the top of the
    // second. Subtracting the floor keeps f in 0..1 even for a negative t from an ease.
    float f = t * static_cast<float>(m_jumps);
    f -= std::floor(f);
    m_target->setPosition(m_start +
                          Point(m_delta.x * t, m_delta.y * t + m_height * 4 * f * (1 - f)));
}

JumpBy* JumpBy::clone() const { return create(getDuration(), m_delta, m_height, m_jumps); }

// The height keeps its sign, so the way back still arcs in the same direction.
JumpBy* JumpBy::reverse() const { return create(getDuration(), -m_delta, m_height, m_jumps); }

JumpTo* JumpTo::create(float seconds, const Point& position, float height, unsigned jumps) {
    JumpTo* j = new JumpTo();
    j->m_goal = position;
    // The empty delta is replaced in startWithTarget, once the start position is known.
    return finishCreate(j, j->initWithDuration(seconds, Point(), height, jumps));
}

// JumpBy must run first to fill m_start; the delta and end it computed are then overwritten from
// the goal.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_goal - m_start;
    m_endPosition = m_goal;
}

JumpTo* JumpTo::clone() const { return create(getDuration(), m_goal, m_height, m_jumps); }

// BezierBy, BezierTo

BezierBy* BezierBy::create(float seconds, const Point& control1, const Point& control2,
                           const Point& end) {
    BezierBy* b = new BezierBy();
    return finishCreate(b, b->initWithDuration(seconds, control1, control2, end));
}

bool BezierBy::initWithDuration(float seconds, const Point& control1, const Point& control2,
                                const Point& end) {
    m_control1 = control1;
    m_control2 = control2;
    m_end = end;
    return IntervalAction::initWithDuration(seconds);
}

void BezierBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_start = target->getPosition();
    m_endPosition = m_start + m_end;
}

void BezierBy::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setPosition(m_endPosition);
        return;
    }
    // Cubic from the start (0, 0) through the two controls to the end, all relative.
    float u = 1 - t;
    // Weights of the two controls and the end; the start's own weight drops out because it sits at
    // (0, 0). At t = 0.5 they are 0.375, 0.375 and 0.125.
    float a = 3 * u * u * t, b = 3 * u * t * t, c = t * t * t;
    m_target->setPosition(m_start + m_control1 * a + m_control2 * b + m_end * c);
}

BezierBy* BezierBy::clone() const { return create(getDuration(), m_control1, m_control2, m_end); }

// The same curve walked from its end: relative to the end, the controls swap.
BezierBy* BezierBy::reverse() const {
    // With controls (1, 2) and (2, 2) and end (3, 0), the reverse has controls (-1, 2) and (-2, 2)
    // and end (-3, 0).
    return create(getDuration(), m_control2 - m_end, m_control1 - m_end, -m_end);
}

BezierTo* BezierTo::create(float seconds, const Point& control1, const Point& control2,
                           const Point& end) {
    BezierTo* b = new BezierTo();
    b->m_goal1 = control1;
    b->m_goal2 = control2;
    b->m_goalEnd = end;
    // These absolute points stand in for the relative ones until startWithTarget converts them.
    return finishCreate(b, b->initWithDuration(seconds, control1, control2, end));
}

// Each start recomputes the relative points from the stored goals, so the action can be started
// again from another position and still end at the same place.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_control1 = m_goal1 - m_start;
    m_control2 = m_goal2 - m_start;
    m_end = m_goalEnd - m_start;
    m_endPosition = m_goalEnd;
}

BezierTo* BezierTo::clone() const { return create(getDuration(), m_goal1, m_goal2, m_goalEnd); }

// RotateBy, RotateTo

RotateBy* RotateBy::create(float seconds, float degrees) {
    RotateBy* r = new RotateBy();
    r->m_angle = degrees;
    return finishCreate(r, r->initWithDuration(seconds));
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(t == 1 ? m_start + m_angle : m_start + m_angle * t);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), m_angle); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -m_angle); }

RotateTo* RotateTo::create(float seconds, float degrees) {
    RotateTo* r = new RotateTo();
    r->m_goal = degrees;
    return finishCreate(r, r->initWithDuration(seconds));
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_start = target->getRotation();
    // The short way round; half a turn keeps the sign it has.
    m_diff = std::fmod(m_goal - m_start, 360.0f);
    // From 10 to 350 the raw difference is 340, which becomes -20; from 350 to 10 it is -340,
    // which becomes 20.
    if (m_diff > 180) m_diff -= 360;
    if (m_diff < -180) m_diff += 360;
}

void RotateTo::update(float t) {
    // Going from 10 to 350 the angle falls towards -10, and at t = 1 it is written as 350: the
    // same heading, stored as the value asked for.
    if (m_target) m_target->setRotation(t == 1 ? m_goal : m_start + m_diff * t);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), m_goal); }

// TintTo, TintBy

namespace {
// Clamps before rounding, since an eased t or a TintBy sum can leave 0..255. Rounds to nearest, so
// 127.5 becomes 128.
uint8_t channel(float v) {
    return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}
}  // namespace

TintTo* TintTo::create(float seconds, uint8_t r, uint8_t g, uint8_t b) {
    TintTo* tint = new TintTo();
    tint->m_delta[0] = r;
    tint->m_delta[1] = g;
    tint->m_delta[2] = b;
    return finishCreate(tint, tint->initWithDuration(seconds));
}

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_colorable = dynamic_cast<Colorable*>(target);
    if (Colorable* c = m_colorable) {
        const Color3& from = c->getColor();
        m_from[0] = from.r;
        m_from[1] = from.g;
        m_from[2] = from.b;
    }
    // Must follow the reading of the colour, because TintBy's version adds its deltas to m_from.
    targetFromArguments();
}

void TintTo::targetFromArguments() {
    for (int i = 0; i < 3; ++i) m_to[i] = m_delta[i];
}

void TintTo::update(float t) {
    Colorable* c = m_target ? m_colorable : nullptr;
    if (!c) return;
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = t == 1 ? static_cast<float>(m_to[i])
                      : static_cast<float>(m_from[i]) + static_cast<float>(m_to[i] - m_from[i]) * t;
    c->setColor(Color3(channel(v[0]), channel(v[1]), channel(v[2])));
}

// The deltas hold the absolute colour given to create, which fitted in uint8_t, so the casts lose
// nothing.
TintTo* TintTo::clone() const {
    return create(getDuration(), static_cast<uint8_t>(m_delta[0]), static_cast<uint8_t>(m_delta[1]),
                  static_cast<uint8_t>(m_delta[2]));
}

TintBy* TintBy::create(float seconds, int16_t dr, int16_t dg, int16_t db) {
    TintBy* tint = new TintBy();
    tint->m_delta[0] = dr;
    tint->m_delta[1] = dg;
    tint->m_delta[2] = db;
    return finishCreate(tint, tint->initWithDuration(seconds));
}

// The sum is not limited here; channel does that for each value written.
void TintBy::targetFromArguments() {
    for (int i = 0; i < 3; ++i) m_to[i] = m_from[i] + m_delta[i];
}

TintBy* TintBy::clone() const {
    return create(getDuration(), static_cast<int16_t>(m_delta[0]), static_cast<int16_t>(m_delta[1]),
                  static_cast<int16_t>(m_delta[2]));
}

TintBy* TintBy::reverse() const {
    return create(getDuration(), static_cast<int16_t>(-m_delta[0]),
                  static_cast<int16_t>(-m_delta[1]), static_cast<int16_t>(-m_delta[2]));
}

// Sequence

Sequence* Sequence::create(std::initializer_list<IntervalAction*> actions) {
    return create(partsOf(actions));
}

Sequence* Sequence::create(Array* actions) { return create(partsOf(actions)); }

Sequence* Sequence::create(const std::vector<IntervalAction*>& actions) {
    Sequence* s = new Sequence();
    return finishCreate(s, s->initWithActions(actions));
}

// Checks all parts before retaining the first, so a failed init leaves no references behind.
bool Sequence::initWithActions(const std::vector<IntervalAction*>& actions) {
    if (!validParts(actions, "Sequence")) return false;
    int64_t end = 0;
    for (IntervalAction* a : actions) {
        a->retain();
        m_parts.push_back(a);
        end += a->getDurationNanos();
        // Running end times: parts of 1 s and 2 s give 1000000000 and 3000000000. Part i covers
        // the span from the previous entry to its own.
        m_ends.push_back(end);
    }
    initWithDurationNanos(end);
    return true;
}

Sequence::~Sequence() {
    for (IntervalAction* a : m_parts) a->release();
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // -1 means that no part is running. The first part is started by the first update and not
    // here.
    m_current = -1;
    m_lastFinished = false;
}

void Sequence::update(float t) {
    if (!m_target) return;
    Node* target = m_target;
    // With parts of 1 s and 2 s, t = 0.5 is 1.5 s. If the first part is still current, it gets
    // update(1) and stop, then the second starts and is updated at (1.5 - 1) / 2 = 0.25.
    double time = static_cast<double>(t) * static_cast<double>(getDurationNanos());
    const int last = static_cast<int>(m_parts.size()) - 1;
    if (m_current < 0) {
        m_current = 0;
        m_parts[0]->startWithTarget(target);
    }
    // Parts passed in this step are finished in order; a part called here may stop or remove
    // the sequence itself, which ends the walk.
    while (m_current >= 0) {
        IntervalAction* part = m_parts[m_current];
        int64_t start = m_current == 0 ? 0 : m_ends[m_current - 1];
        int64_t end = m_ends[m_current];
        // The last part is left out of this branch, so it follows t to the end and past it when an
        // ease overshoots. One large step can finish several parts here, and each still gets its
        // final update(1).
        if (m_current < last && time + kActionToleranceNanos >= static_cast<double>(end)) {
            part->update(1);
            // Our own stop sets m_current to -1 and has already stopped the part, so carrying on
            // would stop it twice and start the next one.
            if (m_current < 0 || ActionManager::isSteppedActionRemoved()) return;
            part->stop();
            ++m_current;
            m_parts[m_current]->startWithTarget(target);
            continue;
        }
        // A part with a length gets its local progress. A last part of zero length cannot be
        // divided by, so it gets a single update(1), and m_lastFinished keeps later updates from
        // running it again.
        if (end > start) {
            part->update(static_cast<float>((time - static_cast<double>(start)) /
                                            static_cast<double>(end - start)));
        } else if (m_current == last && !m_lastFinished &&
                   time + kActionToleranceNanos >= static_cast<double>(end)) {
            m_lastFinished = true;
            part->update(1);
        }
        return;
    }
}

void Sequence::stop() {
    if (m_current >= 0) {
        IntervalAction* running = m_parts[m_current];
        // Cleared before the call, so a stop that re-enters from the part finds nothing running,
        // and an update further up the stack sees -1 and ends.
        m_current = -1;
        running->stop();
    }
    IntervalAction::stop();
}

Sequence* Sequence::clone() const { return create(clonesOf(m_parts)); }

Sequence* Sequence::reverse() const {
    // Order matters in a sequence, so the last part's reverse runs first.
    std::vector<IntervalAction*> parts = reversesOf(m_parts, true);
    return parts.empty() ? nullptr : create(parts);
}

// Parallel

Parallel* Parallel::create(std::initializer_list<IntervalAction*> actions) {
    return create(partsOf(actions));
}

Parallel* Parallel::create(Array* actions) { return create(partsOf(actions)); }

Parallel* Parallel::create(const std::vector<IntervalAction*>& actions) {
    Parallel* p = new Parallel();
    return finishCreate(p, p->initWithActions(actions));
}

bool Parallel::initWithActions(const std::vector<IntervalAction*>& actions) {
    if (!validParts(actions, "Parallel")) return false;
    int64_t longest = 0;
    for (IntervalAction* a : actions) {
        a->retain();
        m_parts.push_back(a);
        longest = std::max(longest, a->getDurationNanos());
    }
    // All marked finished until startWithTarget clears the flags, so a stop before any start
    // touches no part.
    m_finished.assign(m_parts.size(), true);
    initWithDurationNanos(longest);
    return true;
}

Parallel::~Parallel() {
    for (IntervalAction* a : m_parts) a->release();
}

void Parallel::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        m_finished[i] = false;
        m_parts[i]->startWithTarget(target);
    }
}

void Parallel::update(float t) {
    // With parts of 1 s and 2 s, t = 0.75 is 1.5 s: the shorter part gets update(1) and stop, the
    // longer one 0.75. Later updates skip the shorter part.
    double time = static_cast<double>(t) * static_cast<double>(getDurationNanos());
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (m_finished[i]) continue;
        IntervalAction* part = m_parts[i];
        double d = static_cast<double>(part->getDurationNanos());
        // The longest parts follow t to the end (an ease may overshoot); shorter ones finish.
        if (part->getDurationNanos() == getDurationNanos() && d > 0) {
            part->update(static_cast<float>(time / d));
        } else if (d == 0 || time + kActionToleranceNanos >= d) {
            // Set before the calls, so a stop coming from inside the part's update does not stop
            // that part as well.
            m_finished[i] = true;
            part->update(1);
            part->stop();
        } else {
            part->update(static_cast<float>(time / d));
        }
        // A part called here may have removed the parallel itself.
        if (ActionManager::isSteppedActionRemoved()) return;
    }
}

// Stops what update has not already stopped, including the longest parts, which update leaves
// running even at t = 1.
void Parallel::stop() {
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (m_finished[i]) continue;
        m_finished[i] = true;
        m_parts[i]->stop();
    }
    IntervalAction::stop();
}

Parallel* Parallel::clone() const { return create(clonesOf(m_parts)); }

Parallel* Parallel::reverse() const {
    // The parts run side by side, so their order is kept.
    std::vector<IntervalAction*> parts = reversesOf(m_parts, false);
    return parts.empty() ? nullptr : create(parts);
}

// Repeat

Repeat* Repeat::create(IntervalAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action");
        return nullptr;
    }
    Repeat* r = new Repeat();
    action->retain();
    r->m_inner = action;
    r->m_times = times;
    // Multiplied as integers, so the round boundaries in update fall on exact multiples. Zero
    // times gives a duration of 0.
    r->initWithDurationNanos(action->getDurationNanos() * static_cast<int64_t>(times));
    return finishCreate(r, true);
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_done = 0;
    // Tracks whether the inner action has a start not yet matched by a stop. With zero times it is
    // not started at all.
    m_innerRunning = m_times > 0;
    if (m_innerRunning) m_inner->startWithTarget(target);
}

void Repeat::update(float t) {
    if (!m_target) return;
    Node* target = m_target;
    int64_t d = m_inner->getDurationNanos();
    double time = static_cast<double>(t) * static_cast<double>(getDurationNanos());
    // Finishes every round whose end has passed. With 3 rounds of 0.5 s, a jump from 0.4 s to 1.2
    // s completes two rounds and leaves the third at (1.2 - 1.0) / 0.5 = 0.4. A zero-length inner
    // action runs all its rounds in one update.
    while (m_done < m_times &&
           (d == 0 || time + kActionToleranceNanos >= static_cast<double>(d) * (m_done + 1))) {
        m_inner->update(1);
        // Leaves before the restart below, which would otherwise set a removed action going again.
        if (ActionManager::isSteppedActionRemoved()) return;
        m_inner->stop();
        m_innerRunning = false;
        ++m_done;
        if (m_done < m_times) {
            m_inner->startWithTarget(target);
            m_innerRunning = true;
        }
    }
    if (m_done < m_times && d > 0)
        m_inner->update(
            static_cast<float>((time - static_cast<double>(d) * m_done) / static_cast<double>(d)));
}

void Repeat::stop() {
    if (m_innerRunning) {
        // Cleared first, so a nested stop does not reach the inner action a second time.
        m_innerRunning = false;
        m_inner->stop();
    }
    IntervalAction::stop();
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    IntervalAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

// RepeatForever

RepeatForever* RepeatForever::create(IntervalAction* action) {
    if (!action) {
        log("RepeatForever: no action");
        return nullptr;
    }
    RepeatForever* r = new RepeatForever();
    action->retain();
    r->m_inner = action;
    return finishCreate(r, true);
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    // Skips IntervalAction's start, since the elapsed time that counts is kept by the inner
    // action.
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    Node* target = m_target;
    m_inner->step(dt);
    // Continues only when a round has ended and its callbacks have neither cleared the target nor
    // removed this action.
    if (!m_inner->isDone() || !m_target || ActionManager::isSteppedActionRemoved()) return;
    int64_t d = m_inner->getDurationNanos();
    // A 1 s round that reached 1.2 s leaves 0.2 s, and the next round opens at t = 0.2. Because of
    // the tolerance this can be slightly negative; the clamp then shows t = 0 and the small debt
    // is carried into the next round.
    int64_t over = m_inner->getElapsedNanos() - d;
    m_inner->stop();
    // The next round starts where this one's time ran out, so a 1 s loop fires once a second.
    // A round that ends within the overshoot starts afresh from 0, past its first tick, so it
    // runs once on every frame: never twice, never none. A round of 0 runs on its first tick.
    if (d > 0)
        m_inner->restartWithElapsed(target, over < d ? over : 0);
    else
        m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    IntervalAction* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

}  // namespace engine
