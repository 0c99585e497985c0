// The enemies' side of the battle: the team's hits on them, their turn and the floor changes.
#pragma once

#include <vector>

#include "Battle/Dungeon/ZyDungeonView.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/ZyController.h"
#include "engine/scene/Colorable.h"

// What the battle screen hears of the dungeon.
class ZyDungeonControllerObserver {
public:
    virtual ~ZyDungeonControllerObserver() = default;
    virtual void DungeonController_enemyAttack(ZyPetModel* unit, float delay) = 0;
    virtual void DungeonController_stoneBoardReady() = 0;
    virtual void DungeonController_NextLevelAppear() = 0;
    virtual void DungeonController_dungeonComplete() = 0;
};

// A target of a hit: its index in the floor and the world centre of its node.
struct ZyEnemyTarget {
    int index;
    engine::Point point;
};

class ZyDungeonController : public ZyController,
                            public engine::Colorable,
                            public ZyDungeonViewObserver {
public:
    static constexpr float kStepPause = 0.2f;
    static constexpr float kFloorDelay = 1.0f;
    static constexpr float kFloorDelayWithDrops = 2.0f;
    static const char* const kBossMusic;

    // The argument is not used.
    static ZyDungeonController* create(int unused = 0);

    // The model (from the data manager's dungeon) and the view, made on first call; a resumed
    // battle runs an enemy turn without countdown at once.
    engine::Node* getView() override;
    ZyDungeonView* getDungeonView() { return static_cast<ZyDungeonView*>(getView()); }
    ZyDungeonModel* getModel() const { return m_model; }
    void setObserver(ZyDungeonControllerObserver* observer) { m_observer = observer; }

    void DungeonView_nextEnemyTeamAppear() override;
    // Set by the battle screen for the span of an enemy turn after a board refresh: no wait
    // counts down.
    virtual bool getIs_AllStoneClear() const { return m_boardRefresh; }
    virtual void setIs_AllStoneClear(bool refresh) { m_boardRefresh = refresh; }

    void defendAttack(int slot, ZyDamageStruct* damage, int index, bool sub);
    void defendSkillAttack(int slot, ZySkillEffect* effect, int index);
    std::vector<ZyEnemyTarget> getDefendAttackMonsters(ZySkillEffect* effect);
    std::vector<ZyEnemyTarget> getAllMonsters(ZySkillEffect* effect);
    std::vector<ZyEnemyTarget> getDefendAttackMonsters(bool sub, ZyDamageStruct* damage,
                                                       ZyPetModel* unit);
    std::vector<ZyEnemyTarget> getAllMonsters(bool sub, ZyDamageStruct* damage);

    // The enemies' turn: ticks, waits, behaviours and strikes 0.2 s apart, then the end check.
    void finishAttackAction(bool countdown);
    // 2 while enemies remain; 0 or 1 start the floor change or the victory after 1 s (2 s with
    // drops). The victory is started once; later checks only answer 1.
    int checkGoNextLevel();
    // The floor's arrival; nothing while a floor change already under way will show it.
    void showNextLevelTeam();

    void setColor(const engine::Color3& color) override { getDungeonView()->setColor(color); }
    const engine::Color3& getColor() const override {
        return m_view ? m_view->getColor() : m_white;
    }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyDungeonController() = default;
    std::vector<ZyEnemyTarget> withPoints(const std::vector<int>& indexes);
    void finishOneActionStep(engine::Object* unit);
    void startAttackStep(engine::Object* unit);
    void enemyAttackActionCallback(engine::Object* unit);
    void finishCheckActionCallback();
    void goNextLevelCallback();
    void dungeonCompleteCallback();

    ZyDungeonControllerObserver* m_observer = nullptr;
    engine::RefPtr<ZyDungeonModel> m_model;
    engine::RefPtr<ZyDungeonView> m_view;
    bool m_boardRefresh = false;
    bool m_floorChanging = false;
    bool m_complete = false;
    engine::Color3 m_white{255, 255, 255};
};
