// Hands touches to targeted delegates by priority, then to standard delegates.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Touch.h"

namespace engine {

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Lower priorities first; on a tie the later registration first. A delegate that is
    // already registered (either kind) is ignored: the first registration stands until removed.
    // During an event, additions wait until it is over.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(MultiTouchDelegate* delegate, int priority);
    // Takes effect at once, even during an event.
    void removeDelegate(TouchDelegate* delegate);
    void removeDelegate(MultiTouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    bool isRegistered(const MultiTouchDelegate* delegate) const;
    // How a targeted delegate stands registered, one waiting for the end of an event included.
    struct TargetedEntry {
        bool registered = false;
        int priority = 0;
        bool swallows = false;
    };
    TargetedEntry targetedEntryOf(const TouchDelegate* delegate) const;

    // The global switch: while off, events are dropped, not queued.
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    void touchesBegan(const TouchSet& touches);
    void touchesMoved(const TouchSet& touches);
    void touchesEnded(const TouchSet& touches);
    void touchesCancelled(const TouchSet& touches);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;

    void dispatch(const TouchSet& touches, Phase phase);
    void add(std::unique_ptr<Handler> handler);
    void insertSorted(std::vector<std::unique_ptr<Handler>>& list,
                      std::unique_ptr<Handler> handler);
    void remove(const void* key);
    Handler* find(const void* key) const;
    void finishDispatch();

    std::vector<std::unique_ptr<Handler>> m_targeted;
    std::vector<std::unique_ptr<Handler>> m_standard;
    std::vector<std::unique_ptr<Handler>> m_pending;
    bool m_dispatchEvents = true;
    int m_depth = 0;
};

}  // namespace engine
