// Layers: touch and key registration.
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

// Ties a layer's touch and key registrations to its running state. The setters store the setting
// and go to the dispatchers only while the layer runs; onEnter registers what is enabled and
// onExit takes it back.
Layer* Layer::create() {
    Layer* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    reregister();
}

// The dispatcher ignores a second registration of the same object, so the old one must go first.
// Touches claimed under the old registration are lost with it.
void Layer::reregister() {
    if (!m_touchEnabled || !isRunning()) return;
    unregisterWithTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::setKeysEnabled(bool enabled) {
    if (m_keysEnabled == enabled) return;
    m_keysEnabled = enabled;
    if (!isRunning()) return;
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    if (enabled)
        keys->addDelegate(this);
    else
        keys->removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (m_touchMode == TouchMode::OneByOne)
        dispatcher->addTargetedDelegate(this, m_touchPriority, true);
    else
        dispatcher->addStandardDelegate(this, m_touchPriority);
}

// The cast picks one of two removeDelegate overloads. The dispatcher finds handlers by whole
// object, so this also removes a standard registration.
void Layer::unregisterWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(
        static_cast<TouchDelegate*>(this));
}

// Registering before the children enter puts a child layer of equal priority ahead of this one,
// since the later registration wins ties.
void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keysEnabled) Director::getInstance()->getKeyDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) unregisterWithTouchDispatcher();
    if (m_keysEnabled) Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
