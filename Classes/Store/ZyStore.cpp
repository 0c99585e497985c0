// The store pop-ups and the magic-stone product (stand-ins).
#include "Store/ZyStore.h"

#include <sstream>

#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Store/ZyMStoneListData.h"

void ZyStore::showBuyMstoneRewardMenu(ZyTreasureData* bundle) {
    opened().push_back("showBuyMstoneRewardMenu()");
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (bundle && player) player->addNewPets(bundle->getPets());
}

bool ZyMStoneListData::loadData(const Json::Value& json) {
    if (json.isNull()) return false;
    std::stringstream ss;
    m_index = convertValueToInt(ss, jsonMember(json, "index"));
    m_price = convertValueToInt(ss, jsonMember(json, "price"));
    m_num = convertValueToInt(ss, jsonMember(json, "num"));
    engine::String* desp = convertValueToStr(ss, jsonMember(json, "desp"));
    m_desp = desp ? desp->getString() : std::string();
    return true;
}
