// A friend, an applicant, a search result or a battle helper.
#include "Global/Data/ZyFriendData.h"

#include "Global/Data/ZyRecordFields.h"

using zyrecord::readBool;
using zyrecord::readInt;
using zyrecord::readStr;

// Reads a person from a server record: ids, name, level, help state and the leader pet. loadData
// takes the plain fields and passes the first leader entry to loadLeaderPet, which builds a fresh
// pet, loads its card and fits its equipment. Nothing is ever written back.
ZyFriendData* ZyFriendData::create() { return engine::finishCreate(new ZyFriendData(), true); }

bool ZyFriendData::loadData(const Json::Value& json) {
    std::stringstream ss;
    readStr(ss, json, "user_id", m_userId);
    const Json::Value& lastLogin = jsonMember(json, "role_last_login");
    // The number is turned into decimal text, because the field is a string; a record without it
    // leaves the field alone.
    if (!lastLogin.isNull())
        m_lastLogin = engine::String::createWithFormat("%d", convertValueToInt(ss, lastLogin));
    readStr(ss, json, "role_id", m_roleId);
    const Json::Value& leader = jsonMember(json, "pet_leader_info");
    if (leader.isArray() && !leader.empty()) loadLeaderPet(leader[0]);
    readStr(ss, json, "role_nickname", m_nickName);
    readInt(ss, json, "role_level", m_roleLevel);
    readBool(ss, json, "has_help", m_hasHelped);
    readInt(ss, json, "help_type", m_helpType);
    return true;
}

void ZyFriendData::loadLeaderPet(const Json::Value& info) {
    m_leaderPet = ZyPetData::create();
    const Json::Value& basic = jsonMember(info, "pet_basic_info");
    if (basic.isObject()) m_leaderPet->loadData(basic);
    // Fitting keeps the sub-element slot the card names, so that slot's equipment gives the
    // pet's secondary element.
    int subSlot = m_leaderPet->getSubPropertySlot();
    const Json::Value& equips = jsonMember(info, "pet_equip_info");
    std::stringstream ss;
    for (unsigned i = 0; i < 2; ++i) {
        const Json::Value& entry = jsonElement(equips, i);
        const Json::Value& equipInfo = jsonMember(entry, "equip_info");
        if (!equipInfo.isObject()) continue;
        ZyEquipData* equip = ZyEquipData::create();
        equip->loadData(equipInfo);
        // The slot comes from the entry's own "index", not from its place in the list, so the
        // second entry may well fill slot 0.
        int slot = convertValueToInt(ss, jsonMember(entry, "index"));
        m_leaderPet->addEquipData(equip, slot, slot == subSlot);
    }
    // Written back last because fitting may have moved it.
    m_leaderPet->setSubPropertySlot(subSlot);
}

// Reports success though the argument stays untouched.
bool ZyFriendData::saveData(Json::Value&) const { return true; }
