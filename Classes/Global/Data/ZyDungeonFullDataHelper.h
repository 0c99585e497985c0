// The battle-resume snapshot: the in-battle mark and the twelve record files of a role.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Global/Data/ZyDungeonData.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

class ZyBattleReward;
class ZyFriendData;
class ZySkillEffects;

// The battle models write their pieces of a running battle here as it goes; at login the entry
// road asks whether a battle was interrupted and the data manager resumes it from here. Files are
// named after the role id, which must be a plain decimal number: any other id makes no path, so
// nothing is written or read for it. Every file is replaced whole through a temporary renamed
// into place, so a kill in mid-write leaves the old record.
class ZyDungeonFullDataHelper : public engine::Object, public ZySingleton<ZyDungeonFullDataHelper> {
public:
    static const int kBoardRows = 10;
    static const int kBoardColumns = 6;

    enum RecordFile : int {
        kRecordBasicData = 0,
        kRecordStoneMatrix,
        kRecordPlayerHP,
        kRecordCurrentLevel,
        kRecordDeadMonsters,
        kRecordEnemyHP,
        kRecordEnemyActionWait,
        kRecordSkillCoolDown,
        kRecordEnemyBuff,
        kRecordEnemyBuffConfig,
        kRecordPlayerBuff,
        kRecordPlayerBuffConfig,
        kRecordFileCount,
    };

    // The user default that marks a running battle: the role id, "No" otherwise.
    static const char* const kInBattleKey;

    // The path of record file n in the document directory; empty when there is no plain role id
    // (isPlainRoleId) as suffix, nor a player record with one to take it from, or no document
    // directory.
    std::string recordFileName(int n);
    const std::string& getRoleSuffix() const { return m_roleSuffix; }

    // True stores the player's role id ("Yes" without one) as the mark and, unless the battle is
    // being resumed, empties the per-battle lists: kills, enemy HP and waits, team HP and the two
    // effect records, so nothing of an earlier battle is restored into this one. False stores
    // "No". Both flush the user defaults.
    void setInBattle(bool inBattle);
    // True when the mark holds the player's role id and all twelve records are there whole:
    // files of their sizes and JSON that parses. Makes the role id the suffix.
    bool wasInBattle();

    // The snapshot object the dungeon fills before a battle.
    void setBasicInfo(const Json::Value& answer) { m_snapshot["basic_info"] = answer; }
    void setDefiniteLayer(const std::vector<DEF_LAYER_INFO>& layers);
    void setSmallMonsIndex(const std::vector<std::vector<int>>& choices);
    // The last helper list; `selectHelper` stores its entry with that role id as "helper".
    void setHelpList(const Json::Value& list) { m_helpList = list; }
    void selectHelper(const std::string& roleId);
    // Writes the snapshot object; false when it could not be written.
    bool saveBasicData();
    const Json::Value& getSnapshot() const { return m_snapshot; }

    // The board, row by row. `getStoneMatrix` gives false and leaves the board untouched unless
    // the record holds exactly 60 bytes.
    void recordStoneMatrix(const char board[kBoardRows][kBoardColumns]);
    bool getStoneMatrix(char board[kBoardRows][kBoardColumns]);
    // How many boards were recorded in this run.
    int getStoneMatrixRecordCount() const { return m_boardRecords; }

    void recordPlayerHP(int hp);
    // -1 when missing.
    int getPlayerHP();

    // Also kept as the current floor.
    void recordCurrentLevel(int level);
    // 0 when missing.
    int getCurrentLevel();
    int getCurrentFloor() const { return m_currentFloor; }

    // Appends one kill: the enemy's index within its floor.
    void addDeadMonter(int index);
    std::vector<int> getDeadMonsters();
    // Re-credits the drops of the listed kills to the battle reward, floor by floor of the
    // dungeon; nothing without either.
    void revertDeadMonters(ZyDungeonData* dungeon, ZyBattleReward* reward);

    // One value per enemy model of the array; null records nothing.
    void recordCurrentLevelEnemyHP(engine::Array* enemies);
    // Asks the running screen, when it is the battle screen, to record its floor (through the UI
    // port); each call is counted.
    void recordCurrentLevelEnemyHP();
    int getEnemyHPRequestCount() const { return m_enemyHPRequests; }
    // With `afterAttack` each wait is stored one lower.
    void recordCurrentLevelEnemyActionWait(engine::Array* enemies, bool afterAttack);
    void recordAttackSkillCoolDownTime(const std::vector<int>& turns);
    std::vector<int> getCurrentLevelEnemyHP();
    std::vector<int> getCurrentLevelEnemyActionWait();
    std::vector<int> getAttackSkillCoolDownTime();

    // Every effect of every enemy model: [enemy index, factory type id, turns, damage], and each
    // factory type id's configuration once. With `afterAttack` the turns are stored one lower.
    void recordEnemyBuffEffectTime(engine::Array* enemies, bool afterAttack);
    // The saved records as lists, and the configurations by type id (an object).
    void getEnemyBuffEffectTime(Json::Value& records, Json::Value& configs);
    // The team's lasting effects (kinds 14..27 with a turn or more left): [factory type id, turns]
    // and the configurations as above; null records nothing.
    void recordPlayerBuffEffectTime(ZySkillEffects* effects);
    void getPlayerBuffEffectTime(Json::Value& records, Json::Value& configs);

    // Reads the snapshot object back and rebuilds its dungeon into `dungeon` and its helper
    // (null when the battle was fought without one); false, with nothing changed, when the
    // object cannot be read.
    bool readBasicData(ZyDungeonData* dungeon, engine::RefPtr<ZyFriendData>& helper);

private:
    friend class engine::Singleton<ZyDungeonFullDataHelper>;
    ZyDungeonFullDataHelper() = default;

    bool writeRecord(int n, const std::string& bytes);
    // False when the file is missing or cannot be read.
    bool readRecord(int n, std::string& bytes);
    void writeInts(int n, const std::vector<int>& values);
    // The whole 4-byte values of the file; empty when missing.
    std::vector<int> readInts(int n);
    // The record parsed; false (and `root` null) when missing or unparsable.
    bool readJsonRecord(int n, Json::Value& root);
    // Whether all twelve files are there whole.
    bool recordsAreWhole();

    std::string m_roleSuffix;
    int m_currentFloor = 0;
    Json::Value m_snapshot{Json::objectValue};
    Json::Value m_helpList;
    int m_enemyHPRequests = 0;
    int m_boardRecords = 0;
};
