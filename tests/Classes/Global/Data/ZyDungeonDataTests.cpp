// The dungeon record: definite and random floors, the draws and their replay, rewards, story
// entries and the tutorial dungeons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "../../DungeonFixture.h"
#include "../../JsonFixture.h"
#include "../../SnapshotFixture.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLayer.h"
#include "engine/test/Rig.h"

namespace {

// Width 100 lets several of these stand side by side, and a test that needs the width limit raises
// it afterwards. Type 0 is the default; the two bosses in answer() pass 1.
Json::Value monster(int id, int width = 100, int type = 0) {
    Json::Value m;
    m["monster_id"] = id;
    m["monster_width"] = width;
    m["monster_type"] = type;
    m["pet_hp"] = 100;
    return m;
}

// Starting from an explicit array keeps an empty list an array instead of a null value.
Json::Value list(std::initializer_list<Json::Value> items) {
    Json::Value a(Json::arrayValue);
    for (const Json::Value& item : items) a.append(item);
    return a;
}

// Small monsters 1..3, rare 50, random entry 60 and 61, small boss 70..72 on `smallBossLayer`
// (1-based; 0 for none), bosses 90 and 91.
Json::Value answer(int layers, int randomLayer, int smallBossLayer, int minCount, int maxCount) {
    // The references batch and conf point into info, so everything must be written through them
    // before info is copied into the answer at the end. Later edits in a test go through
    // a["dungeon_info"].
    Json::Value info;
    info["fight_id"] = 123;
    info["layer_num"] = layers;
    info["min_monsters"] = minCount;
    info["max_monsters"] = maxCount;
    info["random_layer"] = randomLayer;
    // Zero-based: 1 picks monster 61 from the two-entry list, and 5 would run past it.
    info["random_monster_index"] = 1;
    info["role_power"] = 37;
    Json::Value& batch = info["batch"];
    batch["small_monster"] = list({monster(1), monster(2), monster(3)});
    batch["rare_monster"] = list({monster(50, 120)});
    batch["random_enter_monster"]["monster"] = list({monster(60), monster(61)});
    batch["small_boss"] = Json::Value(Json::arrayValue);
    // Only 0 leaves the list empty. A negative layer still adds an entry.
    if (smallBossLayer != 0) {
        Json::Value boss;
        boss["layer"] = smallBossLayer;
        boss["monster"] = list({monster(70), monster(71), monster(72)});
        batch["small_boss"].append(boss);
    }
    batch["boss"] = list({monster(90, 200, 1), monster(91, 200, 1)});
    Json::Value& conf = info["dung_conf_info"];
    // The ball and bomb values are percentages: fire 30 is read back as a rate of 0.3 and bomb
    // area 5 as 0.05.
    conf["dung_profer"] = 2;
    conf["dung_map"] = 7;
    conf["dung_position_id"] = 8;
    conf["dung_heart_ball"] = 20;
    conf["dung_water_ball"] = 10;
    conf["dung_wooden_ball"] = 10;
    conf["dung_fire_ball"] = 30;
    conf["dung_light_ball"] = 15;
    conf["dung_dark_ball"] = 10;
    conf["dung_bomb_area"] = 5;
    conf["dung_power_deciline"] = 6;
    conf["dung_exper_num"] = 40;
    // The fields are a story number, a trigger and a script name, separated by single spaces. The
    // number in the text picks the story, not the digit in the key: this one is read back as story
    // 2 with trigger 50.
    conf["dung_adv_1"] = "2 50 plot/boss.xml";
    // Two spaces in a row leave the trigger field empty. Story 1 then reports trigger 255.
    conf["dung_adv_3"] = "1  plot/start.xml";
    Json::Value a;
    a["dungeon_info"] = info;
    return a;
}

using testdungeon::floorIds;

// Holds what a dungeon load touches outside its own record: a player for the stamina and a role
// for the record files. GoogleTest builds a new fixture object for each test, so the rig is
// constructed before SetUp runs and is not carried over between tests.
class ZyDungeonDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZyPlayerData* player = ZyPlayerData::create();
        player->setRolePowerMax(50);
        ZyDataManager::sharedInstance()->setPlayerData(player);
        snapshottest::givePlayerRole();
    }
    // Two null pointers mean that no stored floors or choices exist, so the dungeon is drawn with
    // the lrand48 stream and its snapshot saved. A test that compares draws must seed right before
    // this call. The load is expected to return true even for malformed monster tables; the tests
    // tell those apart by the empty floor list.
    ZyDungeonData* load(const Json::Value& a) {
        ZyDungeonData* dungeon = ZyDungeonData::create();
        EXPECT_TRUE(dungeon->loadData(a, nullptr, nullptr));
        return dungeon;
    }
    engine::test::Rig rig;
};

}  // namespace

// Checks which floors are fixed before anything is drawn. With five floors the boss stands on the
// last one, zero-based 4. The answer counts the random-entry floor from 0 but the small boss floor
// from 1, so a small boss on layer 4 appears as floor 3.
TEST_F(ZyDungeonDataTest, DefiniteFloorList) {
    struct Case {
        int randomLayer, smallBossLayer;
        // Type 1 is the random entry, 2 a small boss and 3 the boss. The index is the position in
        // the small_boss list, and -1 for the other two types.
        std::string layers;  // "layer:type:index ..."
    };
    const Case cases[] = {
        {1, 0, "1:1:-1 4:3:-1"},  {1, 4, "1:1:-1 3:2:0 4:3:-1"},
        {1, 2, "1:2:0 4:3:-1"},  // the small boss takes over the random-entry floor
        {1, -1, "1:1:-1 4:3:-1"}, {-1, 0, "4:3:-1"},
    };
    for (const Case& c : cases) {
        // The small boss is left out here and added below with a single monster, so the case's
        // layer goes in unchanged, -1 included.
        Json::Value a = answer(5, c.randomLayer, 0, 1, 1);
        if (c.smallBossLayer != 0) {
            Json::Value boss;
            boss["layer"] = c.smallBossLayer;
            boss["monster"] = list({monster(70)});
            a["dungeon_info"]["batch"]["small_boss"].append(boss);
        }
        // The dungeon itself is not needed: the load leaves its definite floors in the shared
        // snapshot, which is read next.
        load(a);
        // Joining the entries into one string checks their order and number along with their
        // values. Random floor 1 and small boss layer 4 give "1:1:-1 3:2:0 4:3:-1".
        std::string text;
        for (const Json::Value& l :
             ZyDungeonFullDataHelper::sharedInstance()->getSnapshot()["definite_layer"])
            text += (text.empty() ? "" : " ") + std::to_string(l["layer"].asInt()) + ":" +
                    std::to_string(l["type"].asInt()) + ":" +
                    std::to_string(l["array_index"].asInt());
        EXPECT_EQ(text, c.layers) << c.randomLayer << "/" << c.smallBossLayer;
    }
}

TEST_F(ZyDungeonDataTest, DefiniteFloorsTakeTheirMonsters) {
    // Floor 2 is the only one drawn at random here; the seed keeps the run repeatable.
    srand48(1);
    ZyDungeonData* dungeon = load(answer(4, 0, 2, 1, 1));
    EXPECT_EQ(floorIds(dungeon)[0], (std::vector<int>{61}));
    EXPECT_EQ(floorIds(dungeon)[1], (std::vector<int>{70, 71, 72}));
    EXPECT_EQ(floorIds(dungeon)[3], (std::vector<int>{90, 91}));
    ASSERT_NE(dungeon->getKeyEnemy(), nullptr);
    EXPECT_EQ(dungeon->getKeyEnemy()->getPetConfId(), 91) << "the last key enemy loaded";

    // boss_info and small_boss_info choose monsters by zero-based position, in the order given:
    // [2, 0] yields 72, then 70. An index past the list is dropped, so [1, 9] leaves 91 alone.
    // When nothing usable remains, because of a bad index, another layer or a value that is no
    // array, the full list is used.
    struct Case {
        const char* bossInfo;
        const char* smallBossInfo;
        std::vector<int> boss;
        std::vector<int> smallBoss;
    };
    const Case cases[] = {
        {"[1, 9]", R"([{"layer": 2, "indexes": [2, 0]}])", {91}, {72, 70}},
        {"[9]", R"([{"layer": 3, "indexes": [0]}])", {90, 91}, {70, 71, 72}},
        {"\"1\"", R"([{"layer": 2, "indexes": [7]}])", {90, 91}, {70, 71, 72}},
    };
    for (const Case& c : cases) {
        Json::Value a = answer(4, 0, 2, 1, 1);
        a["dungeon_info"]["boss_info"] = testjson::parse(c.bossInfo);
        a["dungeon_info"]["small_boss_info"] = testjson::parse(c.smallBossInfo);
        auto floors = floorIds(load(a));
        // Stops the test before the fixed positions below could read past a shorter list.
        ASSERT_EQ(floors.size(), 4u);
        EXPECT_EQ(floors[3], c.boss) << c.bossInfo;
        EXPECT_EQ(floors[1], c.smallBoss) << c.smallBossInfo;
    }

    // Index 5 finds no monster for floor 0, so three of the four floors remain and the later ones
    // move up by one.
    Json::Value outOfRange = answer(4, 0, 0, 1, 1);
    outOfRange["dungeon_info"]["random_monster_index"] = 5;
    EXPECT_EQ(floorIds(load(outOfRange)).size(), 3u) << "the random-entry floor is left out";
    // A small boss without monsters does not claim its floor. With both bounds at 1, the floor is
    // drawn as one small monster.
    Json::Value emptyBoss = answer(3, -1, 2, 1, 1);
    emptyBoss["dungeon_info"]["batch"]["small_boss"][0]["monster"] = Json::Value(Json::arrayValue);
    auto floors = floorIds(load(emptyBoss));
    ASSERT_EQ(floors.size(), 3u);
    EXPECT_EQ(floors[1].size(), 1u) << "drawn as a random floor";
}

// Recomputes the expected floors from the same seed. The order and number of random calls are
// therefore part of what is tested: an added, removed or swapped draw in the loader breaks this
// test even if the floors still look plausible.
TEST_F(ZyDungeonDataTest, RandomFloorsFollowTheDrawsAndReplayWithoutThem) {
    // The reference: the draws of a floor of min 1, max 3 without rare monster.
    const long seed = 42;
    srand48(seed);
    std::vector<std::vector<int>> expected;
    for (int f = 0; f < 3; ++f) {
        // The draw is a zero-based position among three monsters whose ids start at 1, hence the +
        // 1.
        std::vector<int> ids{static_cast<int>(lrand48() % 3) + 1};
        while (ids.size() < 3) {
            // From the minimum on, a stop draw comes before each further monster, and none once
            // the maximum is reached. Stopping at one has a chance of 25%, and at two 33.33% of
            // the remaining 75%, again about 25%, which leaves about 50% for three.
            long stop = lrand48() % 10000;
            if (stop < (ids.size() == 1 ? 2500 : 3333)) break;
            ids.push_back(static_cast<int>(lrand48() % 3) + 1);
        }
        expected.push_back(ids);
    }
    // The boss floor takes its monsters from the list and uses no draw, so the next value follows
    // the third random floor directly.
    expected.push_back({90, 91});
    long next = lrand48();

    srand48(seed);
    ZyDungeonData* dungeon = load(answer(4, -1, 0, 1, 3));
    EXPECT_EQ(floorIds(dungeon), expected);
    // An equal next value shows that the load used exactly as many draws as the reference, not
    // just that it reached the same floors.
    EXPECT_EQ(lrand48(), next);

    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    const Json::Value& stored = snapshot->getSnapshot();
    EXPECT_EQ(stored["basic_info"]["dungeon_info"]["fight_id"].asInt(), 123);
    const std::string saved = snapshottest::readRecord(ZyDungeonFullDataHelper::kRecordBasicData);
    EXPECT_EQ(testjson::parse(saved), stored) << "saved once drawn";
    // These are zero-based positions in small_monster, not ids. Only the three random floors have
    // an entry, while the boss floor is described by the definite layers.
    std::vector<std::vector<int>> choices;
    for (const Json::Value& floor : stored["small_mons_indexes"]) {
        choices.emplace_back();
        for (const Json::Value& i : floor) choices.back().push_back(i.asInt());
    }
    ASSERT_EQ(choices.size(), 3u);
    // Floor 3, type 3 for the boss, no list index: the same triple that the snapshot keeps under
    // definite_layer.
    std::vector<DEF_LAYER_INFO> layers{{3, 3, -1}};

    snapshottest::makeResumable();
    // drand48 and lrand48 share one generator state. Taking the first value of seed 7 and then
    // seeding again lets the check below notice a draw of either kind.
    srand48(7);
    double untouched = drand48();
    srand48(7);
    ZyDungeonData* replayed = ZyDungeonData::create();
    // Passing both lists switches the load from drawing to replaying: the floors come from the
    // stored choices.
    replayed->loadData(answer(4, -1, 0, 1, 3), &layers, &choices);
    EXPECT_EQ(floorIds(replayed), expected);
    EXPECT_EQ(replayed->getSelectedMonsterIds(), dungeon->getSelectedMonsterIds());
    EXPECT_EQ(drand48(), untouched) << "no draw on replay";
    EXPECT_EQ(snapshottest::readRecord(ZyDungeonFullDataHelper::kRecordBasicData), saved)
        << "a replay saves nothing";

    // A fresh dungeon while the mark stands (a resume that failed) is drawn and saved anew.
    Json::Value other = answer(4, -1, 0, 1, 3);
    other["dungeon_info"]["fight_id"] = 456;
    load(other);
    EXPECT_EQ(
        testjson::parse(snapshottest::readRecord(
            ZyDungeonFullDataHelper::kRecordBasicData))["basic_info"]["dungeon_info"]["fight_id"],
        456);
}

TEST_F(ZyDungeonDataTest, AFloorCountBeyondAnyDungeonIsCapped) {
    // Two billion floors would otherwise have to be built one by one. The cap of 100 bounds time
    // and memory whatever the answer asks for.
    ZyDungeonData* dungeon = load(answer(2000000000, -1, 0, 1, 1));
    EXPECT_EQ(dungeon->getFloors()->count(), 100u);
}

TEST_F(ZyDungeonDataTest, BoundsWidthAndRareMonster) {
    // min 2 with max 1: exactly two, with no stop draw.
    srand48(3);
    // The declarators are evaluated from left to right, so the three values are consecutive draws.
    // If the third is still next after the load, the floor used two draws and no stop draw. A
    // minimum above the maximum therefore wins.
    long first = lrand48() % 3, second = lrand48() % 3, after = lrand48();
    srand48(3);
    ZyDungeonData* two = load(answer(2, -1, 0, 2, 1));
    EXPECT_EQ(floorIds(two)[0],
              (std::vector<int>{static_cast<int>(first) + 1, static_cast<int>(second) + 1}));
    EXPECT_EQ(lrand48(), after);

    // Monsters 300 wide on a window of 640: never three.
    Json::Value wide = answer(2, -1, 0, 1, 6);
    for (Json::Value& m : wide["dungeon_info"]["batch"]["small_monster"]) m["monster_width"] = 300;
    for (long seed = 1; seed <= 30; ++seed) {
        srand48(seed);
        EXPECT_LE(floorIds(load(wide))[0].size(), 2u) << seed;
    }

    // The rare monster on floor 0 lowers both bounds and takes its drawn place.
    Json::Value rare = answer(2, -1, 0, 1, 1);
    // The layer counts from 0 here, unlike the layer of a small boss. With both bounds at 1, the
    // rare monster uses up the only place and no small monster joins it.
    rare["dungeon_info"]["rare_info"] = testjson::parse(R"([{"layer": 0, "index": 0}])");
    srand48(5);
    auto floors = floorIds(load(rare));
    EXPECT_EQ(floors[0], (std::vector<int>{50}));
    // A rare monster is stored among the choices as a negative number, -10 for rare index 0, so it
    // cannot be mistaken for a position in small_monster.
    EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getSnapshot()["small_mons_indexes"][0],
              testjson::parse("[-10]"));
    // Bounds of 3 leave two small monsters. They are drawn first, then the rare monster's place
    // among the three positions: place 0 puts it in front and place 2 at the end. Equal bounds
    // need no stop draw.
    rare["dungeon_info"]["min_monsters"] = 3;
    rare["dungeon_info"]["max_monsters"] = 3;
    for (long seed = 1; seed <= 10; ++seed) {
        srand48(seed);
        long a = lrand48() % 3, b = lrand48() % 3, place = lrand48() % 3;
        std::vector<int> ids{static_cast<int>(a) + 1, static_cast<int>(b) + 1};
        ids.insert(ids.begin() + place, 50);
        srand48(seed);
        EXPECT_EQ(floorIds(load(rare))[0], ids) << seed;
    }

    // A rare index past the list and an empty small-monster list give what there is.
    rare["dungeon_info"]["rare_info"][0]["index"] = 4;
    srand48(5);
    EXPECT_EQ(floorIds(load(rare))[0].size(), 3u);
    // With nothing to choose from, the floor exists but stays empty although the minimum is 2. A
    // rare monster can still stand there alone.
    Json::Value none = answer(2, -1, 0, 2, 4);
    none["dungeon_info"]["batch"]["small_monster"] = Json::Value(Json::arrayValue);
    EXPECT_TRUE(floorIds(load(none))[0].empty());
    none["dungeon_info"]["rare_info"] = testjson::parse(R"([{"layer": 0, "index": 0}])");
    EXPECT_EQ(floorIds(load(none))[0], (std::vector<int>{50}));

    // The hard limit of 16 holds even against the minimum. This checks an upper bound only; the
    // exact 16 is checked with a stored floor further down.
    Json::Value huge = answer(2, -1, 0, 2000000000, 2000000000);
    EXPECT_LE(floorIds(load(huge))[0].size(), 16u);
}

TEST_F(ZyDungeonDataTest, ConfigurationStoryAndStamina) {
    ZyDungeonData* dungeon = load(answer(2, -1, 0, 1, 1));
    EXPECT_EQ(dungeon->getFightId(), 123);
    EXPECT_EQ(dungeon->getDungeonProperty(), 2);
    EXPECT_EQ(dungeon->getMapId(), 7);
    EXPECT_EQ(dungeon->getPositionId(), 8);
    EXPECT_EQ(dungeon->getPowerDecline(), 6);
    EXPECT_FLOAT_EQ(dungeon->getStoneRates().fire, 0.3f);
    EXPECT_FLOAT_EQ(dungeon->getStoneRates().bombArea, 0.05f);
    EXPECT_STREQ(dungeon->getDungeonAdvScript(2), "plot/boss.xml");
    EXPECT_EQ(dungeon->getDungeonAdvTrigger(2), 50);
    EXPECT_STREQ(dungeon->getDungeonAdvScript(1), "plot/start.xml");
    EXPECT_EQ(dungeon->getDungeonAdvTrigger(1), 255);
    // The configuration has a dung_adv_3 key, but no entry whose text names story 3. An absent
    // story gives a null script and the same 255 as an empty trigger.
    EXPECT_EQ(dungeon->getDungeonAdvScript(3), nullptr);
    EXPECT_EQ(dungeon->getDungeonAdvTrigger(3), 255);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getPlayerData()->getRolePower(), 37);
    Json::Value withoutStamina = answer(2, -1, 0, 1, 1);
    // An answer without stamina leaves the player's value as the earlier load set it, instead of
    // resetting it to 0.
    withoutStamina["dungeon_info"].removeMember("role_power");
    load(withoutStamina);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getPlayerData()->getRolePower(), 37);
    Json::Value ids = dungeon->getSelectedMonsterIds();
    // Floor 0 holds one of the ids 1 to 3, depending on the draw. Overwriting it makes the rest
    // comparable without a seed.
    ids[0] = 0;  // the drawn small monster
    EXPECT_EQ(ids, testjson::parse("[0, -1, 90, 91, -1]")) << "the ids with -1 after each floor";
}

// A kept name starts with "plot/", slash included, and has a file name after it. Subfolders are
// allowed, while ".." parts and backslashes are refused. Each name is tried on the check itself
// and through a full load.
TEST_F(ZyDungeonDataTest, AStoryNameOutsideTheStoryFolderPlaysNothingAndIsLoggedOnce) {
    struct Case {
        const char* name;
        bool kept;
    };
    const Case cases[] = {
        {"plot/boss.xml", true},
        {"plot/chapter2/boss.xml", true},
        {"/etc/passwd", false},
        {"../plot/boss.xml", false},
        {"plot/../../boss.xml", false},
        {"plot/..", false},
        {"plot/", false},
        {"boss.xml", false},
        {"plot\\..\\boss.xml", false},
        {"plots/boss.xml", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZyDungeonData::isStoryScriptName(c.name), c.kept) << c.name;
        Json::Value a = answer(2, -1, 0, 1, 1);
        a["dungeon_info"]["dung_conf_info"]["dung_adv_1"] = std::string("1 ") + c.name;
        // dung_adv_3 also describes story 1. Left in, it would supply plot/start.xml and hide that
        // the name under test was refused.
        a["dungeon_info"]["dung_conf_info"].removeMember("dung_adv_3");
        // The log grows over the cases, so only the lines added by this load are counted.
        const std::size_t logged = rig.logLines().size();
        const char* script = load(a)->getDungeonAdvScript(1);
        EXPECT_EQ(script != nullptr, c.kept) << c.name;
        EXPECT_EQ(rig.logLines().size() - logged, c.kept ? 0u : 1u) << c.name;
    }
}

TEST_F(ZyDungeonDataTest, CountsAtTheEndsOfTheirRangeAndHugeStoredFloorsStayBounded) {
    // The lowest int is the value for which subtracting one overflows. Finding the last floor or
    // giving one place to a rare monster must not do that arithmetic unguarded.
    const int kLowest = std::numeric_limits<int>::min();
    EXPECT_TRUE(floorIds(load(answer(kLowest, -1, 0, 1, 1))).empty());
    // No monster count below none, with a rare monster taking one of them.
    Json::Value rare = answer(2, -1, 0, kLowest, kLowest);
    rare["dungeon_info"]["rare_info"] = testjson::parse(R"([{"layer": 0, "index": 0}])");
    EXPECT_EQ(floorIds(load(rare)), (std::vector<std::vector<int>>{{50}, {90, 91}}));

    // A stored floor of ten thousand enemies comes back with as many as a drawn one may hold.
    snapshottest::makeResumable();
    // One floor of 10000 zeros. Position 0 is monster 1, so the sixteen that survive all have id
    // 1. The answer's maximum of 3 does not shorten a replayed floor; only the hard limit does.
    std::vector<std::vector<int>> choices{std::vector<int>(10000, 0)};
    std::vector<DEF_LAYER_INFO> layers{{1, 3, -1}};
    ZyDungeonData* resumed = ZyDungeonData::create();
    resumed->loadData(answer(2, -1, 0, 1, 3), &layers, &choices);
    ASSERT_EQ(resumed->getFloorCount(), 2u);
    EXPECT_EQ(floorIds(resumed)[0], std::vector<int>(16, 1));
}

// The alert is attached to the current screen, so a layer is pushed and run for a frame first. One
// bad table is enough to leave the dungeon without floors, but the configuration in the same
// answer is still read.
TEST_F(ZyDungeonDataTest, MalformedMonsterTablesShowTheAlertAndKeepTheConfiguration) {
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    ZyLayer* screen = ZyLayer::create();
    SceneManager::sharedInstance()->pushLayer(screen);
    rig.stepFrames(1);
    // Returns the texts of the open alerts and removes those dialogs, so that the next table is
    // compared with its own alert only.
    auto alerts = [&] {
        std::vector<std::string> texts;
        for (engine::Object* o : *screen->getChildren())
            if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(o)) {
                texts.push_back(rig.textOf(dialog));
                dialog->removeFromParent();
            }
        return texts;
    };
    const char* keys[] = {"small_monster", "random_enter_monster", "small_boss", "boss"};
    for (const char* key : keys) {
        Json::Value a = answer(3, -1, 0, 1, 1);
        // A number where a table belongs. The other three tables stay well formed, so each pass
        // tests a single key.
        a["dungeon_info"]["batch"][key] = 5;
        ZyDungeonData* dungeon = load(a);
        EXPECT_EQ(dungeon->getFloorCount(), 0u) << key;
        EXPECT_EQ(alerts(), std::vector<std::string>{"Invalid dungmonster configuration!"}) << key;
        EXPECT_EQ(dungeon->getMapId(), 7);
    }
    Json::Value noBatch = answer(3, -1, 0, 1, 1);
    // If the whole batch is no object, there are no floors either, but this case shows no alert.
    noBatch["dungeon_info"]["batch"] = "none";
    EXPECT_EQ(load(noBatch)->getFloorCount(), 0u);
    EXPECT_TRUE(alerts().empty());
}

// Rewards are matched to enemies by counting through the floors: the first goes to the small
// monster on floor 0, and the third, 7 coins, to the second boss on floor 1.
TEST_F(ZyDungeonDataTest, RewardsGoToTheEnemiesInOrder) {
    ZyDungeonData* dungeon = load(answer(2, -1, 0, 1, 1));  // 1 small, then 2 bosses
    Json::Value rewards;
    rewards["rewards"] = testjson::parse(
        R"([{"monster_drop_coins_num": 5}, {"monster_drop_coins_num": 6},
            {"monster_drop_coins_num": 7}])");
    EXPECT_TRUE(dungeon->loadReward(rewards));
    auto* boss = dungeon->getFloor(1)->objectAtIndexAs<ZyPetData>(1);
    EXPECT_EQ(boss->getDropCoinsNum(), 7);
    // Two rewards for three enemies make the call return false and log, yet the ones present are
    // still handed out. The first value changes from 5 to 9 to make that visible.
    rewards["rewards"].resize(2);
    rewards["rewards"][0]["monster_drop_coins_num"] = 9;
    EXPECT_FALSE(dungeon->loadReward(rewards));
    EXPECT_TRUE(rig.logContains("ZyDungeonData::loadReward unmatched Json::Value length!"));
    EXPECT_EQ(dungeon->getFloor(0)->objectAtIndexAs<ZyPetData>(0)->getDropCoinsNum(), 9);
}

TEST_F(ZyDungeonDataTest, TutorialDungeons) {
    struct Case {
        int n;
        std::vector<std::vector<int>> ids;
    };
    const Case cases[] = {
        {1, {{26, 50, 55}, {309}, {90001}}},
        {2, {{23}, {437, 438, 439}, {59}}},
        {3, {{104}, {24, 25, 26}, {85}, {48, 49, 50}, {110}}},
    };
    for (const Case& c : cases) {
        ZyDungeonData* dungeon = ZyDungeonData::create();
        // Tutorial dungeons need no server answer: number, monsters and rates are built in.
        dungeon->loadTutorial(c.n);
        EXPECT_EQ(floorIds(dungeon), c.ids) << c.n;
        // EXPECT_FLOAT_EQ allows only four units in the last place, so the rate has to be the
        // rounded 0.1667; an exact sixth would fail.
        EXPECT_FLOAT_EQ(dungeon->getStoneRates().heart, 0.1667f);
        EXPECT_FLOAT_EQ(dungeon->getStoneRates().bombColor, 0.0f);
    }
    ZyDungeonData* first = ZyDungeonData::create();
    first->loadTutorial(1);
    // The only monster on the last floor of tutorial 1, id 90001, whose looks use the same number.
    auto* boss = first->getFloor(2)->objectAtIndexAs<ZyPetData>(0);
    EXPECT_EQ(boss->getPetProperty(), kPetPropertyDark);
    EXPECT_EQ(boss->getPetHP(), 300000);
    EXPECT_EQ(boss->getTotalAtk(), 3000);
    EXPECT_EQ(boss->getPetDefense(), 30000);
    EXPECT_EQ(boss->getMonsterDownTime(), 1);
    EXPECT_EQ(boss->getPetLooks(), 90001);
    EXPECT_EQ(boss->getPetLevel(), 1);
}
