// One headless frame of the battle screen in the middle of a turn, its sheets loaded and its
// drawing walk included: the board clearing and cascading, a team's attack sprites in flight, five
// enemies with their HP labels and the top bar. The run ends with the frame's cost as a share of
// the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {

// In seconds, as g_frame is, so that their quotient is the share of the budget.
const double kFrameBudget = 1.0 / 60.0;
// Seconds per frame, written at the end of each run of the benchmark function. The library may
// call that function several times with different iteration counts, and the last call's value
// stands. It stays 0 when a filter leaves the benchmark out.
double g_frame = 0;

// A dungeon side with a fixed picture and fixed answers: five enemies that take no damage and
// never leave, so the load stays the same however many frames run. The calls that would change the
// fight have empty bodies.
class BenchDungeon : public ZyBattleDungeonSide {
public:
    static BenchDungeon* create() { return engine::finishCreate(new BenchDungeon(), true); }
    BenchDungeon() {
        view = engine::Node::create();
        for (int i = 0; i < 5; ++i) {
            engine::Node* enemy = ZySprite::create("pet000.png");
            // The enemies stand at x = 70, 195, 320, 445 and 570, all at y = 200.
            enemy->setPosition(engine::Point(70.0f + 125.0f * static_cast<float>(i), 200));
            ZyLabel* hp = ZyLabel::create("12345/12345", "JLinXin.ttf", 20);
            hp->setPosition(engine::Point(0, -60));
            enemy->addChild(hp);
            view->addChild(enemy);
            // Taken after setPosition, so that an attack aims at the spot where the enemy is
            // drawn.
            targets.push_back({i, enemy->getPosition()});
        }
    }
    engine::Node* getView() override { return view; }
    ZyDungeonModel* getModel() const override { return nullptr; }
    void showNextLevelTeam() override {}
    int checkGoNextLevel() override { return 2; }
    void finishAttackAction(bool) override {}
    void setIs_AllStoneClear(bool) override {}
    void defendAttack(int, ZyDamageStruct*, int, bool) override {}
    void defendSkillAttack(int, ZySkillEffect*, int) override {}
    std::vector<ZyAttackTarget> getAllMonsters(bool, ZyDamageStruct*) override { return targets; }
    std::vector<ZyAttackTarget> getDefendAttackMonsters(bool, ZyDamageStruct*,
                                                        ZyPetModel*) override {
        // The narrower query answers with the first enemy alone, which relies on the constructor
        // having filled the list.
        return {targets[0]};
    }
    std::vector<ZyAttackTarget> getAllMonsters(ZySkillEffect*) override { return targets; }
    std::vector<ZyAttackTarget> getDefendAttackMonsters(ZySkillEffect*) override {
        return {targets[0]};
    }
    bool isFightBegun() const override { return true; }
    void pauseSchedulerAndActions() override {}
    void resumeSchedulerAndActions() override {}
    void setColor(const engine::Color3&) override {}
    const engine::Color3& getColor() const override { return white; }

    // The reference keeps the enemies alive between create() and the scene's taking of the view.
    engine::RefPtr<engine::Node> view;
    std::vector<ZyAttackTarget> targets;
    engine::Color3 white{255, 255, 255};
};

// A team side around a real stone board, whose clearing and cascading is part of the measured
// work. The other answers are constants: a team that is alive, with its turn running.
class BenchTeam : public ZyBattleTeamSide {
public:
    static BenchTeam* create() { return engine::finishCreate(new BenchTeam(), true); }
    BenchTeam() {
        node = engine::Node::create();
        board = ZyStoneBoardController::create();
        node->addChild(board);
        node->addChild(board->getView());
    }
    engine::Node* getNode() override { return node; }
    bool hasTeam() const override { return true; }
    int getCurrentHP() const override { return 1000; }
    void atkForceDieCallback() override {}
    void setNoTouch(bool) override {}
    void setStoneBoardReady() override {}
    void skilllastEffectCalculate() override {}
    void startRandomAutoAttack(bool) override {}
    void endRandomAutoAttack(bool) override {}
    // Stays true because the setter below ignores its argument; no frame of the run can end the
    // turn.
    bool isTurnInProgress() const override { return true; }
    void setTurnInProgress(bool) override {}
    bool checkShouldCastSkill(ZySkillEffect*) override { return true; }
    bool isAtkForceDied() const override { return false; }
    void attackedByEnemy(ZyPetModel*) override {}
    void reset() override {}
    bool getRuinDefendisContinue() const override { return false; }
    void setRuinDefendisContinue(bool) override {}
    void RuinDefendSkillEffectContinue(ZySkillEffect*) override {}
    bool getIsAllStoneClear() const override { return false; }
    void setColor(const engine::Color3&) override {}

    engine::RefPtr<engine::Node> node;
    engine::RefPtr<ZyStoneBoardController> board;
};

// Both sides are made when this struct is constructed, not when the scene asks for them, so the
// sheets must be loaded before it. Each call hands out the same object, which lets the benchmark
// reach the board the scene is using.
struct Sides : ZyBattleSidesFactory {
    engine::RefPtr<BenchDungeon> dungeon = BenchDungeon::create();
    engine::RefPtr<BenchTeam> team = BenchTeam::create();
    ZyBattleDungeonSide* makeDungeonSide() override { return dungeon; }
    ZyBattleTeamSide* makeTeamSide() override { return team; }
};

void BM_BattleSceneFrameMidTurn(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the sides and the damage that live on the
    // engine.
    engine::test::Rig rig;
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_DATA_DIR);
    // The battle's sheets before the board and enemies are made, so that they draw their
    // pictures (the screen would load them only after its sides).
    ResourceManager::sharedInstance()->loadBattleSceneResource();
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    // A fixed seed gives the drand48 family the same sequence in each run, which keeps runs
    // comparable.
    srand48(1);
    Sides sides;
    // The factory is shared by pointer to a local: it must be set before the scene is created and
    // cleared before this function returns.
    ZyBattleSidesFactory::setShared(&sides);
    ZyBattleScene* scene = ZyBattleScene::create();
    SceneManager::sharedInstance()->replaceLayer(scene);
    // Entering the scene and its first frames stay outside the timed loop.
    rig.stepFrames(2);
    // Held by reference because the same damage object serves attacks many frames apart.
    engine::RefPtr<ZyDamageStruct> damage = ZyDamageStruct::create();
    damage->setMainDamage(500);
    damage->setSubDamage(200);
    damage->setAttackAllMain(true);
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    std::size_t drawn = 0;
    for (auto _ : state) {
        ZyStoneBoardController* board = sides.team->board;
        // As soon as one clearing ends, the next starts, so the board does not come to rest during
        // the run.
        if (!board->isClearing()) board->changeStoneBoard(kStoneTypeAll, kStoneTypeEmpty);
        // A unit's attack every 18 frames keeps sprites in flight.
        if (frames % 18 == 0)
            scene->AtkForceController_attackEnemy(frames % 6, damage, engine::Point(60, 300),
                                                  nullptr);
        rig.stepFrames(1);
        // The drawing walk is inside the timed loop and counts towards the frame's cost.
        drawn = rig.drawItems().size();
        benchmark::DoNotOptimize(drawn);
        ++frames;
    }
    // The count of the last frame only, not an average.
    state.counters["draw_items"] = static_cast<double>(drawn);
    // The mean over the whole loop, attacks and board changes included: 0.5 s over 2,000 frames
    // gives 0.00025 s.
    g_frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
              static_cast<double>(frames);
    ZyBattleSidesFactory::setShared(nullptr);
}
BENCHMARK(BM_BattleSceneFrameMidTurn);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Skipped when the benchmark did not run. A g_frame of 0.00025 prints as 250.0 us and 1.500%
    // of the budget.
    if (g_frame > 0)
        std::printf("battle screen frame mid-turn: %.1f us, %.3f%% of the 16.7 ms budget\n",
                    g_frame * 1e6, 100.0 * g_frame / kFrameBudget);
    return 0;
}
