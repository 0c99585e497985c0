// Cards and bags for the pet screens' tests: pets and equipment written as the server's card
// records, teams and worn equipment, loaded into a player record the data manager holds.
#pragma once

#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"

namespace testpets {

const char* const kRoleId = "1001";
// Plus points travel in the millions of a stat.
const int kPlusUnit = 1000000;

// One card record; give ids as numbers, which break ties in the bag order. Pets get level 1 of 10,
// cost 1, pet type 1, water, and no equipment slots unless told otherwise; equipment cards
// (configuration ids above 10000) no bonus.
class Card {
public:
    static Card pet(const std::string& id, int confId) { return Card(id, confId); }
    static Card equip(const std::string& id, int confId) { return Card(id, confId); }

    Card& level(int level, int maxLevel) {
        json["pet_level"] = level;
        json["pet_max_lev"] = maxLevel;
        return *this;
    }
    Card& cost(int cost) {
        json["pet_decline"] = cost;
        return *this;
    }
    // -1 for no second type.
    Card& type(int first, int second = -1) {
        json["pet_type"] = second < 0 ? first : first * 10 + second;
        return *this;
    }
    // Elements 0..4; -1 for no sub-element.
    Card& element(int mainElement, int subElement = -1) {
        m_main = mainElement;
        m_sub = subElement;
        return profer();
    }
    // The slot (0 or 1) whose equipment gives the sub-element; -1 for the pet's own.
    Card& subFromSlot(int slot) {
        m_subSlot = slot;
        return profer();
    }
    // Stats at level 1 and at the top level, linear growth.
    Card& stats(int hp, int hpMax, int atk, int atkMax, int rec, int recMax) {
        m_hp = hp;
        m_atk = atk;
        m_rec = rec;
        json["pet_hp_max"] = hpMax;
        json["pet_attack_max"] = atkMax;
        json["pet_return_max"] = recMax;
        json["pet_growth_type"] = 2;
        return statsWithPlus();
    }
    Card& plus(int hp, int atk, int rec) {
        m_hpPlus = hp;
        m_atkPlus = atk;
        m_recPlus = rec;
        return statsWithPlus();
    }
    Card& slots(int n) {
        json["max_equip_count"] = n;
        return *this;
    }
    Card& wears(int slot, const std::string& equipId) {
        Json::Value entry;
        entry["index"] = slot;
        entry["equip_id"] = equipId;
        json["equip_info"].append(entry);
        return *this;
    }
    // An equipment card's percentages for its wearer.
    Card& bonus(int hp, int atk, int rec) {
        json["hp_increase"] = hp;
        json["atk_increase"] = atk;
        json["recovery_increase"] = rec;
        return *this;
    }
    // The pets an equipment card is made for; "skill" or "l_skill" names its exclusive skill.
    Card& exclusive(const std::vector<int>& confIds, const std::string& exclusiveSkill = "") {
        for (int id : confIds) json["exclusive"].append(id);
        if (!exclusiveSkill.empty()) json["exclusive_skill"] = exclusiveSkill;
        return *this;
    }
    Card& skill(const std::string& name, int level, int maxLevel, int coolDown,
                const std::string& description = "") {
        json["skill"] = skillRecord(name, level, maxLevel, coolDown, description);
        return *this;
    }
    Card& leaderSkill(const std::string& name, const std::string& description = "") {
        json["l_skill"] = skillRecord(name, 1, 1, 0, description);
        return *this;
    }
    Card& experience(int has, int levelExperience) {
        json["pet_level_has_experience"] = has;
        json["pet_level_experience"] = levelExperience;
        return *this;
    }
    Card& evolveList(const std::vector<int>& confIds) {
        json["evolve_list"] = Json::Value(Json::arrayValue);
        for (int id : confIds) json["evolve_list"].append(id);
        return *this;
    }
    Card& shortTags(const std::string& text) {
        json["pet_shorttags"] = text;
        return *this;
    }
    Card& name(const std::string& text) {
        json["pet_name"] = text;
        return *this;
    }
    Card& star(int star) {
        json["pet_start_lev"] = star;
        return *this;
    }
    // Coins per level when sold.
    Card& price(int coins) {
        json["pet_price"] = coins;
        return *this;
    }
    Card& created(int time) {
        json["pet_create_time"] = time;
        return *this;
    }
    // The card alone, as a record of the player's bag.
    ZyCardData* make() const { return ZyCardData::createWithJson(json); }

    Json::Value json;

private:
    Card(const std::string& id, int confId) {
        json["pet_id"] = id;
        json["pet_conf_id"] = confId;
        json["pet_host"] = kRoleId;
        json["pet_level"] = 1;
        json["pet_max_lev"] = 10;
        if (confId <= kEquipConfIdThreshold) {
            json["pet_decline"] = 1;
            json["pet_type"] = 1;
            profer();
        }
    }
    Card& profer() {
        const int elements = m_sub < 0 ? m_main + 1 : (m_main + 1) * 10 + m_sub + 1;
        json["pet_profer"] = (m_subSlot + 1) * 100 + elements;
        return *this;
    }
    Card& statsWithPlus() {
        json["pet_hp"] = m_hp + m_hpPlus * kPlusUnit;
        json["pet_attack"] = m_atk + m_atkPlus * kPlusUnit;
        json["pet_return"] = m_rec + m_recPlus * kPlusUnit;
        return *this;
    }
    static Json::Value skillRecord(const std::string& name, int level, int maxLevel, int coolDown,
                                   const std::string& description) {
        Json::Value skill;
        skill["skill_id"] = 1;
        skill["skill_name"] = name;
        skill["skill_level"] = level;
        skill["skill_level_max"] = maxLevel;
        skill["skill_down_time"] = coolDown;
        skill["shorttags"] = description;
        return skill;
    }

    int m_main = 0;
    int m_sub = -1;
    int m_subSlot = -1;
    int m_hp = 0, m_atk = 0, m_rec = 0;
    int m_hpPlus = 0, m_atkPlus = 0, m_recPlus = 0;
};

// A player's bag and teams as "user.getPlayer" answers them.
class Bag {
public:
    Bag& add(const Card& card) {
        m_cards.push_back(card.json);
        return *this;
    }
    // `count` pets of one configuration id with the ids first, first + 1, ...
    Bag& pets(int count, int confId, int first = 1) {
        for (int i = 0; i < count; ++i) add(Card::pet(std::to_string(first + i), confId));
        return *this;
    }
    Bag& team(int index, const std::vector<std::string>& petIds) {
        m_teams.resize(std::max<size_t>(m_teams.size(), static_cast<size_t>(index) + 1));
        m_teams[static_cast<size_t>(index)] = petIds;
        return *this;
    }
    Bag& current(int team) {
        m_current = team;
        return *this;
    }
    Bag& capacity(int n) {
        m_capacity = n;
        return *this;
    }
    Bag& teamCostLimit(int n) {
        m_costLimit = n;
        return *this;
    }

    Json::Value answer() const {
        Json::Value answer;
        answer["result"] = true;
        Json::Value& role = answer["user_role_info"];
        role["role_id"] = kRoleId;
        role["role_freshman_step"] = kZyTutorialStepOver;
        role["role_bag_max"] = m_capacity;
        role["max_decline_num"] = m_costLimit;
        role["bag_info"] = Json::Value(Json::arrayValue);
        for (const Json::Value& card : m_cards) role["bag_info"].append(card);
        Json::Value& teams = role["pet_team_info"];
        teams["current"] = m_current;
        teams["teams"] = Json::Value(Json::arrayValue);
        for (const std::vector<std::string>& ids : m_teams) {
            Json::Value slots(Json::arrayValue);
            for (size_t slot = 0; slot < ids.size(); ++slot) {
                Json::Value entry;
                entry["pet_id"] = ids[slot];
                entry["index"] = static_cast<int>(slot);
                slots.append(entry);
            }
            teams["teams"].append(slots);
        }
        // The one-time tips are done, so no tip bubble covers the screens.
        Json::Value& tips = answer["role_purchase_act"]["freshman_tips"];
        for (const char* tip : {"petlist", "reinforce", "evolve", "team", "infodetail", "equip"})
            tips[tip] = 0;
        return answer;
    }

    // A player record of this bag, held by the data manager; the bag in the newest-first order
    // the login leaves.
    ZyPlayerData* install() const {
        ZyPlayerData* player = ZyPlayerData::create();
        player->loadData(answer());
        ZyDataManager* data = ZyDataManager::sharedInstance();
        data->setPlayerData(player);
        data->setPlayerAllPetsDataSortType(kDataSortNewest, false, false);
        return player;
    }

private:
    std::vector<Json::Value> m_cards;
    std::vector<std::vector<std::string>> m_teams;
    int m_current = 0;
    int m_capacity = 0;
    int m_costLimit = 100;
};

// The bag card with that id.
inline ZyCardData* card(const std::string& id) {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    engine::RefPtr<engine::String> key = engine::String::create(id);
    return player ? player->getPetData(key) : nullptr;
}

inline ZyPetData* pet(const std::string& id) { return dynamic_cast<ZyPetData*>(card(id)); }
inline ZyEquipData* equip(const std::string& id) { return dynamic_cast<ZyEquipData*>(card(id)); }

}  // namespace testpets
