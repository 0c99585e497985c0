// One enemy of the current floor on screen: its unit's observer, its width and its target mark.
#pragma once

#include "Battle/Model/ZyPetModel.h"
#include "engine/scene/Node.h"

class ZyEnemyNode;

// What the dungeon view hears of its enemy nodes.
class ZyEnemyNodeObserver {
public:
    virtual ~ZyEnemyNodeObserver() = default;
    virtual void ZyEnemyNode_nodeClicked(ZyEnemyNode* node) = 0;
    virtual void ZyEnemyNode_nodeDied(ZyEnemyNode* node) = 0;
};

class ZyEnemyNode : public engine::Node, public ZyPetDataObserver {
public:
    // The node of the unit at `index` of the floor; it becomes the unit's observer.
    static ZyEnemyNode* create(int index, ZyPetModel* unit);
    ~ZyEnemyNode() override;

    int getIndex() const { return m_index; }
    ZyPetModel* getPetModel() const { return m_unit; }
    int getMonsterWidth() const { return m_width; }
    void setObserver(ZyEnemyNodeObserver* observer) { m_observer = observer; }
    void setTriggerShare(int share) { m_triggerShare = share; }
    int getTriggerShare() const { return m_triggerShare; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The tap that locks or unlocks this enemy as the team's target.
    void click();

    void petDiedNotify() override;
    void petDropEggNotify(int startLevel, int plusSum) override;
    void petDropCoinBoxNotify() override;
    bool isDead() const { return m_dead; }

private:
    ZyEnemyNode() = default;
    bool initWithPetModel(int index, ZyPetModel* unit);

    int m_index = -1;
    engine::RefPtr<ZyPetModel> m_unit;
    ZyEnemyNodeObserver* m_observer = nullptr;
    int m_width = 0;
    int m_triggerShare = 255;
    bool m_selected = false;
    bool m_dead = false;
};
