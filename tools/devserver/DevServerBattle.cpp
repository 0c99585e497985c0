// The bundled server's battle, pet, team and summoning actions, answered from the world's
// "battle" part and the account's player.
#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "DevServer.h"
#include "DevServerGrowth.h"

namespace devserver {

namespace {
const int kBattleGone = 4019;
const int kBattleOutOfDate = 7046;
// A summoning draws at most this many cards at once.
const int kMostDrawn = 10;
// An owned card's stats carry its plus points in their millions; each sells for 10000 coins.
const int kPlusUnit = 1000000;
const long long kPlusPrice = 10000;

// The coins a sold card brings: its level times its price, and its plus points.
long long salePrice(const Json::Value& card) {
    long long plus = 0;
    for (const char* key : {"pet_hp", "pet_attack", "pet_return"})
        plus += fieldInt(card, key) / kPlusUnit;
    return static_cast<long long>(fieldInt(card, "pet_level")) * fieldInt(card, "pet_price") +
           plus * kPlusPrice;
}

// The chapter of the map in the world's map list; 0 when the map is not listed.
int chapterOf(const Json::Value& mapList, int map) {
    for (const Json::Value& entry : mapList["map_info"])
        if (fieldInt(entry, "map_id") == map) return fieldInt(entry, "chapter_id");
    return 0;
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

// A summon the world marks with this drop index was not paid for: it takes nothing.
const int kNotPaidDropIndex = 1000;
const int kHelpPointPayType = 1;

// Seconds into the week (Sunday 0:00 local time) of a time, or of a window point.
int64_t weekSecondOf(int64_t epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_wday * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}
int64_t weekSecondOf(const Json::Value& point) {
    return int64_t(fieldInt(point, "day")) * 86400 + int64_t(fieldInt(point, "hour")) * 3600 +
           int64_t(fieldInt(point, "minute")) * 60 + fieldInt(point, "second");
}

// The first weekly window of an activity open at that time, as the game reads "act_conf"; null
// when none is. A window of a negative day is always open.
const Json::Value* openWindow(const Json::Value& activity, int64_t epochSeconds) {
    const int64_t now = weekSecondOf(epochSeconds);
    for (const Json::Value& window : activity["act_conf"]) {
        const Json::Value& limit = window["act_time_limit"];
        if (!limit.isObject()) continue;
        const Json::Value& start = limit["start_time"];
        const Json::Value& end = limit["end_time"];
        if (fieldInt(start, "day") < 0 || fieldInt(end, "day") < 0) return &window;
        const int64_t from = weekSecondOf(start), to = weekSecondOf(end);
        const bool open = from <= to ? (from <= now && now <= to) : (from <= now || now <= to);
        if (open) return &window;
    }
    return nullptr;
}

// A timed activity's dungeon of the world; null when there is none.
const Json::Value* activityDungeonOf(const Json::Value& activities, int map, int battle) {
    for (const Json::Value& activity : activities) {
        if (fieldInt(activity, "map_id") != map) continue;
        for (const Json::Value& dungeon : activity["dungeon"])
            if (fieldInt(dungeon, "dung_battle_id") == battle) return &dungeon;
    }
    return nullptr;
}

const Json::Value* activityOf(const Json::Value& activities, int map) {
    for (const Json::Value& activity : activities)
        if (fieldInt(activity, "map_id") == map) return &activity;
    return nullptr;
}

// The progress entry of the map lists the battle as passed.
void markPassed(Json::Value& progress, int map, int battle) {
    if (!progress.isArray()) progress = Json::Value(Json::arrayValue);
    for (Json::Value& entry : progress) {
        if (fieldInt(entry, "map_id") != map) continue;
        for (const Json::Value& id : entry["battle_id"])
            if (valueText(id) == std::to_string(battle)) return;
        entry["battle_id"].append(battle);
        return;
    }
    Json::Value entry;
    entry["map_id"] = map;
    entry["battle_id"].append(battle);
    progress.append(entry);
}

unsigned fightIdOf(const Json::Value& request) {
    return static_cast<unsigned>(std::strtoul(fieldText(request, "fight_id").c_str(), nullptr, 10));
}

// The pet ids of a request field that holds one id or an array of them.
std::vector<std::string> petIds(const Json::Value& request, const char* key) {
    std::vector<std::string> ids;
    const Json::Value& field = request[key];
    if (!field.isArray()) {
        if (!fieldText(request, key).empty()) ids.push_back(fieldText(request, key));
        return ids;
    }
    for (const Json::Value& id : field)
        if (!valueText(id).empty()) ids.push_back(valueText(id));
    return ids;
}
}  // namespace

std::vector<DevServer::Route> DevServer::battleRoutes() {
    const Access account = Access::kAccount;
    return {
        {"help.getList", account, &DevServer::helpers},
        {"dungeon.createDungeon", account, &DevServer::createDungeon},
        {"dungeon.createDungeonReward", account, &DevServer::dungeonRewards},
        {"dungeon.dungeonSuccess", account, &DevServer::dungeonSuccess},
        {"user.buyBack", account, &DevServer::buyBack},
        {"pet.chgTeam", account, &DevServer::changeTeam},
        // The client keeps its own record of this.
        {"pet.equip", account, &DevServer::nothing},
        {"pet.sale", account, &DevServer::sell},
        {"pet.strengthen", account, &DevServer::strengthen},
        {"pet.evolve", account, &DevServer::evolve},
        {"box.open", account, &DevServer::openBox},
        {"box.getData", account, &DevServer::boxData},
        {"user.getTutorialPet", account, &DevServer::tutorialPet},
    };
}

Json::Value DevServer::helpers(const Call&) {
    Json::Value body;
    body["help_list"] = world()["battle"]["help_list"];
    return ok(body);
}

// The cost times the stamina multiplier of the entry's weekly window open now (rounded, as the
// game shows it); the cost itself without an entry or an open window that sets one.
int DevServer::windowCost(int cost, const Json::Value* entry) const {
    const Json::Value* window = entry ? openWindow(*entry, now()) : nullptr;
    if (!window || !(*window)["deciline"].isNumeric()) return cost;
    return static_cast<int>(std::floor(cost * (*window)["deciline"].asDouble() + 0.5));
}

// What a fight of that map and position costs: a stage of the map list or a timed activity's
// dungeon its stamina, times the multiplier of its map's window open now; -1 for neither.
int DevServer::fightCost(int map, int position) const {
    if (const Json::Value* stage = stageOf(world()["tables"]["map.getList"], map, position))
        return windowCost(
            fieldInt(*stage, "dung_power_deciline"),
            activityOf(world()["tables"]["map.getConf"]["map_conf"]["activity"], map));
    const Json::Value& activities = world()["social"]["activities"];
    const Json::Value* dungeon = activityDungeonOf(activities, map, position);
    if (!dungeon) return -1;
    return windowCost(fieldInt(*dungeon, "dung_power_deciline"), activityOf(activities, map));
}

// A fight of a stage or an activity dungeon, paid with its stamina.
Json::Value DevServer::createDungeon(const Call& call) {
    const int map = fieldInt(call.request, "map_id");
    const int position = fieldInt(call.request, "position_id");
    const int cost = fightCost(map, position);
    if (cost < 0) return refuse("no such stage", 8);
    Json::Value& role = call.role();
    const int power = role["role_power"].asInt();
    if (power < cost) {
        Json::Value reply = refuse("not enough stamina", 9);
        reply["cost_power"] = cost;
        return reply;
    }
    const unsigned fight = m_nextFight++;
    m_fights[fight] = Fight{call.uid, map, position};
    Json::Value body;
    body["dungeon_info"] = world()["battle"]["dungeon"];
    body["dungeon_info"]["fight_id"] = fight;
    Json::Value& conf = body["dungeon_info"]["dung_conf_info"];
    conf["dung_map"] = map;
    conf["dung_position_id"] = position;
    conf["dung_power_deciline"] = cost;
    // The stamina before the cost: the client takes the cost off itself.
    body["dungeon_info"]["role_power"] = power;
    role["role_power"] = power - cost;
    return ok(body);
}

Json::Value DevServer::dungeonRewards(const Call& call) {
    auto it = m_fights.find(fightIdOf(call.request));
    if (it == m_fights.end() || it->second.uid != call.uid) {
        // The battle is gone: said with a true result, as the game expects it.
        Json::Value reply = ok(Json::Value());
        reply["error_code"] = kBattleGone;
        reply["msg"] = "the battle no longer exists";
        return reply;
    }
    Json::Value rewards(Json::arrayValue);
    it->second.drops = Json::Value(Json::arrayValue);
    for (const Json::Value& id : call.request["selected_monsters"]) {
        const Json::Value& drop = world()["battle"]["drops"][valueText(id)];
        rewards.append(drop.isObject() ? drop : Json::Value(Json::objectValue));
        for (const Json::Value& card : drop["drop_pet_arr"])
            if (card.isObject()) it->second.drops.append(card);
    }
    Json::Value body;
    body["rewards"] = rewards;
    return ok(body);
}

Json::Value DevServer::dungeonSuccess(const Call& call) {
    auto it = m_fights.find(fightIdOf(call.request));
    if (it == m_fights.end() || it->second.uid != call.uid) {
        Json::Value reply = ok(Json::Value());
        reply["error_code"] = kBattleOutOfDate;
        reply["msg"] = "This battle has already ended.";
        return reply;
    }
    const Fight won = it->second;
    m_fights.erase(it);
    Json::Value& role = call.role();
    const Json::Value& victory = world()["battle"]["victory"];
    role["role_coin"] = role["role_coin"].asInt() + victory["coins"].asInt();
    role["role_experience"] = role["role_experience"].asInt() + victory["experience"].asInt();
    // The cards the fight dropped join the bag, each under a pet id of its own.
    Json::Value wonCards(Json::arrayValue);
    for (const Json::Value& drop : won.drops) {
        Json::Value card = drop;
        card["pet_id"] = m_states.addCard(*call.account, drop);
        wonCards.append(card);
    }
    Json::Value info;
    for (const char* key :
         {"role_level", "role_experience", "level_has_experience", "level_experience", "role_power",
          "max_power_num", "max_decline_num", "role_coin", "role_dung_map_step",
          "role_dung_position_step", "role_help_point"})
        info[key] = role[key];
    info["role_mstone"] = role["role_mstone"];
    info["role_friend_max"] = role["max_friends_num"];
    // The stage fought, and its chapter, which leads the result screen back to its map list.
    info["this_battle_map_step"] = won.map;
    info["this_battle_position_step"] = won.position;
    info["chapter_id"] = chapterOf(world()["tables"]["map.getList"], won.map);
    // An activity's dungeon counts as passed in the activity's progress.
    if (activityOf(world()["social"]["activities"], won.map)) {
        markPassed(role["role_time_limit_dung"], won.map, won.position);
        info["role_time_limit_dung"] = role["role_time_limit_dung"];
    }
    info["isDungeonFirstPass"] = 0;
    Json::Value body;
    body["user_role_info"] = info;
    body["new_pet_list"] = wonCards;
    body["new_pet_levels"] = Json::Value(Json::arrayValue);
    body["isBigPowerBufferOn"] = 0;
    return ok(body);
}

Json::Value DevServer::buyBack(const Call& call) {
    const int price = world()["battle"]["revive_mstone"].asInt();
    if (call.stones() < price) return refuse("not enough magic stones", 5);
    call.setStones(call.stones() - price);
    Json::Value body;
    body["role_mstone"] = call.stones();
    return ok(body);
}

Json::Value DevServer::changeTeam(const Call& call) {
    m_states.setTeam(*call.account, fieldInt(call.request, "current"), call.request["team"],
                     fieldInt(call.request, "current"));
    return ok(Json::Value());
}

Json::Value DevServer::sell(const Call& call) {
    long long coins = fieldInt(call.role(), "role_coin");
    for (const std::string& id : petIds(call.request, "pet_id")) {
        if (const Json::Value* card = m_states.card(*call.account, id)) coins += salePrice(*card);
        m_states.removeCard(*call.account, id);
    }
    // The answer carries only the result; the client adds the same price itself.
    call.role()["role_coin"] = static_cast<int>(std::min<long long>(coins, INT_MAX));
    return ok(Json::Value());
}

// Growth by the world's tables; the growth rules use up the materials.
Json::Value DevServer::strengthen(const Call& call) {
    const GrowthRules rules(world()["tables"], world()["battle"]);
    const GrowthReply grown = rules.strengthen(m_states, *call.account, call.request);
    return grown.refused ? refuse(grown.message, grown.code) : ok(grown.body);
}

Json::Value DevServer::evolve(const Call& call) {
    const GrowthRules rules(world()["tables"], world()["battle"]);
    const GrowthReply evolved = rules.evolve(m_states, *call.account, call.request);
    return evolved.refused ? refuse(evolved.message, evolved.code) : ok(evolved.body);
}

// A summon from the world's drops of the box paid for; help points or magic stones are taken
// for it unless the drop is one that is not paid for.
Json::Value DevServer::openBox(const Call& call) {
    const int times =
        fieldText(call.request, "times").empty() ? 1 : fieldInt(call.request, "times");
    const int payType = fieldInt(call.request, "pay_type");
    const Json::Value& box = world()["battle"]["box"];
    const Json::Value& drop = box["drops"][std::to_string(payType)];
    if (!drop.isObject() || times < 1 || times > kMostDrawn) return refuse("no such summon", 25);
    const int dropIndex = fieldInt(drop, "card_drop_index");
    if (dropIndex != kNotPaidDropIndex) {
        Json::Value& role = call.role();
        const bool helpPoints = payType == kHelpPointPayType;
        const int price = helpPoints ? fieldInt(box, "help_point_price")
                                     : fieldInt(world()["server"]["prices"], "openBox_use_mstone");
        const int balance = helpPoints ? role["role_help_point"].asInt() : call.stones();
        if (balance < price * times)
            return refuse(helpPoints ? "not enough help points" : "not enough magic stones", 26);
        if (helpPoints)
            role["role_help_point"] = balance - price * times;
        else
            call.setStones(balance - price * times);
    }
    const Json::Value& pets = drop["pets"];
    Json::Value drawn(Json::arrayValue);
    for (int i = 0; i < times && pets.size() > 0; ++i) {
        Json::Value card = pets[static_cast<unsigned>(i) % pets.size()];
        card["pet_id"] = m_states.addCard(*call.account, card);
        drawn.append(card);
    }
    Json::Value body;
    body["card_drop_index"] = dropIndex;
    body["times"] = times;
    body["pet_info"] = drawn;
    return ok(body);
}

Json::Value DevServer::boxData(const Call& call) {
    Json::Value body;
    body["role_help_point"] = call.role()["role_help_point"];
    body["role_mstone"] = call.stones();
    for (const char* key : {"normal_helpPointer", "normal_magicMstone", "activity"})
        body[key] = world()["battle"]["box"][key];
    return ok(body);
}

// One of the three starter pets, at level 1 with its handbook entry's figures; another id is
// refused. An account has one: asked again (its answer lost on the way), the server answers the
// same card.
Json::Value DevServer::tutorialPet(const Call& call) {
    Json::Value body;
    if (!call.state->starterPet.isNull()) {
        body["tutorial_pet"] = call.state->starterPet;
        return ok(body);
    }
    const int confId = fieldInt(call.request, "pet_conf_id");
    const Json::Value* entry = nullptr;
    for (const Json::Value& conf : world()["tables"]["pet.getpetimagelist"]["pet_conf"])
        if (fieldInt(conf, "pet_conf_id") == confId) entry = &conf;
    if (confId < 491 || confId > 493 || !entry) return refuse("no such starter pet", 21);
    Json::Value pet;
    pet["pet_conf_id"] = confId;
    for (const char* key : {"pet_profer", "pet_decline", "pet_hp", "pet_attack", "pet_return"})
        if (entry->isMember(key)) pet[key] = (*entry)[key];
    pet["pet_level"] = 1;
    pet["pet_max_lev"] = fieldInt(*entry, "pet_max_lev");
    pet["pet_id"] = m_states.addCard(*call.account, pet);
    call.state->starterPet = pet;
    body["tutorial_pet"] = pet;
    return ok(body);
}

}  // namespace devserver
