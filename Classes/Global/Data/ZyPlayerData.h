// The player's role (stand-in: the role id only).
#pragma once

#include "engine/base/Object.h"
#include "engine/base/Values.h"

// FIXME: replaced by the player record built from "user.getPlayer" (role, bag, teams and
// setters that post "PlayerDataUpdateNotification"); the card records need only the role id.
class ZyPlayerData : public engine::Object {
public:
    static ZyPlayerData* create() { return engine::finishCreate(new ZyPlayerData(), true); }

    engine::String* getRoleId() const { return m_roleId; }
    void setRoleId(engine::String* roleId) { m_roleId = roleId; }

private:
    engine::RefPtr<engine::String> m_roleId;
};
