// The director: keeps the scene stack, owns the scheduler, the action manager and the dispatchers,
// runs its part of each frame in the run loop and passes the loop's figures and queue on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/RunLoop.h"

namespace engine {

class ActionManager;
class KeyDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

class Director : private RunLoop::Frame {
public:
    static Director* getInstance();
    // The director if one exists, without making one (for destructors running late).
    static Director* peekInstance();
    // Exits and cleans up the running scene, drops the stack and everything scheduled.
    static void purge();

    // The run loop's frame figures (see RunLoop).
    void setAnimationInterval(double seconds) { loop()->setAnimationInterval(seconds); }
    double getAnimationInterval() const { return loop()->getAnimationInterval(); }
    int64_t frameNanos() const { return loop()->frameNanos(); }
    float frameDelta() const { return loop()->frameDelta(); }
    int64_t nanosForDelta(float dt) const { return loop()->nanosForDelta(dt); }

    void stopAnimation() { loop()->stopAnimation(); }
    void startAnimation() { loop()->startAnimation(); }
    bool isAnimationStopped() const { return loop()->isAnimationStopped(); }

    void setContentScaleFactor(float factor) { loop()->setContentScaleFactor(factor); }
    float getContentScaleFactor() const { return loop()->getContentScaleFactor(); }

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
    bool hasEnded() const override { return m_ended; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeyDispatcher* getKeyDispatcher() const { return m_keyDispatcher.get(); }

    // Steps the run loop one frame: clock, (stop here when stopped or ended), main-thread
    // queue, scheduler, scene switch, autorelease pool, count.
    void stepFrame() { loop()->stepFrame(); }
    // Frames run so far (stopped frames are not counted).
    uint64_t getFrameCount() const { return loop()->getFrameCount(); }

    // The run loop's queue: thread-safe, the closure runs on the main thread at the start of the
    // next frame.
    void postToMainThread(std::function<void()> fn) { loop()->postToMainThread(std::move(fn)); }
    std::size_t pendingMainThreadTasks() const { return loop()->pendingMainThreadTasks(); }
    // The main thread is the one that made the run loop (with the director), or later the one
    // stepping its frames; callers from other threads (the Java side's callbacks) hand their
    // work over with a post.
    bool isMainThread() const { return loop()->isMainThread(); }

private:
    Director();
    ~Director() override;
    static RunLoop* loop() { return RunLoop::getInstance(); }
    // The director's part of a frame: scheduler, then scene switch.
    void runFrame(float dt) override;
    void switchScenes();
    void shutdown();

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
