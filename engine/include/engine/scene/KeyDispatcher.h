// The back and menu keys, delivered to every key delegate in registration order.
#pragma once

#include <vector>

namespace engine {

class KeyDelegate {
public:
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

protected:
    virtual ~KeyDelegate() = default;
};

enum class KeyCode { Back, Menu };

class KeyDispatcher {
public:
    // A second registration is ignored; additions during a dispatch wait until it is over,
    // removals take effect at once.
    void addDelegate(KeyDelegate* delegate);
    void removeDelegate(KeyDelegate* delegate);
    bool isRegistered(const KeyDelegate* delegate) const;
    // Unaffected by the touch dispatcher's switch.
    void dispatchKey(KeyCode key);

private:
    struct Entry {
        KeyDelegate* delegate;
        bool removed;
    };
    std::vector<Entry> m_delegates;
    std::vector<KeyDelegate*> m_pending;
    int m_depth = 0;
};

}  // namespace engine
