// The map list read into chapters, maps and stages, its versions, and the treasure-box blob.
#include "PvE/ZyMapInfoHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../DocumentFixture.h"
#include "../JsonFixture.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyCacheFile.h"
#include "Global/Utils/CommonFunctions.h"
#include "PvE/ZyTreasureHelper.h"
#include "engine/test/Rig.h"

namespace {
using testdocs::readDocument;
using testdocs::writeDocument;

// The entries are uneven on purpose: chapter 2 comes before chapter 1, numbers also arrive as text
// ("12", "-4"), map 20 has no "dungeon", map 10 no chapter name, and stages 102 and 103 share
// position 2. The expected values below depend on these details.
const char kMapList[] = R"({"version": "12", "map_info": [
    {"map_id": 20, "map_name": "Dunes", "chapter_id": 2, "chapter_name": "Two", "map_profer": 1,
     "map_x_position": 10.5, "map_y_position": "-4"},
    {"map_id": 10, "map_name": "Woods", "chapter_id": 1, "map_profer": 3,
     "dungeon": [
        {"dung_id": 101, "dung_name": "Gate", "dung_position_id": 1, "dung_power_deciline": 7,
         "dung_steps": 3, "dung_x_position": 1, "dung_y_position": 2,
         "dung_boss": [{"pet_conf_id": 12}, {"pet_conf_id": 13, "pet_conf_looks": 99,
                        "pet_name": "Boss"}, {"pet_conf_id": 14, "pet_name": 5}]},
        {"dung_id": 102, "dung_position_id": 2},
        {"dung_id": 103, "dung_position_id": 2}]},
    {"map_id": 11, "chapter_id": 1}]})";
}  // namespace

TEST(ZyMapInfoHelper, ChaptersInIdOrderWithTheirMapsAndStages) {
    engine::test::Rig rig;
    ZyMapInfoHelper* helper = ZyMapInfoHelper::sharedInstance();
    // With nothing saved the version is -1. The text "12" in the list then reads back as the
    // number 12.
    EXPECT_EQ(helper->getMapInfoVersion(), -1);
    ASSERT_TRUE(helper->saveMapInfo(testjson::parse(kMapList)));
    EXPECT_EQ(helper->getMapInfoVersion(), 12);

    const ZyMapInfoHelper::ChapterMap* chapters = helper->readAllMapInfo();
    ASSERT_NE(chapters, nullptr);
    ASSERT_EQ(chapters->size(), 2u);
    // Chapter 1 appears second in the list, so finding it at the front shows the order comes from
    // the chapter id and not from the file.
    EXPECT_EQ(chapters->begin()->first, 1);
    ZyLevelData* first = chapters->begin()->second;
    ASSERT_EQ(first->getMaps()->count(), 2u);
    // A missing "chapter_name" gives an empty string object, not null, so the name can be read
    // without a check.
    EXPECT_EQ(first->getLevelName()->getString(), "");
    auto* woods = first->getMaps()->objectAtIndexAs<ZyFirstLevel>(0);
    EXPECT_EQ(woods->getLevelId(), 10);
    EXPECT_EQ(first->getMaps()->objectAtIndexAs<ZyFirstLevel>(1)->getLevelId(), 11);
    auto* dunes = chapters->at(2)->getMaps()->objectAtIndexAs<ZyFirstLevel>(0);
    EXPECT_EQ(dunes->getChapterName()->getString(), "Two");
    EXPECT_FLOAT_EQ(dunes->getLevelPosition().x, 10.5f);
    EXPECT_FLOAT_EQ(dunes->getLevelPosition().y, -4.0f);
    // A map without "dungeon" still has a stage array, an empty one.
    EXPECT_EQ(dunes->getStages()->count(), 0u);

    ASSERT_EQ(woods->getStages()->count(), 3u);
    // The argument is the stage's position id, not an index or a stage id: position 1 finds stage
    // 101. Map 10 holds three stages, yet position 3 gives null because no stage carries it.
    ZySecondLevel* gate = woods->getSecondLevel(1);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getLevelId(), 101);
    EXPECT_EQ(gate->getMapId(), 10);
    EXPECT_EQ(gate->getStageKind(), ZySecondLevel::kStageOfMapList);
    EXPECT_EQ(gate->getStageTitle()->getString(), "Gate");
    EXPECT_EQ(gate->getLevelProperty(), ZyLevel::kNoLevelProperty);  // no "map_profer" of its own
    EXPECT_EQ(gate->getSteps(), 3);
    EXPECT_FALSE(gate->isCleared());
    EXPECT_EQ(woods->getSecondLevel(2)->getLevelId(), 102);  // the first with that position
    EXPECT_EQ(woods->getSecondLevel(3), nullptr);
    EXPECT_EQ(woods->getSecondLevel(2)->getBosses()->count(), 0u);

    engine::Array* bosses = gate->getBosses();
    ASSERT_EQ(bosses->count(), 3u);
    auto* plain = bosses->objectAtIndexAs<ZyDungeonBossData>(0);
    // Without "pet_conf_looks" the looks fall back to "pet_conf_id", here 12. The second boss has
    // its own looks, so 99 wins over its id 13.
    EXPECT_EQ(plain->getPetLooks(), 12);
    // Unlike the chapter name, a missing boss name is null, so callers must check it before
    // reading the text.
    EXPECT_EQ(plain->getPetName(), nullptr);
    EXPECT_EQ(bosses->objectAtIndexAs<ZyDungeonBossData>(1)->getPetLooks(), 99);
    EXPECT_EQ(bosses->objectAtIndexAs<ZyDungeonBossData>(1)->getPetName()->getString(), "Boss");
    EXPECT_EQ(bosses->objectAtIndexAs<ZyDungeonBossData>(2)->getPetName(), nullptr);  // not a text

    struct Cost {
        float multiplier;
        int shown;
    };
    // The stage's base cost is 7. Halves round up: 7 * 1.5 = 10.5 shows 11 and 7 * 0.5 = 3.5 shows
    // 4. A multiplier of 0 makes the stage free, with no minimum of 1.
    for (const Cost& c : {Cost{1.0f, 7}, Cost{1.5f, 11}, Cost{0.5f, 4}, Cost{0.0f, 0}}) {
        gate->setPowerMultiplier(c.multiplier);
        EXPECT_EQ(gate->getShownPowerCost(), c.shown) << c.multiplier;
    }
    engine::Array* replacement = engine::Array::create();
    replacement->addObject(ZyDungeonBossData::create());
    gate->setBosses(replacement);
    EXPECT_EQ(gate->getBosses()->count(), 1u);
    // A setter that cleared its array before copying from the argument would lose the boss here,
    // and the count would drop to 0.
    gate->setBosses(gate->getBosses());  // its own list: kept, not emptied
    EXPECT_EQ(gate->getBosses()->count(), 1u);
}

TEST(ZyMapInfoHelper, MissingAndBrokenFiles) {
    engine::test::Rig rig;
    ZyMapInfoHelper* helper = ZyMapInfoHelper::sharedInstance();
    // A missing file gives null, while the cut-off JSON below gives an empty chapter map. Callers
    // have to handle both, and the version stays -1 in either case.
    EXPECT_EQ(helper->readAllMapInfo(), nullptr);
    EXPECT_EQ(helper->getFirstLevel(10), nullptr);
    writeDocument("MapInfo", "{\"map_info\": [");
    ASSERT_NE(helper->readAllMapInfo(), nullptr);
    EXPECT_TRUE(helper->readAllMapInfo()->empty());
    EXPECT_EQ(helper->getFirstLevel(10), nullptr);
    EXPECT_EQ(helper->getMapInfoVersion(), -1);

    // A good save after the broken one must be readable at once, with no failed result left over
    // from the earlier reads.
    ASSERT_TRUE(helper->saveMapInfo(testjson::parse(kMapList)));
    ASSERT_NE(helper->getFirstLevel(10), nullptr);
    EXPECT_EQ(helper->getFirstLevel(10)->getStages()->count(), 3u);
    EXPECT_EQ(helper->getFirstLevel(99), nullptr);

    // The configuration keeps its own version: the list saved above carries 12, yet this one is
    // still -1.
    EXPECT_EQ(helper->getMapConfVersion(), -1);
    ASSERT_TRUE(helper->saveMapConf(testjson::parse(R"({"version": 4, "map_conf": {"a": 1}})")));
    EXPECT_EQ(helper->getMapConfVersion(), 4);
}

// The maps' weekly windows of the map configuration: entries under "activity" or a bare array,
// windows in file order, anything else left out; the maps read take them, and windows set for a
// map stand in for the file's.
TEST(ZyMapInfoHelper, MapsTakeTheirWeeklyWindowsFromTheMapConfiguration) {
    engine::test::Rig rig;
    ZyMapInfoHelper* helper = ZyMapInfoHelper::sharedInstance();
    // Day -1 at both ends marks a window that is open at all times.
    const char* always = R"({"act_time_limit": {"start_time": {"day": -1},
                                                 "end_time": {"day": -1}}, "deciline": 0.5})";
    struct Case {
        std::string conf;
        size_t windowsOf10;
        size_t mapsWithWindows;
    };
    // In the first case two of four "act_conf" entries are objects with a usable limit, so map 10
    // gets 2 windows; map 20's "act_conf" is not an array, so only one map counts. The second case
    // gives the map id as text. The last two have no array to read and yield nothing.
    const Case cases[] = {
        {std::string(R"({"activity": [{"map_id": 10, "act_conf": [)") + always + "," + always +
             R"(, {"act_time_limit": 1}, 7]}, {"map_id": 20, "act_conf": {}}]})",
         2, 1},
        {std::string(R"([{"map_id": "10", "act_conf": [)") + always + "]}]", 1, 1},
        {R"({"activity": {"map_id": 10}})", 0, 0},
        {R"("windows")", 0, 0},
    };
    ASSERT_TRUE(helper->saveMapInfo(testjson::parse(kMapList)));
    for (const Case& c : cases) {
        ASSERT_TRUE(
            helper->saveMapConf(testjson::parse(R"({"version": 1, "map_conf": )" + c.conf + "}")));
        EXPECT_EQ(helper->readMapWindows().size(), c.mapsWithWindows) << c.conf;
        // The map is fetched anew each round because its windows follow the configuration just
        // saved: 2 in the first round, 1 in the second.
        ZyFirstLevel* map = helper->getFirstLevel(10);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getActivityTimeLimits()->count(), c.windowsOf10) << c.conf;
        // Starting from 0 shows that the call itself writes the -1.
        int remain = 0;
        if (c.windowsOf10 > 0) {
            auto* window = map->getActivityTimeLimits()->objectAtIndexAs<ZyWeeklyWindowData>(0);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isOpenNow(remain));
            EXPECT_EQ(remain, -1) << "an always-open window has no end";
            EXPECT_FLOAT_EQ(window->getPowerRate(), 0.5f);
        }
    }
    // Windows set for a map stand in for the file's until they are taken back.
    ASSERT_TRUE(helper->saveMapConf(
        testjson::parse(R"({"version": 1, "map_conf": )" + cases[1].conf + "}")));
    // The loop ended on a configuration without windows, so one with a single window was saved
    // again. An empty array is a real override and hides that window; null removes the override
    // and the count returns to 1.
    engine::Array* none = engine::Array::create();
    helper->setActivityTimeLimits(10, none);
    EXPECT_EQ(helper->getFirstLevel(10)->getActivityTimeLimits()->count(), 0u);
    helper->setActivityTimeLimits(10, nullptr);
    EXPECT_EQ(helper->getFirstLevel(10)->getActivityTimeLimits()->count(), 1u);
}

TEST(ZyTreasureHelper, BoxesReadBackThroughTheirByteIndex) {
    engine::test::Rig rig;
    ZyTreasureHelper* helper = ZyTreasureHelper::sharedInstance();
    Json::Value box;
    EXPECT_FALSE(helper->readTreasureInfo(1, 1, box));
    // The rewards differ in length, so a wrong offset would cut into a neighbouring box. The third
    // box has its ids as text but is found below with plain numbers.
    Json::Value answer = testjson::parse(R"({"version": "3", "box_info": [
        {"box_map_id": 1, "box_position": 1, "reward": "small"},
        {"box_map_id": 1, "box_position": 2, "reward": "a much longer reward text"},
        {"box_map_id": "2", "box_position": "1", "reward": "third", "extra": [1, 2, 3]}]})");
    ASSERT_TRUE(helper->saveTreasureInfo(answer));

    Json::Value index = testjson::parse(readDocument("TreasureBoxIndex"));
    EXPECT_EQ(index["version"].asString(), "3");
    // Each start is the summed byte length of the styled texts before it, beginning at 0, so the
    // boxes lie end to end with nothing between them.
    unsigned offset = 0;
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(index["indexes"][i]["startPos"].asUInt(), offset) << i;
        offset += static_cast<unsigned>(zycache::styledText(answer["box_info"][i]).size());
    }
    ASSERT_TRUE(helper->readTreasureInfo(1, 2, box));
    EXPECT_EQ(box["reward"].asString(), "a much longer reward text");
    ASSERT_TRUE(helper->readTreasureInfo(2, 1, box));
    EXPECT_EQ(box["extra"].size(), 3u);
    // The box still holds the previous result here; a failed lookup must reset it to null and not
    // leave old data behind.
    EXPECT_FALSE(helper->readTreasureInfo(2, 2, box));
    EXPECT_TRUE(box.isNull());

    // A number as version is not copied.
    ASSERT_TRUE(helper->saveTreasureInfo(testjson::parse(R"({"version": 3, "box_info": []})")));
    // The second save replaces the index, so the earlier "3" is gone too. The map list differs
    // here: its configuration accepts a number as version.
    index = testjson::parse(readDocument("TreasureBoxIndex"));
    EXPECT_FALSE(index.isMember("version"));
}
