// The frame loop.
#include "engine/Director.h"

#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/Object.h"

namespace engine {

namespace {
// Steps the game frame by frame: the clock advances, queued main-thread tasks run, the autorelease
// pool drains and the frame is counted. Work is handed in through postToMainThread, and a mutex
// guards the queue.
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
        registerPurge(&Director::purge);
    }
    return g_director;
}

void Director::purge() {
    delete g_director;
    g_director = nullptr;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) return;
    m_interval = seconds;
    // Rounds up to whole nanoseconds: 1/60 s gives 16666667. The small subtraction keeps a whole
    // value that comes out a hair high from gaining one.
    m_frameNanos = static_cast<int64_t>(std::ceil(seconds * 1e9 - 1e-6));
}

void Director::stepFrame() {
    Clock::getInstance()->advance(m_frameNanos);
    // A stopped director still advances the clock, but runs no tasks, drains nothing and counts no
    // frame.
    if (m_stopped) return;
    drainMainThreadQueue();
    AutoreleasePool::current()->drain();
    ++m_frameCount;
}

void Director::postToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(fn));
}

std::size_t Director::pendingMainThreadTasks() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

void Director::drainMainThreadQueue() {
    // Only what was queued when the frame began runs now; later posts wait a frame.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        batch.swap(m_queue);
    }
    // Runs outside the lock, so a task can call postToMainThread without deadlock.
    for (auto& fn : batch) fn();
}

}  // namespace engine
