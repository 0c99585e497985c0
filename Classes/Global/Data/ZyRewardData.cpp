// Store products, reward bundles, map treasure boxes and gift-code rewards.
#include "Global/Data/ZyRewardData.h"

#include <map>
#include <string>

#include "Global/Data/ZyRecordFields.h"
#include "Global/Utils/ZyAssert.h"

using zyrecord::readInt;
using zyrecord::readText;

// Holds what the player can buy or be given. Products and gift-code rewards are read from JSON,
// while reward bundles and treasure boxes are filled through their setters, so their loaders read
// nothing and return true. The gift-code loader does the most work: it joins granted ids, card
// entries and levels into one list of cards.
ZyMaterialData* ZyMaterialData::create() {
    return engine::finishCreate(new ZyMaterialData(), true);
}

bool ZyMaterialData::loadData(const Json::Value& json) {
    std::stringstream ss;
    readInt(ss, json, "product_id", m_productId);
    readText(json, "product_name", m_name);
    readInt(ss, json, "product_mstone", m_price);
    const Json::Value& card = jsonMember(json, "pet_info");
    if (card.isObject()) m_card = ZyCardData::createWithJson(card);
    readInt(ss, json, "product_num", m_count);
    return true;
}

ZyTreasureData* ZyTreasureData::create() {
    return engine::finishCreate(new ZyTreasureData(), true);
}

bool ZyTreasureData::loadData(const Json::Value&) { return true; }

// Changes the contents and keeps the array object, so a pointer taken earlier from getPets() sees
// the new cards.
void ZyTreasureData::setPets(engine::Array* pets) {
    if (!ZY_ASSERT(m_pets)) return;
    m_pets->removeAllObjects();
    if (pets) m_pets->addObjectsFromArray(pets);
}

ZyTreasureBoxData* ZyTreasureBoxData::create() {
    return engine::finishCreate(new ZyTreasureBoxData(), true);
}

bool ZyTreasureBoxData::loadData(const Json::Value&) { return true; }

ZyCDKeyRewardData* ZyCDKeyRewardData::create() {
    return engine::finishCreate(new ZyCDKeyRewardData(), true);
}

bool ZyCDKeyRewardData::loadData(const Json::Value& rewards) {
    std::stringstream ss;
    readInt(ss, rewards, "coin", m_coin);
    readInt(ss, rewards, "mstone", m_mstone);
    readInt(ss, rewards, "helppoint", m_helpPoint);
    readInt(ss, rewards, "card", m_cardCount);

    // Each granted id names its card in "pet_info" by the id in decimal. An id granted again gets
    // a copy of its first card: reading the entry anew for each would cost ids times entry.
    m_cards->removeAllObjects();
    std::map<int, ZyCardData*> loaded;
    const Json::Value& ids = jsonMember(rewards, "pet");
    const Json::Value& infos = jsonMember(rewards, "pet_info");
    const Json::Value& levels = jsonMember(rewards, "petlevel");
    if (ids.isArray()) {
        for (unsigned i = 0; i < ids.size(); ++i) {
            int confId = convertValueToInt(ss, ids[i]);
            // A reference into the map: operator[] adds a null pointer for an id not met before,
            // so null means first seen, and assigning to it below stores the card for later
            // repeats.
            ZyCardData*& first = loaded[confId];
            ZyCardData* card = first ? first->clone() : ZyCardData::createForConfId(confId);
            if (!first) {
                card->loadData(jsonMember(infos, std::to_string(confId).c_str()));
                first = card;
            }
            int level = convertValueToInt(ss, jsonElement(levels, i));
            // Set on each card after loading or cloning, so a copy does not keep the level of its
            // first card. With ids [7, 7] and levels [3, 0], entry "7" is read once, the first
            // card gets level 3 and its clone level 1.
            card->setPetLevel(level == 0 ? 1 : level);
            m_cards->addObject(card);
        }
    }
    const Json::Value& featured = jsonMember(rewards, "card_petInfo");
    // Without this entry the field is left alone, so it is null in a fresh record.
    if (!featured.isNull()) m_featured = ZyCardData::createWithJson(featured);
    return true;
}
