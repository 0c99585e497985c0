// The action base.
#include "engine/scene/Action.h"

namespace engine {

// Base action whose step and update do nothing; stop clears m_target but leaves m_originalTarget
// set.
void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
