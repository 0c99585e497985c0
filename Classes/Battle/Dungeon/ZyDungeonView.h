// The dungeon on screen: the floor counter, the line of the current floor's enemy nodes and the
// target lock.
#pragma once

#include <vector>

#include "Battle/Dungeon/ZyBattleCountInfo.h"
#include "Battle/Dungeon/ZyDungeonBackGround.h"
#include "Battle/Dungeon/ZyEnemyNode.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Layer.h"

// What the dungeon controller hears of its view.
class ZyDungeonViewObserver {
public:
    virtual ~ZyDungeonViewObserver() = default;
    virtual void DungeonView_nextEnemyTeamAppear() = 0;
};

class ZyDungeonView : public engine::Layer, public engine::Colorable, public ZyEnemyNodeObserver {
public:
    static const int kAreaWidth = 640;
    static const int kAreaHeight = 413;
    static const int kLineY = 100;
    static constexpr float kNextTeamDelay = 1.8f;
    static const int kCounterZOrder = 5;

    static ZyDungeonView* create(ZyDungeonModel* model);

    void setObserver(ZyDungeonViewObserver* observer) { m_observer = observer; }
    // Replaces the enemy nodes with the current floor's, laid out in one line.
    void nextEnemyTeam();
    // The floor banner, then the new floor after 1.8 s.
    void runNextEnemyTeamAnimation();
    // The counter slides through with the current floor.
    void showBattleInfo();
    ZyBattleCountInfo* getBattleCountInfo() const { return m_counter; }
    ZyDungeonBackGround* getBackGround() const { return m_background; }
    // The node at `index` of the current floor; none outside it.
    ZyEnemyNode* getBattleEnemyNode(int index) const;
    ZyEnemyNode* createEnemyNodeForIndex(int index);
    // The view and its floor counter stop together, so a story shown over the battle holds the
    // counter's slide and the fight does not begin under it.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // The x of each node of a line of monster widths, the first centred on the spare room.
    static std::vector<int> lineOffsets(const std::vector<int>& widths);

    void ZyEnemyNode_nodeClicked(ZyEnemyNode* node) override;
    void ZyEnemyNode_nodeDied(ZyEnemyNode* node) override;

    void setColor(const engine::Color3& color) override { m_background->setColor(color); }
    const engine::Color3& getColor() const override { return m_background->getColor(); }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyDungeonView() = default;
    bool initWithModel(ZyDungeonModel* model);

    ZyDungeonModel* m_model = nullptr;
    ZyDungeonViewObserver* m_observer = nullptr;
    ZyDungeonBackGround* m_background = nullptr;
    ZyBattleCountInfo* m_counter = nullptr;
    std::vector<engine::RefPtr<ZyEnemyNode>> m_nodes;
};
