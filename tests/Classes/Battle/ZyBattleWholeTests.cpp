// A whole battle with the real controllers against the bundled game server: the dungeon of three
// floors drawn by the server, a drag through the touch dispatcher, then auto battle to victory;
// the report makes the result screen the root, and the same seed gives the same battle.
#include <gtest/gtest.h>

#include <json/value.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleScene.h"
#include "DevServer.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "Global/Utils/CommonFunctions.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {

class Screen : public engine::Object {
public:
    void onAnswer(engine::Object*) { ++answers; }
    int answers = 0;
};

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
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    engine::RefPtr<Screen> screen = new Screen();
    ZyBattleScene* scene = nullptr;
    ZyAtkForceControllerSide* team = nullptr;

    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    bool ask(int caller, const std::function<void()>& send) {
        const int before = screen->answers;
        data()->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&Screen::onAnswer), caller);
        send();
        return rig.stepUntil([&] { return screen->answers > before; }, 2000, 10.0);
    }
    explicit Road(long seed, bool tutorialBattle = false) {
        screen->release();
        std::string error;
        EXPECT_TRUE(server.start(&error)) << error;
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        rig.useCurlTransport();
        data()->setServerIP("127.0.0.1:" + std::to_string(server.port()));
        EXPECT_TRUE(ask(ZyDataManager::kEventGameInit, [] { data()->requestGameInitInfo(); }));
        engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
        EXPECT_TRUE(ask(ZyDataManager::kEventLogin,
                        [&] { data()->requestUserInfoData(1, "starter", pwd->getString(), 0); }));
        EXPECT_TRUE(rig.stepUntil([] { return data()->getPlayerData() != nullptr; }, 2000, 10.0));
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        EXPECT_TRUE(ask(ZyDataManager::kEventHelpers, [] { data()->requestHelpersData(1, 1); }));
        srand48(seed);
        if (tutorialBattle) {
            ZyStoryManager::sharedInstance()->init();
            ZyBattleSidesFactory::setShared(nullptr);
            ZyTutorialManager::sharedInstance()->setCurrentStep(100);
            ZyTutorialManager::sharedInstance()->loadTutorialDungeon();
            scene = dynamic_cast<ZyBattleScene*>(root());
            rig.stepFrames(3);
            team = scene ? dynamic_cast<ZyAtkForceControllerSide*>(scene->getTeamSide()) : nullptr;
            EXPECT_NE(team, nullptr);
            return;
        }
        EXPECT_TRUE(
            ask(ZyDataManager::kEventDungeon, [] { data()->requestDungeonData(1, 1, "20002"); }));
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
    ~Road() {
        data()->forgetTarget(screen);
        engine::HttpClient::purge();
        server.stop();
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
        const std::vector<std::string> seen = road.server.actionsSeen();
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
    const std::vector<std::string> seen = road.server.actionsSeen();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "user.buyBack"), seen.end());

    scene->showBattleCostAndReward(nullptr);
    ASSERT_NE(scene->getChildByTag(ZyBattleScene::kPopupTag), nullptr);
    scene->exitBattleAndBacktoLevelMap(nullptr);
    road.rig.advance(1.0);
    EXPECT_EQ(dynamic_cast<ZyBattleScene*>(road.root()), nullptr);
}

// The first tutorial battle, headless from its first step: the opening story tapped through,
// taps on the covers and dialogs, and drags along the paths the masks open, each move masked.
TEST(ZyBattleWhole, TheFirstTutorialBattleIsGuidedThroughItsCoversMasksAndLockedPaths) {
    Road road(3, true);
    ASSERT_NE(road.team, nullptr);
    engine::test::Rig& rig = road.rig;
    ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();
    ZyStoneMatrix* matrix =
        road.team->getController()->getStoneBoardController()->getBoardView()->getMatrix();
    auto centre = [&](int column, int row) {
        return matrix->convertToWorldSpace(matrix->convertIndexToPos(column, row));
    };
    const std::map<int, std::vector<std::pair<int, int>>> paths = {
        {202, {{2, 5}, {1, 5}, {0, 5}, {0, 6}, {0, 7}}},
        {204, {{3, 5}, {4, 5}, {5, 5}, {5, 6}, {5, 7}}},
        {206, {{5, 7}, {4, 7}, {3, 7}, {3, 8}, {3, 9}}},
    };
    const engine::Point tapPoint(320, 900);
    std::vector<int> steps{guide->getCurrentStep()};
    std::vector<int> dragged;
    for (int frame = 0; frame < 60 * 60 && dragged.size() < paths.size(); ++frame) {
        rig.stepFrames(1);
        const int step = guide->getCurrentStep();
        if (step != steps.back()) steps.push_back(step);
        if (frame % 30 != 0) continue;
        ZyTutorialLayer* cover = guide->getCoverLayer();
        if (!ZyStoryLayer::playingScenes().empty() ||
            (cover && cover->getParent() && cover->isTouchCompletesStep())) {
            rig.touchDown(0, tapPoint);
            rig.stepFrames(1);
            rig.touchUp(0, tapPoint);
            continue;
        }
        auto path = paths.find(step);
        if (path == paths.end() || road.team->isTurnInProgress() ||
            !road.scene->getChildByTag(ZyBattleScene::kGuideMaskTag))
            continue;
        dragged.push_back(step);
        const auto& cells = path->second;
        rig.touchDown(0, centre(cells[0].first, cells[0].second));
        for (size_t i = 1; i < cells.size(); ++i) {
            rig.stepFrames(2);
            rig.touchMove(0, centre(cells[i].first, cells[i].second));
        }
        rig.stepFrames(2);
        rig.touchUp(0, centre(cells.back().first, cells.back().second));
        // The move's start took the mask away and the move ended the turn.
        EXPECT_EQ(road.scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr) << step;
        EXPECT_TRUE(road.team->isTurnInProgress()) << step;
    }
    const std::vector<int> expected{100, 102, 103, 104, 105, 200, 201, 202, 203, 204, 205, 206};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(dragged, (std::vector<int>{202, 204, 206}));
    guide->setCurrentStep(kZyTutorialStepOver);
}
