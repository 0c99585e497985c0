// The director: runs frames on the virtual clock and owns the main-thread queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class Director {
public:
    static Director* getInstance();
    static void purge();

    // Seconds per frame; a frame lasts this interval rounded up to whole nanoseconds.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }
    int64_t frameNanos() const { return m_frameNanos; }
    float frameDelta() const { return static_cast<float>(m_frameNanos) / 1e9f; }

    void stopAnimation() { m_stopped = true; }
    void startAnimation() { m_stopped = false; }
    bool isAnimationStopped() const { return m_stopped; }

    // Pixels per point of images (default 1): texture point sizes divide by it.
    void setContentScaleFactor(float factor) { if (factor > 0) m_contentScaleFactor = factor; }
    float getContentScaleFactor() const { return m_contentScaleFactor; }

    // Runs one frame: clock, main-thread queue, scheduler, scene switch, autorelease pool.
    void stepFrame();
    // Frames run so far (stopped frames are not counted).
    uint64_t getFrameCount() const { return m_frameCount; }

    // Thread-safe: the closure runs on the main thread at the start of the next frame.
    void postToMainThread(std::function<void()> fn);
    std::size_t pendingMainThreadTasks() const;

private:
    void drainMainThreadQueue();

    double m_interval = 1.0 / 60.0;
    int64_t m_frameNanos = 16666667;
    bool m_stopped = false;
    float m_contentScaleFactor = 1.0f;
    uint64_t m_frameCount = 0;
    mutable std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace engine
