// The run loop: steps frames on the virtual clock and holds the main-thread queue, the frame count
// and length and the content scale factor.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

template <class T>
class Singleton;

class RunLoop {
public:
    // What a frame runs between the main-thread queue and the autorelease pool: the director's
    // scheduler and scene switch. Its owner registers it and takes it back before it goes.
    class Frame {
    public:
        virtual ~Frame() = default;
        virtual void runFrame(float dt) = 0;
        // True once the program ended: frames then only move the clock.
        virtual bool hasEnded() const = 0;
    };

    // Made before anything that posts to its queue from another thread (the HTTP client, the
    // director) and so purged after it: a worker never posts to a loop that is gone.
    static RunLoop* getInstance();
    // The loop if one exists, without making one.
    static RunLoop* peekInstance();
    // Drops the queue unrun.
    static void purge();

    // Not owned; null lets go. A loop without a frame still runs the queue and the pool.
    void setFrame(Frame* frame) { m_frame = frame; }
    Frame* getFrame() const { return m_frame; }

    // Seconds per frame; a frame lasts this interval rounded up to whole nanoseconds.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_interval; }
    int64_t frameNanos() const { return m_frameNanos; }
    float frameDelta() const { return static_cast<float>(m_frameNanos) / 1e9f; }
    // The whole nanoseconds a dt stands for: the frame's exact length for the frame's own dt.
    int64_t nanosForDelta(float dt) const;

    void stopAnimation() { m_stopped = true; }
    void startAnimation() { m_stopped = false; }
    bool isAnimationStopped() const { return m_stopped; }

    // Pixels per point of images (default 1): texture point sizes divide by it.
    void setContentScaleFactor(float factor) {
        if (factor > 0) m_contentScaleFactor = factor;
    }
    float getContentScaleFactor() const { return m_contentScaleFactor; }

    // Runs one frame: clock; when stopped or ended, nothing more; main-thread queue; the
    // registered frame (scheduler, scene switch); autorelease pool; the count.
    void stepFrame();
    // Frames run so far (stopped and ended frames are not counted).
    uint64_t getFrameCount() const { return m_frameCount; }
    bool hasEnded() const { return m_frame && m_frame->hasEnded(); }

    // Thread-safe: the closure runs on the main thread at the start of the next frame.
    void postToMainThread(std::function<void()> fn);
    std::size_t pendingMainThreadTasks() const;
    // The main thread is the one that made the loop, or later the one stepping its frames.
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread.load(); }

private:
    friend class Singleton<RunLoop>;
    RunLoop();
    ~RunLoop();
    void drainMainThreadQueue();

    double m_interval = 1.0 / 60.0;
    int64_t m_frameNanos = 16666667;
    bool m_stopped = false;
    float m_contentScaleFactor = 1.0f;
    uint64_t m_frameCount = 0;
    Frame* m_frame = nullptr;
    std::atomic<std::thread::id> m_mainThread;
    mutable std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace engine
