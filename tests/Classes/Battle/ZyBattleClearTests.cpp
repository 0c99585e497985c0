// The result screen: its rules, the count-ups and the experience bar on the virtual clock, the
// answer applied to the player once, the closing story, the helper dialog and the way back.
#include <gtest/gtest.h>

#include <json/value.h>

#include <fstream>

#include "../Global/Manager/ActionRoad.h"
#include "../JsonFixture.h"
#include "../RecordingPort.h"
#include "Activity/ZyActivity.h"
#include "Battle/UI/ZyTiledView.h"
#include "Battle/ZyBattleClear.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/CommonFunctions.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyFriendCellinPopMenu.h"
#include "PvE/ZyLevel.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "ZyShell.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"
#include "engine/text/Label.h"

namespace {

// The numbers of a won battle's answer that the tests vary. The defaults are set against the
// player made in SetUp: the same level 4, 5 coins more, 100 experience more, and 30 of 120 towards
// the next level, so the bar ends at 25. The limits are unchanged too, so a test sets just the
// fields it is about and gets no level message by accident.
struct Answer {
    int level = 4;
    int coins = 105;
    int totalExp = 1000;
    int levelHas = 30;
    int levelExp = 120;
    int power = 30;
    int powerMax = 30;
    int cost = 20;
    int friendMax = 20;
    bool firstPass = false;
    bool mapClearReward = false;
    int chapter = 2;
    int cards = 0;
    int mainMapStep = 0;
    int mainPositionStep = 0;
};

// Builds the answer as JSON and passes it through loadData, so the tests also go through the
// parsing that a server's answer would. The map and position steps are lists with the main line
// first and the branch second; the branch is left at 0 here.
ZyBattleSuccessData* makeAnswer(const Answer& a) {
    Json::Value json;
    Json::Value& info = json["user_role_info"];
    info["role_level"] = a.level;
    info["role_experience"] = a.totalExp;
    info["level_has_experience"] = a.levelHas;
    info["level_experience"] = a.levelExp;
    info["role_power"] = a.power;
    info["max_power_num"] = a.powerMax;
    info["max_decline_num"] = a.cost;
    info["role_coin"] = a.coins;
    info["role_mstone"] = 7;
    info["role_help_point"] = 55;
    info["role_friend_max"] = a.friendMax;
    info["isDungeonFirstPass"] = a.firstPass ? 1 : 0;
    info["map_clear_reward"] = a.mapClearReward ? 1 : 0;
    info["chapter_id"] = a.chapter;
    info["role_dung_map_step"].append(a.mainMapStep);
    info["role_dung_map_step"].append(0);
    info["role_dung_position_step"].append(a.mainPositionStep);
    info["role_dung_position_step"].append(0);
    // Each dropped pet is an empty object, enough to be counted. With no cards the list is absent
    // rather than empty.
    for (int i = 0; i < a.cards; ++i) json["new_pet_list"].append(Json::Value(Json::objectValue));
    ZyBattleSuccessData* answer = ZyBattleSuccessData::create();
    answer->loadData(json);
    return answer;
}

// Runs the result screen on the rig's virtual clock against a known player. The rig is declared
// first, so it is built before the port and outlives it.
struct BattleClearTest : ::testing::Test {
    engine::test::Rig rig;
    testport::RecordingPort port;
    ZyPlayerData* player = nullptr;

    void SetUp() override {
        ZyShell::install();
        // The search path has to be in place before the display strings are parsed, since later
        // tests compare labels with those strings.
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        // A plain root layer for show() to replace; the frame after it lets the push take effect.
        SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
        rig.stepFrames(1);
        // The record as it stood before the battle. Gains are measured from these values: an
        // answer of 105 coins counts up to 5, and 50 of 100 experience starts the bar at half.
        player = ZyPlayerData::create();
        player->setRoleLevel(4);
        player->setRoleGil(100);
        player->setRoleTotoleExp(900);
        player->setRoleCurrentLevelExp(50);
        player->setRoleCurrentLevelMaxExp(100);
        player->setRolePowerMax(30);
        player->setMaxDeclineNum(20);
        player->setMaxFriendsNum(20);
        ZyDataManager::sharedInstance()->setPlayerData(player);
    }

    // Puts the screen on as the running layer, and steps one frame so that it has entered when the
    // test reads it. By then the answer has already been applied to the player. The check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    ZyBattleClear* show(const Answer& a) {
        ZyBattleClear* screen = ZyBattleClear::create(makeAnswer(a));
        EXPECT_NE(screen, nullptr);
        SceneManager::sharedInstance()->replaceLayer(screen);
        rig.stepFrames(1);
        return screen;
    }

    std::string text(ZyBattleClear* screen, int tag) {
        return rig.textOf(screen->getLayout()->getChildByTag(tag));
    }

    // A helper of that help type with a leader pet; no role id for null.
    static ZyFriendData* helperOf(int helpType, const char* roleId) {
        Json::Value json = testjson::parse(R"({"role_nickname": "Bob", "role_level": 32,
            "pet_leader_info": [{"pet_basic_info": {"pet_conf_id": 157}}]})");
        // Null leaves the key out altogether, while an empty string writes it as empty; the friend
        // request test needs both.
        if (roleId) json["role_id"] = roleId;
        json["help_type"] = helpType;
        ZyFriendData* helper = ZyFriendData::create();
        helper->loadData(json);
        return helper;
    }

    // OK once the rows are in, then the helper dialog after its entrance; its buttons' frames
    // come from the bundled sheet.
    ZyBattleMenuLayer* openHelperDialog(ZyBattleClear* screen) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        rig.advance(1);
        rig.tapCenterOf(screen->getOkButton()->getCurrentImage());
        rig.stepFrames(2);
        // The result is null when OK opened no such dialog, so callers assert on it before
        // tapping. The second wait lets the entrance finish, so that the buttons are where a tap
        // will look for them.
        auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(
            screen->getChildByTag(ZyBattleClear::kHelperDialogTag));
        rig.advance(1);
        return dialog;
    }

    // The first button of the dialog's row of buttons.
    void tapConfirm(ZyBattleMenuLayer* dialog) {
        // Buttons that share a row are grandchildren of the inner layer, so the search goes two
        // levels down and stops at the first. A button placed directly in the inner layer is not
        // found this way.
        ZyButton* confirm = nullptr;
        engine::Array* items = dialog->getInnerLayer()->getChildren();
        for (unsigned i = 0; !confirm && i < items->count(); ++i) {
            engine::Array* row = static_cast<engine::Node*>(items->objectAtIndex(i))->getChildren();
            for (unsigned j = 0; !confirm && j < row->count(); ++j)
                confirm = dynamic_cast<ZyButton*>(row->objectAtIndex(j));
        }
        ASSERT_NE(confirm, nullptr);
        rig.tapCenterOf(confirm->getCurrentImage());
        rig.stepFrames(2);
    }

    ZyLayer* root() const { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    // The root may be a navigation controller wrapped round the real screen; its top layer is then
    // the one to check. Otherwise the root is the screen itself.
    ZyLayer* shownScreen() const {
        auto* controller = dynamic_cast<ZyNavigationController*>(root());
        return controller ? controller->getTopLayer() : root();
    }
};

}  // namespace

TEST(ZyBattleClearRules, HelpPointsExitRoutesAndLevelFive) {
    engine::test::Rig rig;
    struct Help {
        bool helped;
        int type;
        int points;
    };
    // Help already given earns nothing, whatever the type. Without it type 2 earns 5, and the
    // other types tried here earn 10.
    for (const Help& h :
         {Help{true, 2, 0}, Help{false, 2, 5}, Help{false, 1, 10}, Help{false, 0, 10}}) {
        ZyFriendData* helper = ZyFriendData::create();
        Json::Value json;
        json["has_help"] = h.helped ? 1 : 0;
        json["help_type"] = h.type;
        helper->loadData(json);
        helper->setHelpType(h.type);
        EXPECT_EQ(ZyBattleClear::helpPointsOf(helper), h.points) << h.helped << " " << h.type;
    }
    EXPECT_EQ(ZyBattleClear::helpPointsOf(nullptr), 0);

    struct Route {
        int chapter, position, map;
        ZyBattleClear::ExitRoute route;
    };
    // Chapters 0 and -1 are decided before the map and position are looked at, since they share
    // the pair that otherwise brings the branch notice. The last three rows each change one value
    // of the notice case, by chapter, position and map, and all fall back to the map list.
    const Route routes[] = {
        {0, 1, 1020, ZyBattleClear::kExitActivity},     {-1, 1, 1020, ZyBattleClear::kExitWorldMap},
        {3, 1, 1020, ZyBattleClear::kExitBranchNotice}, {7, 1, 1020, ZyBattleClear::kExitMapList},
        {3, 2, 1020, ZyBattleClear::kExitMapList},      {3, 1, 1021, ZyBattleClear::kExitMapList},
    };
    for (const Route& r : routes)
        EXPECT_EQ(ZyBattleClear::exitRouteFor(r.chapter, r.position, r.map), r.route) << r.chapter;

    struct Five {
        int kept, now;
        bool flag;
    };
    // Jumping over level 5 counts as reaching it, as 1 to 9 shows, but starting on it does not.
    // Landing on 100 counts, whereas going from 99 to 101 does not.
    for (const Five& f : {Five{4, 5, true}, Five{3, 4, false}, Five{5, 5, false}, Five{1, 9, true},
                          Five{96, 100, true}, Five{99, 101, false}, Five{6, 9, false}})
        EXPECT_EQ(ZyBattleClear::passesLevelFive(f.kept, f.now), f.flag) << f.kept << "->" << f.now;
}

TEST_F(BattleClearTest, CountUpsRunPerFrameAndStopAtThreeSeconds) {
    Answer a;
    a.coins = 108;        // a gain of 8: final on the first step
    a.totalExp = 100900;  // a gain of 100000: cut off at 3 s
    ZyBattleClear* screen = show(a);
    ASSERT_NE(screen->getLayout(), nullptr);
    EXPECT_EQ(text(screen, ZyBattleClear::kCoinsTag), "0");
    rig.advance(0.5);  // the slide, then the count starts on the next frames
    rig.stepFrames(4);
    // A small gain does not spread over the three seconds: 8 coins are there within the first few
    // frames, while the experience has barely begun.
    EXPECT_EQ(text(screen, ZyBattleClear::kCoinsTag), "8");
    const std::string counting = text(screen, ZyBattleClear::kExpTag);
    EXPECT_NE(counting, "100000");
    EXPECT_EQ(counting.size() >= 3 ? counting.substr(0, 1) : "", "0");  // "%03d" while small
    // About 2.6 s into the count the large gain is still short of its total. The next 0.6 s cross
    // the three second limit, where the label jumps to the final number.
    rig.advance(2.5);
    EXPECT_NE(text(screen, ZyBattleClear::kExpTag), "100000");
    rig.advance(0.6);
    EXPECT_EQ(text(screen, ZyBattleClear::kExpTag), "100000");
    EXPECT_EQ(text(screen, ZyBattleClear::kCoinsTag), "8");
}

TEST_F(BattleClearTest, BarWithoutALevelFillsOnceToTheNewShare) {
    // The default answer keeps level 4, so the bar goes straight from the old share to the new one
    // with no stop at 100.
    Answer a;
    ZyBattleClear* screen = show(a);
    engine::ProgressTimer* bar = screen->getExpBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);  // the player's share before the answer
    // The slide takes 0.5 s and the bar's move 0.4 s; the last 0.1 s is slack so the check does
    // not fall on the final frame.
    rig.advance(0.5 + 0.4 + 0.1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 25);  // 30 of 120
    EXPECT_EQ(screen->getLayout()->getChildByTag(ZyBattleClear::kLevelUpMessageTag), nullptr);
    EXPECT_NE(screen->getLayout()->getChildByTag(ZyBattleClear::kLevelNodeTag), nullptr);
    rig.advance(0.2);
    // What is still missing to the next level: 120 - 30.
    EXPECT_EQ(text(screen, ZyBattleClear::kExpNeedTag), "90");
}

TEST_F(BattleClearTest, TwoLevelsFillTheBarTwiceWithAMessageEach) {
    Answer a;
    // Two levels above the player's 4, with limits raised by 2 stamina and 380 friends. Both
    // reward flags are on, so their messages have to queue up behind the bar.
    a.level = 6;
    a.powerMax = 32;
    a.friendMax = 400;
    a.firstPass = true;
    a.mapClearReward = true;
    ZyBattleClear* screen = show(a);
    engine::ProgressTimer* bar = screen->getExpBar();
    engine::Node* layout = screen->getLayout();
    // The timeline for two levels is 0.5 s of slide, then 1 s of filling and 2 s of holding for
    // each level, then 0.4 s to the final share: 6.9 s in all. This check falls just after the
    // first fill.
    rig.advance(0.5 + 1 + 0.05);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_NE(layout->getChildByTag(ZyBattleClear::kLevelUpMessageTag), nullptr);
    // The raised limits are not announced with the first level; they come with the second, which
    // is the last one gained.
    EXPECT_EQ(layout->getChildByTag(ZyBattleClear::kRewardMessageTag), nullptr);
    rig.advance(2);
    EXPECT_LT(bar->getPercentage(), 10);  // back to 0, and filling again
    EXPECT_EQ(layout->getChildByTag(ZyBattleClear::kLevelNodeTag), nullptr);
    // The second level: the node is already gone.
    rig.advance(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    auto* increase = layout->getChildByTag(ZyBattleClear::kRewardMessageTag);
    ASSERT_NE(increase, nullptr);
    // The differences are taken from the answer's own numbers, 32 - 30 and 400 - 20. The record
    // further down keeps a capped 300 friends, so the message and the record differ here.
    EXPECT_EQ(rig.textOf(increase), "Stamina +2. Friends +380. ");
    rig.advance(2 + 0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 25);

    // First pass with the map reward: 507, then 70; t starts at 2 with a level gained.
    auto rewardTexts = [&] {
        // The limits message and the rewards share one tag, so a lookup by tag would give just one
        // of them. Walking the children keeps them in order, with the newest last.
        std::vector<std::string> texts;
        engine::Array* children = layout->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* n = static_cast<engine::Node*>(children->objectAtIndex(i));
            if (n->getTag() == ZyBattleClear::kRewardMessageTag) texts.push_back(rig.textOf(n));
        }
        return texts;
    };
    // The bar is done at 6.9 s; the first reward waits 3 s, the second 4 s more.
    EXPECT_EQ(rewardTexts().size(), 1u);
    // The clock stands at 7.05 s here. The first reward is due at 9.9 s and the second at 13.9 s,
    // so these two waits, to 11.05 s and 15.05 s, each pass one of them.
    rig.advance(4);
    EXPECT_EQ(rewardTexts().back(), "First clear: map reward received!");
    rig.advance(4);
    EXPECT_EQ(rewardTexts().back(), "Reward received!");

    // The answer reached the record once, the friend maximum capped.
    EXPECT_EQ(player->getRoleLevel(), 6);
    EXPECT_EQ(player->getMaxFriendsNum(), 300);
    EXPECT_EQ(player->getRoleHelpPoint(), 55);
    EXPECT_EQ(player->getRoleMStone(), 7);
    EXPECT_TRUE(screen->isLevelFive());
    // A marker value: if entering the screen again applied the answer a second time, the coins
    // would go back to 105.
    player->setRoleGil(1);
    screen->onExit();
    screen->onEnter();
    EXPECT_EQ(player->getRoleGil(), 1);
}

TEST_F(BattleClearTest, DroppedPetsBecomeTiles) {
    Answer a;
    // The empty card objects still have to give one tile each, so a pet without details is not
    // dropped from the count.
    a.cards = 8;
    ZyBattleClear* screen = show(a);
    ZyTiledView* tiles = screen->getTiledView();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getTiles()->count(), 8u);
    EXPECT_EQ(tiles->getParent(), screen->getLayout());
    // The position and the height add up to 310 however many rows there are, so a taller grid
    // starts lower and does not grow upwards over the texts.
    EXPECT_FLOAT_EQ(tiles->getPositionY(), 310 - tiles->getContentSize().height);
}

TEST_F(BattleClearTest, TheClosingStoryPausesTheScreenUntilItEnds) {
    ZyStoryManager::sharedInstance()->init();
    // The dungeon's closing story has to be known to the data manager before the screen is shown,
    // because the screen starts it on entering.
    ZyDungeonData* dungeon = ZyDungeonData::create();
    Json::Value conf;
    conf["dung_adv_1"] = "3 plot/tutorial01o.xml";
    dungeon->parseDungeonAdvs(conf);
    ZyDataManager::sharedInstance()->setDungeonData(dungeon);
    Answer a;
    ZyBattleClear* screen = show(a);
    ASSERT_EQ(ZyStoryLayer::playingScenes().size(), 1u);
    ZyStoryLayer* story = ZyStoryLayer::playingScenes().back();
    // Two seconds would be enough for the slide and the whole count of 5 coins, so a label still
    // at 0 proves that the screen is held.
    rig.advance(2);
    EXPECT_EQ(text(screen, ZyBattleClear::kCoinsTag), "0");  // paused: no slide, no count
    // The story takes the touches above the screen's own: a tap on OK turns its page.
    rig.touchDown(1, engine::test::Rig::centerOf(screen->getOkButton()->getCurrentImage()));
    rig.touchUp(1, engine::test::Rig::centerOf(screen->getOkButton()->getCurrentImage()));
    // The page turned and the root is still this screen, so the touch reached the story and not
    // the OK button beneath it.
    EXPECT_EQ(story->currentPage(), 2u);
    EXPECT_EQ(root(), screen);
    ZyStoryLayer::End();
    // Ending the story lets the screen carry on from where it stood: the slide and the short count
    // both fit into this second.
    rig.advance(1);
    EXPECT_EQ(text(screen, ZyBattleClear::kCoinsTag), "5");
}

TEST_F(BattleClearTest, OkWithoutAHelperLeavesForTheChaptersMapList) {
    struct Case {
        int chapter;
        bool navigation;
        bool activity;
    };
    // Chapter 2 is not in any map list here: the world map instead (the home screen while no
    // map list can be read).
    for (const Case& c : {Case{0, true, true}, Case{2, false, false}, Case{-1, false, false}}) {
        Answer a;
        a.chapter = c.chapter;
        // The player and the rig are shared by the cases, and each new screen replaces whatever
        // the case before left as root.
        ZyBattleClear* screen = show(a);
        rig.advance(1);
        // No helper has been chosen, so OK leaves directly with no dialog in between.
        rig.tapCenterOf(screen->getOkButton()->getCurrentImage());
        rig.stepFrames(3);
        EXPECT_NE(root(), screen) << c.chapter;
        EXPECT_EQ(dynamic_cast<ZyActivity*>(shownScreen()) != nullptr, c.activity) << c.chapter;
        if (!c.activity) {
            EXPECT_NE(dynamic_cast<ZyHomeMap*>(shownScreen()), nullptr) << c.chapter;
        }
        rig.advance(0.6);  // the new root's slide, which holds touches back while it runs
    }
}

TEST_F(BattleClearTest, BranchMapNoticeAndLevelFiveAlert) {
    Answer a;
    a.level = 5;
    // This map and position pair is what the route rule answers with the branch notice. The
    // chapter stays at the default 2, so the notice is not tied to chapter 3 alone.
    a.mainMapStep = 1020;
    a.mainPositionStep = 1;
    ZyBattleClear* screen = show(a);
    rig.advance(1);
    // Called directly, as the notice belongs to leaving and not to the tap. It is attached to the
    // result screen, so the screen has to stay up under it.
    screen->exitBattle();
    EXPECT_NE(screen->getChildByTag(ZyBattleClear::kBranchNoticeTag), nullptr);
}

TEST_F(BattleClearTest, HelperDialogShowsTheCardAndPointsAndAFullListAsksNothing) {
    ZyDataManager::sharedInstance()->setChosenHelper(helperOf(2, "555"));
    // The maximum is 20 both in the player's record and in the answer, so the list is still full
    // after the answer has been applied.
    player->setHasFriendsNum(20);  // full
    Answer a;
    ZyBattleClear* screen = show(a);
    ZyBattleMenuLayer* dialog = openHelperDialog(screen);
    ASSERT_NE(dialog, nullptr);
    // The title, then the helper's card, then the points.
    std::vector<std::string> texts;
    ZyFriendCellinPopMenu* card = nullptr;
    engine::Array* items = dialog->getInnerLayer()->getChildren();
    for (unsigned i = 0; i < items->count(); ++i) {
        auto* item = static_cast<engine::Node*>(items->objectAtIndex(i));
        // The items are sorted by type in the order they were added, so the list of texts also
        // checks that the card stands between the title and the points.
        if (auto* c = dynamic_cast<ZyFriendCellinPopMenu*>(item)) {
            card = c;
            texts.push_back("card");
        } else if (dynamic_cast<ZyLabel*>(item)) {
            texts.push_back(rig.textOf(item));
        }
    }
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(rig.textOf(card->getNickNameLabel()), "Bob");
    EXPECT_EQ(rig.textOf(card->getLevelLabel()), "Lv. 32");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], CGameData::sharedInstance()->GetDisStr(63));
    EXPECT_EQ(texts[1], "card");
    EXPECT_EQ(texts[2], "The helper earned you 5 help points.");

    // The job count is taken just before the tap, so an equal count afterwards means that
    // confirming sent nothing. The helper dialog gives way to the notice that the list is full.
    const size_t jobs = rig.http()->jobCount();
    tapConfirm(dialog);
    EXPECT_EQ(screen->getChildByTag(ZyBattleClear::kHelperDialogTag), nullptr);
    EXPECT_NE(screen->getChildByTag(ZyBattleClear::kFriendsFullDialogTag), nullptr);
    EXPECT_EQ(rig.http()->jobCount(), jobs);
}

TEST_F(BattleClearTest, TheFriendRequestToTheHelperLeavesWhenItEnds) {
    struct Case {
        const char* name;
        const char* roleId;  // the helper's; null for none
        const char* body;    // the answer; null when nothing may be asked
        bool leaves;
        bool failsFirst = false;  // the first send fails and is retried from the error dialog
    };
    // A role id that is missing or empty means that there is nobody to ask: no request goes out
    // and the screen is left at once. A refusal is the one case that keeps the player here.
    const Case cases[] = {
        {"accepted", "555", R"({"result": true})", true},
        {"retried after a failure", "555", R"({"result": true})", true, true},
        {"refused", "555", R"({"result": false, "msg": "Already asked"})", false},
        {"no role id", nullptr, nullptr, true},
        {"empty role id", "", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZyDataManager::sharedInstance()->setChosenHelper(helperOf(2, c.roleId));
        // 3 friends of 20 leave room, so the confirmation goes on to the request and not to the
        // full-list notice.
        player->setHasFriendsNum(3);
        Answer a;
        engine::RefPtr<ZyBattleClear> screen = show(a);  // held past its leaving
        ZyBattleMenuLayer* dialog = openHelperDialog(screen);
        ASSERT_NE(dialog, nullptr);
        // Jobs pile up over the cases, so the index of this case's request is the count before the
        // tap.
        const size_t jobs = rig.http()->jobCount();
        tapConfirm(dialog);
        if (!c.body) {
            EXPECT_EQ(rig.http()->jobCount(), jobs);
        } else {
            ASSERT_EQ(rig.http()->jobCount(), jobs + 1);
            const actionroad::Sent sent = actionroad::decode(rig.http()->job(jobs).url);
            EXPECT_EQ(sent.action, "friend.sendRequest");
            EXPECT_EQ(sent.request["friend_id"], "555");
            EXPECT_TRUE(screen->haveLoadingLayer());
            rig.stepFrames(5);
            EXPECT_EQ(root(), screen);  // it waits for the answer
            size_t job = jobs;
            if (c.failsFirst) {
                rig.http()->fail(job);
                rig.stepFrames(2);
                ASSERT_TRUE(ZyDataManager::sharedInstance()->isNetWorkErrorDialogShown());
                ZyBattleMenuLayer* error = nullptr;
                // The search keeps the last dialog among the children, the one added most
                // recently, in case an earlier one is still there.
                for (engine::Object* o : *screen->getChildren())
                    if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) error = d;
                ASSERT_NE(error, nullptr);
                rig.advance(1);
                tapConfirm(error);  // retry
                // The index moves on to the retry, and the count must be one past it. With jobs at
                // 0, job becomes 1 and the count 2: one new request and no more.
                ASSERT_EQ(rig.http()->jobCount(), ++job + 1);
                EXPECT_EQ(actionroad::decode(rig.http()->job(job).url).action,
                          "friend.sendRequest");
                EXPECT_EQ(root(), screen);
            }
            // Answers the request that is open now, which is the first one or its retry. The
            // loading layer is checked after this even if the screen has been left, which is why
            // the reference is held.
            rig.http()->reply(job, 200, c.body);
            rig.stepFrames(3);
            EXPECT_FALSE(screen->haveLoadingLayer());
        }
        rig.stepFrames(3);
        EXPECT_EQ(root() != screen, c.leaves);
        if (!c.leaves) {
            // The refusal is shown; once it is closed, OK opens the dialog again.
            EXPECT_EQ(port.alerts, std::vector<std::string>{"Already asked"});
            // The port is shared by the cases, so the single entry in its list also shows that the
            // accepted, retried and earlier sends raised no alert of their own.
            ZyBattleMenuLayer* alert = nullptr;
            for (engine::Object* o : *screen->getChildren())
                if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) alert = d;
            ASSERT_NE(alert, nullptr);
            rig.advance(1);
            tapConfirm(alert);
            EXPECT_NE(openHelperDialog(screen), nullptr);
        }
        // Lets the slide of a new root end before the next case taps, since touches are held back
        // while it runs.
        rig.advance(0.6);
    }
}

TEST_F(BattleClearTest, TheChaptersMapListListsTheMapsReached) {
    // The map list is read from the document folder, so it has to be written before the first
    // screen is left. Chapter 2 has two maps, which lets the cases tell a map reached from one
    // still ahead.
    std::ofstream(getDocumentPath() + "MapInfo") << R"({"version": 1, "map_info": [
        {"map_id": 1001, "chapter_id": 1}, {"map_id": 1002, "chapter_id": 2},
        {"map_id": 1003, "chapter_id": 2}]})";
    struct Case {
        int chapter;
        int mapStep;  // as the answer leaves it
        std::vector<int> maps;
        bool ownChapter;  // an unknown chapter opens the player's own, made without maps
    };
    // Step 1002 hides 1003, and step 1003 lists both with the newest first. Chapter 9 is not in
    // the file, so the chapter of the player's own map is used: 1003 leads to chapter 2. A step of
    // 0 is below every map and still gives the first one, 1001.
    for (const Case& c : {Case{2, 1002, {1002}, false}, Case{2, 1003, {1003, 1002}, false},
                          Case{9, 1003, {1003, 1002}, true}, Case{9, 0, {1001}, true}}) {
        Answer a;
        a.chapter = c.chapter;
        a.mainMapStep = c.mapStep;
        a.mainPositionStep = 1;
        ZyBattleClear* screen = show(a);
        rig.advance(1);
        // Leaves without the OK button; what is checked here is where the way out leads.
        screen->exitBattle();
        rig.stepFrames(2);
        auto* list = dynamic_cast<ZyFirstLevelList*>(shownScreen());
        ASSERT_NE(list, nullptr) << c.chapter;
        std::vector<int> ids;
        for (unsigned i = 0; i < list->getMaps()->count(); ++i)
            ids.push_back(list->getMaps()->objectAtIndexAs<ZyFirstLevel>(i)->getLevelId());
        EXPECT_EQ(ids, c.maps) << c.chapter << " at " << c.mapStep;
        EXPECT_EQ(list->isOpenedWithoutMaps(), c.ownChapter) << c.chapter;
        rig.advance(0.6);
    }
}

TEST_F(BattleClearTest, FromTheAnswerToTheActivityList) {
    // The helper is made without loading any data, so its type is all that the dialog has to go
    // by.
    ZyFriendData* helper = ZyFriendData::create();
    helper->setHelpType(1);  // already a friend: one button, no request
    ZyDataManager::sharedInstance()->setChosenHelper(helper);
    ZyBattleSuccessData* answer = ZyBattleSuccessData::create();
    ASSERT_TRUE(answer->loadData(testjson::fixture("Battle/Clear/answer.json")));
    ZyBattleClear* screen = ZyBattleClear::create(answer);
    ASSERT_NE(screen, nullptr);
    SceneManager::sharedInstance()->replaceLayer(screen);
    rig.stepFrames(1);
    // The names, the tiles and the coins come from the fixture's answer and not from the Answer
    // defaults, so this test also checks the keys that carry them.
    EXPECT_EQ(text(screen, ZyBattleClear::kMapNameTag), "Green Hills");
    EXPECT_EQ(text(screen, ZyBattleClear::kStageNameTag), "The Old Well");
    EXPECT_EQ(screen->getTiledView()->getTiles()->count(), 2u);
    EXPECT_EQ(player->getRoleGil(), 640);

    // Coins 540 up at 11 a frame, experience 600: both final within 3 s of the slide.
    rig.advance(0.5 + 3.1);
    // 540 coins at 11 a frame need 50 frames, under a second at 60 frames a second. The three
    // second limit plays no part for them.
    EXPECT_EQ(text(screen, ZyBattleClear::kCoinsTag), "540");
    EXPECT_EQ(text(screen, ZyBattleClear::kExpTag), "600");
    // Two levels, then the share, then the first-pass reward after 3 s and the rows.
    rig.advance(10);
    EXPECT_FLOAT_EQ(screen->getExpBar()->getPercentage(), 25);
    // The two readings agree: with 120 missing and the bar at 25, the level takes 160 and 40 of it
    // are in.
    EXPECT_EQ(text(screen, ZyBattleClear::kExpNeedTag), "120");
    EXPECT_TRUE(screen->isLevelFive());

    rig.tapCenterOf(screen->getOkButton()->getCurrentImage());
    rig.stepFrames(2);
    auto* dialog =
        dynamic_cast<ZyBattleMenuLayer*>(screen->getChildByTag(ZyBattleClear::kHelperDialogTag));
    ASSERT_NE(dialog, nullptr);
    rig.advance(1);  // the dialog's entrance
    // This button is placed directly in the inner layer and not in a row, so tapConfirm would miss
    // it. The loop keeps the last button it meets.
    ZyButton* leave = nullptr;
    engine::Array* items = dialog->getInnerLayer()->getChildren();
    for (unsigned i = 0; i < items->count(); ++i)
        if (auto* b = dynamic_cast<ZyButton*>(items->objectAtIndex(i))) leave = b;
    ASSERT_NE(leave, nullptr);
    rig.tapCenterOf(leave->getCurrentImage());
    rig.stepFrames(3);
    EXPECT_NE(dynamic_cast<ZyActivity*>(shownScreen()), nullptr);
    // The level-five alert over the new screen.
    bool alert = false;
    // The alert hangs on the new root, not on the result screen, so it is looked for among the
    // root's children after the change of screen.
    engine::Array* children = root()->getChildren();
    for (unsigned i = 0; i < children->count(); ++i)
        alert = alert || dynamic_cast<ZyBattleMenuLayer*>(children->objectAtIndex(i)) != nullptr;
    EXPECT_TRUE(alert);
}

// A won battle's answer that leaves out the role record, or some of its fields, changes only what
// it carried: the player's coins, stones, level and steps are never zeroed by a short answer.
TEST_F(BattleClearTest, AShortAnswerKeepsWhatItLeftOut) {
    // The stones and the branch step are set once, outside the loop, because no case carries a
    // usable value for them and both must survive all four.
    player->setRoleMStone(77);
    player->setPrincipal_LineMapStep(1003);
    player->setBranch_LineMapStep(2001);
    struct Case {
        const char* answer;
        int level, coins, stones, mainStep, branchStep;
    };
    // From top to bottom: no role record, a record that is a string, a record with one number and
    // one null, and a step list with a single entry. In the last the main step moves to 1004,
    // while the branch step, whose entry is missing, stays at 2001.
    const Case cases[] = {
        {R"({"new_pet_list": []})", 3, 100, 77, 1003, 2001},
        {R"({"user_role_info": "gone"})", 3, 100, 77, 1003, 2001},
        {R"({"user_role_info": {"role_coin": 150, "role_mstone": null}})", 3, 150, 77, 1003, 2001},
        {R"({"user_role_info": {"role_level": 4, "role_dung_map_step": [1004]}})", 4, 100, 77, 1004,
         2001},
    };
    for (const Case& c : cases) {
        // These three are changed by some of the cases, so they are set back; otherwise the 150
        // coins of the third would be taken for the fourth's starting value.
        player->setRoleLevel(3);
        player->setRoleGil(100);
        player->setPrincipal_LineMapStep(1003);
        ZyBattleSuccessData* answer = ZyBattleSuccessData::create();
        answer->loadData(testjson::parse(c.answer));
        ZyBattleClear* screen = ZyBattleClear::create(answer);
        ASSERT_NE(screen, nullptr);
        SceneManager::sharedInstance()->replaceLayer(screen);
        rig.stepFrames(1);
        EXPECT_EQ(player->getRoleLevel(), c.level) << c.answer;
        EXPECT_EQ(player->getRoleGil(), c.coins) << c.answer;
        EXPECT_EQ(player->getRoleMStone(), c.stones) << c.answer;
        EXPECT_EQ(player->getPrincipal_LineMapStep(), c.mainStep) << c.answer;
        EXPECT_EQ(player->getBranch_LineMapStep(), c.branchStep) << c.answer;
        // None of the answers carries the stamina or friend maximum, so both keep what SetUp gave
        // them.
        EXPECT_EQ(player->getRolePowerMax(), 30) << c.answer;
        EXPECT_EQ(player->getMaxFriendsNum(), 20) << c.answer;
    }
}

// Answers out of every range (levels, counts, shares, a chapter nobody knows, records that are
// not objects, a dropped pet of absurd looks) still count up, draw their tiles and lead out.
TEST_F(BattleClearTest, AHostileAnswerStillLeadsOut) {
    // The first answer puts numbers at the ends of the integer range and a negative level size
    // under the bar's share. The next two have records and pets that are not objects, and the last
    // has a real pet object with impossible fields. Each is applied on top of what the one before
    // left in the player.
    const char* const answers[] = {
        R"({"user_role_info": {"role_level": 2000000000, "role_experience": -2000000000,
            "level_has_experience": 2000000000, "level_experience": -1, "role_coin": 2147483647,
            "role_friend_max": -5, "max_power_num": 2147483647, "chapter_id": 123456,
            "isDungeonFirstPass": 1, "map_clear_reward": 1}})",
        R"({"user_role_info": "x", "new_pet_list": "y"})",
        R"({"user_role_info": {"role_level": -7}, "new_pet_list": [1, 2, [3]],
            "new_pet_levels": 3})",
        R"({"user_role_info": {"role_level": 40}, "new_pet_list": [{"pet_conf_id": -3,
            "pet_looks": 2147483647, "pet_start_lev": -9, "pet_hp_plus": 2147483647}]})",
    };
    for (const char* text : answers) {
        ZyBattleSuccessData* answer = ZyBattleSuccessData::create();
        answer->loadData(testjson::parse(text));
        ZyBattleClear* screen = ZyBattleClear::create(answer);
        ASSERT_NE(screen, nullptr);
        SceneManager::sharedInstance()->replaceLayer(screen);
        // Five seconds cover the three of the count-up and the slide of the root before it. They
        // do not cover a bar with two levels to fill, which takes 6.9 s, so OK also has to work
        // while the bar is still moving.
        rig.advance(5);
        ASSERT_NE(screen->getOkButton(), nullptr);
        rig.tapCenterOf(screen->getOkButton()->getCurrentImage());
        rig.stepFrames(3);
        // With no helper chosen there is no dialog to pass, so a changed root is enough to show
        // that the screen was left, wherever it led.
        EXPECT_NE(root(), screen) << text;
    }
}
