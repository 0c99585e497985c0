// The notification centre.
#include "engine/base/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Object.h"

namespace engine {

// Delivers named notifications by calling a member function on each registered target, with an
// optional filter on the sender. Entries are shared pointers, so a post can walk a snapshot while
// its handlers add or remove observers, and the removed flag carries a removal into that snapshot.
NotificationCenter* NotificationCenter::getInstance() {
    return Singleton<NotificationCenter>::instance();
}

void NotificationCenter::purge() { Singleton<NotificationCenter>::purge(); }

void NotificationCenter::addObserver(Object* target, NotificationSelector selector,
                                     const std::string& name, Object* sender) {
    // One entry per target and name: a second registration is ignored even if its selector or
    // sender differs.
    if (!target || !selector || hasObserver(target, name)) return;
    m_observers.push_back(std::make_shared<Observer>(Observer{target, selector, name, sender}));
}

void NotificationCenter::removeObserver(Object* target, const std::string& name) {
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            // A post in progress holds the entry in its snapshot and skips it from now on.
            (*it)->removed = true;
            m_observers.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Object* target) {
    int removed = 0;
    // Marking comes first because the flag serves twice: it stops posts in progress and picks the
    // entries to erase below.
    for (auto& o : m_observers) {
        if (o->target == target) {
            o->removed = true;
            ++removed;
        }
    }
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                      m_observers.end());
    return removed;
}

bool NotificationCenter::hasObserver(Object* target, const std::string& name) const {
    for (auto& o : m_observers)
        if (o->target == target && o->name == name) return true;
    return false;
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    // An observer added by a handler is not in this copy, so it first hears the next post.
    std::vector<std::shared_ptr<Observer>> snapshot = m_observers;
    for (auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        // An entry with a null sender accepts any object.
        if (o->sender && o->sender != object) continue;
        // The reference held here keeps the target alive if its own handler drops the last other
        // one.
        RefPtr<Object> hold(o->target);
        (o->target->*(o->selector))(object);
    }
}

}  // namespace engine
