// A friend, an applicant, a search result or a battle helper.
#pragma once

#include <json/value.h>

#include "Global/Data/ZyCardData.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// 1 friend, 2 adventurer, 3 union friend.
typedef int FriendType;

class ZyFriendData : public engine::Object {
public:
    static ZyFriendData* create();

    // Reads the person and its leader pet with up to two fitted equipment cards.
    virtual bool loadData(const Json::Value& json);
    // Writes nothing.
    virtual bool saveData(Json::Value& json) const;

    engine::String* getUserId() const { return m_userId; }
    engine::String* getLastLogin() const { return m_lastLogin; }
    engine::String* getRoleId() const { return m_roleId; }
    ZyPetData* getLeaderPet() const { return m_leaderPet; }
    void setLeaderPet(ZyPetData* pet) { m_leaderPet = pet; }
    engine::String* getNickName() const { return m_nickName; }
    void setNickName(engine::String* name) { m_nickName = name; }
    int getRoleLevel() const { return m_roleLevel; }
    bool hasHelped() const { return m_hasHelped; }
    FriendType getHelpType() const { return m_helpType; }
    void setHelpType(FriendType type) { m_helpType = type; }
    // Set by whoever made the record: 0 helper, 1 search result, 2 friend, 3 applicant.
    int getListKind() const { return m_listKind; }
    void setListKind(int kind) { m_listKind = kind; }

private:
    void loadLeaderPet(const Json::Value& info);

    engine::RefPtr<engine::String> m_userId;
    engine::RefPtr<engine::String> m_lastLogin;
    engine::RefPtr<engine::String> m_roleId;
    engine::RefPtr<ZyPetData> m_leaderPet;
    engine::RefPtr<engine::String> m_nickName;
    int m_roleLevel = 0;
    bool m_hasHelped = false;
    FriendType m_helpType = -1;
    int m_listKind = 4;
};
