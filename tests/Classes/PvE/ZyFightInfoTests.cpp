// The team confirmation: the glide of the team pages under real drags, the pages' leader skills
// and their cycle through the equipment, the team cost, the saving of a changed team (before the
// dungeon, and on leaving) and the dungeon's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "WorldMapRig.h"
#include "engine/effects/ProgressTimer.h"

namespace {
using testpets::Bag;
using testpets::Card;
using testworld::WorldMapRig;

const float kW = 640;

// Six teams: team t is led by pet "1t" (leader skill "L<t>") with pet "2t" in slot 1; the leader
// of team 0 wears "e1" (leader skill "E1") in slot 1.
Bag sixTeams(int current) {
    Bag bag;
    bag.add(Card::equip("e1", 10030).name("Eq1").leaderSkill("E1", "E1 text"));
    for (int t = 0; t < 6; ++t) {
        const std::string n = std::to_string(t);
        Card leader = Card::pet("1" + n, 100 + t).leaderSkill("L" + n, "L" + n + " text").slots(2);
        if (t == 0) leader.wears(1, "e1");
        bag.add(leader).add(Card::pet("2" + n, 200 + t));
        bag.team(t, {"1" + n, "2" + n});
    }
    return bag.current(current).capacity(20).teamCostLimit(10);
}

// A helper of a help type whose pet leads with "H" and carries "HE0" for the equipment of slot 0.
ZyFriendData* helperOf(int helpType, bool withPet = true) {
    Json::Value json = testjson::parse(R"({"role_id": "20002", "role_nickname": "Wanderer"})");
    json["help_type"] = helpType;
    if (withPet) {
        json["pet_leader_info"] = testjson::parse(R"([{"pet_basic_info": {
            "pet_id": "9001", "pet_conf_id": 157, "pet_level": 10, "pet_host": "20002",
            "l_skill": [{"skill_id": 5, "skill_name": "H", "shorttags": "H text"},
                        {"skill_id": 6, "skill_name": "HE0", "shorttags": "HE0 text"}]},
            "pet_equip_info": [{"index": 0, "equip_info": {"pet_id": "9101",
                                "pet_conf_id": 10031, "pet_name": "HEq0"}}]}])");
    }
    ZyFriendData* helper = ZyFriendData::create();
    helper->loadData(json);
    helper->setListKind(0);
    return helper;
}

struct Confirmation {
    WorldMapRig r;
    ZyPlayerData* player = nullptr;
    engine::RefPtr<ZyFirstLevel> map;
    ZyFightInfo* screen = nullptr;
    ZyNavigationController* controller = nullptr;

    // Pushed over a list, so that back pops it; the helper is of that help type.
    explicit Confirmation(int current, int helpType = 1, bool withPet = true) {
        player = r.place({1002, 1}, sixTeams(current));
        map = ZyMapInfoHelper::sharedInstance()->getFirstLevel(1001);
        controller = r.show(ZyLayer::create());
        screen = ZyFightInfo::create(map->getSecondLevel(2), helperOf(helpType, withPet), map);
        controller->pushLayer(screen, kZyAnimationHorizontal);
        r.settle();
    }
    float pageX() const { return screen->getTeamNodeAtIndex(0)->getPositionX(); }
    // A drag of `d` points along the row under the pages, or a tap there for 0.
    void swipe(float d) {
        if (d == 0) {
            r.rig.tap(engine::Point(320, 620));
        } else {
            const float from = d > 0 ? 100 : 540;
            r.rig.drag(engine::Point(from, 600), engine::Point(from + d, 600), 5);
        }
        r.rig.advance(0.3);
    }
    void tapFight() { r.tapButton(screen->getFightButton()); }
    std::string text(ZyLabel* label) const { return r.rig.textOf(label); }
};

const char kDungeon[] = R"({"result": true, "dungeon_info": {"fight_id": 7001, "layer_num": 1,
    "min_monsters": 1, "max_monsters": 1, "random_layer": -1, "role_power": 40,
    "dung_conf_info": {"dung_power_deciline": 6},
    "batch": {"small_monster": [{"monster_id": 31, "pet_hp": 10}], "rare_monster": [],
              "random_enter_monster": {"monster": []}, "small_boss": [],
              "boss": [{"monster_id": 39, "pet_hp": 50}]}}})";
}  // namespace

TEST(ZyFightInfo, ADragOf45PointsTurnsThePageAndTheGlideWritesTheTeam) {
    struct Case {
        int start;
        float drag;
        int shown;
    };
    const Case cases[] = {
        {0, 0, 0},    {0, -44, 0}, {0, -45, 1},  {0, 44, 0}, {0, 45, 0}, {0, -400, 1},
        {2, 0, 2},    {2, -44, 2}, {2, -45, 3},  {2, 44, 2}, {2, 45, 1}, {2, 400, 1},
        {2, -400, 3}, {5, -45, 5}, {5, -400, 5}, {5, 44, 5}, {5, 45, 4},
    };
    for (const Case& c : cases) {
        Confirmation f(c.start);
        ASSERT_EQ(f.pageX(), -c.start * kW);
        f.swipe(c.drag);
        EXPECT_EQ(f.screen->getShownIndex(), c.shown) << c.start << " by " << c.drag;
        EXPECT_FLOAT_EQ(f.pageX(), -c.shown * kW) << c.start << " by " << c.drag;
        EXPECT_FLOAT_EQ(f.screen->getTeamNodeAtIndex(c.shown)->getPositionX(), 0);
        EXPECT_EQ(f.player->getCurrentTeamIndex(), c.shown) << c.start << " by " << c.drag;
        EXPECT_EQ(f.text(f.controller->getBottomBorder()->getCaptionLabel()),
                  std::to_string(c.shown + 1) + "/6");
    }
}

TEST(ZyFightInfo, PastEitherEndThePagesFollowAtAThirdAndSpringBack) {
    struct Case {
        int start;
        float from, by;
        float heldAt;  // page 0's x before the finger lifts
    };
    // The first move past the end follows the finger, each later one a third of the drag.
    for (const Case& c : {Case{0, 100, 90, 30}, Case{5, 540, -90, -5 * kW - 30}}) {
        Confirmation f(c.start);
        f.r.rig.touchDown(0, engine::Point(c.from, 600));
        f.r.rig.touchMove(0, engine::Point(c.from + c.by / 3, 600));
        f.r.rig.touchMove(0, engine::Point(c.from + c.by, 600));
        EXPECT_FLOAT_EQ(f.pageX(), c.heldAt) << c.start;
        f.r.rig.touchUp(0, engine::Point(c.from + c.by, 600));
        f.r.rig.advance(0.3);
        EXPECT_EQ(f.screen->getShownIndex(), c.start);
        EXPECT_FLOAT_EQ(f.pageX(), -c.start * kW);
    }
    // Half-way between two pages, a tap glides to the higher one.
    Confirmation f(0);
    for (int i = 0; i < ZyFightInfo::kTeams; ++i)
        f.screen->getTeamNodeAtIndex(i)->setPositionX(-kW / 2 + i * kW);
    f.swipe(0);
    EXPECT_EQ(f.screen->getShownIndex(), 1);
    EXPECT_FLOAT_EQ(f.pageX(), -kW);
    EXPECT_EQ(f.player->getCurrentTeamIndex(), 1);
}

TEST(ZyFightInfo, PagesShowTheLeaderSkillsAndTheHeads) {
    struct Case {
        int helpType;
        bool withPet;
        const char* title;
        const char* name;
        const char* text;
    };
    const Case cases[] = {{1, true, "Ds73", "H", "H text"},
                          {3, true, "Ds73", "H", "H text"},
                          {2, true, "", "", "Ds76"},
                          // A helper without a pet lends no skill and shows no head.
                          {1, false, "Ds73", "Ds147", ""}};
    for (const Case& c : cases) {
        Confirmation f(0, c.helpType, c.withPet);
        ZyFightInfoNode* page = f.screen->getTeamNodeAtIndex(3);
        EXPECT_EQ(f.text(page->getUpperTitle()), "Ds72");
        EXPECT_EQ(f.text(page->getUpperName()), "L3");
        EXPECT_EQ(f.text(page->getUpperDescription()), "L3 text");
        EXPECT_EQ(f.text(page->getLowerTitle()), c.title) << c.helpType;
        EXPECT_EQ(f.text(page->getLowerName()), c.name) << c.helpType;
        EXPECT_EQ(f.text(page->getLowerDescription()), c.text) << c.helpType;
        EXPECT_EQ(page->getHead(0)->getCardData(), testpets::card("13"));
        EXPECT_EQ(page->getHead(1)->getCardData(), testpets::card("23"));
        EXPECT_EQ(page->getHead(2)->getCardData(), nullptr);
        EXPECT_EQ(page->getHead(ZyFightInfoNode::kHelperHead)->isVisible(), c.withPet);
    }
}

TEST(ZyFightInfo, TapsCycleTheBlocksThroughTheEquipment) {
    struct Step {
        const char* upper[3];
        const char* lower[3];
    };
    const Step friendSteps[] = {
        // Slot 1: the leader's "Eq1"; the helper has nothing there.
        {{"Eq1", "E1", "E1 text"}, {"Ds147", "", ""}},
        // Slot 0: nothing on the leader; the helper's "HEq0" with the skill its pet carries.
        {{"Ds147", "", ""}, {"HEq0", "HE0", "HE0 text"}},
        {{"Ds72", "L0", "L0 text"}, {"Ds73", "H", "H text"}},
    };
    for (int helpType : {1, 2, 3}) {
        Confirmation f(0, helpType);
        ZyFightInfoNode* page = f.screen->getTeamNodeAtIndex(0);
        for (const Step& s : friendSteps) {
            page->updateSkillState();
            EXPECT_EQ(f.text(page->getUpperTitle()), s.upper[0]) << helpType;
            EXPECT_EQ(f.text(page->getUpperName()), s.upper[1]) << helpType;
            EXPECT_EQ(f.text(page->getUpperDescription()), s.upper[2]) << helpType;
            // An adventurer's block always says it lends nothing.
            const bool adventurer = helpType == 2;
            EXPECT_EQ(f.text(page->getLowerTitle()), adventurer ? "" : s.lower[0]) << helpType;
            EXPECT_EQ(f.text(page->getLowerName()), adventurer ? "" : s.lower[1]) << helpType;
            EXPECT_EQ(f.text(page->getLowerDescription()), adventurer ? "Ds76" : s.lower[2])
                << helpType;
        }
    }
    // A real tap on a head inside the frame counts as a tap on the page; a drag does not.
    Confirmation f(0);
    ZyFightInfoNode* page = f.screen->getTeamNodeAtIndex(0);
    f.r.tapButton(page->getHead(0)->getHeadButton());
    EXPECT_EQ(page->getTapCount(0), 1);
    EXPECT_EQ(f.text(page->getUpperTitle()), "Eq1");
    // The head opens its pet's detail too.
    ZyPetInfoDetail* detail = nullptr;
    for (engine::Object* child : *f.controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(child)) detail = d;
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCard(), testpets::card("10"));
    detail->removeFromParent();
    f.r.rig.stepFrames(2);
    f.swipe(-30);
    EXPECT_EQ(page->getTapCount(0), 1);
}

TEST(ZyFightInfo, ATeamOverItsCostLimitDoesNotFight) {
    for (int limit : {2, 1}) {  // each team costs 2
        Confirmation f(0);
        f.player->setMaxDeclineNum(limit);
        f.tapFight();
        const bool fights = limit == 2;
        EXPECT_EQ(f.r.actionsFrom(0), fights ? std::vector<std::string>{"dungeon.createDungeon"}
                                             : std::vector<std::string>{});
        EXPECT_EQ(f.r.port.alerts,
                  fights ? std::vector<std::string>{} : std::vector<std::string>{"Ds77"});
    }
}

TEST(ZyFightInfo, AChangedTeamIsSavedBeforeTheDungeonIsAskedFor) {
    Confirmation f(0);
    f.swipe(-100);
    ASSERT_EQ(f.screen->getShownIndex(), 1);
    f.tapFight();
    EXPECT_EQ(f.r.actionsFrom(0), std::vector<std::string>{"pet.chgTeam"});
    EXPECT_EQ(f.r.sent(0).request["current"], 1);
    EXPECT_TRUE(f.controller->haveLoadingLayer());
    f.r.rig.stepFrames(10);
    EXPECT_EQ(f.r.sentCount(), 1u) << "nothing before the team's answer";

    // Refused: no fight, the wait ends and the screen stays.
    f.r.reply("pet.chgTeam", R"({"result": false, "msg": "Locked"})");
    EXPECT_EQ(f.r.sentCount(), 1u);
    EXPECT_FALSE(f.controller->haveLoadingLayer());
    EXPECT_EQ(f.r.topScreen(), f.screen);

    // The next fight sends the team again, and its answer lets the dungeon go out.
    f.screen->fightButtonCallBack(nullptr);
    EXPECT_EQ(f.r.actionsFrom(1), std::vector<std::string>{"pet.chgTeam"});
    f.r.reply("pet.chgTeam", R"({"result": true})");
    ASSERT_EQ(f.r.actionsFrom(2), std::vector<std::string>{"dungeon.createDungeon"});
    const Json::Value& dungeon = f.r.sent(2).request;
    EXPECT_EQ(dungeon["map_id"], 1001);
    EXPECT_EQ(dungeon["position_id"], 2);
    EXPECT_EQ(dungeon["help_id"], "20002");
    EXPECT_EQ(f.screen->getEntryIndex(), 1);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getNoticeData()->getClientMessage(), "");
}

TEST(ZyFightInfo, LeavingSavesOnlyAChangedTeam) {
    struct Case {
        std::vector<float> swipes;
        bool saved;
    };
    for (const Case& c : {Case{{-100}, true}, Case{{-100, 100}, false}, Case{{}, false}}) {
        Confirmation f(0);
        for (float d : c.swipes) f.swipe(d);
        f.r.tapButton(f.controller->getBottomBorder()->getBackButton());
        f.r.settle();
        EXPECT_NE(f.r.topScreen(), f.screen);
        EXPECT_EQ(f.r.actionsFrom(0),
                  c.saved ? std::vector<std::string>{"pet.chgTeam"} : std::vector<std::string>{})
            << c.swipes.size();
    }
}

TEST(ZyFightInfo, TheDungeonsAnswerStartsTheBattleOrLeavesTheScreen) {
    {
        Confirmation f(0);
        f.player->setRolePower(50);
        f.tapFight();
        f.r.reply("dungeon.createDungeon", kDungeon);
        // The server's stamina before the cost, less the cost.
        f.r.reply("dungeon.createDungeonReward", R"({"result": true, "rewards": [{}]})");
        EXPECT_EQ(f.player->getRolePower(), 34);
        f.r.rig.stepFrames(2);
        EXPECT_NE(
            dynamic_cast<ZyBattleScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
            nullptr);
    }
    {
        Confirmation f(0);
        f.tapFight();
        f.r.reply("dungeon.createDungeon", R"({"result": false, "msg": "Closed"})");
        EXPECT_FALSE(f.controller->haveLoadingLayer());
        EXPECT_EQ(f.r.topScreen(), f.screen);
        EXPECT_EQ(f.player->getRolePower(), 50);
    }
    {
        // The battle is gone before it began: home.
        Confirmation f(0);
        f.tapFight();
        f.r.reply("dungeon.createDungeon", kDungeon);
        f.r.reply("dungeon.createDungeonReward",
                  R"({"result": true, "error_code": 4019, "msg": "gone"})");
        f.r.rig.stepFrames(2);
        EXPECT_NE(
            dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
            nullptr);
    }
}

TEST(ZyFightInfo, TheTutorialsSwipeLessonTurnsItsArrowsAndTheFightIsTheTutorials) {
    WorldMapRig r;
    r.place({1002, 1}, sixTeams(0));
    ZyTutorialManager::sharedInstance()->setCurrentStep(807);
    engine::RefPtr<ZyFirstLevel> map = ZyMapInfoHelper::sharedInstance()->getFirstLevel(1001);
    ZyNavigationController* controller = r.show(ZyLayer::create());
    ZyFightInfo* screen = ZyFightInfo::create(map->getSecondLevel(1), helperOf(2), map);
    controller->pushLayer(screen, kZyAnimationHorizontal);
    r.settle();
    engine::Node* mask = controller->getChildByTag(ZyFightInfo::kGuideMaskTag);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getZOrder(), ZyFightInfo::kGuideMaskZOrder);
    EXPECT_EQ(r.rig.textOf(mask), "Ds444");
    auto* left =
        dynamic_cast<engine::ProgressTimer*>(screen->getChildByTag(ZyFightInfo::kLeftArrowTag));
    auto* right =
        dynamic_cast<engine::ProgressTimer*>(screen->getChildByTag(ZyFightInfo::kRightArrowTag));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->isReverseDirection());
    EXPECT_EQ(left->getType(), engine::ProgressTimerType::Bar);
    EXPECT_FLOAT_EQ(right->getScaleX(), 11.62f);
    EXPECT_EQ(g_tutorialInitTeamIndex, 0);

    // Off the first team, the arrows point the other way.
    r.rig.drag(engine::Point(540, 600), engine::Point(400, 600), 5);
    r.rig.advance(0.3);
    ASSERT_EQ(screen->getShownIndex(), 1);
    EXPECT_FLOAT_EQ(left->getScaleX(), -1);
    EXPECT_FLOAT_EQ(right->getScaleX(), -11.62f);
    // Back on it at the next step, the arrows go and a mask points at the fight button.
    ZyTutorialManager::sharedInstance()->setCurrentStep(808);
    r.rig.drag(engine::Point(100, 600), engine::Point(240, 600), 5);
    r.rig.advance(0.3);
    ASSERT_EQ(screen->getShownIndex(), 0);
    EXPECT_EQ(screen->getChildByTag(ZyFightInfo::kLeftArrowTag), nullptr);
    EXPECT_EQ(screen->getChildByTag(ZyFightInfo::kRightArrowTag), nullptr);
    engine::Node* next = controller->getChildByTag(ZyFightInfo::kGuideMaskTag);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, mask);

    // The fight is the tutorial's own: no request, no team saved.
    r.tapButton(screen->getFightButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.sentCount(), 0u);
    EXPECT_NE(
        dynamic_cast<ZyBattleScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
        nullptr);
}
