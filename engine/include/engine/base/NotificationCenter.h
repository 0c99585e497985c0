// Named notifications delivered to (target, selector) observers in registration order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Selector.h"

namespace engine {

class Object;

// Observers are not retained; each is held only while it is being called. A post walks the
// observers registered when it starts: one added meanwhile waits for the next post, one removed
// meanwhile is not called after its removal.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    static void purge();

    // With a sender, only posts of that object reach the observer. The same target and name a
    // second time is ignored: the first registration stands.
    void addObserver(Object* target, NotificationSelector selector, const std::string& name,
                     Object* sender = nullptr);
    void removeObserver(Object* target, const std::string& name);
    // The number of registrations removed.
    int removeAllObservers(Object* target);
    // Calls each matching observer with `object`.
    void postNotification(const std::string& name, Object* object = nullptr);

    bool hasObserver(Object* target, const std::string& name) const;
    std::size_t observerCount() const { return m_observers.size(); }

private:
    struct Observer {
        Object* target;
        NotificationSelector selector;
        std::string name;
        Object* sender;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
