// Per-frame updates and interval timers; removals mark entries that are swept after the walk.
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// A duration counts as reached within a microsecond, so float durations do not cost a frame.
constexpr int64_t kToleranceNanos = 1000;
}  // namespace

// One target's per-frame update. It lives behind a unique_ptr, so the index and m_walk can hold
// plain pointers to it while m_updates shifts; they hold until sweep frees the marked entries.
struct Scheduler::UpdateEntry {
    Object* target;
    Updatable* updatable;
    int priority;
    bool paused;
    bool removed = false;
    // The pass in which the entry was added, or 0 when added outside a walk. An entry with the
    // current pass waits for the next update.
    uint64_t pass;
};

// One selector's timer, with times in nanoseconds. Timers are stored by value, so a pointer to one
// is no longer valid once its vector grows.
struct Scheduler::Timer {
    TickSelector selector = nullptr;
    int64_t interval = 0;
    int64_t delay = 0;
    // Runs after the first one: a repeat of 2 gives three runs, since the timer ends once timesRun
    // exceeds it.
    unsigned repeat = 0;
    int64_t elapsed = 0;
    bool firstTick = true;  // the first tick only starts the count
    // While set, the delay stands in for the interval; the first run clears it.
    bool useDelay = false;
    unsigned timesRun = 0;
    bool removed = false;
    uint64_t pass = 0;
};

// All timers of one target. Pausing is kept here, so it applies to the target's timers together.
struct Scheduler::TimerTarget {
    Object* target;
    bool paused;
    bool removed = false;
    std::vector<Timer> timers;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::UpdateEntry* Scheduler::findUpdate(Object* target) const {
    auto it = m_updateIndex.find(target);
    return it == m_updateIndex.end() ? nullptr : it->second;
}

Scheduler::TimerTarget* Scheduler::findTimers(Object* target) const {
    auto it = m_timerIndex.find(target);
    return it == m_timerIndex.end() ? nullptr : it->second;
}

// A target has at most one update entry. Calling again for a scheduled one changes neither
// priority nor pause state; unschedule it first to change the priority.
void Scheduler::scheduleUpdate(Object* target, int priority, bool paused) {
    if (!target || findUpdate(target)) return;
    Updatable* updatable = dynamic_cast<Updatable*>(target);
    if (!updatable) {
        log("Scheduler: scheduleUpdate on an object without update(dt)");
        return;
    }
    auto entry = std::unique_ptr<UpdateEntry>(
        new UpdateEntry{target, updatable, priority, paused, false, m_updating ? m_pass : 0});
    m_updateIndex[target] = entry.get();
    // Lower priorities first; a new entry goes after every entry of its own priority.
    auto pos = std::upper_bound(
        m_updates.begin(), m_updates.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(pos, std::move(entry));
}

// The index entry goes at once, so the target can be scheduled again before the sweep frees the
// old entry. Expects an entry that is not yet marked, or m_marked would count it twice.
void Scheduler::removeUpdate(UpdateEntry* entry) {
    entry->removed = true;
    m_updateIndex.erase(entry->target);
    ++m_marked;
}

void Scheduler::removeTimer(Timer& timer) {
    if (timer.removed) return;
    timer.removed = true;
    ++m_marked;
}

// Retires a target whose timers are all marked, so that a later schedule makes a new one. During a
// walk it does nothing, and sweep retires empty targets instead.
void Scheduler::retireIfEmpty(TimerTarget* tt) {
    if (m_updating || tt->removed) return;
    for (const Timer& t : tt->timers)
        if (!t.removed) return;
    tt->removed = true;
    m_timerIndex.erase(tt->target);
    ++m_marked;
}

void Scheduler::unscheduleUpdate(Object* target) {
    if (UpdateEntry* e = findUpdate(target)) removeUpdate(e);
    sweepIfWorthIt();
}

// The paused argument counts only for a target that is new here or starts afresh; one that already
// has timers keeps its own pause state.
void Scheduler::schedule(Object* target, TickSelector selector, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !selector) return;
    TimerTarget* tt = findTimers(target);
    if (!tt) {
        m_timerTargets.emplace_back(new TimerTarget{target, paused, false, {}});
        tt = m_timerTargets.back().get();
        m_timerIndex[target] = tt;
    } else if (tt->removed) {
        // Every timer of this target was unscheduled in this walk: it starts afresh.
        tt->removed = false;
        tt->paused = paused;
    }
    int64_t intervalNanos = Clock::nanosFromSeconds(interval);
    int64_t delayNanos = Clock::nanosFromSeconds(delay);
    for (Timer& t : tt->timers) {
        if (t.selector != selector || t.removed) continue;
        // The count of runs and the delay start over; the elapsed time goes on.
        t.interval = intervalNanos;
        t.repeat = repeat;
        t.delay = delayNanos;
        t.useDelay = delayNanos > 0;
        t.timesRun = 0;
        return;
    }
    Timer t;
    t.selector = selector;
    t.interval = intervalNanos;
    t.delay = delayNanos;
    t.repeat = repeat;
    // With no delay the first run waits for the interval, like the later ones.
    t.useDelay = delayNanos > 0;
    t.pass = m_updating ? m_pass : 0;
    tt->timers.push_back(t);
}

void Scheduler::unschedule(Object* target, TickSelector selector) {
    TimerTarget* tt = findTimers(target);
    if (!tt) return;
    for (Timer& t : tt->timers)
        if (t.selector == selector) removeTimer(t);
    retireIfEmpty(tt);
    sweepIfWorthIt();
}

// Drops both the timers and the update entry. The node destructor calls this, so no entry keeps a
// pointer to a dead node that a walk would still follow.
void Scheduler::unscheduleAllForTarget(Object* target) {
    if (TimerTarget* tt = findTimers(target)) {
        for (Timer& t : tt->timers) removeTimer(t);
        if (m_updating) {
            // Kept in the index: scheduled again in this walk, the target starts afresh in place.
            if (!tt->removed) ++m_marked;
            tt->removed = true;
        } else {
            retireIfEmpty(tt);
        }
    }
    if (UpdateEntry* e = findUpdate(target)) removeUpdate(e);
    sweepIfWorthIt();
}

void Scheduler::unscheduleAll() {
    for (auto& tt : m_timerTargets) {
        for (Timer& t : tt->timers) removeTimer(t);
        tt->removed = true;
    }
    for (auto& e : m_updates)
        if (!e->removed) removeUpdate(e.get());
    // sweep returns early when nothing is counted as marked; this extra mark makes it run even if
    // the loops above counted nothing.
    ++m_marked;
    if (!m_updating) sweep();
}

bool Scheduler::isScheduled(Object* target, TickSelector selector) const {
    TimerTarget* tt = findTimers(target);
    if (!tt) return false;
    for (const Timer& t : tt->timers)
        if (t.selector == selector && !t.removed) return true;
    return false;
}

// Acts only on entries that exist now. Pausing a target with nothing scheduled leaves no trace,
// which is why the schedule calls take a pause state of their own.
void Scheduler::pauseTarget(Object* target) {
    if (TimerTarget* tt = findTimers(target)) tt->paused = true;
    if (UpdateEntry* e = findUpdate(target)) e->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
    if (TimerTarget* tt = findTimers(target)) tt->paused = false;
    if (UpdateEntry* e = findUpdate(target)) e->paused = false;
}

// The timers' state answers first and the update entry's only when there are no timers. An unknown
// target counts as not paused.
bool Scheduler::isTargetPaused(Object* target) const {
    if (TimerTarget* tt = findTimers(target)) return tt->paused;
    if (UpdateEntry* e = findUpdate(target)) return e->paused;
    return false;
}

// Runs one frame in a fixed order: actions, then per-frame updates by priority, then timers.
// m_pass and m_updating are set before the actions run, so whatever an action schedules also waits
// for the next frame, and whatever it unschedules is only marked.
void Scheduler::update(float dt) {
    int64_t nanos = Director::getInstance()->nanosForDelta(dt);
    ++m_pass;
    m_updating = true;
    if (m_actionManager) m_actionManager->update(dt);

    // Entries are held by pointer, so the walk survives insertions; new ones are skipped.
    m_walk.clear();
    for (auto& e : m_updates) m_walk.push_back(e.get());
    for (UpdateEntry* e : m_walk) {
        // This test comes before the hold because the target of a removed entry may already be
        // destroyed.
        if (e->removed || e->paused || e->pass == m_pass) continue;
        RefPtr<Object> hold(e->target);
        e->updatable->update(dt);
    }

    runTimers(nanos);
    m_updating = false;
    sweep();
}

void Scheduler::runTimers(int64_t nanos) {
    // Nothing is swept during the walk, so the list can only grow and the indexes stay valid.
    // Targets added by callbacks lie beyond this count and wait for the next frame.
    std::size_t targets = m_timerTargets.size();
    for (std::size_t i = 0; i < targets; ++i) {
        TimerTarget* tt = m_timerTargets[i].get();
        if (tt->removed || tt->paused) continue;
        RefPtr<Object> hold(tt->target);
        // By index: a callback may schedule more timers on its own target.
        for (std::size_t k = 0; k < tt->timers.size(); ++k) {
            // A callback that pauses its own target also stops that target's remaining timers in
            // this frame.
            if (tt->paused) break;
            Timer* t = &tt->timers[k];
            if (t->removed || t->pass == m_pass) continue;
            if (t->firstTick) {
                t->firstTick = false;
                t->elapsed = 0;
                continue;
            }
            // With an interval of 0.1 s and frames of 0.016 s, six frames give 0.096 s and the
            // seventh 0.112 s, so the callback gets 0.112. The extra 0.012 s is not carried over,
            // and a timer runs at most once per update however long the frame was.
            t->elapsed += nanos;
            int64_t due = t->useDelay ? t->delay : t->interval;
            if (t->elapsed + kToleranceNanos < due) continue;
            float elapsedSeconds = static_cast<float>(static_cast<double>(t->elapsed) / 1e9);
            // These are settled before the call so that a callback can schedule itself again. With
            // a repeat of 0, the run makes timesRun 1, schedule sets it back to 0, and the test
            // after the call, 0 > 0, keeps the timer.
            t->elapsed = 0;
            t->useDelay = false;
            ++t->timesRun;
            TickSelector selector = t->selector;
            (tt->target->*selector)(elapsedSeconds);
            t = &tt->timers[k];  // the vector may have grown
            // Read after the call: a callback that schedules itself again gets a fresh count.
            if (t->repeat != kRepeatForever && t->timesRun > t->repeat) removeTimer(*t);
        }
    }
}

// Sweeping walks every list, so it waits until marks exceed half the entries: with 10 updates and
// 10 timer targets, the 11th mark starts it. This keeps the cost of many single removals low.
void Scheduler::sweepIfWorthIt() {
    if (!m_updating && m_marked * 2 > m_updates.size() + m_timerTargets.size()) sweep();
}

// Frees the marked entries. It must not run during a walk, which holds pointers and indexes into
// these lists.
void Scheduler::sweep() {
    if (m_marked == 0) return;
    m_marked = 0;
    m_updates.erase(
        std::remove_if(m_updates.begin(), m_updates.end(),
                       [](const std::unique_ptr<UpdateEntry>& e) { return e->removed; }),
        m_updates.end());
    for (auto& tt : m_timerTargets) {
        auto& timers = tt->timers;
        timers.erase(
            std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.removed; }),
            timers.end());
        // A target that lost its last timer during the walk was not retired then, so it is retired
        // here.
        if (timers.empty()) tt->removed = true;
    }
    m_timerTargets.erase(std::remove_if(m_timerTargets.begin(), m_timerTargets.end(),
                                        [this](const std::unique_ptr<TimerTarget>& tt) {
                                            if (!tt->removed) return false;
                                            // A target retired between updates may be in the index
                                            // again anew.
                                            auto it = m_timerIndex.find(tt->target);
                                            // The entry is erased only if it still points at this
                                            // target record; otherwise the new record's timers
                                            // could no longer be found.
                                            if (it != m_timerIndex.end() && it->second == tt.get())
                                                m_timerIndex.erase(it);
                                            return true;
                                        }),
                         m_timerTargets.end());
}

}  // namespace engine
