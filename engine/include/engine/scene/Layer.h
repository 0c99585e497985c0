// A node that takes touches and keys.
#pragma once

#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TouchDelegate, public MultiTouchDelegate, public KeyDelegate {
public:
    static Layer* create();
    bool init() override;

    // Registration happens on enter, before the children enter, and ends on exit; changing
    // these while running registers again at once.
    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return m_touchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return m_touchPriority; }
    virtual void setKeysEnabled(bool enabled);
    virtual bool isKeysEnabled() const { return m_keysEnabled; }

    // One by one: a swallowing targeted delegate at the layer's priority; else a standard one.
    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    // Claims nothing by default.
    bool touchBegan(Touch* /*touch*/) override { return false; }

protected:
    Layer() = default;

private:
    void reregister();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::AllAtOnce;
    int m_touchPriority = 0;
    bool m_keysEnabled = false;
};

}  // namespace engine
