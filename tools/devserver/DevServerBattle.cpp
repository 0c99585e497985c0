// The bundled server's battle, pet, team and summoning actions, answered from the world's
// "battle" part and the account's player.
#include <json/json.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DevServer.h"
#include "DevServerGrowth.h"

namespace devserver {

namespace {
const int kBattleGone = 4019;
const int kBattleOutOfDate = 7046;

// The chapter of the map in the world's map list; 0 when the map is not listed.
int chapterOf(const Json::Value& mapList, int map) {
    for (const Json::Value& entry : mapList["map_info"])
        if (entry.isObject() && fieldInt(entry, "map_id") == map)
            return fieldInt(entry, "chapter_id");
    return 0;
}

unsigned fightIdOf(const Json::Value& request) {
    const Json::Value& id = request["fight_id"];
    if (id.isUInt()) return id.asUInt();
    return static_cast<unsigned>(std::strtoul(fieldText(request, "fight_id").c_str(), nullptr, 10));
}

// The stage of the world's map list at that map and position; null when there is none.
const Json::Value* stageOf(const Json::Value& mapList, int map, int position) {
    for (const Json::Value& entry : mapList["map_info"]) {
        if (!entry.isObject() || fieldInt(entry, "map_id") != map) continue;
        for (const Json::Value& stage : entry["dungeon"])
            if (stage.isObject() && fieldInt(stage, "dung_position_id") == position) return &stage;
    }
    return nullptr;
}

// The pet ids of a request field that holds one id or an array of them.
std::vector<std::string> petIds(const Json::Value& request, const char* key) {
    std::vector<std::string> ids;
    const Json::Value& field = request[key];
    if (!field.isArray()) {
        if (!fieldText(request, key).empty()) ids.push_back(fieldText(request, key));
        return ids;
    }
    for (const Json::Value& id : field) {
        Json::Value holder;
        holder["id"] = id;
        if (!fieldText(holder, "id").empty()) ids.push_back(fieldText(holder, "id"));
    }
    return ids;
}
}  // namespace

bool DevServer::answerBattle(const std::string& action, const Json::Value& request,
                             const Json::Value& account, Json::Value& reply) {
    const Json::Value& battle = m_world["battle"];
    Json::Value& role = m_states.role(account);
    const std::string uid = fieldText(request, "uid");
    Json::Value body(Json::objectValue);

    if (action == "help.getList") {
        body["help_list"] = battle["help_list"];
    } else if (action == "dungeon.createDungeon") {
        const int map = fieldInt(request, "map_id"), position = fieldInt(request, "position_id");
        const Json::Value* stage = stageOf(
            static_cast<const Json::Value&>(m_world)["tables"]["map.getList"], map, position);
        if (!stage) {
            reply = refuse("no such stage", 8);
            return true;
        }
        const int cost = fieldInt(*stage, "dung_power_deciline");
        const int power = role["role_power"].asInt();
        if (power < cost) {
            reply = refuse("not enough stamina", 9);
            reply["cost_power"] = cost;
            return true;
        }
        const unsigned fight = m_nextFight++;
        m_fights[fight] = Fight{uid, map, position};
        body["dungeon_info"] = battle["dungeon"];
        body["dungeon_info"]["fight_id"] = fight;
        Json::Value& conf = body["dungeon_info"]["dung_conf_info"];
        conf["dung_map"] = map;
        conf["dung_position_id"] = position;
        conf["dung_power_deciline"] = cost;
        // The stamina before the cost: the client takes the cost off itself.
        body["dungeon_info"]["role_power"] = power;
        role["role_power"] = power - cost;
    } else if (action == "dungeon.createDungeonReward") {
        auto it = m_fights.find(fightIdOf(request));
        if (it == m_fights.end() || it->second.uid != uid) {
            // The battle is gone: said with a true result, as the game expects it.
            reply = ok(Json::Value(Json::objectValue));
            reply["error_code"] = kBattleGone;
            reply["msg"] = "the battle no longer exists";
            return true;
        }
        Json::Value rewards(Json::arrayValue);
        it->second.drops = Json::Value(Json::arrayValue);
        for (const Json::Value& id : request["selected_monsters"]) {
            const std::string key = id.isIntegral() ? std::to_string(id.asLargestInt())
                                    : id.isString() ? id.asString()
                                                    : std::string();
            const Json::Value& drop = battle["drops"][key];
            rewards.append(drop.isObject() ? drop : Json::Value(Json::objectValue));
            for (const Json::Value& card : drop["drop_pet_arr"])
                if (card.isObject()) it->second.drops.append(card);
        }
        body["rewards"] = rewards;
    } else if (action == "dungeon.dungeonSuccess") {
        auto it = m_fights.find(fightIdOf(request));
        if (it == m_fights.end() || it->second.uid != uid) {
            reply = ok(Json::Value(Json::objectValue));
            reply["error_code"] = kBattleOutOfDate;
            reply["msg"] = "This battle has already ended.";
            return true;
        }
        const Fight won = it->second;
        m_fights.erase(it);
        role["role_coin"] = role["role_coin"].asInt() + battle["victory"]["coins"].asInt();
        role["role_experience"] =
            role["role_experience"].asInt() + battle["victory"]["experience"].asInt();
        // The cards the fight dropped join the bag, each under a pet id of its own.
        Json::Value wonCards(Json::arrayValue);
        for (const Json::Value& drop : won.drops) {
            Json::Value card = drop;
            card["pet_id"] = m_states.addCard(account, drop);
            wonCards.append(card);
        }
        Json::Value info;
        for (const char* key :
             {"role_level", "role_experience", "level_has_experience", "level_experience",
              "role_power", "max_power_num", "max_decline_num", "role_coin", "role_dung_map_step",
              "role_dung_position_step", "role_help_point"})
            info[key] = role[key];
        info["role_mstone"] = role["role_mstone"];
        info["role_friend_max"] = role["max_friends_num"];
        // The stage fought, and its chapter, which leads the result screen back to its map list.
        info["this_battle_map_step"] = won.map;
        info["this_battle_position_step"] = won.position;
        info["chapter_id"] =
            chapterOf(static_cast<const Json::Value&>(m_world)["tables"]["map.getList"], won.map);
        info["isDungeonFirstPass"] = 0;
        body["user_role_info"] = info;
        body["new_pet_list"] = wonCards;
        body["new_pet_levels"] = Json::Value(Json::arrayValue);
        body["isBigPowerBufferOn"] = 0;
    } else if (action == "user.buyBack") {
        const int price = battle["revive_mstone"].asInt();
        if (role["role_mstone"].asInt() < price) {
            reply = refuse("not enough magic stones", 5);
            return true;
        }
        role["role_mstone"] = role["role_mstone"].asInt() - price;
        body["role_mstone"] = role["role_mstone"];
    } else if (action == "pet.chgTeam") {
        m_states.setTeam(account, fieldInt(request, "current"), request["team"],
                         fieldInt(request, "current"));
    } else if (action == "pet.equip") {
        // The client keeps its own record of this.
    } else if (action == "pet.sale") {
        for (const std::string& id : petIds(request, "pet_id")) m_states.removeCard(account, id);
    } else if (action == "pet.strengthen" || action == "pet.evolve") {
        const GrowthRules rules(static_cast<const Json::Value&>(m_world)["tables"], battle);
        const GrowthReply grown = action == "pet.strengthen"
                                      ? rules.strengthen(m_states, account, request)
                                      : rules.evolve(m_states, account, request);
        reply = grown.refused ? refuse(grown.message, grown.code) : ok(grown.body);
        return true;
    } else if (action == "box.open") {
        const int times = request["times"].isInt() ? request["times"].asInt() : 1;
        const Json::Value& pets = battle["box"]["pets"];
        Json::Value drawn(Json::arrayValue);
        for (int i = 0; i < times && i < 10 && pets.size() > 0; ++i) {
            Json::Value card = pets[static_cast<unsigned>(i) % pets.size()];
            card["pet_id"] = m_states.addCard(account, card);
            drawn.append(card);
        }
        body["card_drop_index"] = 0;
        body["times"] = times;
        body["pet_info"] = drawn;
    } else if (action == "box.getData") {
        body["role_help_point"] = role["role_help_point"];
        body["role_mstone"] = role["role_mstone"];
        for (const char* key : {"normal_helpPointer", "normal_magicMstone", "activity"})
            body[key] = battle["box"][key];
    } else if (action == "user.getTutorialPet") {
        Json::Value pet;
        pet["pet_conf_id"] = std::atoi(fieldText(request, "pet_conf_id").c_str());
        pet["pet_level"] = 1;
        pet["pet_max_lev"] = 20;
        pet["pet_id"] = m_states.addCard(account, pet);
        body["tutorial_pet"] = pet;
    } else {
        return false;
    }
    reply = ok(body);
    return true;
}

}  // namespace devserver
