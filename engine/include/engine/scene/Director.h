// The director: runs frames on the virtual clock, keeps the scene stack and owns the scheduler,
// the action manager, the dispatchers and the main-thread queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class ActionManager;
class KeyDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

class Director {
public:
    static Director* getInstance();
    // The director if one exists, without making one (for destructors running late).
    static Director* peekInstance();
    // Exits and cleans up the running scene, drops the stack and everything scheduled.
    static void purge();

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

    // The view gives the window size; retained.
    void setView(View* view);
    View* getView() const { return m_view; }
    // The window in points: the design size.
    Size getWinSize() const;
    Point getVisibleOrigin() const;
    Size getVisibleSize() const;

    // The scene stack changes at once; the old scene exits (and is cleaned up, when it left the
    // stack) and the new one enters in step 5 of a frame: the same frame when asked from the
    // main-thread queue or the scheduler, else the next one.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Popping the last scene ends the program.
    void popScene();
    void end();
    // The top of the stack, entered or about to enter; null when there is none.
    Scene* getRunningScene() const;
    unsigned getSceneCount() const { return static_cast<unsigned>(m_stack.size()); }
    // True once the program ended: frames then only move the clock.
    bool hasEnded() const { return m_ended; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeyDispatcher* getKeyDispatcher() const { return m_keyDispatcher.get(); }

    // Runs one frame: clock, (stop here when stopped), main-thread queue, scheduler, scene
    // switch, autorelease pool.
    void stepFrame();
    // Frames run so far (stopped frames are not counted).
    uint64_t getFrameCount() const { return m_frameCount; }

    // Thread-safe: the closure runs on the main thread at the start of the next frame.
    void postToMainThread(std::function<void()> fn);
    std::size_t pendingMainThreadTasks() const;
    // The main thread is the one that made the director, or later the one stepping its frames;
    // callers from other threads (the Java side's callbacks) hand their work over with a post.
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread.load(); }

private:
    Director();
    ~Director();
    void drainMainThreadQueue();
    void switchScenes();
    void shutdown();

    double m_interval = 1.0 / 60.0;
    int64_t m_frameNanos = 16666667;
    bool m_stopped = false;
    float m_contentScaleFactor = 1.0f;
    uint64_t m_frameCount = 0;
    std::atomic<std::thread::id> m_mainThread;
    mutable std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;

    RefPtr<View> m_view;
    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_entered;  // the scene that has entered, until step 5 switches
    bool m_endRequested = false;
    bool m_ended = false;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeyDispatcher> m_keyDispatcher;
};

}  // namespace engine
