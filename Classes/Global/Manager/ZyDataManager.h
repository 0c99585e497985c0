// The one data manager (stand-in: the player record only).
#pragma once

#include "Global/Data/ZyPlayerData.h"
#include "Global/Utils/ZySingleton.h"

// FIXME: replaced by the data manager of the server request road (requests, answer handlers,
// timers, the login identity and the user switches); the records need only the player record.
class ZyDataManager : public engine::Object, public ZySingleton<ZyDataManager> {
public:
    // Null until the player's data has arrived.
    ZyPlayerData* getPlayerData() const { return m_playerData; }
    void setPlayerData(ZyPlayerData* player) { m_playerData = player; }

private:
    engine::RefPtr<ZyPlayerData> m_playerData;
};
