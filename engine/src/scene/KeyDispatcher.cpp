// Key dispatch.
#include "engine/scene/KeyDispatcher.h"

#include <algorithm>

#include "engine/base/Object.h"

namespace engine {

// Hands a key press to the registered delegates in the order they were added: Back calls
// keyBackClicked, any other key keyMenuClicked. Delegates may add or remove delegates from inside
// these callbacks. m_depth counts nested dispatches; while it is above zero, additions wait in
// m_pending and removals only mark entries, so the indexes of a running walk stay valid. The
// outermost dispatch then drops the marked entries and appends the waiting ones.
bool KeyDispatcher::isRegistered(const KeyDelegate* delegate) const {
    for (const Entry& e : m_delegates)
        if (e.delegate == delegate && !e.removed) return true;
    return std::find(m_pending.begin(), m_pending.end(), delegate) != m_pending.end();
}

void KeyDispatcher::addDelegate(KeyDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    if (m_depth > 0)
        m_pending.push_back(delegate);
    else
        m_delegates.push_back(Entry{delegate, false});
}

void KeyDispatcher::removeDelegate(KeyDelegate* delegate) {
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), delegate), m_pending.end());
    for (Entry& e : m_delegates)
        if (e.delegate == delegate) e.removed = true;
    if (m_depth == 0)
        m_delegates.erase(std::remove_if(m_delegates.begin(), m_delegates.end(),
                                         [](const Entry& e) { return e.removed; }),
                          m_delegates.end());
}

void KeyDispatcher::dispatchKey(KeyCode key) {
    ++m_depth;
    std::size_t count = m_delegates.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_delegates[i].removed) continue;
        KeyDelegate* delegate = m_delegates[i].delegate;
        // Keeps a delegate that is an Object alive should its callback drop the last other
        // reference; for one that is not, the cast gives null and nothing is held.
        RefPtr<Object> hold(dynamic_cast<Object*>(delegate));
        if (key == KeyCode::Back)
            delegate->keyBackClicked();
        else
            delegate->keyMenuClicked();
    }
    if (--m_depth == 0) {
        m_delegates.erase(std::remove_if(m_delegates.begin(), m_delegates.end(),
                                         [](const Entry& e) { return e.removed; }),
                          m_delegates.end());
        for (KeyDelegate* d : m_pending) m_delegates.push_back(Entry{d, false});
        m_pending.clear();
    }
}

}  // namespace engine
