// Actions that last a time: moves, jumps, curves, scales, turns, fades, tints, delays, sequences,
// parallels and repeats.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

class Colorable;

// A duration counts as reached within this many nanoseconds: a float 0.3 s is 0.30000001 s.
constexpr int64_t kActionToleranceNanos = 1000;

// Elapsed time is kept in whole nanoseconds. The first step after start sees elapsed 0; each
// later step adds its frame; progress is min(1, elapsed / duration). Subclasses override
// startWithTarget, update, stop, clone and reverse.
class IntervalAction : public Action {
public:
    bool initWithDuration(float seconds);

    float getDuration() const { return m_duration; }
    int64_t getDurationNanos() const { return m_durationNanos; }
    float getElapsed() const {
        return static_cast<float>(static_cast<double>(m_elapsedNanos) / 1e9);
    }
    int64_t getElapsedNanos() const { return m_elapsedNanos; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    IntervalAction* clone() const override = 0;
    IntervalAction* reverse() const override { return nullptr; }

    // One step of `nanos`, as step(dt) does.
    void stepNanos(int64_t nanos);
    // Starts again on the target as if `nanos` had already run (a repeat's overshoot).
    void restartWithElapsed(Node* target, int64_t nanos);

protected:
    void initWithDurationNanos(int64_t nanos);
    // Progress for a time in nanoseconds since the start, with the tolerance at the end.
    double progressAt(double nanos) const;

private:
    float m_duration = 0;
    int64_t m_durationNanos = 0;
    int64_t m_elapsedNanos = 0;
    bool m_firstTick = true;
};

class Delay : public IntervalAction {
public:
    static Delay* create(float seconds);
    void update(float) override {}
    Delay* clone() const override;
    Delay* reverse() const override;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float seconds, const Point& delta);
    using IntervalAction::initWithDuration;
    bool initWithDuration(float seconds, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // Ends exactly on the end position.
    Point m_delta;
    Point m_start;
    Point m_end;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float seconds, const Point& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Point m_goal;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    using IntervalAction::initWithDuration;
    bool initWithDuration(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // Ends exactly on the end scales.
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
    float m_argX = 1, m_argY = 1;
};

// Multiplies the scales; its reverse divides them by the same factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float scale);
    static ScaleBy* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    bool m_divide = false;
};

// Fades drive any target implementing Colorable; others are left alone.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    using IntervalAction::initWithDuration;
    bool initWithDuration(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t m_from = 255;
    uint8_t m_to = 255;

private:
    // The target as cast at the start, so that a frame's step casts nothing.
    Colorable* m_colorable = nullptr;
};

// From 0 to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    void startWithTarget(Node* target) override;
    FadeIn* clone() const override;
};

// From 255 to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    void startWithTarget(Node* target) override;
    FadeOut* clone() const override;
};

// Moves by `delta` while jumping `jumps` times: y gains height x 4f(1 - f), f the fractional
// part of t x jumps. Ends exactly on start + delta (JumpTo: on its goal).
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float seconds, const Point& delta, float height, unsigned jumps);
    using IntervalAction::initWithDuration;
    bool initWithDuration(float seconds, const Point& delta, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Point m_start;
    Point m_delta;
    Point m_endPosition;  // exact: start + delta, or the goal
    float m_height = 0;
    unsigned m_jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, const Point& position, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Point m_goal;
};

// A cubic curve through two control points to the end, all relative to the start; ends exactly
// on start + end (BezierTo: on its goal).
class BezierBy : public IntervalAction {
public:
    static BezierBy* create(float seconds, const Point& control1, const Point& control2,
                            const Point& end);
    using IntervalAction::initWithDuration;
    bool initWithDuration(float seconds, const Point& control1, const Point& control2,
                          const Point& end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    Point m_start;
    Point m_control1, m_control2, m_end;
    Point m_endPosition;  // exact: start + end, or the goal
};

// The same with the control points and the end in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float seconds, const Point& control1, const Point& control2,
                            const Point& end);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }

private:
    Point m_goal1, m_goal2, m_goalEnd;
};

// Turns by any angle (several turns too), clockwise for positive degrees.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float m_angle = 0;
    float m_start = 0;
};

// Turns the short way round to the angle and ends exactly on it.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float m_goal = 0;
    float m_start = 0;
    float m_diff = 0;
};

// Tints drive any target implementing Colorable; others are left alone.
class TintTo : public IntervalAction {
public:
    static TintTo* create(float seconds, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

protected:
    // The end colour from the start colour and the arguments.
    virtual void targetFromArguments();

    int m_delta[3] = {0, 0, 0};  // the arguments: a colour, or TintBy's changes
    int m_from[3] = {255, 255, 255};
    int m_to[3] = {255, 255, 255};

private:
    // The target as cast at the start, so that a frame's step casts nothing.
    Colorable* m_colorable = nullptr;
};

// Adds signed changes to each channel; the colour stays within 0..255.
class TintBy : public TintTo {
public:
    static TintBy* create(float seconds, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;

protected:
    void targetFromArguments() override;
};

// Parts one after another. A step that passes several parts finishes each in order
// (update(1), then stop()), so instant parts run exactly once.
class Sequence : public IntervalAction {
public:
    // Null when the list is empty or holds a null.
    static Sequence* create(std::initializer_list<IntervalAction*> actions);
    static Sequence* create(const std::vector<IntervalAction*>& actions);
    static Sequence* create(Array* actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // Null when a part has no reverse.
    Sequence* reverse() const override;

private:
    bool initWithActions(const std::vector<IntervalAction*>& actions);

    std::vector<IntervalAction*> m_parts;  // retained
    std::vector<int64_t> m_ends;           // each part's end, in nanoseconds from the start
    int m_current = -1;                    // the running part; those before it are finished
    bool m_lastFinished = false;
};

// Parts at once; it lasts as long as its longest part.
class Parallel : public IntervalAction {
public:
    static Parallel* create(std::initializer_list<IntervalAction*> actions);
    static Parallel* create(const std::vector<IntervalAction*>& actions);
    static Parallel* create(Array* actions);
    ~Parallel() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Parallel* clone() const override;
    Parallel* reverse() const override;

private:
    bool initWithActions(const std::vector<IntervalAction*>& actions);

    std::vector<IntervalAction*> m_parts;  // retained
    std::vector<bool> m_finished;
};

// Runs its action `times` times; each round starts where the last one's time ran out.
class Repeat : public IntervalAction {
public:
    static Repeat* create(IntervalAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    IntervalAction* getInnerAction() const { return m_inner; }

private:
    IntervalAction* m_inner = nullptr;  // retained
    unsigned m_times = 0;
    unsigned m_done = 0;
    bool m_innerRunning = false;
};

// Runs its action again and again, carrying the overshoot of each round into the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    IntervalAction* getInnerAction() const { return m_inner; }

private:
    IntervalAction* m_inner = nullptr;  // retained
};

}  // namespace engine
