// The scheduler: per-frame updates by priority and interval timers, on the virtual clock.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Selector.h"

namespace engine {

class ActionManager;
class Object;

// Anything with a per-frame update; Node implements it, other objects may too.
class Updatable {
public:
    virtual void update(float dt) = 0;

protected:
    virtual ~Updatable() = default;
};

// A repeat count that never ends.
constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Stepped first in every update.
    void setActionManager(ActionManager* manager) { m_actionManager = manager; }

    // Calls target->update(dt) every frame; lower priorities first, ties in registration order.
    // The target must implement Updatable. Scheduling again changes nothing.
    void scheduleUpdate(Object* target, int priority, bool paused);
    void unscheduleUpdate(Object* target);

    // Runs (target->*selector)(elapsed) every `interval` seconds (0: every frame), `repeat` + 1
    // times (kRepeatForever: until unscheduled), the first run after `delay` when that is above 0.
    // A timer already there for (target, selector) only gets the new interval, repeat and delay.
    void schedule(Object* target, TickSelector selector, float interval, unsigned repeat,
                  float delay, bool paused);
    void schedule(Object* target, TickSelector selector, float interval, bool paused) {
        schedule(target, selector, interval, kRepeatForever, 0.0f, paused);
    }
    void scheduleOnce(Object* target, TickSelector selector, float delay, bool paused) {
        schedule(target, selector, 0.0f, 0, delay, paused);
    }
    void unschedule(Object* target, TickSelector selector);
    // Timers and the per-frame update of one target.
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();
    bool isScheduled(Object* target, TickSelector selector) const;

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    // One frame: the action manager, the per-frame updates, then the timers target by target
    // in the order the targets were first scheduled. What is scheduled during an update waits
    // for the next one.
    void update(float dt);

private:
    struct UpdateEntry;
    struct Timer;
    struct TimerTarget;

    void runTimers(int64_t nanos);
    UpdateEntry* findUpdate(Object* target) const;
    TimerTarget* findTimers(Object* target) const;
    void removeUpdate(UpdateEntry* entry);
    void removeTimer(Timer& timer);
    // Outside an update, a target left without timers leaves at once, so that scheduling it
    // again makes it a new arrival.
    void retireIfEmpty(TimerTarget* target);
    // Drops the marked entries from the lists. Removal marks entries and takes them out of the
    // indexes at once; the lists are compacted after an update, or between updates once half of
    // them is marked, so that tearing down a large scene stays linear.
    void sweep();
    void sweepIfWorthIt();

    ActionManager* m_actionManager = nullptr;
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;      // sorted by priority, then arrival
    std::unordered_map<Object*, UpdateEntry*> m_updateIndex;  // the entries not removed
    std::vector<std::unique_ptr<TimerTarget>> m_timerTargets;
    std::unordered_map<Object*, TimerTarget*> m_timerIndex;
    std::vector<UpdateEntry*> m_walk;  // the updates of the frame, kept to spare an allocation
    std::size_t m_marked = 0;          // entries marked and not swept yet
    uint64_t m_pass = 0;  // numbers the updates; entries made during one wait for the next
    bool m_updating = false;
};

}  // namespace engine
