// Results of a won battle and a reinforcement, and the rewards collected during a battle.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <set>
#include <string>

#include "Global/Data/ZyCardData.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// The answer to a won battle: the role after it, progress, names and new cards.
class ZyBattleSuccessData : public engine::Object {
public:
    static ZyBattleSuccessData* create();
    // Reads "user_role_info" and the top-level "new_pet_list" and "new_pet_levels".
    virtual bool loadData(const Json::Value& json);

    int getRoleLevel() const { return m_roleLevel; }
    int getRoleExperience() const { return m_roleExperience; }
    int getLevelHasExperience() const { return m_levelHasExperience; }
    int getLevelExperience() const { return m_levelExperience; }
    int getRolePower() const { return m_power; }
    int getMaxPower() const { return m_maxPower; }
    int getMaxDecline() const { return m_maxDecline; }
    int getRoleCoin() const { return m_coin; }
    int getRoleMStone() const { return m_mstone; }
    int getPrincipalMapStep() const { return m_principalMapStep; }
    int getPrincipalPositionStep() const { return m_principalPositionStep; }
    int getBranchMapStep() const { return m_branchMapStep; }
    int getBranchPositionStep() const { return m_branchPositionStep; }
    int getThisBattleMapStep() const { return m_thisMapStep; }
    int getThisBattlePositionStep() const { return m_thisPositionStep; }
    int getRoleHelpPoint() const { return m_helpPoint; }
    engine::String* getMapName() const { return m_mapName; }
    engine::String* getStageName() const { return m_stageName; }
    int getFriendMax() const { return m_friendMax; }
    bool isFirstPass() const { return m_firstPass; }
    int getChapterId() const { return m_chapterId; }
    bool hasMapClearReward() const { return m_mapClearReward; }
    // Whether the answer's role record carried this key; a step array's elements are
    // "role_dung_map_step.0" and so on. A field the answer left out must not overwrite the
    // player's own.
    bool carries(const std::string& key) const { return m_carried.count(key) > 0; }
    // ZyActivityProgressData records.
    engine::Array* getTimeLimitProgress() const { return m_progress; }
    // ZyPetData or ZyEquipData records.
    engine::Array* getNewCards() const { return m_newCards; }

private:
    void readNames(const Json::Value& info);

    int m_roleLevel = 0;
    int m_roleExperience = 0;
    int m_levelHasExperience = 0;
    int m_levelExperience = 0;
    int m_power = 0;
    int m_maxPower = 0;
    int m_maxDecline = 0;
    int m_coin = 0;
    int m_mstone = 0;
    int m_principalMapStep = 0;
    int m_principalPositionStep = 0;
    int m_branchMapStep = 0;
    int m_branchPositionStep = 0;
    int m_thisMapStep = 0;
    int m_thisPositionStep = 0;
    int m_helpPoint = 0;
    engine::RefPtr<engine::String> m_mapName;
    engine::RefPtr<engine::String> m_stageName;
    int m_friendMax = 0;
    bool m_firstPass = false;
    int m_chapterId = 0;
    bool m_mapClearReward = false;
    engine::RefPtr<engine::Array> m_progress = engine::Array::create();
    engine::RefPtr<engine::Array> m_newCards = engine::Array::create();
    std::set<std::string> m_carried;
};

// The coins and cards that fallen enemies dropped in one battle.
class ZyBattleReward : public engine::Object {
public:
    static ZyBattleReward* create();
    virtual bool loadData(const Json::Value& json);

    int getCoins() const { return m_coins; }
    void setCoins(int coins) { m_coins = coins; }
    // Summed in 64 bits: the drops come from the dungeon's answer and may be anything.
    void addCoins(int coins) { m_coins = ZyClampToInt(int64_t(m_coins) + coins); }
    engine::Array* getCards() const { return m_cards; }
    void addCard(ZyCardData* card);

private:
    int m_coins = 0;
    engine::RefPtr<engine::Array> m_cards = engine::Array::create();
};

// The answer to a reinforcement.
class ZyReinforceSuccessData : public engine::Object {
public:
    static ZyReinforceSuccessData* create();
    // False, with no card, when "pet_info" holds no card.
    virtual bool loadData(const Json::Value& json);

    ZyCardData* getCard() const { return m_card; }
    int getSuccessType() const { return m_successType; }
    int getSkillLevelUp() const { return m_skillLevelUp; }

private:
    engine::RefPtr<ZyCardData> m_card;
    int m_successType = 0;
    int m_skillLevelUp = 0;
};
