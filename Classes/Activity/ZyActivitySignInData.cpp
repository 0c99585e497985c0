// The sign-in and online-time reward records.
#include "Activity/ZyActivitySignInData.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyPetHandBookHelper.h"

namespace {
// A value without text becomes an empty string, which signInRewardTypeNamed maps to
// kZySignInRewardNone, so it is treated like an unknown type.
std::string textOf(std::stringstream& ss, const Json::Value& value) {
    engine::String* text = convertValueToStr(ss, value);
    return text ? text->getString() : std::string();
}

// A card of that configuration id, loaded from its handbook entry when there is one.
ZyCardData* handBookCard(int confId) {
    ZyCardData* card = ZyCardData::createForConfId(confId);
    const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(confId);
    // Without a card the caller gets null and has to skip it; without an entry the card keeps what
    // createForConfId gave it.
    if (card && entry) card->loadData(*entry);
    return card;
}

// Ascending by key, stable; n log n, so that a calendar of any size costs no more than reading it.
void sortByKey(engine::Array* records) {
    // The unchecked casts need every element to be a ZyActivitySignInData, which holds for the
    // list that ZyActivitySignInDataList::loadData fills.
    records->sort([](engine::Object* a, engine::Object* b) {
        return static_cast<ZyActivitySignInData*>(a)->getKey() <
               static_cast<ZyActivitySignInData*>(b)->getKey();
    });
}
}  // namespace

// The match is exact and case-sensitive: "coins" gives kZySignInRewardNone. Both loaders take that
// result as a reason to leave the type and amounts alone.
ZySignInRewardType signInRewardTypeNamed(const std::string& text) {
    if (text == "HelpPointer") return kZySignInRewardHelpPoint;
    if (text == "M_Stone") return kZySignInRewardMStone;
    if (text == "PetCard") return kZySignInRewardPetCard;
    if (text == "Coins") return kZySignInRewardCoins;
    return kZySignInRewardNone;
}

ZyActivitySignInData* ZyActivitySignInData::create() {
    auto* item = new ZyActivitySignInData();
    return engine::finishCreate(item, item->init());
}

bool ZyActivitySignInData::init() {
    // The array has to exist before any loading: setPets refuses to work without it and loadData
    // adds to it directly.
    m_pets = engine::Array::create();
    return true;
}

void ZyActivitySignInData::setPets(engine::Array* pets) {
    // A refused null leaves the earlier list in place, so getPets stays non-null once init has
    // run.
    if (!ZY_ASSERT(pets && m_pets)) return;
    m_pets = pets;
}

void ZyActivitySignInData::setAmount(int type, int amount) {
    // Only the field of the given type is written; Coins with 500 sets m_coins and leaves the
    // other two. Pet cards store no amount, as their number is that of m_pets.
    switch (type) {
    case kZySignInRewardHelpPoint: m_helpPoints = amount; break;
    case kZySignInRewardMStone: m_mstones = amount; break;
    case kZySignInRewardCoins: m_coins = amount; break;
    default: break;
    }
}

void ZyActivitySignInData::loadConfig(int key, const Json::Value& item) {
    std::stringstream ss;
    // Set before the type is checked, so a day of unknown type still sorts into its calendar
    // position.
    m_key = key;
    const int type = signInRewardTypeNamed(textOf(ss, jsonMember(item, "Reward_Type")));
    if (type == kZySignInRewardNone) return;
    m_type = type;
    setAmount(type, convertValueToInt(ss, jsonMember(item, "Num")));
    if (type != kZySignInRewardPetCard) return;
    // A new array replaces the old one, so loading again does not pile up cards; a "PetId" that is
    // no array leaves the list empty.
    engine::Array* pets = engine::Array::create();
    const Json::Value& ids = jsonMember(item, "PetId");
    if (ids.isArray())
        for (const Json::Value& id : ids)
            if (ZyCardData* card = handBookCard(convertValueToInt(ss, id))) pets->addObject(card);
    setPets(pets);
}

// Expects a fresh record, since cards are appended to m_pets rather than replacing it. The result
// is true even for an unknown type, which shows only in getSignInRewardType.
bool ZyActivitySignInData::loadData(const Json::Value& answer) {
    std::stringstream ss;
    const int type = signInRewardTypeNamed(textOf(ss, jsonMember(answer, "RewardType")));
    if (type == kZySignInRewardNone) return true;
    m_type = type;
    setAmount(type, convertValueToInt(ss, jsonMember(answer, "RewardNum")));
    const Json::Value& cards = jsonMember(answer, "RewardPet");
    if (type != kZySignInRewardPetCard || !cards.isArray()) return true;
    for (const Json::Value& json : cards) {
        // Only a card object makes a card: anything else would put an empty one into the bag.
        if (!json.isObject()) continue;
        ZyCardData* card =
            ZyCardData::createForConfId(convertValueToInt(ss, jsonMember(json, "pet_conf_id")));
        if (!card) continue;
        card->loadData(json);
        // Comes after loadData so that the level is 1 whatever the card's object carried.
        card->setPetLevel(1);
        m_pets->addObject(card);
    }
    return true;
}

ZyActivitySignInDataList* ZyActivitySignInDataList::create() {
    auto* list = new ZyActivitySignInDataList();
    return engine::finishCreate(list, list->init());
}

bool ZyActivitySignInDataList::init() {
    m_days = engine::Array::create();
    return true;
}

int ZyActivitySignInDataList::GetDaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also guards the table below, which is indexed by month - 1.
    if (month < 1 || month > 12) return 31;
    // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900 has
    // 28, 2024 has 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ZyActivitySignInDataList::loadData(const Json::Value& answer) {
    std::stringstream ss;
    const time_t now = static_cast<time_t>(ZyGameContext::current()->getServerTime());
    std::tm date{};
    localtime_r(&now, &date);
    // tm_mon counts from 0 and tm_year from 1900, hence the + 1 here and the + 1900 below.
    m_month = date.tm_mon + 1;
    const int days = GetDaysInMonth(date.tm_year + 1900, m_month);
    m_signedDays = convertValueToInt(ss, jsonMember(answer, "count"));
    // Emptied first, so a reload replaces the calendar, and an answer without a "SignInConf"
    // object leaves it empty.
    m_days->removeAllObjects();
    const Json::Value& conf = jsonMember(answer, "SignInConf");
    if (conf.isObject()) {
        for (auto it = conf.begin(); it != conf.end(); ++it) {
            ZyActivitySignInData* day = ZyActivitySignInData::create();
            day->loadConfig(convertToInt(ss, it.name()), *it);
            m_days->addObject(day);
        }
    }
    // The member names are texts and come in text order, "10" before "2", so the numeric sort has
    // to precede the trimming. The loop below then drops the largest keys: 31 entries in a 30-day
    // month lose the last one.
    sortByKey(m_days);
    while (m_days->count() > static_cast<unsigned>(days)) m_days->removeLastObject();
    return true;
}

ZyOnlineRewardData* ZyOnlineRewardData::create() {
    auto* step = new ZyOnlineRewardData();
    return engine::finishCreate(step, step->init());
}

bool ZyOnlineRewardData::init() {
    // Created empty; with no setter for the list, reward items are added through getRewards.
    m_rewards = engine::Array::create();
    return true;
}
