// The chapter, map and stage lists: what each lists by the player's progress on both tracks, the
// rows' marks, labels and boss previews, the checks of a tapped stage, the helpers' answer and the
// ways between the lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "../Store/StoreFixture.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBonusLabels.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/CommonFunctions.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "PvE/ZyMapLevelList.h"
#include "PvE/ZySecondLevelList.h"
#include "Store/ZyStore.h"
#include "WorldMapRig.h"
#include "engine/platform/Clock.h"

namespace {
using testworld::Progress;
using testworld::WorldMapRig;

// The ids of the listed maps or stages.
std::vector<int> idsOf(engine::Array* levels) {
    std::vector<int> ids;
    for (engine::Object* o : *levels) {
        if (auto* map = dynamic_cast<ZyFirstLevel*>(o)) ids.push_back(map->getLevelId());
        if (auto* stage = dynamic_cast<ZySecondLevel*>(o)) ids.push_back(stage->getPositionId());
    }
    return ids;
}

// A map of the fixture cache, a copy of its own.
ZyFirstLevel* mapOf(int id) { return ZyMapInfoHelper::sharedInstance()->getFirstLevel(id); }

// The maps of a chapter of the fixture cache, in cache order.
engine::Array* chapterMaps(int chapter) {
    const ZyMapInfoHelper::ChapterMap* chapters =
        ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
    engine::Array* maps = engine::Array::create();
    auto it = chapters->find(chapter);
    if (it != chapters->end()) maps->addObjectsFromArray(it->second->getMaps());
    return maps;
}

bool shows(const ZySprite* mark) { return mark && mark->isVisible(); }

// A point of the week `at` seconds from now, local time, as a window holds it.
Json::Value weekPoint(int64_t at) {
    const std::tm t = engine::Clock::getInstance()->localTime();
    const int64_t week = t.tm_wday * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    const int64_t p = ((week + at) % 604800 + 604800) % 604800;
    Json::Value v;
    v["day"] = static_cast<int>(p / 86400);
    v["hour"] = static_cast<int>(p / 3600 % 24);
    v["minute"] = static_cast<int>(p / 60 % 60);
    v["second"] = static_cast<int>(p % 60);
    return v;
}

// A window from `from` to `to` seconds from now with its multipliers (those given).
Json::Value window(int64_t from, int64_t to, const char* multipliers) {
    Json::Value w = testjson::parse(multipliers);
    w["act_time_limit"]["start_time"] = weekPoint(from);
    w["act_time_limit"]["end_time"] = weekPoint(to);
    return w;
}
}  // namespace

TEST(ZyMapLevelList, ListsTheChaptersReachedNewestFirstWithTheirMarks) {
    struct Case {
        Progress progress;
        // Chapter ids, newest first, each with its mark: true for "new".
        std::vector<std::pair<int, bool>> chapters;
    };
    const Case cases[] = {
        // A new player counts as on the first map.
        {{0}, {{1, true}}},
        // The first chapter shows even below its smallest map; later ones do not.
        {{1000}, {{1, true}}},
        {{1003}, {{2, true}, {1, false}}},
        // The branch chapters need step 1020 and the open track, and are always new.
        {{1019}, {{6, true}, {2, false}, {1, false}}},
        {{1020, 0, 0, 0, false}, {{6, true}, {2, false}, {1, false}}},
        {{1020}, {{8, true}, {7, true}, {6, true}, {2, false}, {1, false}}},
        // Past chapter 6 every principal chapter is cleared.
        {{1500}, {{8, true}, {7, true}, {6, false}, {2, false}, {1, false}}},
    };
    for (const Case& c : cases) {
        WorldMapRig r;
        r.place(c.progress);
        ZyMapLevelList* list = ZyMapLevelList::create();
        ASSERT_NE(list, nullptr);
        r.show(list);
        std::vector<std::pair<int, bool>> listed;
        for (engine::Object* o : *list->getChapters()) {
            auto* chapter = static_cast<ZyLevelData*>(o);
            listed.emplace_back(
                chapter->getMaps()->objectAtIndexAs<ZyFirstLevel>(0)->getChapterId(),
                chapter->isNew());
        }
        EXPECT_EQ(listed, c.chapters) << "step " << c.progress.mapStep;
        // Each row shows its chapter's name (its first map's chapter name) and its mark.
        auto* row = dynamic_cast<ZyMapLevelListCell*>(list->getTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(r.rig.textOf(row->getRow().name),
                  row->getActivityData()->getLevelName()->getString());
        EXPECT_EQ(shows(row->getRow().fresh), c.chapters[0].second);
        EXPECT_EQ(shows(row->getRow().clear), !c.chapters[0].second);
    }
}

TEST(ZyFirstLevelList, TheFactoryWithoutMapsOpensThePlayersChapter) {
    struct Case {
        int mapStep;
        std::vector<int> maps;  // empty: no list
    };
    const Case cases[] = {
        // Step 0 counts as map 1001 here as in the chapter choice, so a new player's list is
        // not empty.
        {0, {1001}},
        {1002, {1002, 1001}},
        {1004, {1004, 1003}},
        // Chapter 6 takes any step past its first map.
        {1500, {1020, 1019}},
        // Between the chapters, and below the first map, no chapter fits.
        {1010, {}},
        {1000, {}},
    };
    for (const Case& c : cases) {
        WorldMapRig r;
        r.place({c.mapStep});
        ZyFirstLevelList* list = ZyFirstLevelList::create();
        EXPECT_EQ(list != nullptr, !c.maps.empty()) << c.mapStep;
        if (!list) continue;
        EXPECT_EQ(idsOf(list->getMaps()), c.maps) << c.mapStep;
        EXPECT_TRUE(list->isOpenedWithoutMaps());
    }
}

TEST(ZyFirstLevelList, ListsTheMapsOfEitherTrackUpToItsStep) {
    struct Case {
        int chapter;
        Progress progress;
        std::vector<int> maps;
        std::vector<bool> cleared;  // row by row
    };
    const Case cases[] = {
        {1, {1001}, {1001}, {false}},
        {1, {1002}, {1002, 1001}, {false, true}},
        {1, {1500}, {1002, 1001}, {true, true}},
        // A branch chapter follows the branch step, whatever the principal one.
        {7, {1500, 1, 0, 0}, {}, {}},
        {7, {1001, 1, 2001, 1}, {2001}, {false}},
        {7, {1001, 1, 2002, 1}, {2001}, {true}},
    };
    for (const Case& c : cases) {
        WorldMapRig r;
        r.place(c.progress);
        ZyFirstLevelList* list = ZyFirstLevelList::create(chapterMaps(c.chapter));
        ASSERT_NE(list, nullptr);
        r.show(list);
        EXPECT_EQ(list->getChapterId(), c.chapter);
        EXPECT_FALSE(list->isOpenedWithoutMaps());
        EXPECT_EQ(idsOf(list->getMaps()), c.maps) << c.chapter << " at " << c.progress.mapStep;
        std::vector<bool> cleared;
        for (unsigned i = 0; i < c.maps.size(); ++i) {
            auto* row = dynamic_cast<ZyFirstLevelListCell*>(list->getTableView()->cellAtIndex(i));
            ASSERT_NE(row, nullptr);
            EXPECT_NE(shows(row->getRow().clear), shows(row->getRow().fresh));
            EXPECT_FALSE(row->getCountdownLabel()->isVisible());
            EXPECT_FLOAT_EQ(row->getCostMultiplier(), 1.0f);
            cleared.push_back(shows(row->getRow().clear));
        }
        EXPECT_EQ(cleared, c.cleared) << c.chapter << " at " << c.progress.mapStep;
    }
    // An empty chapter has no id and no name; no array gives no list.
    WorldMapRig r;
    ZyFirstLevelList* empty = ZyFirstLevelList::create(engine::Array::create());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChapterId(), 0);
    EXPECT_EQ(empty->getChapterName(), "");
    EXPECT_EQ(ZyFirstLevelList::create(nullptr), nullptr);
}

TEST(ZySecondLevelList, ListsTheStagesReachedAndMarksThePassedOnes) {
    struct Case {
        int map;
        Progress progress;
        std::vector<int> positions;  // empty: no list
        std::vector<bool> cleared;
    };
    const Case cases[] = {
        // A map behind the step lists every stage, all passed.
        {1001, {1002, 1}, {3, 2, 1}, {true, true, true}},
        // On the map of the step: up to the position step, which is the new one.
        {1001, {1001, 2}, {2, 1}, {false, true}},
        {1001, {1001, 0}, {}, {}},
        // A map beyond the step has no list.
        {1002, {1001, 3}, {}, {}},
        {2001, {1500, 3, 2001, 1}, {1}, {false}},
        {2001, {1500, 3, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        WorldMapRig r;
        r.place(c.progress);
        ZySecondLevelList* list = ZySecondLevelList::create(mapOf(c.map), 1.0f);
        const bool beyond = c.map > (c.map > 2000 ? c.progress.branchMapStep : c.progress.mapStep);
        EXPECT_EQ(list == nullptr, beyond) << c.map;
        if (!list) continue;
        r.show(list);
        EXPECT_EQ(idsOf(list->getStages()), c.positions) << c.map;
        std::vector<bool> cleared;
        for (unsigned i = 0; i < c.positions.size(); ++i) {
            auto* row = dynamic_cast<ZySecondLevelListCell*>(list->getTableView()->cellAtIndex(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getBattleData()->isCleared(), shows(row->getRow().clear));
            cleared.push_back(row->getBattleData()->isCleared());
        }
        EXPECT_EQ(cleared, c.cleared) << c.map;
    }
}

TEST(ZySecondLevelList, RowsShowTheCostFloorsNameAndBossPreview) {
    WorldMapRig r;
    r.place({1002, 1});
    // Bosses: two element digits, one digit, a preview without its picture, none at all.
    WorldMapRig::loadBosses(
        R"({"401": {"drop_pet_arr": [157], "pet_profer": 23},
            "402": {"drop_pet_arr": [158], "pet_profer": 4},
            "403": {"drop_pet_arr": [], "pet_profer": 1}})",
        R"({"1001": {"dung_positions": [{"battle_id": 1, "boss": [401]},
                                        {"battle_id": 2, "boss": [402]},
                                        {"battle_id": 3, "boss": [403]}]}})");
    ZySecondLevelList* list = ZySecondLevelList::create(mapOf(1001), 1.0f);
    ASSERT_NE(list, nullptr);
    r.show(list);
    struct Row {
        unsigned row;
        const char* name;
        const char* cost;
        const char* floors;
        int looks, mainElement, subElement;
    };
    const int empty = ZyHeadCellFactory::kLooksEmpty;
    for (const Row& c :
         {Row{0, "Mill", "7", "5", empty, -1, -1}, Row{1, "Well", "6", "4", 158, 3, -1},
          Row{2, "Gate", "5", "3", 157, 1, 2}}) {
        auto* row = dynamic_cast<ZySecondLevelListCell*>(list->getTableView()->cellAtIndex(c.row));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(r.rig.textOf(row->getRow().name), c.name);
        EXPECT_EQ(r.rig.textOf(row->getCostLabel()), c.cost);
        EXPECT_EQ(r.rig.textOf(row->getStepsLabel()), c.floors);
        const int tag = row->getBossHead()->getHeadButton()->getNormalImage()->getTag();
        EXPECT_EQ(ZyHeadCellFactory::tagLooks(tag), c.looks) << c.name;
        EXPECT_EQ(ZyHeadCellFactory::tagMainElement(tag), c.mainElement) << c.name;
        EXPECT_EQ(ZyHeadCellFactory::tagSubElement(tag), c.subElement) << c.name;
    }
    // A row taken back for a stage without a picture shows no boss of the last stage.
    auto* well = dynamic_cast<ZySecondLevelListCell*>(list->getTableView()->cellAtIndex(1));
    well->setBattleData(list->getStages()->objectAtIndexAs<ZySecondLevel>(0));
    EXPECT_EQ(ZyHeadCellFactory::tagLooks(
                  well->getBossHead()->getHeadButton()->getNormalImage()->getTag()),
              empty);
    // A multiplied cost shows rounded.
    ZySecondLevel* stage = list->getStages()->objectAtIndexAs<ZySecondLevel>(0);
    stage->setPowerMultiplier(0.5f);
    auto* row = dynamic_cast<ZySecondLevelListCell*>(list->getTableView()->cellAtIndex(0));
    row->setBattleData(stage);
    EXPECT_EQ(r.rig.textOf(row->getCostLabel()), "4");
}

TEST(ZyLevelLists, ARowFilledWithoutARecordReportsItAndKeepsWhatItShows) {
    WorldMapRig r;
    r.place({1002, 1});
    ZyFirstLevelListCell* map = ZyFirstLevelListCell::create();
    map->setFirstLevelData(mapOf(1001));
    map->setFirstLevelData(nullptr);
    EXPECT_EQ(r.rig.textOf(map->getRow().name), "Meadow");
    EXPECT_EQ(map->getFirstLevelData()->getLevelId(), 1001);
    ZySecondLevelListCell* stage = ZySecondLevelListCell::create();
    stage->setBattleData(nullptr);
    EXPECT_EQ(r.rig.textOf(stage->getRow().name), "Name");
    ZyMapLevelListCell* chapter = ZyMapLevelListCell::create();
    chapter->setActivityData(nullptr);
    EXPECT_EQ(r.assertBoxes(), 3u);
    std::vector<std::string> where;
    for (const engine::MessageBoxRecord& box : r.rig.messageBoxes()) where.push_back(box.text);
    ASSERT_EQ(where.size(), 3u);
    EXPECT_NE(where[0].find("Classes/PvE/ZyFirstLevelList function:setFirstLevelData"),
              std::string::npos);
    EXPECT_NE(where[1].find("Classes/PvE/ZySecondLevelList function:setBattleData"),
              std::string::npos);
    EXPECT_NE(where[2].find("Classes/PvE/ZyMapLevelList function:setActivityData"),
              std::string::npos);
}

TEST(ZySecondLevelList, ATappedStageIsCheckedBeforeTheHelpersAreAskedFor) {
    struct Case {
        int cards, capacity, powerMax, power;
        const char* opened;  // the store pop-up's title, or "" when the helpers are asked for
    };
    // The first stage of map 1001 costs 5.
    const Case cases[] = {
        {10, 10, 50, 5, ""},       // a full bag and stamina equal to the cost pass
        {11, 10, 50, 50, "Ds45"},  // the full bag
        {11, 10, 4, 0, "Ds45"},
        {10, 10, 4, 3, "Ds41"},   // the stamina maximum's lack goes before the stamina
        {10, 10, 50, 4, "Ds38"},  // the stamina refill offer
    };
    for (const Case& c : cases) {
        WorldMapRig r;
        ZyPlayerData* player =
            r.place({1002, 1}, testpets::Bag().pets(c.cards, 1).capacity(c.capacity));
        player->setRolePowerMax(c.powerMax);
        player->setRolePower(c.power);
        ZySecondLevelList* list = ZySecondLevelList::create(mapOf(1001), 1.0f);
        ZyNavigationController* controller = r.show(list);
        auto* row = dynamic_cast<ZySecondLevelListCell*>(list->getTableView()->cellAtIndex(2));
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getBattleData()->getPositionId(), 1);
        r.tapButton(row->getRow().button);
        const std::vector<std::string> opened = teststore::dialogTexts();
        if (*c.opened)
            EXPECT_NE(teststore::dialogShowing(c.opened), nullptr)
                << c.cards << "/" << c.capacity << " " << c.power;
        else
            EXPECT_EQ(opened, std::vector<std::string>{}) << c.power;
        const bool asked = std::string(c.opened).empty();
        EXPECT_EQ(r.actionsFrom(0),
                  asked ? std::vector<std::string>{"help.getList"} : std::vector<std::string>{});
        EXPECT_EQ(controller->haveLoadingLayer(), asked);
        if (asked) {
            EXPECT_EQ(r.sent(0).request["map_id"], 1001);
            EXPECT_EQ(r.sent(0).request["battle_id"], 1);
        }
    }
}

TEST(ZySecondLevelList, TheHelpersAnswerOpensTheHelperChoiceOrLeavesTheList) {
    WorldMapRig r;
    r.place({1002, 1});
    ZyFirstLevel* map = mapOf(1001);
    ZySecondLevelList* list = ZySecondLevelList::create(map, 1.0f);
    ZyNavigationController* controller = r.show(list);
    auto* row = dynamic_cast<ZySecondLevelListCell*>(list->getTableView()->cellAtIndex(1));
    ZySecondLevel* stage = row->getBattleData();

    // Refused: the overlay goes and the list stays.
    r.tapButton(row->getRow().button);
    ASSERT_TRUE(controller->haveLoadingLayer());
    r.reply("help.getList", R"({"result": false, "msg": "Busy"})");
    EXPECT_FALSE(controller->haveLoadingLayer());
    EXPECT_EQ(r.topScreen(), list);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getCurrentLevelData(), nullptr);

    // The refusal's alert stands over the list; the row is tapped again past it.
    list->enterBattleCallback(stage);
    r.reply("help.getList", R"({"result": true, "help_list": [{"role_id": "7"}]})");
    EXPECT_FALSE(controller->haveLoadingLayer());
    EXPECT_EQ(ZyDataManager::sharedInstance()->getCurrentLevelData(), stage);
    r.settle();
    auto* picker = dynamic_cast<ZyFriendPicker*>(r.topScreen());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMapId(), 1001);
    EXPECT_EQ(picker->getStage(), stage);
    EXPECT_EQ(picker->getMap(), map);
    EXPECT_EQ(picker->getHelpers()->count(), 1u);
}

TEST(ZyLevelLists, TheListsLeadIntoEachOtherAndBackOut) {
    WorldMapRig r;
    r.place({1002, 1});
    // The map list of the player's chapter: the function button, title and notice.
    ZyFirstLevelList* maps = ZyFirstLevelList::create();
    ZyNavigationController* controller = r.show(maps);
    ZyBottomBorder* bar = controller->getBottomBorder();
    EXPECT_EQ(r.rig.textOf(bar->getTitleLabel()), "Valley");
    EXPECT_EQ(r.rig.textOf(bar->getCaptionLabel()), "Ds617");
    EXPECT_TRUE(bar->getCaptionLabel()->isVisible());
    EXPECT_EQ(bar->getFunctionButton()->getButtonState(), kZyButtonStateNormal);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getNoticeData()->getClientMessage(), "Ds801");

    // A map row pushes the map's stage list.
    auto* mapRow = dynamic_cast<ZyFirstLevelListCell*>(maps->getTableView()->cellAtIndex(1));
    ASSERT_EQ(mapRow->getFirstLevelData()->getLevelId(), 1001);
    r.tapButton(mapRow->getRow().button);
    r.settle();
    auto* stages = dynamic_cast<ZySecondLevelList*>(r.topScreen());
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getMap()->getLevelId(), 1001);
    EXPECT_EQ(r.rig.textOf(bar->getTitleLabel()), "Meadow");
    EXPECT_FALSE(bar->getCaptionLabel()->isVisible());
    EXPECT_EQ(bar->getFunctionButton()->getButtonState(), kZyButtonStateDisabled);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getNoticeData()->getClientMessage(), "Ds802");
    r.tapButton(bar->getBackButton());
    r.settle();
    EXPECT_EQ(r.topScreen(), maps);

    // The function button makes the chapter list the root; a chapter row pushes its maps.
    r.tapButton(bar->getFunctionButton());
    r.rig.stepFrames(2);
    auto* chapters = dynamic_cast<ZyMapLevelList*>(r.topScreen());
    ASSERT_NE(chapters, nullptr);
    controller = r.navigation();
    bar = controller->getBottomBorder();
    EXPECT_EQ(r.rig.textOf(bar->getTitleLabel()), "Ds609");
    EXPECT_EQ(bar->getFunctionButton()->getButtonState(), kZyButtonStateDisabled);
    auto* chapterRow = dynamic_cast<ZyMapLevelListCell*>(chapters->getTableView()->cellAtIndex(0));
    r.tapButton(chapterRow->getRow().button);
    r.settle();
    auto* chapterMapsList = dynamic_cast<ZyFirstLevelList*>(r.topScreen());
    ASSERT_NE(chapterMapsList, nullptr);
    EXPECT_EQ(chapterMapsList->getChapterId(), 1);
    EXPECT_FALSE(chapterMapsList->isOpenedWithoutMaps());

    // Back on each root: the chapter list goes home; the stage list to the world map; a map
    // list opened from its maps stays; one opened without maps goes to the chapter list.
    r.tapButton(bar->getBackButton());
    r.settle();
    r.tapButton(bar->getBackButton());
    r.rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
              nullptr);
    SceneManager::sharedInstance()->addNavigationLayer(ZySecondLevelList::create(mapOf(1001), 1),
                                                       true, kZyAnimationNone);
    r.rig.stepFrames(2);
    r.tapButton(r.navigation()->getBottomBorder()->getBackButton());
    r.settle();  // the world map slides in
    auto* world = dynamic_cast<ZyFirstLevelList*>(r.topScreen());
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->isOpenedWithoutMaps());
    r.tapButton(r.navigation()->getBottomBorder()->getBackButton());
    r.rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyMapLevelList*>(r.topScreen()), nullptr);
    SceneManager::sharedInstance()->addNavigationLayer(ZyFirstLevelList::create(chapterMaps(1)),
                                                       true, kZyAnimationNone);
    r.rig.stepFrames(2);
    ZyLayer* stays = r.topScreen();
    r.tapButton(r.navigation()->getBottomBorder()->getBackButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.topScreen(), stays);
}

TEST(ZyFirstLevelList, DuringTheTutorialARowOnlyMovesTheGuideOn) {
    WorldMapRig r;
    r.place({1002, 1});
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    tutorial->setCurrentStep(801);
    ZyFirstLevelList* maps = ZyFirstLevelList::create();
    ZyNavigationController* controller = r.show(maps);
    EXPECT_EQ(r.rig.textOf(controller->getBottomBorder()->getTitleLabel()), "Ds436");
    controller->addChild(ZyLayer::create(), 18, ZyFriendPicker::kGuideMaskTag);
    auto* row = dynamic_cast<ZyFirstLevelListCell*>(maps->getTableView()->cellAtIndex(0));
    r.tapButton(row->getRow().button);
    // Step 801 done, the guide mask gone; at 802 the tutorial's helper choice comes, no stages.
    EXPECT_EQ(tutorial->getCurrentStep(), 802);
    EXPECT_EQ(controller->getChildByTag(ZyFriendPicker::kGuideMaskTag), nullptr);
    r.settle();
    EXPECT_NE(dynamic_cast<ZyFriendPicker*>(r.topScreen()), nullptr);
    EXPECT_EQ(r.sentCount(), 0u);
}

// The map configuration's weekly windows reach the map rows: the first open one shows its
// countdown and bonuses and sets the stage list's cost multiplier; when it closes the row looks
// again, and the next window shows once it opens.
TEST(ZyFirstLevelList, AMapsWeeklyWindowShowsItsBonusUntilItClosesAndTheNextWhenItOpens) {
    WorldMapRig r;
    r.place({1002, 1});
    Json::Value conf = testjson::parse(R"({"version": 2, "map_conf": {"activity": [
        {"map_id": 1001, "act_conf": [{"deciline": 2}]},
        {"map_id": "1002", "act_conf": []}]}})");
    Json::Value& brook = conf["map_conf"]["activity"][1]["act_conf"];
    brook.append(window(-3600, 125, R"({"deciline": 0.5, "coin": "2"})"));
    brook.append(window(300, 900, R"({"drop_rate": 0.8})"));
    ASSERT_TRUE(ZyMapInfoHelper::sharedInstance()->saveMapConf(conf));
    // The window without a time is no window: the meadow has none.
    EXPECT_EQ(ZyMapInfoHelper::sharedInstance()->readMapWindows().count(1001), 0u);

    ZyFirstLevelList* list = ZyFirstLevelList::create(chapterMaps(1));
    ASSERT_NE(list, nullptr);
    r.show(list);
    ASSERT_EQ(idsOf(list->getMaps()), (std::vector<int>{1002, 1001}));
    auto* row = dynamic_cast<ZyFirstLevelListCell*>(list->getTableView()->cellAtIndex(0));
    auto* meadow = dynamic_cast<ZyFirstLevelListCell*>(list->getTableView()->cellAtIndex(1));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(meadow, nullptr);
    EXPECT_FALSE(meadow->getCountdownLabel()->isVisible());
    EXPECT_FLOAT_EQ(meadow->getCostMultiplier(), 1.0f);

    const float right = row->getRow().origin.x + row->getRow().size.width;
    EXPECT_FLOAT_EQ(row->getCostMultiplier(), 0.5f);
    EXPECT_TRUE(row->getCountdownLabel()->isVisible());
    EXPECT_EQ(row->getCountdownLabel()->getString(), transformTime(125)->getString());
    EXPECT_EQ(row->getStaminaLabel()->getColor(), zyactivity::kYellow);
    EXPECT_FLOAT_EQ(row->getStaminaLabel()->getPosition().x, right - 220);
    EXPECT_EQ(row->getCoinLabel()->getColor(), zyactivity::kYellow);
    EXPECT_FLOAT_EQ(row->getCoinLabel()->getPosition().x, right - 70);
    EXPECT_FALSE(row->getDropRateLabel()->isVisible());
    // The row's multiplier goes to the stage list.
    list->enterSecondLevelCallback(row);
    r.settle();
    auto* stages = dynamic_cast<ZySecondLevelList*>(r.topScreen());
    ASSERT_NE(stages, nullptr);
    ASSERT_GT(stages->getStages()->count(), 0u);
    for (engine::Object* o : *stages->getStages())
        EXPECT_FLOAT_EQ(static_cast<ZySecondLevel*>(o)->getPowerMultiplier(), 0.5f);
    r.navigation()->popLayerButtonCallback(nullptr);
    r.settle();

    // Closed: nothing shows and the plain cost holds.
    // Back on the list, the row counts down again.
    ASSERT_EQ(list->getTableView()->cellAtIndex(0), row);
    EXPECT_TRUE(row->isScheduled(
        engine::selector<engine::TickSelector>(&ZyFirstLevelListCell::updateRemainTime)));
    r.rig.advance(126);
    EXPECT_FALSE(row->getCountdownLabel()->isVisible());
    for (ZyLabel* label : {row->getStaminaLabel(), row->getCoinLabel(), row->getDropRateLabel()})
        EXPECT_FALSE(label->isVisible());
    EXPECT_FLOAT_EQ(row->getCostMultiplier(), 1.0f);
    // The next window opens: a drop rate that does not favour the player, in blue.
    r.rig.advance(175);
    EXPECT_TRUE(row->getCountdownLabel()->isVisible());
    EXPECT_TRUE(row->getDropRateLabel()->isVisible());
    EXPECT_EQ(row->getDropRateLabel()->getColor(), zyactivity::kLightBlue);
    EXPECT_FLOAT_EQ(row->getDropRateLabel()->getPosition().x, right - 70);
    EXPECT_FALSE(row->getStaminaLabel()->isVisible());
    EXPECT_FLOAT_EQ(row->getCostMultiplier(), 1.0f);
}
