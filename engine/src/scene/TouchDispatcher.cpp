// Touch dispatch: targeted delegates claim and swallow, standard delegates get the rest.
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>

namespace engine {

// Offers each touch to the targeted delegates one by one, then hands the touches that none of them
// swallowed to the standard delegates as one set. A Handler holds one registration, in one of two
// lists sorted with the lowest priority number first. A targeted delegate that returns true from
// touchBegan claims the touch, and from then on gets its moves and its end or cancel. m_depth
// counts nested events: above zero, additions wait in m_pending and removals only mark, and
// finishDispatch applies both when the outermost event is over.
struct TouchDispatcher::Handler {
    const void* key;  // the delegate's whole object, so one object registers once
    // Exactly one of targeted and standard is set, and which one decides the list the handler goes
    // into.
    TouchDelegate* targeted;
    MultiTouchDelegate* standard;
    Object* holder;  // held for the length of a call; null for a delegate that is no Object
    int priority;
    bool swallows;
    bool removed = false;
    // Touches accepted in touchBegan. Holding them means a claimed touch's address cannot be
    // reused by a new one, so comparing pointers is enough.
    std::vector<RefPtr<Touch>> claimed;

    // The casts are made once here: across a class tree they cost more than the call itself.
    Handler(TouchDelegate* t, MultiTouchDelegate* s, int p, bool swallow)
        : key(t ? dynamic_cast<const void*>(t) : dynamic_cast<const void*>(s)),
          targeted(t),
          standard(s),
          holder(t ? dynamic_cast<Object*>(t) : dynamic_cast<Object*>(s)),
          priority(p),
          swallows(swallow) {}

    bool claims(const Touch* touch) const {
        for (const auto& t : claimed)
            if (t.get() == touch) return true;
        return false;
    }
    void unclaim(const Touch* touch) {
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                      claimed.end());
    }
    // A touch whose end was never delivered (dropped while the switch was off) is forgotten
    // when its id begins again.
    void forgetStale(const Touch* touch) {
        claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                     [touch](const RefPtr<Touch>& t) {
                                         // If touch 0 ended unseen and a new Touch object begins
                                         // with id 0, the old claim has the same id but another
                                         // pointer and is dropped.
                                         return t.get() != touch && t->getID() == touch->getID();
                                     }),
                      claimed.end());
    }
};

// Defined here because destroying the unique_ptrs needs the full Handler type.
TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    add(std::unique_ptr<Handler>(new Handler(delegate, nullptr, priority, swallowsTouches)));
}

void TouchDispatcher::addStandardDelegate(MultiTouchDelegate* delegate, int priority) {
    if (!delegate) return;
    add(std::unique_ptr<Handler>(new Handler(nullptr, delegate, priority, false)));
}

// An object already registered keeps its old priority and kind, and the new handler is dropped. To
// change either, remove the delegate first.
void TouchDispatcher::add(std::unique_ptr<Handler> handler) {
    if (find(handler->key)) return;
    if (m_depth > 0) {
        m_pending.push_back(std::move(handler));
        return;
    }
    auto& list = handler->targeted ? m_targeted : m_standard;
    insertSorted(list, std::move(handler));
}

void TouchDispatcher::insertSorted(std::vector<std::unique_ptr<Handler>>& list,
                                   std::unique_ptr<Handler> handler) {
    // Before the first handler of the same or a higher priority: the later registration wins ties.
    auto pos = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Handler>& h) {
        return h->priority >= handler->priority;
    });
    // With priorities 0, 5, 5 in the list, a new 5 goes to index 1, ahead of both others.
    list.insert(pos, std::move(handler));
}

// Looks in m_pending too, so adding twice within one event registers once. Marked handlers are
// passed over, so a delegate removed during an event can be added again before it ends.
TouchDispatcher::Handler* TouchDispatcher::find(const void* key) const {
    for (const auto* list : {&m_targeted, &m_standard, &m_pending})
        for (const auto& h : *list)
            if (h->key == key && !h->removed) return h.get();
    return nullptr;
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    // Casting to const void* gives the address of the whole object, so a delegate that is of both
    // kinds has the same key through either overload.
    if (delegate) remove(dynamic_cast<const void*>(delegate));
}

void TouchDispatcher::removeDelegate(MultiTouchDelegate* delegate) {
    if (delegate) remove(dynamic_cast<const void*>(delegate));
}

// Waiting handlers are not being walked and can be erased outright; the listed ones are marked,
// and swept at once only when no event is running.
void TouchDispatcher::remove(const void* key) {
    m_pending.erase(
        std::remove_if(m_pending.begin(), m_pending.end(),
                       [key](const std::unique_ptr<Handler>& h) { return h->key == key; }),
        m_pending.end());
    for (auto* list : {&m_targeted, &m_standard}) {
        for (auto& h : *list)
            if (h->key == key) h->removed = true;
    }
    if (m_depth == 0) finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
    m_pending.clear();
    for (auto* list : {&m_targeted, &m_standard})
        for (auto& h : *list) h->removed = true;
    if (m_depth == 0) finishDispatch();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return delegate && find(dynamic_cast<const void*>(delegate));
}

bool TouchDispatcher::isRegistered(const MultiTouchDelegate* delegate) const {
    return delegate && find(dynamic_cast<const void*>(delegate));
}

// Gives the default entry for null, for an unknown delegate and for one registered as standard. A
// targeted one still waiting in m_pending counts as registered.
TouchDispatcher::TargetedEntry TouchDispatcher::targetedEntryOf(
    const TouchDelegate* delegate) const {
    TargetedEntry entry;
    const Handler* handler = delegate ? find(dynamic_cast<const void*>(delegate)) : nullptr;
    if (!handler || !handler->targeted) return entry;
    entry.registered = true;
    entry.priority = handler->priority;
    entry.swallows = handler->swallows;
    return entry;
}

void TouchDispatcher::touchesBegan(const TouchSet& touches) { dispatch(touches, Phase::Began); }
void TouchDispatcher::touchesMoved(const TouchSet& touches) { dispatch(touches, Phase::Moved); }
void TouchDispatcher::touchesEnded(const TouchSet& touches) { dispatch(touches, Phase::Ended); }
void TouchDispatcher::touchesCancelled(const TouchSet& touches) {
    dispatch(touches, Phase::Cancelled);
}

void TouchDispatcher::dispatch(const TouchSet& touches, Phase phase) {
    // With the switch off the whole event is dropped, ends and cancels included, so claims may
    // stay behind; forgetStale deals with those.
    if (!m_dispatchEvents || touches.count() == 0) return;
    ++m_depth;
    // A copy, so that swallowing a touch leaves the caller's set as it was.
    TouchSet rest = touches;
    // The lists keep their shape until the outermost event is over (additions wait, removals
    // only mark), so they are walked in place; removed handlers are skipped.
    for (Touch* touch : touches) {
        RefPtr<Touch> holdTouch(touch);
        for (const auto& entry : m_targeted) {
            Handler* h = entry.get();
            if (h->removed) continue;
            // Taken after the removed test, since the object of a removed handler may be gone. It
            // keeps the delegate alive if its own callback releases it.
            RefPtr<Object> hold(h->holder);
            bool swallow = false;
            if (phase == Phase::Began) {
                h->forgetStale(touch);
                if (h->targeted->touchBegan(touch)) {
                    h->claimed.emplace_back(touch);
                    swallow = h->swallows;
                }
            } else if (h->claims(touch)) {
                if (phase == Phase::Moved) {
                    h->targeted->touchMoved(touch);
                } else {
                    // The claim goes before the callback, so a nested event for the same touch
                    // finds none and does not deliver its end a second time. holdTouch keeps the
                    // touch alive meanwhile.
                    h->unclaim(touch);
                    if (phase == Phase::Ended)
                        h->targeted->touchEnded(touch);
                    else
                        h->targeted->touchCancelled(touch);
                }
                swallow = h->swallows;
            }
            // Handlers further down never see a swallowed touch begin, so they cannot claim it. A
            // claim that does not swallow lets the touch go on to them and to the standard
            // delegates.
            if (swallow) {
                rest.removeObject(touch);
                break;
            }
        }
    }
    // Each standard delegate gets one call with all that is left: of two touches with one
    // swallowed, a set of one. If all were swallowed there is no call.
    if (rest.count() > 0) {
        for (const auto& entry : m_standard) {
            Handler* h = entry.get();
            if (h->removed) continue;
            RefPtr<Object> hold(h->holder);
            switch (phase) {
            case Phase::Began: h->standard->touchesBegan(rest); break;
            case Phase::Moved: h->standard->touchesMoved(rest); break;
            case Phase::Ended: h->standard->touchesEnded(rest); break;
            case Phase::Cancelled: h->standard->touchesCancelled(rest); break;
            }
        }
    }
    if (--m_depth == 0) finishDispatch();
}

// Runs only at depth zero, as it changes the lists that a dispatch walks in place.
void TouchDispatcher::finishDispatch() {
    for (auto* list : {&m_targeted, &m_standard}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [](const std::unique_ptr<Handler>& h) { return h->removed; }),
                    list->end());
    }
    std::vector<std::unique_ptr<Handler>> pending;
    pending.swap(m_pending);
    // Inserted in the order they were added, so ties fall as they would outside an event: of two
    // waiting handlers with equal priority, the second ends up first.
    for (auto& h : pending) {
        auto& list = h->targeted ? m_targeted : m_standard;
        insertSorted(list, std::move(h));
    }
}

}  // namespace engine
