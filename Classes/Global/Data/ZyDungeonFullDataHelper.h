// The battle-resume snapshot (stand-in: every record held in memory).
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Global/Data/ZyDungeonData.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// FIXME: replaced by the battle-resume snapshot with its in-battle mark, its twelve record files
// per role and the resume road. This stand-in keeps each record in memory, so that the battle
// models' calls can be checked and a resume can be set up; nothing is written.
class ZyDungeonFullDataHelper : public engine::Object, public ZySingleton<ZyDungeonFullDataHelper> {
public:
    static const int kBoardRows = 10;
    static const int kBoardColumns = 6;

    // Stand-in: the mark is set by hand.
    bool wasInBattle() const { return m_wasInBattle; }
    void setWasInBattle(bool inBattle) { m_wasInBattle = inBattle; }

    // The snapshot object the dungeon fills before a battle.
    void setBasicInfo(const Json::Value& answer) { m_snapshot["basic_info"] = answer; }
    void setDefiniteLayer(const std::vector<DEF_LAYER_INFO>& layers);
    void setSmallMonsIndex(const std::vector<std::vector<int>>& choices);
    // Stand-in: counted, not written.
    void saveBasicData() { ++m_basicSaves; }
    const Json::Value& getSnapshot() const { return m_snapshot; }
    int getBasicSaveCount() const { return m_basicSaves; }

    // The board record, row by row. Stand-in: `getStoneMatrix` gives false and leaves the board
    // untouched unless a whole record of 60 bytes is held; `setStoneMatrixRecord` puts raw bytes
    // in place, as a short or damaged file would give them.
    void recordStoneMatrix(const char board[kBoardRows][kBoardColumns]);
    bool getStoneMatrix(char board[kBoardRows][kBoardColumns]) const;
    void setStoneMatrixRecord(const std::string& bytes) { m_board = bytes; }
    int getStoneMatrixRecordCount() const { return m_boardRecords; }

    void recordPlayerHP(int hp) { m_playerHP = hp; }
    // -1 when never recorded.
    int getPlayerHP() const { return m_playerHP; }

    void recordCurrentLevel(int level) { m_level = level; }
    int getCurrentLevel() const { return m_level; }

    void addDeadMonter(int index) { m_dead.push_back(index); }
    const std::vector<int>& getDeadMonsters() const { return m_dead; }
    void setDeadMonsters(const std::vector<int>& dead) { m_dead = dead; }
    // Re-credits the drops of the listed kills to the data manager's battle reward, floor by
    // floor of its dungeon.
    void revertDeadMonters() const;

    // One value per enemy model of the array; null records nothing.
    void recordCurrentLevelEnemyHP(engine::Array* enemies);
    // Stand-in: the battle screen records its floor; here the call is only counted.
    void recordCurrentLevelEnemyHP() { ++m_enemyHPRequests; }
    int getEnemyHPRequestCount() const { return m_enemyHPRequests; }
    // With `afterAttack` each wait is stored one lower.
    void recordCurrentLevelEnemyActionWait(engine::Array* enemies, bool afterAttack);
    void recordAttackSkillCoolDownTime(const std::vector<int>& turns) { m_coolDowns = turns; }
    std::vector<int> getCurrentLevelEnemyHP() const { return m_enemyHP; }
    std::vector<int> getCurrentLevelEnemyActionWait() const { return m_enemyWaits; }
    std::vector<int> getAttackSkillCoolDownTime() const { return m_coolDowns; }
    // Stand-in: puts saved lists in place for a resume.
    void setCurrentLevelEnemyHP(const std::vector<int>& hp) { m_enemyHP = hp; }
    void setCurrentLevelEnemyActionWait(const std::vector<int>& waits) { m_enemyWaits = waits; }
    // Stand-in: the saved enemy effects, as [enemy index, factory type id, turns, damage] lists
    // under "records" and the configurations by type id under "configs".
    void getEnemyBuffEffectTime(Json::Value& records, Json::Value& configs) const {
        records = m_enemyEffects;
        configs = m_enemyEffectConfigs;
    }
    void setEnemyBuffEffectTime(const Json::Value& records, const Json::Value& configs) {
        m_enemyEffects = records;
        m_enemyEffectConfigs = configs;
    }

private:
    bool m_wasInBattle = false;
    Json::Value m_snapshot{Json::objectValue};
    int m_basicSaves = 0;
    std::string m_board;
    int m_boardRecords = 0;
    int m_playerHP = -1;
    int m_level = 0;
    std::vector<int> m_dead;
    int m_enemyHPRequests = 0;
    std::vector<int> m_enemyHP;
    std::vector<int> m_enemyWaits;
    std::vector<int> m_coolDowns;
    Json::Value m_enemyEffects{Json::arrayValue};
    Json::Value m_enemyEffectConfigs{Json::objectValue};
};
