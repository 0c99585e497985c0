// The player's role (stand-in: identity, level and experience, stamina, magic stones, the bag and
// the six attack teams with the current team's queries).
#pragma once

#include "Global/Data/ZyCardData.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

extern const char* const kPlayerDataUpdateNotification;  // "PlayerDataUpdateNotification"

// One attack team: five slots, slot 0 the leader. The stand-in holds its pets, so a slot never
// outlives its pet.
// FIXME: replaced by the attack team of the player record with its totals.
class ZyAtkTeam : public engine::Object {
public:
    static const int kSlots = 5;
    static ZyAtkTeam* create() { return engine::finishCreate(new ZyAtkTeam(), true); }

    // Null for an empty slot or one outside 0..4.
    ZyPetData* getPetDataAtIndex(int slot) const;
    // False when the slot already holds that pet or is outside 0..4.
    bool setPetDataAtIndex(int slot, ZyPetData* pet);

private:
    engine::RefPtr<ZyPetData> m_slots[kSlots];
};

// FIXME: replaced by the player record built from "user.getPlayer" (the whole role, the bag sort,
// the month card and the team totals); this keeps what the cards, the battle and the tutorial
// use. Setters that change a value post "PlayerDataUpdateNotification".
class ZyPlayerData : public engine::Object {
public:
    static const int kTeams = 6;
    static const int kTeamSlots = ZyAtkTeam::kSlots;
    static ZyPlayerData* create();

    engine::String* getRoleId() const { return m_roleId; }
    void setRoleId(engine::String* roleId) { m_roleId = roleId; }
    engine::String* getNickName() const { return m_nickName; }
    void setNickName(engine::String* name);

    int getRoleLevel() const { return m_level; }
    void setRoleLevel(int v) { set(m_level, v); }
    int getRoleTotoleExp() const { return m_totalExp; }
    void setRoleTotoleExp(int v) { set(m_totalExp, v); }
    int getRoleCurrentLevelExp() const { return m_levelExp; }
    void setRoleCurrentLevelExp(int v) { set(m_levelExp, v); }
    int getRoleCurrentLevelMaxExp() const { return m_levelMaxExp; }
    void setRoleCurrentLevelMaxExp(int v) { set(m_levelMaxExp, v); }
    int getRoleMStone() const { return m_mstone; }
    void setRoleMStone(int v) { set(m_mstone, v); }
    int getRolePower() const { return m_power; }
    void setRolePower(int v) { set(m_power, v); }

    // The bag: every card the player owns (pets and equipment), in order.
    engine::Array* getPetsBag() const { return m_bag; }
    void addNewPets(engine::Array* cards);
    void removePet(engine::Object* card);

    // Teams 0..5; the current one is what the queries below read.
    ZyAtkTeam* getAtkTeam(int index) const;
    int getCurrentTeamIndex() const { return m_currentTeam; }
    void setCurrentTeamIndex(int index);
    ZyAtkTeam* getCurrentTeam() const { return getAtkTeam(m_currentTeam); }
    // The current team: slot 0 the leader, 1..4 the members; null for an empty slot.
    ZyPetData* getTeamLeader() const { return getTeamPet(0); }
    ZyPetData* getTeamPet(int slot) const;
    void setTeamPetAtIndex(ZyPetData* pet, int slot);
    // Sums of `getTotalHP` and `getTotalRecovery` over the occupied slots.
    int getTeamHP() const;
    int getTeamRecover() const;

private:
    bool init();
    void set(int& field, int value);

    engine::RefPtr<engine::String> m_roleId;
    engine::RefPtr<engine::String> m_nickName;
    int m_level = 0;
    int m_totalExp = 0;
    int m_levelExp = 0;
    int m_levelMaxExp = 0;
    int m_mstone = 0;
    int m_power = 0;
    engine::RefPtr<engine::Array> m_bag;
    engine::RefPtr<engine::Array> m_teams;
    int m_currentTeam = 0;
};
