// Actions that last a time: moves, scales, fades, delays, sequences, parallels and repeats.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Array.h"
#include "engine/Geometry.h"

namespace engine {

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
    float getElapsed() const { return static_cast<float>(static_cast<double>(m_elapsedNanos) / 1e9); }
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
