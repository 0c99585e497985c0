// Instant actions: show, hide, place, flip, remove the node, call a function.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "engine/base/Selector.h"

namespace engine {

// Lasts no time: its first step is update(1), where it acts.
class InstantAction : public IntervalAction {
public:
    InstantAction* clone() const override = 0;

protected:
    InstantAction() { initWithDuration(0); }
};

class Show : public InstantAction {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
};

class Place : public InstantAction {
public:
    static Place* create(const Point& position);
    void update(float t) override;
    Place* clone() const override { return create(m_position); }

private:
    Point m_position;
};

// Mirrors a sprite target (or shows it unmirrored); other nodes are left alone.
class FlipX : public InstantAction {
public:
    static FlipX* create(bool flip);
    void update(float t) override;
    FlipX* clone() const override { return create(m_flip); }

private:
    bool m_flip = true;
};

// Removes the node from its parent (safe: the action manager holds the node while stepping).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override { return create(m_cleanup); }

private:
    bool m_cleanup = true;
};

// Calls (target->*selector)(…). The target is not retained; the object of the fourth form is,
// until the action dies.
class CallFunction : public InstantAction {
public:
    static CallFunction* create(Object* target, VoidSelector selector);
    // Called with the node running the action.
    static CallFunction* create(Object* target, NodeSelector selector);
    static CallFunction* create(Object* target, NodeDataSelector selector, void* data);
    static CallFunction* create(Object* target, ObjectSelector selector, Object* object);
    ~CallFunction() override;
    void update(float t) override;
    CallFunction* clone() const override;
    Object* getCallTarget() const { return m_callTarget; }

private:
    enum class Form { Void, Node, NodeData, Object };
    static CallFunction* make(Form form, Object* target);

    Form m_form = Form::Void;
    Object* m_callTarget = nullptr;
    VoidSelector m_void = nullptr;
    NodeSelector m_node = nullptr;
    NodeDataSelector m_nodeData = nullptr;
    ObjectSelector m_objectSelector = nullptr;
    void* m_data = nullptr;
    Object* m_object = nullptr;  // retained
};

}  // namespace engine
