// One enemy of the current floor on screen.
#include "Battle/Dungeon/ZyEnemyNode.h"

ZyEnemyNode* ZyEnemyNode::create(int index, ZyPetModel* unit) {
    auto* node = new ZyEnemyNode();
    return engine::finishCreate(node, node->initWithPetModel(index, unit));
}

bool ZyEnemyNode::initWithPetModel(int index, ZyPetModel* unit) {
    if (!engine::Node::init() || !unit) return false;
    m_index = index;
    m_unit = unit;
    if (unit->getPetData()) m_width = unit->getPetData()->getMonsterWidth();
    unit->setObserver(this);
    return true;
}

ZyEnemyNode::~ZyEnemyNode() {
    if (m_unit && m_unit->getObserver() == this) m_unit->setObserver(nullptr);
}

void ZyEnemyNode::click() {
    if (m_dead || !m_observer) return;
    m_observer->ZyEnemyNode_nodeClicked(this);
}

void ZyEnemyNode::petDiedNotify() {
    if (m_dead) return;
    m_dead = true;
    if (m_observer) m_observer->ZyEnemyNode_nodeDied(this);
}

void ZyEnemyNode::petDropEggNotify(int, int) { petDiedNotify(); }

void ZyEnemyNode::petDropCoinBoxNotify() { petDiedNotify(); }
