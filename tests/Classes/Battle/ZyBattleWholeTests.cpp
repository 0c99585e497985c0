// Whole battles with the real controllers against the bundled game server: the dungeon of three
// floors drawn by the server, a drag through the touch dispatcher, then auto battle to victory;
// the report makes the result screen the root, and the same seed gives the same battle. Then the
// tutorial's battles, each played as a player would from the step it begins at.
#include <gtest/gtest.h>

#include <json/value.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../ScreenFixture.h"
#include "../ServerRoad.h"
#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "Global/Utils/CommonFunctions.h"
#include "Platform/RuneDashNatives.h"
#include "Store/ZyMStoneList.h"
#include "Store/ZyMStoneStore.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "TutorialBattle.h"
#include "ZyShell.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"

namespace {

struct Outcome {
    bool won = false;
    bool cast = false;
    bool panel = false;
    bool marked = false;
    int turns = 0;
    long nextDraw = 0;
    int coins = 0;
};

// The bundled server, the login and a dungeon drawn with the seed, then the battle screen with
// its real controllers.
struct Road {
    engine::test::Rig rig;
    serverroad::Loopback loop{rig};
    ZyBattleScene* scene = nullptr;
    ZyAtkForceControllerSide* team = nullptr;

    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    // With a tutorial step, the tutorial's battle of that step with the lent team; `stage` runs
    // just before the battle starts.
    explicit Road(long seed, int tutorialStep = 0, const std::function<void()>& stage = nullptr) {
        const bool tutorialBattle = tutorialStep > 0;
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        if (tutorialBattle) {
            // The login road's tables: the skills first, as the hand book joins them in.
            EXPECT_TRUE(loop.ask(ZyDataManager::kEventSkillConf,
                                 [] { data()->requestPetSkillConfData(); }));
            EXPECT_TRUE(loop.ask(ZyDataManager::kEventPetHandBook,
                                 [] { data()->requestPetHandBookData(); }));
        }
        EXPECT_TRUE(loop.logIn());
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        EXPECT_TRUE(
            loop.ask(ZyDataManager::kEventHelpers, [] { data()->requestHelpersData(1, 1); }));
        srand48(seed);
        if (tutorialBattle) {
            ZyStoryManager::sharedInstance()->init();
            ZyBattleSidesFactory::setShared(nullptr);
            // The app start's design size and common sheet, for the dialogs' buttons.
            testscreen::useDesignSize();
            ResourceManager::sharedInstance()->loadGloableResource();
            // The home screen lends the tutorial's pets and its helper, then starts the battle.
            ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
            tutorial->setCurrentStep(tutorialStep);
            tutorial->loadTemporaryCards();
            tutorial->addTemporaryCards();
            if (stage) stage();
            tutorial->loadTutorialDungeon();
            scene = dynamic_cast<ZyBattleScene*>(root());
            rig.stepFrames(3);
            team = scene ? dynamic_cast<ZyAtkForceControllerSide*>(scene->getTeamSide()) : nullptr;
            EXPECT_NE(team, nullptr);
            return;
        }
        EXPECT_TRUE(loop.ask(ZyDataManager::kEventDungeon,
                             [] { data()->requestDungeonData(1, 1, "20002"); }));
        if (!data()->getDungeonData()) return;
        EXPECT_EQ(data()->getDungeonData()->getFloorCount(), 3u);
        ZyBattleSidesFactory::setShared(nullptr);
        scene = ZyBattleScene::create();
        SceneManager::sharedInstance()->replaceLayer(scene);
        rig.stepFrames(3);
        team = dynamic_cast<ZyAtkForceControllerSide*>(scene->getTeamSide());
        EXPECT_NE(team, nullptr);
        // The floor counter is still sliding in: auto battle waits for the fight to begin.
        scene->autoBattleSwitch(nullptr);
        EXPECT_FALSE(scene->isAutoBattle());
        rig.advance(3.0);  // the first floor has come in
    }
    ZyLayer* root() const { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
};

Outcome playBattle(long seed) {
    Road road(seed);
    engine::test::Rig& rig = road.rig;
    ZyBattleScene* scene = road.scene;
    ZyAtkForceControllerSide* team = road.team;
    ZyDataManager* data = Road::data();
    Outcome out;
    if (!team) return out;

    // One drag through the dispatcher: a stone along the bottom row and back up.
    rig.advance(3.0);  // the first floor has come in
    ZyStoneMatrix* matrix =
        team->getController()->getStoneBoardController()->getBoardView()->getMatrix();
    auto centre = [&](int column, int row) {
        return matrix->convertToWorldSpace(matrix->convertIndexToPos(column, row));
    };
    // A tap that swaps nothing leaves the turn unmarked.
    rig.touchDown(0, centre(0, 9));
    rig.stepFrames(2);
    rig.touchUp(0, centre(0, 9));
    EXPECT_FALSE(team->isTurnInProgress());
    rig.touchDown(0, centre(0, 9));
    for (int c = 1; c < 6; ++c) {
        rig.touchMove(0, centre(c, 9));
        rig.stepFrames(2);
    }
    rig.touchMove(0, centre(5, 8));
    rig.stepFrames(2);
    rig.touchUp(0, centre(5, 8));
    out.marked = team->isTurnInProgress();  // the move ended the turn

    // One active skill, made ready, through a tap on its head cell, its confirmation and its
    // cut-in.
    rig.advance(6.0);
    ZyAttackForceModel* model = team->getController()->getAttackForceModel();
    ZyPetModel* leader = model ? model->getAttackPetModel(0) : nullptr;
    if (leader && leader->getPetData() && !leader->getAttackSkill(0)) {
        // The starter's pets have no active skill: the leader learns an attack of three times
        // its attack on one enemy.
        Json::Value card;
        leader->getPetData()->saveData(card);
        card["skill"]["skill_id"] = 901;
        card["skill"]["skill_name"] = "Strike";
        card["skill"]["skill_type"] = 101;
        card["skill"]["skill_down_time"] = 4;
        card["skill"]["effect"]["skill_value"] = 3;
        leader->getPetData()->loadData(card);
    }
    for (int slot = 0; model && slot < 6 && !out.cast; ++slot) {
        ZyPetModel* unit = model->getAttackPetModel(slot);
        ZySkill* skill = unit ? unit->getAttackSkill(0) : nullptr;
        if (!skill || !engine::RefPtr<ZySkillEffect>(skill->createSkillEffect())) continue;
        skill->setCurDownTime(0);
        // Held, the cell shows its pet's pop-up; let go on its face, the skill is asked for.
        ZyPetHeadCell* cell = team->getController()->getAttackForceBar()->getPetCell(slot);
        if (!cell) {
            ADD_FAILURE() << "no head cell in slot " << slot;
            continue;
        }
        engine::Point face = cell->convertToWorldSpace(cell->getUnitFace()->getPosition());
        rig.touchDown(1, face);
        EXPECT_NE(team->getController()->getChildByTag(ZyAtkForceController::kPetInfoTag), nullptr);
        rig.touchUp(1, face);
        EXPECT_EQ(team->getController()->getChildByTag(ZyAtkForceController::kPetInfoTag), nullptr);
        if (!scene->getChildByTag(ZyBattleScene::kPopupTag)) continue;
        team->startAttackSkill(unit);
        EXPECT_TRUE(team->getController()->isNoTouch());
        out.cast = rig.stepUntil([&] { return !team->getController()->isNoTouch(); }, 60 * 10);
        EXPECT_EQ(skill->getCurDownTime(), skill->getSkillDownTime());
    }

    // Then the game plays by itself until the victory dialog or a defeat.
    bool autoOn = false;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        rig.stepFrames(1);
        if (!autoOn && !team->isTurnInProgress() && !team->getController()->isNoTouch()) {
            scene->autoBattleSwitch(nullptr);
            autoOn = scene->isAutoBattle();
            out.panel = team->getController()->getChildByTag(16) != nullptr;
        }
        if (team->isAtkForceDied()) break;
        if (dynamic_cast<ZyBattleMenuLayer*>(scene->getChildByTag(ZyBattleScene::kPopupTag))) {
            out.won = true;
            break;
        }
    }
    out.turns = team->getTurnCount();
    out.nextDraw = lrand48();
    if (out.won) {
        EXPECT_EQ(team->getController()->getChildByTag(16), nullptr);  // auto off at victory
        scene->startTurnIntoBattleClear(nullptr);
        EXPECT_TRUE(rig.stepUntil(
            [&] {
                return dynamic_cast<ZyBattleClear*>(
                           SceneManager::sharedInstance()->getCurrentRunningLayer()) != nullptr;
            },
            2000, 10.0));
        if (data->getPlayerData()) out.coins = data->getPlayerData()->getRoleGil();
        const std::vector<std::string> seen = road.loop.server.actionsSeen();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "dungeon.dungeonSuccess"), seen.end());
    }
    return out;
}

}  // namespace

TEST(ZyBattleWhole, ADrawnDungeonPlaysToVictoryTheSameWayTwice) {
    const Outcome first = playBattle(5);
    ASSERT_TRUE(first.won);
    EXPECT_TRUE(first.cast);
    EXPECT_TRUE(first.marked);
    EXPECT_TRUE(first.panel);
    EXPECT_GT(first.turns, 0);
    const Outcome second = playBattle(5);
    EXPECT_TRUE(second.won);
    EXPECT_EQ(second.turns, first.turns);
    EXPECT_EQ(second.nextDraw, first.nextDraw);
    EXPECT_EQ(second.coins, first.coins);
}

TEST(ZyBattleWhole, AnAutoRoundDueAfterTheTeamFellLeavesTheTurnFree) {
    Road road(9);
    ASSERT_NE(road.team, nullptr);
    road.team->startRandomAutoAttack(false);
    road.team->getController()->getAttackForceModel()->setAttackForceCurrentHP(0);
    road.rig.advance(2.0);
    EXPECT_TRUE(road.team->isAtkForceDied());
    EXPECT_FALSE(road.team->isTurnInProgress());
}

TEST(ZyBattleWhole, AFallenTeamRevivesForStonesThenGivesUpToTheWorldMap) {
    Road road(9);
    ASSERT_NE(road.team, nullptr);
    ZyBattleScene* scene = road.scene;
    road.team->getController()->atkForceDieCallback();
    road.rig.advance(1.5);
    ASSERT_NE(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    ASSERT_NE(scene->getChildByTag(ZyBattleScene::kPopupTag), nullptr);  // the revive offer

    ZyPlayerData* player = Road::data()->getPlayerData();
    player->setRoleMStone(g_zyStoneNumToRevive);
    scene->rebornToBattle(nullptr);
    ASSERT_TRUE(road.rig.stepUntil(
        [&] { return !Road::data()->hasCallback(ZyDataManager::kEventRevive); }, 2000, 10.0));
    road.rig.advance(1.0);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    ZyAttackForceModel* model = road.team->getController()->getAttackForceModel();
    EXPECT_EQ(model->getCurrentHP(), model->getMaxHP());
    EXPECT_FALSE(road.team->isAtkForceDied());
    EXPECT_FALSE(Road::data()->netErrorCancelAction.isSet());
    const std::vector<std::string> seen = road.loop.server.actionsSeen();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "user.buyBack"), seen.end());

    scene->showBattleCostAndReward(nullptr);
    ASSERT_NE(scene->getChildByTag(ZyBattleScene::kPopupTag), nullptr);
    scene->exitBattleAndBacktoLevelMap(nullptr);
    road.rig.advance(1.0);
    EXPECT_EQ(dynamic_cast<ZyBattleScene*>(road.root()), nullptr);
}

// Defeat, too few stones for the revive: the shop on the battle, a product bought through the
// channel's payment (finished as its native reports it), the polls, the credit, and the reward
// list's button running the revive left pending, which the battle takes up again.
TEST(ZyBattleWhole, ADefeatBuysStonesInTheShopAndTheirRewardRevives) {
    Road road(9);
    ASSERT_NE(road.team, nullptr);
    ZyBattleScene* scene = road.scene;
    ZyDataManager* data = Road::data();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
    // A channel login's tokens for the token refresh.
    data->getUserInfoData()->reSetQiHuToken(engine::String::create("access-1"),
                                            engine::String::create("refresh-1"));
    road.team->getController()->atkForceDieCallback();
    road.rig.advance(1.5);
    ZyPlayerData* player = data->getPlayerData();
    player->setRoleMStone(g_zyStoneNumToRevive - 1);
    scene->rebornToBattle(nullptr);
    ZyMStoneStore* shop = nullptr;
    for (engine::Object* o : *scene->getChildren())
        if (auto* s = dynamic_cast<ZyMStoneStore*>(o)) shop = s;
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(road.rig.stepUntil([&] { return shop->getList() != nullptr; }, 2000, 10.0));
    road.rig.advance(0.5);

    auto tap = [&](ZyButton* button) {
        ASSERT_NE(button, nullptr);
        road.rig.tap(engine::test::Rig::centerOf(button->getCurrentImage()));
        road.rig.stepFrames(1);
    };
    auto dialogWith = [&](int caption) -> ZyButton* {
        const std::string text = CGameData::sharedInstance()->GetDisStr(caption);
        ZyButton* found = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* b = dynamic_cast<ZyButton*>(node))
                if (b->getBMLabel() && b->getBMLabel()->getString() == text) found = b;
            for (engine::Object* o : *node->getChildren()) walk(static_cast<engine::Node*>(o));
        };
        for (engine::Object* o : *scene->getChildren())
            if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(o)) walk(dialog);
        return found;
    };
    auto* cell = dynamic_cast<ZyMStoneListCell*>(shop->getList()->getTable()->cellAtIndex(0));
    ASSERT_NE(cell, nullptr);
    // Counted before the tap: the refresh may reach the server before the tap returns.
    const size_t tokens = road.loop.seen("user.qihuRefToken");
    tap(cell->getButton());
    ASSERT_TRUE(road.rig.stepUntil(
        [&] { return !data->getPendingOrderText(kZyPayChannelQiHu).empty(); }, 2000, 10.0));
    EXPECT_EQ(road.loop.seen("user.qihuRefToken"), tokens + 1);
    EXPECT_TRUE(road.rig.logContains("jni:pay_360SDK function not exist"));
    Java_com_orvikgame_wnbr_android_chs_qihu360_RuneDash_QiHuFinishPayNotify(nullptr, nullptr,
                                                                             nullptr);
    // Frames go on at full speed through the polls' waits; an answer in flight is waited for.
    auto runUntil = [&](const std::function<bool()>& pred) {
        return road.rig.runUntil(pred, 60 * 20, 120);
    };
    ASSERT_TRUE(runUntil([&] { return dialogWith(59) != nullptr; }));
    EXPECT_GE(player->getRoleMStone(), g_zyStoneNumToRevive);
    const std::vector<std::string> seen = road.loop.server.actionsSeen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "booking.getOrderResult"), 3);

    road.rig.advance(0.3);
    tap(dialogWith(59));
    EXPECT_FALSE(data->hasPreOrderAction());
    ASSERT_TRUE(road.rig.stepUntil([&] { return !data->hasCallback(ZyDataManager::kEventRevive); },
                                   2000, 10.0));
    road.rig.advance(1.0);
    for (engine::Object* o : *scene->getChildren())
        EXPECT_EQ(dynamic_cast<ZyMStoneStore*>(o), nullptr);
    EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGreyCopyTag), nullptr);
    EXPECT_FALSE(road.team->isAtkForceDied());
    const std::vector<std::string> after = road.loop.server.actionsSeen();
    EXPECT_EQ(std::count(after.begin(), after.end(), "user.buyBack"), 1);
}

// The tutorial's battles with this file's road: where the battle took the player, and the
// reports the server saw.
struct TutorialPlay : tutorialbattle::TutorialPlay {
    Road& road;
    explicit TutorialPlay(Road& r)
        : tutorialbattle::TutorialPlay(r.rig, r.scene, r.team), road(r) {}
    // The closing story's end completed the last step: the record moves on and the player is
    // home at the given level.
    void expectHomeAt(int level) {
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 900);
        EXPECT_EQ(Road::data()->getPlayerData()->getRoleLevel(), level);
        EXPECT_NE(dynamic_cast<ZyHomeMap*>(road.root()), nullptr);
    }
    // The last report goes out as the home screen comes and reaches the server a moment later.
    void expectReports(long count) {
        auto reports = [&] {
            const std::vector<std::string> seen = road.loop.server.actionsSeen();
            return std::count(seen.begin(), seen.end(), "user.reportTutorialStep");
        };
        road.rig.stepUntil([&] { return reports() >= count; }, 600, 10.0);
        EXPECT_EQ(reports(), count);
    }
};

// The first tutorial battle, headless from its first step to its closing story, played as a
// player would with the lent team: the stories, covers and dialogs tapped through, drags along
// the paths the masks open, the friend's skill released from its head cell and confirmed through
// the hole over its dialog, and free drags where the guide asks for any move. The boss's staged
// blow leaves the team standing, its story closes the battle and the last step takes the player
// home.
TEST(ZyBattleWhole, TheFirstTutorialBattleIsGuidedFromItsFirstStepToItsClosingStory) {
    Road road(3, 100);
    ASSERT_NE(road.team, nullptr);
    TutorialPlay play(road);
    ZyBattleScene* scene = play.scene;
    ZyAtkForceController* controller = play.controller;

    // The team is the tutorial's lent pets with its helper in the friend's slot.
    ZyAttackForceModel* force = controller->getAttackForceModel();
    ASSERT_NE(force, nullptr);
    const int lent[] = {289, 490, 170, 171, 206, 349};
    for (int slot = 0; slot < 6; ++slot) {
        ZyPetModel* unit = force->getAttackPetModel(slot);
        ASSERT_TRUE(unit && unit->getPetData()) << slot;
        EXPECT_EQ(unit->getPetData()->getPetConfId(), lent[slot]) << slot;
    }

    play.run([&](int step) { tutorialbattle::firstBattleMove(play, step); });
    EXPECT_EQ(play.log->steps,
              (std::vector<int>{102, 103, 104, 105, 200, 201, 202, 203, 204, 205,
                                206, 502, 503, 504, 506, 507, 508, 509, 510, 900}));
    EXPECT_EQ(play.acted, (std::vector<int>{202, 204, 206, 503, 504, 508, 509}));
    // The opening story, the two floors' stories and the closing one, each from its script.
    play.expectStories({{100, "plot/tutorial01s.xml"},
                        {206, "plot/tutorial02o.xml"},
                        {506, "plot/tutorial03s.xml"},
                        {510, "plot/tutorial03o2.xml"}});
    // The boss struck with its staged attack and the team stood.
    ZyPetModel* boss = scene->getDungeonSide()->getModel()->getAttackTarget(kPetPropertyLight);
    ASSERT_TRUE(boss && boss->getPetData());
    EXPECT_EQ(boss->getPetData()->getAtkAtLevelOne(), 14000);
    EXPECT_FALSE(road.team->isAtkForceDied());
    play.expectHomeAt(5);
    play.expectReports(3);
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
}

// The egg and pet steps' battle, from the step it begins at: its opening story, the one move the
// mask opens, the pet that flies in and stays as the teacher's button, whose hint comes back at a
// tap, then free drags to the victory, whose story takes the player home.
TEST(ZyBattleWhole, TheEggBattleIsGuidedFromItsFirstStepToItsClosingStory) {
    Road road(3, 300);
    ASSERT_NE(road.team, nullptr);
    TutorialPlay play(road);
    ZyBattleScene* scene = play.scene;
    ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();
    bool hinted = false;
    play.run([&](int step) {
        if (step == 301 && scene->getChildByTag(ZyBattleScene::kGuideMaskTag)) {
            play.acted.push_back(step);
            play.drag({{2, 6}, {2, 5}});
            EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr);
        } else if (step == 305 && !hinted) {
            // The pet landed where the teacher's button now stands; a tap on it repeats the hint.
            hinted = true;
            auto* teacher = dynamic_cast<ZyButton*>(scene->getChildByTag(104));
            ASSERT_NE(teacher, nullptr);
            EXPECT_EQ(teacher->getPosition(), ZyGetScreenPoint(220, 140, kZyAlignmentCenter));
            EXPECT_EQ(ZyTutorialGuide::sharedInstance()->getCoverLayer(), nullptr);
            play.acted.push_back(step);
            play.tap(engine::test::Rig::centerOf(teacher->getCurrentImage()));
            ZyTutorialLayer* cover = ZyTutorialGuide::sharedInstance()->getCoverLayer();
            ASSERT_TRUE(cover && cover->getParent() && cover->isTouchCompletesStep());
        } else if (step == 305) {
            play.freeDrag(step);
        }
    });
    // 304 completes within its own display, so it shows as 305; 306, the hint's end, sets 305
    // back without a word.
    EXPECT_EQ(play.log->steps, (std::vector<int>{301, 302, 303, 305, 512, 900}));
    ASSERT_GE(play.acted.size(), 3u);
    EXPECT_EQ(std::vector<int>(play.acted.begin(), play.acted.begin() + 2),
              (std::vector<int>{301, 305}));
    EXPECT_EQ(std::count(play.acted.begin(), play.acted.end(), 305),
              static_cast<long>(play.acted.size()) - 1);
    play.expectStories({{300, "plot/tutorial01s.xml"}, {512, "plot/tutorial03o1.xml"}});
    EXPECT_FALSE(road.team->isAtkForceDied());
    play.expectHomeAt(5);
    play.expectReports(1);
    guide->setCurrentStep(kZyTutorialStepOver);
}

// The equipment battle, from the step it begins at, with the pet of slot 3 fitted with an
// equipment that strikes: the cells turned to their equipment under the mask over the team bar,
// the equipment's skill taken from its face and confirmed through the hole over its dialog, then
// free drags to the victory, whose story takes the player home.
TEST(ZyBattleWhole, TheEquipmentBattleIsGuidedFromItsFirstStepToItsClosingStory) {
    const auto fitSlotThree = [] {
        ZyPlayerData* player = Road::data()->getPlayerData();
        ZyPetData* pet = player->getTeamPet(3);
        ASSERT_NE(pet, nullptr);
        Json::Value card;
        card["pet_id"] = "9303";
        card["pet_conf_id"] = 10030;
        card["pet_level"] = 1;
        Json::Value& skill = card["skill"];
        skill["skill_id"] = 31;
        skill["skill_name"] = "Dawn Lance";
        skill["shorttags"] = "Strikes one enemy with light";
        skill["skill_type"] = 101;
        skill["skill_down_time"] = 6;
        skill["effect"]["skill_value"] = 5;
        ZyEquipData* equip = ZyEquipData::create();
        equip->loadData(card);
        player->getPetsBag()->addObject(equip);
        pet->addEquipData(equip, 0, false);
        equip->setWearer(pet);
    };
    Road road(3, 808, fitSlotThree);
    ASSERT_NE(road.team, nullptr);
    TutorialPlay play(road);
    ZyAtkForceController* controller = play.controller;
    ZyPetHeadCell* cell = controller->getAttackForceBar()->getPetCell(3);
    ASSERT_NE(cell, nullptr);
    ZySkill* skill = controller->getAttackForceModel()->getAttackPetModel(3)->getAttackSkill(1);
    ASSERT_NE(skill, nullptr);
    bool released = false;
    play.run([&](int step) {
        ZyLayer* screen = road.root();
        if (step == 809) {
            // Up from a cell and let go above it: the cells turn to their equipment.
            const engine::Point face =
                cell->convertToWorldSpace(cell->getUnitFace()->getPosition());
            play.acted.push_back(step);
            road.rig.touchDown(0, face);
            road.rig.stepFrames(2);
            road.rig.touchMove(0, face + engine::Point(0, 80));
            road.rig.stepFrames(2);
            road.rig.touchUp(0, face + engine::Point(0, 80));
        } else if (step == 810) {
            EXPECT_EQ(skill->getCurDownTime(), 0);
            play.acted.push_back(step);
            play.tap(cell->convertToWorldSpace(cell->getEquipFace()->getPosition()));
            auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(screen->getChildByTag(12));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(road.rig.textOf(dialog->getInnerLayer()), "Dawn Lance");
        } else if (step == 811 && screen->getChildByTag(ZyBattleScene::kPopupTag)) {
            play.acted.push_back(step);
            play.tap(ZyGetScreenPoint(110, -105, kZyAlignmentLeft) + engine::Point(75, 30));
        } else if (step == 812) {
            if (!released) {
                released = true;
                EXPECT_EQ(skill->getCurDownTime(), skill->getSkillDownTime());
            }
            play.freeDrag(step);
        }
    });
    EXPECT_EQ(play.log->steps, (std::vector<int>{809, 810, 811, 812, 512, 900}));
    ASSERT_GE(play.acted.size(), 4u);
    EXPECT_EQ(std::vector<int>(play.acted.begin(), play.acted.begin() + 3),
              (std::vector<int>{809, 810, 811}));
    EXPECT_TRUE(released);
    play.expectStories({{808, "plot/tutorial03s.xml"}, {512, "plot/tutorial03o1.xml"}});
    EXPECT_FALSE(road.team->isAtkForceDied());
    play.expectHomeAt(5);
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
}
