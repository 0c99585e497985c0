// The player's role as the client keeps it between server answers, and its attack teams.
#pragma once

#include <json/value.h>

#include <cstdint>

#include "Global/Utils/ZyNumbers.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

class ZyCardData;
class ZyPetData;

// Posted by the role setters when a value changes, with the record as its object; never while a
// record loads, and once at the end of a hold (ZyPlayerNoticeHold).
extern const char* const kPlayerDataUpdateNotification;  // "PlayerDataUpdateNotification"

// One attack team of five pet slots, slot 0 the leader.
class ZyAtkTeam : public engine::Object {
public:
    static constexpr int kSlots = 5;
    static ZyAtkTeam* create();

    // False when the slot already holds that pet; a slot outside 0..4 fails the internal check
    // and stores nothing.
    virtual bool setPetDataAtIndex(int slot, ZyPetData* pet);
    // The slot's pet while it is still in the player's bag, else null (and null outside 0..4);
    // with no player record, the pet as stored.
    virtual ZyPetData* getPetDataAtIndex(int slot) const;

    bool isPetInAttackTeam(const ZyCardData* pet) const;
    // How many slots hold a pet of that configuration id.
    int petIndexNumInAttackTeam(int confId) const;
    int getTeamCost() const;
    int getTeamHP() const;
    int getTeamRecover() const;
    // The team's attack in an element: a pet of that element adds its attack (times 1.1 when its
    // secondary element is the same), a pet whose secondary element it is adds 0.3 of it.
    int getTeamPropertyAttack(int element) const;
    int getTeamWaterAttack() const { return getTeamPropertyAttack(0); }
    int getTeamFireAttack() const { return getTeamPropertyAttack(1); }
    int getTeamWoodAttack() const { return getTeamPropertyAttack(2); }
    int getTeamLightAttack() const { return getTeamPropertyAttack(3); }
    int getTeamDarkAttack() const { return getTeamPropertyAttack(4); }

private:
    // Held, so that a pet removed from the bag never leaves a dangling slot; the slot then reads
    // empty.
    engine::RefPtr<ZyPetData> m_slots[kSlots];
};

class ZyPlayerData : public engine::Object {
public:
    static constexpr int kTeams = 6;
    static constexpr int kTeamSlots = ZyAtkTeam::kSlots;
    // The bag's configured maximum; "role_bag_max_conf" replaces it.
    static int sm_role_bag_max_conf;

    static ZyPlayerData* create();

    // Builds the record from the answer of "user.getPlayer"; false when it holds no
    // "user_role_info" object.
    virtual bool loadData(const Json::Value& answer);
    // Writes nothing.
    virtual bool saveData(Json::Value& json) const;

    // Fields stored silently.
    virtual int getPrincipal_LineMapStep() const { return m_principalMapStep; }
    virtual void setPrincipal_LineMapStep(int v) { m_principalMapStep = v; }
    virtual int getPrincipal_LinePositionStep() const { return m_principalPositionStep; }
    virtual void setPrincipal_LinePositionStep(int v) { m_principalPositionStep = v; }
    virtual int getBranch_LineMapStep() const { return m_branchMapStep; }
    virtual void setBranch_LineMapStep(int v) { m_branchMapStep = v; }
    virtual int getBranch_LinePositionStep() const { return m_branchPositionStep; }
    virtual void setBranch_LinePositionStep(int v) { m_branchPositionStep = v; }
    virtual bool getIsOpenBranchLineMap() const { return m_branchMapOpen; }
    virtual void setIsOpenBranchLineMap(bool v) { m_branchMapOpen = v; }
    // The month card's deadline, in server-clock seconds.
    virtual int getMonthCardRemainTime() const { return m_monthCardDeadline; }
    virtual void setMonthCardRemainTime(int v) { m_monthCardDeadline = v; }
    virtual int getMonthCardMstoneDaily() const { return m_monthCardMstoneDaily; }
    virtual void setMonthCardMstoneDaily(int v) { m_monthCardMstoneDaily = v; }
    virtual int getMonthCardRebornFree() const { return m_monthCardRebornFree; }
    virtual void setMonthCardRebornFree(int v) { m_monthCardRebornFree = v; }
    virtual int getMonthCardBigPowerFree() const { return m_monthCardBigPowerFree; }
    virtual void setMonthCardBigPowerFree(int v) { m_monthCardBigPowerFree = v; }
    virtual int getOnlineRewardsCount() const { return m_onlineRewardsCount; }
    virtual void setOnlineRewardsCount(int v) { m_onlineRewardsCount = v; }
    virtual bool getBigPowerState() const { return m_bigPowerOn; }
    virtual void setBigPowerState(bool v) { m_bigPowerOn = v; }
    // The big-power boost's deadline.
    virtual int getBigPowerRemainTime() const { return m_bigPowerDeadline; }
    virtual void setBigPowerRemainTime(int v) { m_bigPowerDeadline = v; }
    // The claim counters of the three daily gifts (magic stones, help points, equipment).
    virtual int getActivity_Mstone() const { return m_activityMstone; }
    virtual void setActivity_Mstone(int v) { m_activityMstone = v; }
    virtual int getActivity_HelpPoint() const { return m_activityHelpPoint; }
    virtual void setActivity_HelpPoint(int v) { m_activityHelpPoint = v; }
    virtual int getActivity_Equip() const { return m_activityEquip; }
    virtual void setActivity_Equip(int v) { m_activityEquip = v; }
    virtual bool getActivity_SignIn() const { return m_activitySignIn; }
    virtual void setActivity_SignIn(bool v) { m_activitySignIn = v; }

    // Role values whose setters post kPlayerDataUpdateNotification when the value changes.
    engine::String* getNickName() const { return m_nickName; }
    // Null does nothing; any name replaces the old one and notifies.
    void setNickName(engine::String* name);
    int getRoleLevel() const { return m_level; }
    void setRoleLevel(int v) { setNotifying(m_level, v); }
    int getRoleTotoleExp() const { return m_totalExp; }
    void setRoleTotoleExp(int v) { setNotifying(m_totalExp, v); }
    int getRoleCurrentLevelExp() const { return m_levelExp; }
    void setRoleCurrentLevelExp(int v) { setNotifying(m_levelExp, v); }
    int getRoleCurrentLevelMaxExp() const { return m_levelMaxExp; }
    // The experience still needed for the next level, as the head bar and the result screen show
    // it; worked in 64 bits, since both figures come from the server.
    int getRoleExpToNextLevel() const {
        return ZyClampToInt(int64_t(m_levelMaxExp) - int64_t(m_levelExp));
    }
    void setRoleCurrentLevelMaxExp(int v) { setNotifying(m_levelMaxExp, v); }
    int getRolePowerMax() const { return m_powerMax; }
    void setRolePowerMax(int v) { setNotifying(m_powerMax, v); }
    // The time from which stamina regeneration counts.
    int getPowerTime() const { return m_powerDate; }
    void updatePowerTime(int v) { setNotifying(m_powerDate, v); }
    int getRoleGil() const { return m_coins; }
    void setRoleGil(int v) { setNotifying(m_coins, v); }
    int getRoleMStone() const { return m_mstone; }
    void setRoleMStone(int v) { setNotifying(m_mstone, v); }
    int getRolePower() const { return m_power; }
    // Kept at or below the maximum; falling from the maximum restarts the stamina date.
    void setRolePower(int v);

    // Values stored as read.
    engine::String* getRoleId() const { return m_roleId; }
    void setRoleId(engine::String* roleId) { m_roleId = roleId; }
    engine::String* getUserId() const { return m_userId; }
    int getUnionContribution() const { return m_unionContribution; }
    int getUnionId() const { return m_unionId; }
    int getRoleBagMax() const { return m_bagMax; }
    void setRoleBagMax(int v) { m_bagMax = v; }
    int getDefenseId() const { return m_defenseId; }
    int getRegisterTime() const { return m_registerTime; }
    int getLastLogin() const { return m_lastLogin; }
    int getRoleHelpPoint() const { return m_helpPoints; }
    void setRoleHelpPoint(int v) { m_helpPoints = v; }
    int getMaxFriendsNum() const { return m_friendMax; }
    void setMaxFriendsNum(int v) { m_friendMax = v; }
    int getHasFriendsNum() const { return m_friendCount; }
    void setHasFriendsNum(int v) { m_friendCount = v; }
    int getRoleGoldSoul() const { return m_goldSouls; }
    void setRoleGoldSoul(int v) { m_goldSouls = v; }
    int getRoleSilverSoul() const { return m_silverSouls; }
    void setRoleSilverSoul(int v) { m_silverSouls = v; }
    int getMaxDeclineNum() const { return m_teamCostLimit; }
    void setMaxDeclineNum(int v) { m_teamCostLimit = v; }
    int getIsFirstBuyMstone() const { return m_firstBuyMstone; }
    void setIsFirstBuyMstone(int v) { m_firstBuyMstone = v; }
    int getBigPowerBuffer() const { return m_bigPowerBuffer; }
    int getBigPowerSecondsLeft() const { return m_bigPowerSecondsLeft; }
    int getHasFirstChargePet() const { return m_firstChargePet; }
    int getHasFreshmanGift() const { return m_freshmanGift; }
    // ZyActivityProgressData records; ZyTreasureBoxData records.
    engine::Array* getActivityProgress() const { return m_activityProgress; }
    // Replaces the contents of the activity-progress list; null does nothing.
    void setActivityProgress(engine::Array* progress);
    engine::Array* getMapBoxes() const { return m_mapBoxes; }

    // The bag: ZyPetData and ZyEquipData in bag order.
    engine::Array* getPetsBag() const { return m_bag; }
    ZyCardData* getPet(int index) const;
    ZyCardData* getPetData(int confId) const;
    ZyCardData* getPetData(const engine::String* cardId) const;
    int getSameIDPetNum(int confId) const;
    // The first card of that id in bag order that is in no slot of the current team and whose
    // card id is none of the given cards'; null when none.
    ZyCardData* getDifferentPetData(int confId, const engine::Array* excluded) const;
    // Append and re-sort the bag; null does nothing.
    void addNewPet(ZyCardData* card);
    void addNewPets(engine::Array* cards);
    // Remove without re-sorting; a team slot of a removed pet then reads empty.
    void removePet(engine::Object* card);
    void removePets(engine::Array* cards);
    // Heap-sorts the bag by the data manager's sort type, then moves the current team's pets
    // and then every team's pets to the front when asked; during the tutorial's second half its
    // three pets lead.
    void sortAllPetsData(bool currentTeamFirst, bool allTeamsFirst);
    // The card the reinforcement screen has open, held; null otherwise. The material grid reads
    // it to offer equipment only for an equipment card.
    ZyCardData* getReinforceTarget() const { return m_reinforceTarget; }
    void setReinforceTarget(ZyCardData* card);

    // Teams 0..5; the queries without a team index read the current team.
    ZyAtkTeam* getAtkTeam(int index) const;
    int getCurrentTeamIndex() const { return m_currentTeam; }
    // An index outside 0..5 is ignored.
    void setCurrentTeamIndex(int index) {
        if (index >= 0 && index < kTeams) m_currentTeam = index;
    }
    ZyAtkTeam* getCurrentTeam() const { return getAtkTeam(m_currentTeam); }
    int getTeamCost() const { return getTeamCostByTeamIndex(m_currentTeam); }
    int getTeamHP() const { return getTeamHPByTeamIndex(m_currentTeam); }
    int getTeamRecover() const { return getTeamRecoverByTeamIndex(m_currentTeam); }
    ZyPetData* getTeamLeader() const { return getTeamLeaderByTeamIndex(m_currentTeam); }
    ZyPetData* getTeamPet(int slot) const { return getTeamPetByTeamNo(m_currentTeam, slot); }
    bool setTeamPetAtIndex(ZyPetData* pet, int slot);
    bool isPetInAttackTeam(const ZyCardData* pet) const;
    int petIndexNumInAttackTeam(int confId) const;
    bool isPetInAllAttackTeam(const ZyCardData* pet) const;
    // Every team slot holding `old` holds `pet` instead (a reinforced or evolved card's new
    // record); nothing happens without a pet or when `old` is in no team.
    void replacePetInAllAttackTeams(const ZyCardData* old, ZyPetData* pet);
    int getTeamCostByTeamIndex(int team) const;
    int getTeamHPByTeamIndex(int team) const;
    int getTeamRecoverByTeamIndex(int team) const;
    int getTeamWaterAttackByTeamIndex(int team) const;
    int getTeamFireAttackByTeamIndex(int team) const;
    int getTeamWoodAttackByTeamIndex(int team) const;
    int getTeamLightAttackByTeamIndex(int team) const;
    int getTeamDarkAttackByTeamIndex(int team) const;
    ZyPetData* getTeamLeaderByTeamIndex(int team) const;
    ZyPetData* getTeamPetByTeamNo(int team, int slot) const;

    // True while the server time is before the month card's deadline.
    bool hasMonthCard() const;

    // One-time tips: a pending tip is cleared by false, which reports it to the server.
    bool getFreshmanToPetlist() const { return m_tips[0]; }
    bool getFreshmanToReinforce() const { return m_tips[1]; }
    bool getFreshmanToEvolve() const { return m_tips[2]; }
    bool getFreshmanToTeam() const { return m_tips[3]; }
    bool getFreshmanToInfodetail() const { return m_tips[4]; }
    bool getFreshmanToEquip() const { return m_tips[5]; }
    void setFreshmanToPetlist(bool v) { clearTip(0, v); }
    void setFreshmanToReinforce(bool v) { clearTip(1, v); }
    void setFreshmanToEvolve(bool v) { clearTip(2, v); }
    void setFreshmanToTeam(bool v) { clearTip(3, v); }
    void setFreshmanToInfodetail(bool v) { clearTip(4, v); }
    void setFreshmanToEquip(bool v) { clearTip(5, v); }

    // While held, the role setters store without posting; the last release posts once when any
    // of them changed a value, so that a change of several values is seen whole.
    void holdNotices() { ++m_noticeHolds; }
    void releaseNotices();

private:
    static constexpr int kTips = 6;

    bool init();
    void setNotifying(int& field, int value);
    void noticeChange();
    void clearTip(int tip, bool value);
    void loadRole(const Json::Value& role, const Json::Value& purchase);
    void loadMapBoxes(const Json::Value& boxes);
    void loadBag(const Json::Value& bag);
    void loadTeams(const Json::Value& teams);
    void linkEquipment();
    void applyTutorialStep(int step);
    void moveToFront(bool (ZyPlayerData::*inTeam)(const ZyCardData*) const);

    int m_principalMapStep = 0;
    int m_principalPositionStep = 0;
    int m_branchMapStep = 0;
    int m_branchPositionStep = 0;
    bool m_branchMapOpen = true;
    int m_monthCardDeadline = 0;
    int m_monthCardMstoneDaily = 0;
    int m_monthCardRebornFree = 0;
    int m_monthCardBigPowerFree = 0;
    int m_onlineRewardsCount = 0;
    bool m_bigPowerOn = false;
    int m_bigPowerDeadline = 0;
    int m_activityMstone = 0;
    int m_activityHelpPoint = 0;
    int m_activityEquip = 0;
    bool m_activitySignIn = false;
    int m_noticeHolds = 0;
    bool m_noticeWaiting = false;
    bool m_loading = false;
    engine::RefPtr<engine::String> m_roleId;
    engine::RefPtr<engine::String> m_userId;
    engine::RefPtr<engine::Array> m_activityProgress;
    engine::RefPtr<engine::Array> m_mapBoxes;
    engine::RefPtr<engine::String> m_nickName;
    int m_level = 0;
    int m_totalExp = 0;
    int m_levelExp = 0;
    int m_levelMaxExp = 0;
    int m_power = 0;
    int m_powerMax = 0;
    int m_coins = 0;
    int m_mstone = 0;
    int m_unionContribution = 0;
    int m_unionId = 0;
    int m_bagMax = 0;
    int m_defenseId = 0;
    int m_registerTime = 0;
    int m_lastLogin = 0;
    int m_helpPoints = 0;
    int m_friendMax = 0;
    int m_friendCount = 0;
    int m_goldSouls = 0;
    int m_silverSouls = 0;
    int m_teamCostLimit = 0;
    int m_firstBuyMstone = 0;
    int m_bigPowerBuffer = 0;
    int m_bigPowerSecondsLeft = 0;
    int m_firstChargePet = 0;
    int m_freshmanGift = 0;
    int m_powerDate = 0;
    engine::RefPtr<engine::Array> m_bag;
    engine::RefPtr<engine::Array> m_teams;
    int m_currentTeam = 0;
    engine::RefPtr<ZyCardData> m_reinforceTarget;
    bool m_tips[kTips] = {true, true, true, true, true, true};
};

// Holds a record's notices for a scope: the change it makes is posted once, when it ends.
class ZyPlayerNoticeHold {
public:
    explicit ZyPlayerNoticeHold(ZyPlayerData* player) : m_player(player) {
        if (m_player) m_player->holdNotices();
    }
    ~ZyPlayerNoticeHold() {
        if (m_player) m_player->releaseNotices();
    }
    ZyPlayerNoticeHold(const ZyPlayerNoticeHold&) = delete;
    ZyPlayerNoticeHold& operator=(const ZyPlayerNoticeHold&) = delete;

private:
    engine::RefPtr<ZyPlayerData> m_player;
};
