// The run loop.
#include "engine/platform/RunLoop.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/platform/Clock.h"

namespace engine {

RunLoop* RunLoop::getInstance() { return Singleton<RunLoop>::instance(); }

RunLoop* RunLoop::peekInstance() { return Singleton<RunLoop>::peek(); }

void RunLoop::purge() { Singleton<RunLoop>::purge(); }

RunLoop::RunLoop() : m_mainThread(std::this_thread::get_id()) {}

RunLoop::~RunLoop() = default;

void RunLoop::setAnimationInterval(double seconds) {
    if (seconds <= 0) return;
    m_interval = seconds;
    m_frameNanos = static_cast<int64_t>(std::ceil(seconds * 1e9 - 1e-6));
}

int64_t RunLoop::nanosForDelta(float dt) const {
    return dt == frameDelta() ? m_frameNanos : Clock::nanosFromSeconds(dt);
}

void RunLoop::stepFrame() {
    m_mainThread = std::this_thread::get_id();
    Clock::getInstance()->advance(m_frameNanos);
    if (m_stopped || hasEnded()) return;
    drainMainThreadQueue();
    // Read after the queue: a closure may have let the frame go.
    if (m_frame) m_frame->runFrame(frameDelta());
    AutoreleasePool::current()->drain();
    ++m_frameCount;
}

void RunLoop::postToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(fn));
}

std::size_t RunLoop::pendingMainThreadTasks() const {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

void RunLoop::drainMainThreadQueue() {
    // Only what was queued when the frame began runs now; later posts wait a frame.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        batch.swap(m_queue);
    }
    for (auto& fn : batch) fn();
}

}  // namespace engine
