// Instant actions.
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace engine {

// Performs one-off changes on a node: visibility, position, flipping, removal or a callback. Each
// create stores its arguments in a new object, and the effect happens in update, which ignores the
// progress it is given. The node actions do nothing without a target. CallFunction has one create
// per selector signature and records the chosen form, which update and clone later use to pick the
// matching member.
Show* Show::create() { return finishCreate(new Show(), true); }

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

Hide* Hide::create() { return finishCreate(new Hide(), true); }

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

Place* Place::create(const Point& position) {
    Place* p = new Place();
    p->m_position = position;
    return finishCreate(p, true);
}

void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

FlipX* FlipX::create(bool flip) {
    FlipX* f = new FlipX();
    f->m_flip = flip;
    return finishCreate(f, true);
}

void FlipX::update(float) {
    // The cast yields null for a missing target or a node that is not a Sprite, and both are left
    // alone.
    if (auto* sprite = dynamic_cast<Sprite*>(m_target)) sprite->setFlipX(m_flip);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* r = new RemoveSelf();
    r->m_cleanup = cleanup;
    return finishCreate(r, true);
}

void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParent(m_cleanup);
}

// Takes no reference on the call target, so the target must outlive the action or its last update.
CallFunction* CallFunction::make(Form form, Object* target) {
    CallFunction* c = new CallFunction();
    c->m_form = form;
    c->m_callTarget = target;
    return c;
}

CallFunction* CallFunction::create(Object* target, VoidSelector selector) {
    CallFunction* c = make(Form::Void, target);
    c->m_void = selector;
    return finishCreate(c, true);
}

CallFunction* CallFunction::create(Object* target, NodeSelector selector) {
    CallFunction* c = make(Form::Node, target);
    c->m_node = selector;
    return finishCreate(c, true);
}

CallFunction* CallFunction::create(Object* target, NodeDataSelector selector, void* data) {
    CallFunction* c = make(Form::NodeData, target);
    c->m_nodeData = selector;
    // The data pointer is passed along as it is, and clones share it; its owner must keep it
    // valid.
    c->m_data = data;
    return finishCreate(c, true);
}

CallFunction* CallFunction::create(Object* target, ObjectSelector selector, Object* object) {
    CallFunction* c = make(Form::Object, target);
    c->m_objectSelector = selector;
    c->m_object = object;
    // Held until the destructor, so the argument is still alive when the callback runs; a clone
    // takes its own reference.
    if (object) object->retain();
    return finishCreate(c, true);
}

CallFunction::~CallFunction() {
    if (m_object) m_object->release();
}

// Just the selector that matches m_form is read. A null call target or selector makes the action a
// no-op.
void CallFunction::update(float) {
    if (!m_callTarget) return;
    switch (m_form) {
    case Form::Void:
        if (m_void) (m_callTarget->*m_void)();
        break;
    case Form::Node:
        if (m_node) (m_callTarget->*m_node)(m_target);
        break;
    case Form::NodeData:
        if (m_nodeData) (m_callTarget->*m_nodeData)(m_target, m_data);
        break;
    case Form::Object:
        if (m_objectSelector) (m_callTarget->*m_objectSelector)(m_object);
        break;
    }
}

CallFunction* CallFunction::clone() const {
    switch (m_form) {
    case Form::Void: return create(m_callTarget, m_void);
    case Form::Node: return create(m_callTarget, m_node);
    case Form::NodeData: return create(m_callTarget, m_nodeData, m_data);
    case Form::Object: break;
    }
    // The Object form is handled after the switch so that every path returns a value.
    return create(m_callTarget, m_objectSelector, m_object);
}

}  // namespace engine
