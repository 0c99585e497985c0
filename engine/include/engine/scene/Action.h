// The base of timed and instant actions that nodes run through the action manager.
#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets it; the manager calls it when the action is added.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is finished by an enclosing action.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // One frame of `dt` seconds.
    virtual void step(float dt);
    // Progress from 0 to 1.
    virtual void update(float t);
    // A fresh copy that runs apart from this one; autoreleased.
    virtual Action* clone() const = 0;
    // The action run backwards, or null when it has none; autoreleased.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    // The target given to startWithTarget; kept after stop.
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

}  // namespace engine
