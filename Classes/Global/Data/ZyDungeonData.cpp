// The dungeon of the next battle: its stone odds and multipliers, its floors and story scripts.
#include "Global/Data/ZyDungeonData.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "engine/base/Log.h"

namespace {
const char* const kInvalidConfiguration = "Invalid dungmonster configuration!";
// The server's bounds of a floor's monster count are capped: the drawing loop has no width check
// below the lower bound, so a huge "min_monsters" would draw without end.
const int kMaxFloorMonsters = 16;
// Far beyond any dungeon: a floor count from a damaged snapshot or a bad answer cannot make the
// client draw floors for ever.
const int kMaxFloors = 100;

// One tutorial monster. `element` is a kPetProperty constant, one less than the number
// loadTutorial writes into the card, and `countdown` becomes the card's "monster_down_time".
struct TutorialEnemy {
    int confId;
    int element;
    int hp;
    int attack;
    int defence;
    int countdown;
};

// One floor of a tutorial dungeon. Rows with the same `dungeon` number are that dungeon's floors.
struct TutorialFloor {
    int dungeon;
    std::vector<TutorialEnemy> enemies;
};

// Built once, on the first call. Row order is floor order, so moving a row changes the fight:
// dungeons 1 and 2 have three floors each, dungeon 3 has five.
const std::vector<TutorialFloor>& tutorialFloors() {
    static const std::vector<TutorialFloor> floors = {
        {1,
         {{26, kPetPropertyWood, 100000, 2000, 100000, 10},
          {50, kPetPropertyWood, 100000, 2000, 100000, 10},
          {55, kPetPropertyWood, 100000, 2000, 100000, 10}}},
        {1, {{309, kPetPropertyDark, 200000, 100, 100, 10}}},
        {1, {{90001, kPetPropertyDark, 300000, 3000, 30000, 1}}},
        {2, {{23, kPetPropertyDark, 80, 21, 0, 1}}},
        {2,
         {{437, kPetPropertyFire, 90, 23, 0, 1},
          {438, kPetPropertyWater, 70, 33, 0, 1},
          {439, kPetPropertyWood, 100, 28, 0, 1}}},
        {2, {{59, kPetPropertyFire, 500, 56, 0, 2}}},
        {3, {{104, kPetPropertyDark, 60, 23, 0, 1}}},
        {3,
         {{24, kPetPropertyFire, 90, 23, 0, 2},
          {25, kPetPropertyWater, 70, 33, 0, 2},
          {26, kPetPropertyWood, 100, 28, 0, 2}}},
        {3, {{85, kPetPropertyFire, 150, 40, 0, 1}}},
        {3,
         {{48, kPetPropertyFire, 120, 31, 0, 1},
          {49, kPetPropertyWater, 110, 33, 0, 1},
          {50, kPetPropertyWood, 130, 35, 0, 1}}},
        {3, {{110, kPetPropertyFire, 800, 123, 0, 3}}},
    };
    return floors;
}

void showAlert(const char* text) { ZyUiPort::current()->showAlert(text, 30, false); }

// The caller's stream is passed through, so one stream serves all the conversions of a function.
int readInt(std::stringstream& ss, const Json::Value& json, const char* key) {
    return convertValueToInt(ss, jsonMember(json, key));
}

// Must hold before an array is indexed with a number from outside. The array test comes first
// because indexing an object by number is an error in jsoncpp.
bool inRange(int index, const Json::Value& array) {
    return array.isArray() && index >= 0 && static_cast<unsigned>(index) < array.size();
}

// Outside input named as a file: at most this much of it goes into a log line.
const std::size_t kLoggedNameBytes = 64;
}  // namespace

// Accepts "plot/" followed by at least one character, with no backslash, no NUL and no ".."
// between slashes. "plot/a..b" passes, "plot/../a" does not. A NUL is refused because the name is
// later handed out as a C string, which would end there and differ from the name checked here.
bool ZyDungeonData::isStoryScriptName(const std::string& name) {
    const std::string folder = "plot/";
    if (name.size() <= folder.size() || name.compare(0, folder.size(), folder) != 0) return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        // Compares one path component at a time; the last one runs to the end of the name. After a
        // trailing slash `start` equals the size, which compare() still allows, and the component
        // is empty.
        if (name.compare(start, slash == std::string::npos ? std::string::npos : slash - start,
                         "..") == 0)
            return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Parses "<point> <name>", or "<point> <value> <name>" when the point is 2: "1 plot/a" gives point
// 1 and "plot/a", "2 30 plot/b" gives point 2, value 30 and "plot/b". Text without a leading
// number loses its first word and gets point 0. The name itself is not checked here;
// parseDungeonAdvs does that.
ZyDungeonData::ZyAdvActionConf ZyDungeonData::ZyAdvActionConf::fromText(const std::string& text) {
    ZyAdvActionConf conf;
    std::size_t at = 0;
    auto skipSpaces = [&]() {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    // Reads the digits at the start of a word and skips the rest of it. Digits stop counting once
    // the number reaches 1000, so it stays below 10000 and cannot overflow: "12345" gives 1234,
    // "2x" gives 2.
    auto readNumber = [&]() {
        int number = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && number < 1000)
            number = number * 10 + (text[at++] - '0');
        while (at < text.size() && text[at] != ' ') ++at;
        return number;
    };
    skipSpaces();
    // Capped before the cast, which would otherwise wrap: 258 would turn into point 2 and take the
    // next word for its value.
    conf.point = static_cast<unsigned char>(std::min(readNumber(), 255));
    skipSpaces();
    if (conf.point == 2) {
        conf.value = static_cast<unsigned char>(std::min(readNumber(), 255));
        skipSpaces();
    }
    // `at` is at most the text's size, so an exhausted text gives an empty name. Spaces inside or
    // after the name are kept.
    conf.name = text.substr(at);
    return conf;
}

ZyDungeonData* ZyDungeonData::create() {
    ZyDungeonData* dungeon = new ZyDungeonData();
    return engine::finishCreate(dungeon, dungeon->init());
}

// The loaders empty this array without a null check and never create it, so init has to run before
// any of them.
bool ZyDungeonData::init() {
    m_floors = engine::Array::create();
    return true;
}

// Turns one monster record into an enemy on `floor` and notes its id in m_selected. Ids are noted
// at once, so all enemies of a floor must be added before its addFloor call and before the next
// floor's first enemy. Of several monsters with type 1, the last added is the key enemy.
void ZyDungeonData::addToEnemyTeam(engine::Array* floor, const Json::Value& monster) {
    if (!floor) return;
    ZyPetData* enemy = ZyPetData::create();
    enemy->loadData(monster);
    floor->addObject(enemy);
    std::stringstream ss;
    m_selected.push_back(readInt(ss, monster, "monster_id"));
    if (readInt(ss, monster, "monster_type") == 1) m_keyEnemy = enemy;
}

// Closes the floor in the id list with -1: floors with ids {5, 7} and {9} give 5, 7, -1, 9, -1. An
// empty floor still adds its -1.
void ZyDungeonData::addFloor(engine::Array* floor) {
    m_floors->addObject(floor);
    m_selected.push_back(-1);
}

// Lists the floors with fixed content as {zero-based floor, type, index}: type 1 is the
// random-enter monster, 2 a small boss with its index in "small_boss", 3 the boss. loadData takes
// the first entry that matches a floor, so order is priority: an earlier entry on the last floor
// is used instead of the boss.
std::vector<DEF_LAYER_INFO> ZyDungeonData::buildDefiniteLayers(const Json::Value& info) const {
    std::stringstream ss;
    std::vector<DEF_LAYER_INFO> layers;
    const Json::Value& batch = jsonMember(info, "batch");
    int randomLayer = readInt(ss, info, "random_layer");
    // Must be pushed first: the small boss loop below relies on front() being this entry whenever
    // randomLayer is not -1.
    if (randomLayer != -1) layers.push_back({randomLayer, 1, -1});
    const Json::Value& smallBosses = jsonMember(batch, "small_boss");
    for (unsigned i = 0; i < smallBosses.size(); ++i) {
        int layer = readInt(ss, smallBosses[i], "layer");
        if (layer == -1 || layer < 1) continue;
        int index = static_cast<int>(i);
        // "random_layer" counts from 0 and a small boss's "layer" from 1. With random_layer 2, a
        // small boss of layer 3 is on the same floor and takes over its entry.
        if (randomLayer != -1 && layer - 1 == randomLayer)
            layers.front() = {randomLayer, 2, index};
        else
            layers.push_back({layer - 1, 2, index});
    }
    // The boss's floor is the last. Bounded where it is read: past the floors ever drawn it
    // names none, as a count of none or less does.
    const int floors = std::min(std::max(readInt(ss, info, "layer_num"), 0), kMaxFloors + 1);
    // A layer_num of 5 puts the boss on floor 4. A count of 0 gives -1 and one of 500 gives 100;
    // neither is reached by loadData's loop, which ends at floor 99 at the latest.
    layers.push_back({floors - 1, 3, -1});
    return layers;
}

// Adds the one floor that `entry` describes. `nextChoice` and `recorded` are passed on only for
// the fallback to a random floor; other fixed floors leave both alone, so the records count random
// floors only. False means that no floor was added.
bool ZyDungeonData::addDefiniteFloor(const DEF_LAYER_INFO& entry, const Json::Value& info,
                                     const Json::Value& batch, int floorIndex, int minCount,
                                     int maxCount, const std::vector<std::vector<int>>* choices,
                                     std::size_t& nextChoice,
                                     std::vector<std::vector<int>>& recorded) {
    std::stringstream ss;
    engine::RefPtr<engine::Array> floor = engine::Array::create();
    switch (entry.type) {
    case 3: {
        const Json::Value& bosses = jsonMember(batch, "boss");
        const Json::Value& picks = jsonMember(info, "boss_info");
        for (const Json::Value& pick : picks.isArray() ? picks : Json::Value(Json::arrayValue)) {
            int index = convertValueToInt(ss, pick);
            // Only a real number counts as a pick; whatever the conversion makes of another kind
            // of value is dropped. A repeated index adds that boss again.
            if (pick.isIntegral() && inRange(index, bosses)) addToEnemyTeam(floor, bosses[index]);
        }
        // Without one usable pick the whole boss list makes up the floor.
        if (floor->count() == 0)
            for (const Json::Value& boss : bosses) addToEnemyTeam(floor, boss);
        break;
    }
    case 2: {
        // The index is raised to 0 only because jsonElement takes it unsigned; a negative one is
        // then given no monsters below.
        const Json::Value& smallBoss = jsonElement(
            jsonMember(batch, "small_boss"), static_cast<unsigned>(std::max(0, entry.array_index)));
        const Json::Value& monsters = entry.array_index >= 0 ? jsonMember(smallBoss, "monster")
                                                             : Json::Value::nullSingleton();
        // A small boss without monsters becomes a random floor. It returns here because
        // addRandomFloor has already added its floor, and the addFloor at the end would add a
        // second, empty one.
        if (!monsters.isArray() || monsters.empty()) {
            addRandomFloor(info, batch, floorIndex, minCount, maxCount, choices, nextChoice,
                           recorded);
            return true;
        }
        for (const Json::Value& pick : jsonMember(info, "small_boss_info")) {
            // This "layer" counts from 1, hence the + 1; the "layer" of "rare_info" in
            // addRandomFloor is compared without it. Only the first matching entry is used.
            if (readInt(ss, pick, "layer") != floorIndex + 1) continue;
            for (const Json::Value& index : jsonMember(pick, "indexes")) {
                int i = convertValueToInt(ss, index);
                if (inRange(i, monsters)) addToEnemyTeam(floor, monsters[i]);
            }
            break;
        }
        if (floor->count() == 0)
            for (const Json::Value& monster : monsters) addToEnemyTeam(floor, monster);
        break;
    }
    case 1: {
        const Json::Value& monsters =
            jsonMember(jsonMember(batch, "random_enter_monster"), "monster");
        int index = readInt(ss, info, "random_monster_index");
        // Leaves before addFloor, so a bad index adds neither a floor nor its -1.
        if (!inRange(index, monsters)) return false;
        addToEnemyTeam(floor, monsters[index]);
        break;
    }
    default: return false;
    }
    addFloor(floor);
    return true;
}

// Fills a floor with small monsters and perhaps a rare one. With `choices` it replays the next
// stored record, without it draws a new one; either way the floor is built from the record by the
// same loop, so a replay under the same answer gives the same enemies in the same order.
void ZyDungeonData::addRandomFloor(const Json::Value& info, const Json::Value& batch,
                                   int floorIndex, int minCount, int maxCount,
                                   const std::vector<std::vector<int>>* choices,
                                   std::size_t& nextChoice,
                                   std::vector<std::vector<int>>& recorded) {
    std::stringstream ss;
    const Json::Value& smalls = jsonMember(batch, "small_monster");
    const Json::Value& rares = jsonMember(batch, "rare_monster");
    const Json::Value* rare = nullptr;
    for (const Json::Value& entry : jsonMember(info, "rare_info")) {
        if (readInt(ss, entry, "layer") != floorIndex) continue;
        int index = readInt(ss, entry, "index");
        // An index past the rare list names no monster rather than reading beyond it.
        if (inRange(index, rares)) rare = &rares[index];
        break;
    }
    float width = 0.0f;
    int low = minCount;
    int high = maxCount;
    // The rare monster takes one place and its width from the floor: bounds of 2 and 4 leave 1 to
    // 3 small monsters beside it.
    if (rare) {
        width = static_cast<float>(readInt(ss, *rare, "monster_width"));
        --low;
        --high;
    }

    std::vector<int> record;
    if (choices) {
        // Each random floor uses up one record, in floor order. Once they run out the record stays
        // empty, and so does the floor.
        if (nextChoice < choices->size()) record = (*choices)[nextChoice++];
        // A stored floor holds no more enemies than a drawn one.
        if (record.size() > static_cast<std::size_t>(kMaxFloorMonsters))
            record.resize(kMaxFloorMonsters);
    } else {
        std::vector<int> picks;
        const long count = smalls.isArray() ? static_cast<long>(smalls.size()) : 0;
        // Without small monsters nothing is drawn: the draw is taken modulo their count.
        if (count > 0) {
            const float limit = ZyGameContext::current()->getWindowWidth();
            auto widthOf = [&](long index) {
                return static_cast<float>(
                    readInt(ss, smalls[static_cast<unsigned>(index)], "monster_width"));
            };
            // The lower bound is met whatever the width. The cast matters: a minimum of 0 with a
            // rare monster makes `low` -1, which in an unsigned comparison would be huge and keep
            // this loop drawing.
            while (static_cast<int>(picks.size()) < low) {
                long index = lrand48() % count;
                width += widthOf(index);
                picks.push_back(static_cast<int>(index));
            }
            while (static_cast<int>(picks.size()) < high) {
                int k = static_cast<int>(picks.size());
                // The chance, in ten-thousandths, to stop before another monster: 25% at the lower
                // bound, a third one above it, then half. For bounds 1 and 3, with room for all,
                // this gives one monster in about 25% of draws, two in 25% and three in 50%.
                long threshold = k == low ? 2500 : k == low + 1 ? 3333 : 5000;
                if (lrand48() % 10000 < threshold) break;
                long index = lrand48() % count;
                // The first monster that does not fit ends the floor; no narrower one is tried.
                if (width + widthOf(index) > limit) break;
                width += widthOf(index);
                picks.push_back(static_cast<int>(index));
            }
        }
        if (rare) {
            // One more place than there are picks, so the rare monster can also stand last: two
            // picks give places 0, 1 and 2.
            long place = lrand48() % static_cast<long>(picks.size() + 1);
            picks.insert(picks.begin() + place, kRareMonsterChoice);
        }
        record = picks;
    }

    engine::RefPtr<engine::Array> floor = engine::Array::create();
    for (int entry : record) {
        // Tested before the range check because the marker stands for the rare monster, not for a
        // small one. A stored marker adds nothing if the answer names no rare monster for this
        // floor.
        if (entry == kRareMonsterChoice) {
            if (rare) addToEnemyTeam(floor, *rare);
        } else if (inRange(entry, smalls)) {
            addToEnemyTeam(floor, smalls[entry]);
        }
    }
    // Recorded even when empty: a replay matches records to random floors by position alone, and a
    // gap would shift all later ones.
    recorded.push_back(record);
    addFloor(floor);
}

// Rebuilds the dungeon from a battle answer, either drawn anew and saved to the snapshot or
// resumed from stored layers and choices. A bad monster configuration shows an alert and leaves no
// floors, yet the stone rates and stamina are still read and the result is still true.
bool ZyDungeonData::loadData(const Json::Value& answer,
                             const std::vector<DEF_LAYER_INFO>* definiteLayers,
                             const std::vector<std::vector<int>>* choices) {
    std::stringstream ss;
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    // Only a rebuild from stored floors resumes: a fresh dungeon made while an old mark stands (a
    // resume that failed) is drawn and saved anew, so the snapshot never mixes two battles.
    const bool resuming = definiteLayers && snapshot->wasInBattle();
    if (!resuming) snapshot->setBasicInfo(answer);

    m_floors->removeAllObjects();
    m_selected.clear();
    m_keyEnemy = nullptr;
    const Json::Value& info = jsonMember(answer, "dungeon_info");
    m_fightId = readInt(ss, info, "fight_id");

    const Json::Value& batch = jsonMember(info, "batch");
    if (batch.isObject()) {
        if (!jsonMember(batch, "small_monster").isArray() ||
            !jsonMember(batch, "random_enter_monster").isObject() ||
            !jsonMember(batch, "small_boss").isArray() || !jsonMember(batch, "boss").isArray()) {
            showAlert(kInvalidConfiguration);
        } else {
            int layerCount = std::min(readInt(ss, info, "layer_num"), kMaxFloors);
            // Bounded both ways: a floor with a rare monster draws one fewer of each.
            int minCount =
                std::min(std::max(readInt(ss, info, "min_monsters"), 0), kMaxFloorMonsters);
            // The maximum is first raised to the minimum, then capped: 5 and 3 give 5 and 5, 20
            // and 30 give 16 and 16.
            int maxCount =
                std::min(std::max(readInt(ss, info, "max_monsters"), minCount), kMaxFloorMonsters);
            std::vector<DEF_LAYER_INFO> layers =
                resuming && definiteLayers ? *definiteLayers : buildDefiniteLayers(info);
            if (!resuming) snapshot->setDefiniteLayer(layers);
            std::vector<std::vector<int>> recorded;
            std::size_t nextChoice = 0;
            // Null makes addRandomFloor draw, so choices passed without a resume are ignored.
            const std::vector<std::vector<int>>* replay = resuming ? choices : nullptr;
            for (int f = 0; f < layerCount; ++f) {
                auto entry = std::find_if(layers.begin(), layers.end(),
                                          [f](const DEF_LAYER_INFO& l) { return l.layer == f; });
                if (entry != layers.end())
                    addDefiniteFloor(*entry, info, batch, f, minCount, maxCount, replay, nextChoice,
                                     recorded);
                else
                    addRandomFloor(info, batch, f, minCount, maxCount, replay, nextChoice,
                                   recorded);
            }
            if (!resuming) {
                // Saved last, when the answer, the fixed layers and the drawn floors are all in
                // the snapshot. A resume skips this and keeps what is stored.
                snapshot->setSmallMonsIndex(recorded);
                snapshot->saveBasicData();
            }
        }
    }

    readConfiguration(jsonMember(info, "dung_conf_info"));
    ZyPlayerData* player = ZyGameContext::current()->getPlayerData();
    // An answer without the stamina keeps the player's.
    if (player) player->setRolePower(zyrecord::intOr(info, "role_power", player->getRolePower()));
    return true;
}

// A value that is not an object changes nothing, so the earlier configuration and scripts stay.
void ZyDungeonData::readConfiguration(const Json::Value& conf) {
    if (!conf.isObject()) return;
    std::stringstream ss;
    m_property = readInt(ss, conf, "dung_profer");
    m_mapId = readInt(ss, conf, "dung_map");
    m_positionId = readInt(ss, conf, "dung_position_id");
    // The server sends percentages: 15 becomes 0.15.
    auto rate = [&](const char* key) {
        return convertValueToFloat(ss, jsonMember(conf, key)) / 100.0f;
    };
    m_rates.heart = rate("dung_heart_ball");
    m_rates.water = rate("dung_water_ball");
    m_rates.wood = rate("dung_wooden_ball");
    m_rates.fire = rate("dung_fire_ball");
    m_rates.light = rate("dung_light_ball");
    m_rates.dark = rate("dung_dark_ball");
    m_rates.bombArea = rate("dung_bomb_area");
    m_rates.bombTen = rate("dung_bomb_ten");
    m_rates.bombColor = rate("dung_bomb_color");
    m_powerCost = readInt(ss, conf, "dung_power_deciline");
    m_experience = readInt(ss, conf, "dung_exper_num");
    m_expMultiple = readInt(ss, conf, "dung_exper_multiple");
    m_coinMultiple = readInt(ss, conf, "dung_coin_multiple");
    m_dropMultiple = readInt(ss, conf, "dung_drop_multiple");
    parseDungeonAdvs(conf);
}

// Reads "dung_adv_1" to "dung_adv_5" in that order. The lookups take the first match, so of two
// scripts for the same point the lower number is used.
void ZyDungeonData::parseDungeonAdvs(const Json::Value& conf) {
    m_advs.clear();
    for (int i = 1; i <= 5; ++i) {
        std::string key = "dung_adv_" + std::to_string(i);
        const Json::Value& value = jsonMember(conf, key.c_str());
        if (!value.isString() || value.asString().empty()) continue;
        ZyAdvActionConf adv = ZyAdvActionConf::fromText(value.asString());
        // A script is one of the story folder's: any other name plays nothing.
        if (!isStoryScriptName(adv.name)) {
            engine::log("ZyDungeonData: %s names no story script: %s", key.c_str(),
                        adv.name.substr(0, kLoggedNameBytes).c_str());
            continue;
        }
        m_advs.push_back(adv);
    }
}

// Deals out the rewards by position, floor by floor: with floors of 2 and 3 enemies, reward 2 goes
// to the first enemy of the second floor. The floors must therefore be built already and in the
// server's order. Too few rewards give false, with the earlier enemies keeping theirs; surplus
// ones are ignored.
bool ZyDungeonData::loadReward(const Json::Value& answer) {
    const Json::Value& rewards = jsonMember(answer, "rewards");
    unsigned next = 0;
    for (engine::Object* object : *m_floors) {
        for (engine::Object* enemy : *static_cast<engine::Array*>(object)) {
            if (!rewards.isArray() || next >= rewards.size()) {
                engine::log("ZyDungeonData::loadReward unmatched Json::Value length!\n");
                return false;
            }
            static_cast<ZyCardData*>(enemy)->loadDropData(rewards[next++]);
        }
    }
    return true;
}

// The ids in floor order, including the -1 that ends each floor.
Json::Value ZyDungeonData::getSelectedMonsterIds() const {
    Json::Value ids(Json::arrayValue);
    for (int id : m_selected) ids.append(id);
    return ids;
}

// The text belongs to m_advs and is valid only until the scripts are parsed again. Null when the
// point has no script.
const char* ZyDungeonData::getDungeonAdvScript(int point) const {
    for (const ZyAdvActionConf& adv : m_advs)
        if (adv.point == point) return adv.name.c_str();
    return nullptr;
}

int ZyDungeonData::getDungeonAdvTrigger(int point) const {
    for (const ZyAdvActionConf& adv : m_advs)
        if (adv.point == point) return adv.value;
    // Also the highest value a script can hold, so the result alone does not tell a missing script
    // from one capped at 255.
    return 255;
}

// Builds tutorial dungeon `n` from the table, without a server answer, random draws or the
// snapshot. Each row is written as a server-style card so that it passes through the same
// addToEnemyTeam as a real monster. A number not in the table leaves no floors.
void ZyDungeonData::loadTutorial(int n) {
    m_floors->removeAllObjects();
    m_selected.clear();
    m_keyEnemy = nullptr;
    for (const TutorialFloor& table : tutorialFloors()) {
        if (table.dungeon != n) continue;
        engine::RefPtr<engine::Array> floor = engine::Array::create();
        for (const TutorialEnemy& e : table.enemies) {
            Json::Value card;
            card["monster_id"] = e.confId;
            // With a top level of 1 the stat curve gives the level 1 value, so no growth is
            // applied.
            card["pet_level"] = 1;
            card["pet_max_lev"] = 1;
            card["pet_profer"] = e.element + 1;
            card["pet_hp"] = e.hp;
            card["pet_attack"] = e.attack;
            card["pet_defense"] = e.defence;
            card["pet_return"] = 0;
            card["monster_down_time"] = e.countdown;
            addToEnemyTeam(floor, card);
        }
        addFloor(floor);
    }
    m_rates = ZyStoneRates();
    // The reset comes first and returns the bomb rates to their defaults; then each of the six
    // stone kinds gets about a sixth.
    m_rates.heart = m_rates.water = m_rates.wood = m_rates.fire = m_rates.light = m_rates.dark =
        0.1667f;
    m_powerCost = 0;
    m_experience = 0;
}
