// The player's role (stand-in: the role id, the stamina and the current team).
#pragma once

#include "Global/Data/ZyCardData.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// FIXME: replaced by the player record built from "user.getPlayer" (role, bag, six teams and
// setters that post "PlayerDataUpdateNotification"); the card records need only the role id, the
// battle the stamina and the current team's queries.
class ZyPlayerData : public engine::Object {
public:
    static const int kTeamSlots = 5;

    static ZyPlayerData* create() { return engine::finishCreate(new ZyPlayerData(), true); }

    engine::String* getRoleId() const { return m_roleId; }
    void setRoleId(engine::String* roleId) { m_roleId = roleId; }
    int getRolePower() const { return m_power; }
    void setRolePower(int power) { m_power = power; }

    // The current team: slot 0 the leader, 1..4 the members; null for an empty slot.
    ZyPetData* getTeamLeader() const { return getTeamPet(0); }
    ZyPetData* getTeamPet(int slot) const {
        return slot >= 0 && slot < kTeamSlots ? m_team[slot].get() : nullptr;
    }
    void setTeamPetAtIndex(ZyPetData* pet, int slot) {
        if (slot >= 0 && slot < kTeamSlots) m_team[slot] = pet;
    }
    // Sums of `getTotalHP` and `getTotalRecovery` over the occupied slots.
    int getTeamHP() const {
        int sum = 0;
        for (const auto& pet : m_team)
            if (pet) sum += pet->getTotalHP();
        return sum;
    }
    int getTeamRecover() const {
        int sum = 0;
        for (const auto& pet : m_team)
            if (pet) sum += pet->getTotalRecovery();
        return sum;
    }

private:
    engine::RefPtr<engine::String> m_roleId;
    int m_power = 0;
    engine::RefPtr<ZyPetData> m_team[kTeamSlots];
};
