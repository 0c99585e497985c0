// Card records (pets, equipment, enemies) built from the server's card objects, and the stat curve.
#include "Global/Data/ZyCardData.h"

#include "Battle/Skill/ZySkill.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>
#include <string>

#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"

namespace {

// Turns server card objects into pet, equipment and enemy records and works out their stats by
// level. The common loader fills the shared fields; the pet and equipment loaders run it first and
// then read some of the same keys again in their own way. A pet's total is its level curve plus
// its plus points, raised by the percentages of the equipment in its slots. The pet holds its
// equipment and the equipment points back at its wearer; attaching fills only the pet's side, and
// without a wearer a piece of equipment gives no skill.
const int kPlusUnit = 1000000;

// "skill" and "l_skill" come as a skill object or as an array whose first element is one.
ZySkill* readSkill(const Json::Value& value) {
    if (value.isObject()) return ZySkill::createWithData(value);
    const Json::Value& first = jsonElement(value, 0);
    if (first.isObject()) return ZySkill::createWithData(first);
    return nullptr;
}

// Owned pets carry plus points in the millions of a stat; enemies never do.
void splitPlus(bool split, int& stat, int& plus) {
    // 3000250 becomes 3 plus points and a stat of 250. Exactly 1000000 is split too, into 1 and 0,
    // where an equipment bonus of that size stays whole.
    if (split && stat >= kPlusUnit) {
        plus = stat / kPlusUnit;
        stat %= kPlusUnit;
    }
}

}  // namespace

// Value of a stat at a level between `low` at level 1 and `high` at `maxLevel`. Type 2 rises
// evenly; type 1 gains two thirds of the rise in the first third of the levels; type 3 gains only
// one third of it in the first two thirds. Any other type stays at `low`. The level is not
// clamped, so one above the cap runs on past `high`.
int GetLevelParameter(int level, int maxLevel, int low, int high, int type) {
    float d = static_cast<float>(high) - static_cast<float>(low);
    // With a cap of 1 the divisor `f` below would be zero. Equal ends need no curve.
    if ((d > -0.001f && d < 0.001f) || maxLevel == 1) return low;
    float lo = static_cast<float>(low);
    // In float: a level cap read from an answer may be any int, INT_MIN too.
    float f = static_cast<float>(maxLevel) - 1.0f;
    float g = static_cast<float>(level);
    float value;
    // From 100 to 400 with cap 31, `d` is 300 and `f` is 30. Level 11 then gives 200 for type 2,
    // 300 for type 1 and 150 for type 3. The two branches of types 1 and 3 meet at the bend, so
    // the curve has no jump.
    switch (type) {
    case 2: value = lo + d * (g - 1) / f; break;
    case 1:
        if (g <= f / 3 + 1)
            value = lo + (2 * d / f) * (g - 1);
        else
            value = (lo + 2 * d / 3) + (d / (2 * f)) * (g - (f / 3 + 1));
        break;
    case 3:
        if (g <= 2 * f / 3 + 1)
            value = lo + (d / (2 * f)) * (g - 1);
        else
            value = (lo + d / 3) + (2 * d / f) * (g - (2 * f / 3 + 1));
        break;
    default: return low;
    }
    return ZyTruncateToInt(value);
}

// --- the common card

ZyCardData* ZyCardData::create() { return engine::finishCreate(new ZyCardData(), true); }

ZyCardData* ZyCardData::clone() const { return engine::finishCreate(new ZyCardData(*this), true); }

// The id alone picks the class: above the threshold is equipment, the threshold itself still a
// pet.
ZyCardData* ZyCardData::createForConfId(int confId) {
    if (confId > kEquipConfIdThreshold) return ZyEquipData::create();
    return ZyPetData::create();
}

// The class depends on "pet_conf_id" only; "monster_id", which loadData accepts in its place, has
// no say here. A failed load is not reported: the caller then gets the card as it was created.
ZyCardData* ZyCardData::createWithJson(const Json::Value& json) {
    std::stringstream ss;
    ZyCardData* card = createForConfId(convertValueToInt(ss, jsonMember(json, "pet_conf_id")));
    card->loadData(json);
    return card;
}

bool ZyCardData::loadData(const Json::Value& json) {
    // Returns before any field is touched, so a null, non-object or empty answer leaves the card
    // as it was.
    if (!json.isObject() || json.empty()) return false;
    std::stringstream ss;
    // Every field is rewritten: a missing key reads 0 or no text, unlike the record readers.
    auto intOf = [&](const char* key) { return convertValueToInt(ss, jsonMember(json, key)); };
    auto strOf = [&](const char* key) { return convertValueToStr(ss, jsonMember(json, key)); };

    m_confId = intOf("pet_conf_id");
    if (m_confId == 0) m_confId = intOf("monster_id");
    m_petId = strOf("pet_id");
    m_name = strOf("pet_name");
    m_looks = intOf("pet_looks");
    // A card without a look of its own is shown under its configuration id, so this must follow
    // the "monster_id" fallback above.
    if (m_looks == 0) m_looks = m_confId;
    m_level = intOf("pet_level");
    m_maxLevel = intOf("pet_max_lev");

    // The last two digits pack the properties, counted from 1 in the JSON and from 0 here. 231
    // leaves 31, whose tens digit gives property 2; a plain 3 gives 2 as well. A 0 ends up as -1.
    // ZyPetData::loadData reads the hundreds and the units.
    int profer = intOf("pet_profer") % 100;
    m_property = profer > 9 ? profer / 10 - 1 : profer - 1;

    m_rawPetType = intOf("pet_type");
    // Two digits pack two types: 52 is type 5 with second type 2.
    if (m_rawPetType > 9) {
        m_petType = m_rawPetType / 10;
        m_petType2 = m_rawPetType % 10;
    } else {
        m_petType = m_rawPetType;
    }

    // The mere presence of "monster_id" marks an enemy, whose stats may really reach millions and
    // must not be split.
    bool ownedCard = !jsonHasMember(json, "monster_id");
    m_hp = intOf("pet_hp");
    m_hpMax = intOf("pet_hp_max");
    // Only the level-one value carries plus points; the value at the top level is taken as it
    // stands.
    splitPlus(ownedCard, m_hp, m_hpPlus);
    m_atk = intOf("pet_attack");
    m_atkMax = intOf("pet_attack_max");
    splitPlus(ownedCard, m_atk, m_atkPlus);
    m_defense = intOf("pet_defense");
    m_recovery = intOf("pet_return");
    m_recoveryMax = intOf("pet_return_max");
    splitPlus(ownedCard, m_recovery, m_recoveryPlus);

    m_growthType = intOf("pet_growth_type");
    m_expIndex = intOf("pet_exp_index");
    m_experience = intOf("pet_experience");
    m_strongerExperAll = intOf("pet_stronger_exper_all");
    m_levelHasExperience = intOf("pet_level_has_experience");
    m_levelExperience = intOf("pet_level_experience");
    m_shortTags = strOf("pet_shorttags");
    m_cost = intOf("pet_decline");
    m_rarity = intOf("pet_start_lev");
    m_skill = readSkill(jsonMember(json, "skill"));
    m_leaderSkill = readSkill(jsonMember(json, "l_skill"));
    m_createTime = intOf("pet_create_time");
    m_price = intOf("pet_price");
    m_evolveCoin = intOf("pet_evolve_coin");

    // A new array for each load; adding to the old one would leave the former ids in front of the
    // new ones.
    m_evolveList = engine::Array::create();
    const Json::Value& evolve = jsonMember(json, "evolve_list");
    if (evolve.isArray()) {
        for (const Json::Value& id : evolve)
            m_evolveList->addObject(engine::Integer::create(convertValueToInt(ss, id)));
    }
    m_monsterDownTime = intOf("monster_down_time");
    m_monsterWidth = intOf("monster_width");

    const Json::Value& monsterSkills = jsonMember(json, "monster_skill_list");
    if (monsterSkills.isArray() && !monsterSkills.empty()) {
        m_monsterSkills = engine::Array::create();
        for (const Json::Value& skill : monsterSkills)
            m_monsterSkills->addObject(ZySkill::createWithData(skill));
    }

    loadDropData(json);

    const Json::Value& own = jsonMember(json, "is_own");
    // Only a text is taken here: "1" sets the flag and "0" clears it, while a number or a missing
    // key leaves it alone.
    if (own.isString()) m_own = convertToInt(ss, own.asString()) != 0;
    return true;
}

// The drop keys are parallel arrays, and element 0 of each describes the one drop kept in detail.
// The drop is a common card whatever its id, so no equipment fields are read for it.
bool ZyCardData::loadDropData(const Json::Value& json) {
    std::stringstream ss;
    m_dropCoins = convertValueToInt(ss, jsonMember(json, "monster_drop_coins_num"));
    m_dropCoinType = convertValueToInt(ss, jsonMember(json, "monster_drop_coins_type"));
    m_dropCoinBox = convertValueToInt(ss, jsonElement(jsonMember(json, "drop_coins_box_arr"), 0));
    const Json::Value& drops = jsonMember(json, "drop_pet_arr");
    if (drops.isArray() && !drops.empty()) {
        m_dropPet = ZyCardData::create();
        m_dropPet->loadData(drops[0]);
        // Must follow loadData, which writes the level from the drop's own record. The plus points
        // below replace the ones split from its stats for the same reason.
        m_dropPet->setPetLevel(
            convertValueToInt(ss, jsonElement(jsonMember(json, "drop_pet_level"), 0)));
        const Json::Value& extra = jsonMember(json, "drop_pet_extra");
        if (extra.isArray()) {
            const Json::Value& first = jsonElement(extra, 0);
            m_dropPet->setHpPlus(convertValueToInt(ss, jsonMember(first, "hp")));
            m_dropPet->setAtkPlus(convertValueToInt(ss, jsonMember(first, "attack")));
            m_dropPet->setRecoveryPlus(convertValueToInt(ss, jsonMember(first, "return")));
        }
        // Counts the whole list although only the first entry is kept: three entries give a count
        // of 3 and one card.
        m_dropPetCount = static_cast<int>(drops.size());
    }
    return true;
}

bool ZyCardData::saveData(Json::Value& json) const {
    // A null value becomes an object at the first key written; JsonCpp does not allow keys on
    // other kinds, so they are refused.
    if (!json.isNull() && !json.isObject()) return false;
    auto text = [](const engine::RefPtr<engine::String>& s) {
        return s ? s->getString() : std::string();
    };
    json["pet_id"] = text(m_petId);
    json["pet_conf_id"] = m_confId;
    json["pet_name"] = text(m_name);
    json["pet_looks"] = m_looks;
    json["pet_level"] = m_level;
    json["pet_max_lev"] = m_maxLevel;
    // Back to counting from 1: property 2 is written as 3, which loadData reads as 2 again.
    json["pet_profer"] = m_property + 1;
    json["pet_type"] = m_petType;
    json["pet_hp"] = m_hp;
    json["pet_hp_max"] = m_hpMax;
    json["pet_attack"] = m_atk;
    json["pet_attack_max"] = m_atkMax;
    json["pet_defense"] = m_defense;
    json["pet_return"] = m_recovery;
    json["pet_return_max"] = m_recoveryMax;
    json["pet_growth_type"] = m_growthType;
    json["pet_experience"] = m_experience;
    json["pet_stronger_exper_all"] = m_strongerExperAll;
    json["pet_level_has_experience"] = m_levelHasExperience;
    json["pet_level_experience"] = m_levelExperience;
    json["pet_shorttags"] = text(m_shortTags);
    json["pet_decline"] = m_cost;
    json["pet_start_lev"] = m_rarity;
    json["pet_create_time"] = m_createTime;
    json["pet_price"] = m_price;
    json["pet_evolve_coin"] = m_evolveCoin;
    json["monster_drop_coins_num"] = m_dropCoins;
    json["monster_down_time"] = m_monsterDownTime;
    json["monster_width"] = m_monsterWidth;
    // The check comes first because `json["skill"]` would by itself add the key, leaving a null
    // entry for a card without a skill.
    if (m_skill) m_skill->saveData(json["skill"]);
    if (m_leaderSkill) m_leaderSkill->saveData(json["l_skill"]);
    return true;
}

// The common card has no second property: setting is ignored and reading gives the fixed "none".
// ZyPetData brings its own pair.
void ZyCardData::setPetSubProperty(int) {}
int ZyCardData::getPetSubProperty() const { return kPetPropertyNone; }

// The level curve alone, without plus points or equipment; ZyPetData::getTotalHP adds those.
int ZyCardData::getPetHP() const { return getPetHP(m_level); }
int ZyCardData::getPetHP(int level) const {
    return GetLevelParameter(level, m_maxLevel, m_hp, m_hpMax, m_growthType);
}
int ZyCardData::getPetAtk() const { return getPetAtk(m_level); }
int ZyCardData::getPetAtk(int level) const {
    return GetLevelParameter(level, m_maxLevel, m_atk, m_atkMax, m_growthType);
}
int ZyCardData::getPetRecovery() const { return getPetRecovery(m_level); }
int ZyCardData::getPetRecovery(int level) const {
    return GetLevelParameter(level, m_maxLevel, m_recovery, m_recoveryMax, m_growthType);
}

// Top means last in the evolution list: with 11, 12, 13 only card 13 is. An empty list also counts
// as top, but no list at all does not.
bool ZyCardData::isPetEvolveTop() const {
    if (!m_evolveList) return false;
    if (m_evolveList->count() == 0) return true;
    auto* last = dynamic_cast<engine::Integer*>(m_evolveList->lastObject());
    return last && last->getValue() == m_confId;
}

// --- an owned pet

ZyPetData* ZyPetData::create() {
    auto* pet = new ZyPetData();
    return engine::finishCreate(pet, pet->init());
}

bool ZyPetData::init() {
    // Gives every slot a string object, so getEquipID has one to return before anything is loaded.
    for (auto& id : m_equipIds) id = engine::String::create("");
    return true;
}

ZyCardData* ZyPetData::clone() const { return engine::finishCreate(new ZyPetData(*this), true); }

ZyPetData::~ZyPetData() {
    for (auto& equip : m_equips) {
        // Attaching does not set the wearer, so a slot may hold equipment whose wearer is another
        // pet. Only a link to this pet is cleared, which would otherwise dangle.
        if (equip && equip->getWearer() == this) equip->setWearer(nullptr);
    }
}

bool ZyPetData::loadData(const Json::Value& json) {
    if (!ZyCardData::loadData(json)) return false;
    std::stringstream ss;
    int profer = convertValueToInt(ss, jsonMember(json, "pet_profer"));
    // The hundreds digit names the slot whose equipment supplies the second property, counted from
    // 1. 231 gives slot 1 and, from the units digit, sub property 0. 31 gives slot -1, which
    // getEquipData answers with null, so the pet's own value is used.
    m_subPropertySlot = profer / 100 - 1;
    int packed = profer % 100;
    m_subProperty = packed > 9 ? packed % 10 - 1 : kPetPropertyNone;

    // Loading restores only the ids of the equipment. The objects have to be attached afterwards
    // with addEquipData.
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        m_equips[slot] = nullptr;
        m_equipIds[slot] = engine::String::create("");
    }
    m_maxEquipCount = convertValueToInt(ss, jsonMember(json, "max_equip_count"));
    const Json::Value& equipInfo = jsonMember(json, "equip_info");
    for (unsigned i = 0; i < 2; ++i) {
        const Json::Value& entry = jsonElement(equipInfo, i);
        if (!entry.isObject()) continue;
        // The slot comes from the entry's "index", not from its place in the list; if both entries
        // name the same slot, the later one wins.
        int slot = convertValueToInt(ss, jsonMember(entry, "index"));
        if (slot != 0 && slot != 1) continue;
        engine::String* id = convertValueToStr(ss, jsonMember(entry, "equip_id"));
        m_equipIds[slot] = id ? id : engine::String::create("");
    }

    // A helper's pet brings its equipment skills along: elements 1 and 2 after its own.
    ZyPlayerData* player = ZyGameContext::current()->getPlayerData();
    engine::String* host = convertValueToStr(ss, jsonMember(json, "pet_host"));
    // A record without a host counts as someone else's. Without player data there is nothing to
    // compare with, and no carried skills are read.
    bool othersPet = player && !(host && host->isEqual(player->getRoleId()));
    if (othersPet) {
        auto readCarried = [](const Json::Value& list, engine::RefPtr<ZySkill>* into) {
            if (!list.isArray()) return;
            for (unsigned slot = 0; slot < kEquipSlots; ++slot) {
                // Element 0 is the pet's own skill, already read by the common loader, so slot 0
                // takes element 1.
                const Json::Value& skill = jsonElement(list, slot + 1);
                if (skill.isObject()) into[slot] = ZySkill::createWithData(skill);
            }
        };
        readCarried(jsonMember(json, "skill"), m_carriedSkills);
        readCarried(jsonMember(json, "l_skill"), m_carriedLeaderSkills);
    }
    return true;
}

bool ZyPetData::saveData(Json::Value& json) const { return ZyCardData::saveData(json); }

int ZyPetData::getPetSubProperty() const {
    // Equipment in the chosen slot overrides the pet's own second property; an empty slot falls
    // back to it.
    if (ZyEquipData* equip = getEquipData(m_subPropertySlot)) return equip->getPetProperty();
    return m_subProperty;
}

void ZyPetData::setPetSubProperty(int property) { m_subProperty = property; }

ZyEquipData* ZyPetData::getEquipData(int slot) const {
    if (slot < 0 || slot >= kEquipSlots) return nullptr;
    return m_equips[slot];
}

engine::String* ZyPetData::getEquipID(int slot) const {
    // Out-of-range slots are clamped, not refused as in getEquipData: -1 reads the first slot.
    slot = std::max(0, std::min(kEquipSlots - 1, slot));
    return m_equipIds[slot];
}

// Null equipment empties the slot. The equipment's wearer is not set here, and until it is,
// getEquipedSkill and getEquipedLeaderSkill give null.
bool ZyPetData::addEquipData(ZyEquipData* equip, int slot, bool asSubProperty) {
    if (slot < 0 || slot >= kEquipSlots) return false;
    if (!equip) {
        removeEquipData(slot);
        return true;
    }
    m_equips[slot] = equip;
    m_equipIds[slot] = equip->getPetId() ? equip->getPetId() : engine::String::create("");
    // Every attachment rewrites this choice, so the last one made decides which slot, if any,
    // supplies the second property.
    m_subPropertySlot = asSubProperty ? slot : -1;
    return true;
}

void ZyPetData::removeEquipData(int slot) {
    if (slot < 0 || slot >= kEquipSlots) return;
    m_equips[slot] = nullptr;
    m_equipIds[slot] = engine::String::create("");
    if (m_subPropertySlot == slot) m_subPropertySlot = -1;
}

void ZyPetData::removeEquipData(ZyEquipData* equip) {
    if (!equip) return;
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        // No early stop, since nothing prevents the same equipment from sitting in more than one
        // slot.
        if (m_equips[slot].get() == equip) removeEquipData(slot);
    }
}

namespace {
// Summed in 64 bits and clamped, as the totals are: two large negative bonuses would wrap.
template <class Equips>
int sumOfBonuses(const Equips& equips, int (ZyEquipData::*bonus)() const) {
    int64_t sum = 0;
    for (const auto& equip : equips) sum += equip ? (equip.get()->*bonus)() : 0;
    return ZyClampToInt(sum);
}
}  // namespace

int ZyPetData::getEquipHpIncrease() const {
    return sumOfBonuses(m_equips, &ZyEquipData::getHpIncrease);
}

int ZyPetData::getEquipAtkIncrease() const {
    return sumOfBonuses(m_equips, &ZyEquipData::getAtkIncrease);
}

int ZyPetData::getEquipRcovIncrease() const {
    return sumOfBonuses(m_equips, &ZyEquipData::getRecoveryIncrease);
}

namespace {
// x + x * percent / 100 in whole numbers; worked in 64 bits, since a bonus may be near a million.
int withBonus(int64_t base, int64_t percent) { return ZyClampToInt(base + base * percent / 100); }
}  // namespace

int ZyPetData::getTotalHP() const {
    // A plus point is worth 10 HP, and the percentage raises plus points too: 1000 HP with 5 plus
    // points and a 20 percent bonus gives 1050 + 210 = 1260.
    return withBonus(int64_t(getHpPlus()) * 10 + getPetHP(), getEquipHpIncrease());
}

int ZyPetData::getTotalAtk() const {
    // A plus point is worth 5 attack. The division drops the fraction: 100 with 7 plus points and
    // 10 percent gives 135 + 13 = 148.
    return withBonus(int64_t(getAtkPlus()) * 5 + getPetAtk(), getEquipAtkIncrease());
}

int ZyPetData::getTotalRecovery() const {
    // A plus point is worth 3 recovery.
    return withBonus(int64_t(getRecoveryPlus()) * 3 + getPetRecovery(), getEquipRcovIncrease());
}

ZySkill* ZyPetData::getCarriedEquipSkill(int slot) const {
    return slot >= 0 && slot < kEquipSlots ? m_carriedSkills[slot].get() : nullptr;
}

ZySkill* ZyPetData::getCarriedEquipLeaderSkill(int slot) const {
    return slot >= 0 && slot < kEquipSlots ? m_carriedLeaderSkills[slot].get() : nullptr;
}

// The n-th skill of one kind over both slots: `wanted` is that kind, `other` the other one, which
// takes up an index too unless `only` is set.
ZySkill* ZyPetData::nthEquipSkill(int n, bool only, const engine::RefPtr<ZySkill>* carried,
                                  EquipSkillGetter wanted, EquipSkillGetter other) const {
    if (n < 0 || n >= kEquipSlots) return nullptr;
    // Carried skills come first and are found by slot, whatever `only` says; for attached
    // equipment `n` counts skills instead.
    if (carried[n]) return carried[n];
    int j = 0;
    for (const auto& equip : m_equips) {
        if (!equip) continue;
        // Say the first slot gives only a skill of the other kind and the second a wanted one.
        // Index 0 then yields null and index 1 the wanted skill; with `only` set, index 0 yields
        // it. Equipment giving both kinds takes one index.
        if (ZySkill* skill = (equip.get()->*wanted)()) {
            if (j == n) return skill;
            ++j;
        } else if (!only && (equip.get()->*other)()) {
            ++j;
            // Index `n` has just gone to a skill of the other kind, so later slots cannot match.
            if (j > n) return nullptr;
        }
    }
    return nullptr;
}

ZySkill* ZyPetData::getEquipSkill(int n, bool activeOnly) const {
    return nthEquipSkill(n, activeOnly, m_carriedSkills, &ZyEquipData::getEquipedSkill,
                         &ZyEquipData::getEquipedLeaderSkill);
}

ZySkill* ZyPetData::getEquipLeaderSkill(int n, bool leaderOnly) const {
    return nthEquipSkill(n, leaderOnly, m_carriedLeaderSkills, &ZyEquipData::getEquipedLeaderSkill,
                         &ZyEquipData::getEquipedSkill);
}

// --- an equipment card

ZyEquipData* ZyEquipData::create() { return engine::finishCreate(new ZyEquipData(), true); }

ZyCardData* ZyEquipData::clone() const {
    auto* copy = new ZyEquipData(*this);
    // The copy sits in no pet's slot, so it must not claim the original's wearer.
    copy->m_wearer = nullptr;
    return engine::finishCreate(copy, true);
}

bool ZyEquipData::loadData(const Json::Value& json) {
    if (!ZyCardData::loadData(json)) return false;
    std::stringstream ss;
    // A bonus above a million carries plus points in its millions; a million itself stays whole.
    auto readBonus = [&](const char* key, const char* fallbackKey, int& bonus, auto setPlus) {
        const Json::Value& value = jsonMember(json, key);
        bonus = convertValueToInt(ss, value.isNull() ? jsonMember(json, fallbackKey) : value);
        // 2000015 means 2 plus points and a bonus of 15.
        if (bonus > kPlusUnit) {
            (this->*setPlus)(bonus / kPlusUnit);
            bonus %= kPlusUnit;
        }
    };
    readBonus("hp_increase", "pet_hp", m_hpIncrease, &ZyCardData::setHpPlus);
    readBonus("atk_increase", "pet_attack", m_atkIncrease, &ZyCardData::setAtkPlus);
    readBonus("recovery_increase", "pet_return", m_recoveryIncrease, &ZyCardData::setRecoveryPlus);
    // Equipment adds percentages, not stats of its own. The common loader may have put the same
    // "pet_hp" numbers into the curve, so both ends are zeroed and every level reads 0.
    setHpAtLevelOne(0);
    setHpAtMaxLevel(0);
    setAtkAtLevelOne(0);
    setAtkAtMaxLevel(0);
    setRecoveryAtLevelOne(0);
    setRecoveryAtMaxLevel(0);

    auto exclusive = std::make_shared<std::vector<int>>();
    const Json::Value& equipInfo = jsonMember(json, "equip_info");
    // For equipment this list holds the configuration ids of pets, unlike the slot entries under
    // the same key in a pet's record.
    const Json::Value& list = equipInfo.isNull() ? jsonMember(json, "exclusive") : equipInfo;
    if (list.isArray()) {
        for (const Json::Value& id : list) exclusive->push_back(convertValueToInt(ss, id));
    }
    m_exclusive = exclusive;
    const Json::Value& exclusiveSkill = jsonMember(json, "exclusive_skill");
    std::string which = exclusiveSkill.isString() ? exclusiveSkill.asString() : std::string();
    // Remembers the skill object itself, since givesSkill compares pointers. It has to run after
    // the common loader, which creates the skills anew.
    if (which == "l_skill")
        m_exclusiveSkill = getLeaderSkill();
    else if (which == "skill")
        m_exclusiveSkill = getSkill();
    else
        m_exclusiveSkill = nullptr;
    return true;
}

// Writes nothing, yet reports success.
bool ZyEquipData::saveData(Json::Value&) const { return true; }

bool ZyEquipData::givesSkill(ZySkill* skill) const {
    if (!m_wearer || !skill) return false;
    // A skill that is not the exclusive one works for any wearer. The exclusive one needs the
    // wearer's configuration id in the list, so an empty list gives it to nobody.
    if (skill != m_exclusiveSkill) return true;
    int wearer = m_wearer->getPetConfId();
    return std::find(m_exclusive->begin(), m_exclusive->end(), wearer) != m_exclusive->end();
}

ZySkill* ZyEquipData::getEquipedSkill() const {
    // The test runs on each call, so a change of wearer takes effect at once.
    return givesSkill(getSkill()) ? getSkill() : nullptr;
}

ZySkill* ZyEquipData::getEquipedLeaderSkill() const {
    return givesSkill(getLeaderSkill()) ? getLeaderSkill() : nullptr;
}
