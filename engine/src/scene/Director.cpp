// The scene stack and the director's part of a frame.
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/View.h"

namespace engine {

namespace {
// Keeps a stack of scenes and turns changes to it into enter, exit and cleanup calls once per
// frame. Push, replace and pop only edit m_stack; m_entered remembers the scene that last had
// onEnter. The run loop calls runFrame, which updates the scheduler and then lets switchScenes
// bring m_entered in line with the top of the stack.
Director* g_director = nullptr;
}

// g_director is set only after the constructor returns, so code run by the constructor must not
// call this or it would build a second director.
Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
        registerPurge(&Director::purge);
    }
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

void Director::purge() {
    if (!g_director) return;
    // Scenes exit while the director still stands; then nodes dying late find none.
    g_director->shutdown();
    Director* director = g_director;
    g_director = nullptr;
    delete director;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()),
      m_keyDispatcher(new KeyDispatcher()) {
    m_scheduler->setActionManager(m_actionManager.get());
    // Made here at the latest, the loop is purged after the director.
    loop()->setFrame(this);
}

Director::~Director() {
    // Peeking avoids creating a run loop during teardown, and the check leaves a frame set by
    // someone else in place.
    RunLoop* runLoop = RunLoop::peekInstance();
    if (runLoop && runLoop->getFrame() == this) runLoop->setFrame(nullptr);
}

void Director::shutdown() {
    if (m_entered) {
        // The local reference keeps the scene alive through both calls after m_entered lets go of
        // it.
        RefPtr<Scene> old = m_entered;
        m_entered = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    m_stack.clear();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_touchDispatcher->removeAllDelegates();
}

void Director::setView(View* view) { m_view = view; }

// Before a view is set this is a default Size, which layers sized from it would take on.
Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(); }

Point Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Point(); }

Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!m_stack.empty()) log("Director: runWithScene while a scene runs; pushing it");
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    m_stack.emplace_back(scene);
}

// Two replacements in one frame skip the middle scene: with A entered, replacing by B and then C
// exits A and enters C, and B never gets onEnter.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (m_stack.empty())
        m_stack.emplace_back(scene);
    else
        m_stack.back() = scene;
}

// The popped scene stays alive through m_entered if it was entered, and gets its onExit at the
// next switch.
void Director::popScene() {
    if (m_stack.empty()) return;
    m_stack.pop_back();
    if (m_stack.empty()) m_endRequested = true;
}

void Director::end() {
    m_stack.clear();
    m_endRequested = true;
    // The program is over: no answer may arrive for a request still out.
    HttpClient::purge();
}

Scene* Director::getRunningScene() const {
    return m_stack.empty() ? nullptr : m_stack.back().get();
}

void Director::switchScenes() {
    Scene* top = getRunningScene();
    if (top != m_entered.get()) {
        if (m_entered) {
            RefPtr<Scene> old = m_entered;
            m_entered = nullptr;
            old->onExit();
            // A scene covered by a push is still in the stack, so it exits without cleanup and can
            // be entered again. One popped or replaced is cleaned up.
            bool kept = std::any_of(m_stack.begin(), m_stack.end(),
                                    [&](const RefPtr<Scene>& s) { return s.get() == old.get(); });
            if (!kept) old->cleanup();
        }
        // Set before onEnter, so the scene stays referenced even if onEnter replaces or pops it.
        m_entered = top;
        if (top) top->onEnter();
    }
    // An empty stack alone is not the end, since it is also empty before the first scene. m_ended
    // makes this run once.
    if (m_stack.empty() && m_endRequested && !m_ended) {
        m_ended = true;
        HttpClient::purge();  // also when the last scene was popped
    }
}

void Director::runFrame(float dt) {
    // Scheduled callbacks run first, so a scene change they ask for happens this frame, after they
    // have returned.
    m_scheduler->update(dt);
    switchScenes();
}

}  // namespace engine
