// The dungeon model: target choice and lists, floors, the enemy turn's steps and the resume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Battle/Model/ZyDungeonModel.h"
#include "BattleFixtures.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

Card enemy(int element, int hp, int downTime = 2) {
    Card c;
    c.element = element;
    c.hp = hp;
    c.downTime = downTime;
    return c;
}

// A seed whose first lrand48() % 100 is `r`.
long seedForPercent(long r) {
    // drawsAfter() reseeds the shared generator on each try, so the stream is left moved; a caller
    // has to pass the result to srand48() right before the code that draws.
    for (long seed = 1; seed < 100000; ++seed)
        if (drawsAfter(seed, 1, 100) == r) return seed;
    return -1;
}

// Tests add floors to the dungeon first and then build the model over them; a resume test also
// writes the saved records and sets the resuming flag before that. Several models can be built
// from one dungeon, each starting with fresh units.
class ZyDungeonModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.step = 9999;
        context.reward = ZyBattleReward::create();
        dungeon = ZyDungeonData::create();
    }
    // These two members hide the free functions of the same name, so the calls need the namespace
    // in front to be found.
    void addFloor(const std::vector<Json::Value>& cards) { battletest::addFloor(dungeon, cards); }
    void addFloor(const std::vector<Card>& cards) { battletest::addFloor(dungeon, cards); }
    ZyDungeonModel* model() { return ZyDungeonModel::create(dungeon); }
    // Looks in the floor that is current at the time of the call, so the same index means another
    // unit once the model has moved on.
    static ZyPetModel* unitAt(ZyDungeonModel* m, unsigned i) {
        return m->getCurrentLevelEnemyTeam()->objectAtIndexAs<ZyPetModel>(i);
    }
    static std::vector<int> hpOrder(engine::Array* units) {
        std::vector<int> hp;
        for (engine::Object* o : *units)
            hp.push_back(static_cast<ZyPetModel*>(o)->getPredictedHP());
        return hp;
    }
    static std::string stepsText(const std::vector<ZyEnemyTurnStep>& steps) {
        // Indexed by the step's kind, so the order here must follow that of the kinds. A unit's
        // index is added where the step has one: "attack0", but plain "pause".
        const char* names[] = {"tick", "start", "pause", "attack", "end"};
        std::string text;
        for (const ZyEnemyTurnStep& s : steps) {
            text += text.empty() ? "" : " ";
            text += names[s.kind];
            if (s.unit) text += std::to_string(s.unit->getIndex());
        }
        return text;
    }

    engine::test::Rig rig;
    Context context;
    ZyDungeonData* dungeon = nullptr;
};

}  // namespace

TEST_F(ZyDungeonModelTest, TargetOrderByElementThenPredictedHP) {
    addFloor({enemy(kPetPropertyWood, 300), enemy(kPetPropertyWater, 100),
              enemy(kPetPropertyFire, 200), enemy(kPetPropertyWood, 100)});
    ZyDungeonModel* m = model();
    // Fire beats wood, so both wood enemies lead, the one with 100 HP before the one with 300.
    // Water resists fire and comes last, although its 100 HP is below the fire enemy's 200.
    engine::Array* order = m->sortedAtkPrioEnemy(kPetPropertyFire);
    ASSERT_EQ(order->count(), 4u);
    EXPECT_EQ(order->objectAtIndexAs<ZyPetModel>(0)->getIndex(), 3);
    EXPECT_EQ(hpOrder(order), (std::vector<int>{100, 300, 200, 100}));
    EXPECT_EQ(order->objectAtIndexAs<ZyPetModel>(3)->getProperty(), kPetPropertyWater);
    EXPECT_EQ(m->getAttackTarget(kPetPropertyFire)->getIndex(), 3);
}

TEST_F(ZyDungeonModelTest, TargetOrderTiesLightAndDarkAndTheLock) {
    addFloor({enemy(kPetPropertyLight, 100), enemy(kPetPropertyDark, 100),
              enemy(kPetPropertyFire, 100), enemy(kPetPropertyDark, 50),
              enemy(kPetPropertyFire, 100)});
    ZyDungeonModel* m = model();
    auto indexes = [](engine::Array* units) {
        std::vector<int> out;
        for (engine::Object* o : *units) out.push_back(static_cast<ZyPetModel*>(o)->getIndex());
        return out;
    };
    // Light and dark beat each other but do not resist each other: after the favoured element the
    // rest go by HP alone, and equal HP keeps the floor's order, as in 0, 2, 4.
    EXPECT_EQ(indexes(m->sortedAtkPrioEnemy(kPetPropertyLight)), (std::vector<int>{3, 1, 0, 2, 4}));
    EXPECT_EQ(indexes(m->sortedAtkPrioEnemy(kPetPropertyDark)), (std::vector<int>{0, 3, 1, 2, 4}));
    EXPECT_EQ(indexes(m->sortedAtkPrioEnemy(kPetPropertyWater)), (std::vector<int>{2, 4, 3, 0, 1}));

    // A lock comes before element and HP: unit 4 is last in the order for light and is still
    // chosen.
    m->setLockedTarget(4);
    EXPECT_EQ(m->getAttackTarget(kPetPropertyLight)->getIndex(), 4);
    unitAt(m, 4)->attackTest(0, kPetPropertyNone, 1000, false, false, true);
    EXPECT_EQ(m->getAttackTarget(kPetPropertyLight)->getIndex(), 3)
        << "a lock predicted dead is passed over";
    // With every unit predicted dead there is nobody left to aim at, which gives a null target and
    // an empty list, so callers must handle both.
    for (unsigned i = 0; i < 4; ++i)
        unitAt(m, i)->attackTest(0, kPetPropertyNone, 1000, false, false, true);
    EXPECT_EQ(m->getAttackTarget(kPetPropertyLight), nullptr);
    EXPECT_TRUE(m->getAllMonters(false, ZyDamageStruct::create()).empty());
}

TEST_F(ZyDungeonModelTest, TargetListsPlanTheirHits) {
    addFloor({enemy(kPetPropertyWood, 300), enemy(kPetPropertyWater, 100),
              enemy(kPetPropertyFire, 200)});
    ZyDungeonModel* m = model();
    ZyDamageStruct* damage = ZyDamageStruct::create();
    damage->setProperty(kPetPropertyFire);
    damage->setSubProperty(kPetPropertyWater);
    // The main damage includes the sub damage, so the main hit is worth 130 - 30 = 100.
    damage->setMainDamage(130);
    damage->setSubDamage(30);
    damage->setCanDefend(false);
    EXPECT_EQ(m->getBeAttackedMonters(false, damage, nullptr), 0);
    EXPECT_EQ(unitAt(m, 0)->getPredictedHP(), 100) << "100 main share, doubled on wood";
    // The sub attack is aimed by its own element: water goes for the fire enemy, and 30 doubled
    // takes its 200 down to 140.
    EXPECT_EQ(m->getBeAttackedMonters(true, damage, nullptr), 2) << "water beats fire";
    EXPECT_EQ(unitAt(m, 2)->getPredictedHP(), 140);
    // Planning lowered only the predicted HP; these calls land the same hits, and the current HP
    // arrives at the same 100 and 140. Index 7 is not on the floor and is passed over.
    m->defendAttack(1, damage, 0, false);
    m->defendAttack(1, damage, 2, true);
    m->defendAttack(1, damage, 7, false);
    EXPECT_EQ(unitAt(m, 0)->getCurrentHP(), 100);
    EXPECT_EQ(unitAt(m, 2)->getCurrentHP(), 140);
    EXPECT_EQ(m->getAllMonters(false, damage), (std::vector<int>{0, 1, 2}));

    struct Case {
        int type;
        int property2;
        std::vector<int> single, all;
        bool plannedAll;
    };
    // Light has no favoured target here, so types 1 and 4 pick the lowest HP, unit 1, while types
    // 7 and 10 pick the first unit. For all targets, type 4 keeps only enemies of its second
    // element, here the fire unit 2.
    const Case cases[] = {
        {1, -1, {1}, {0, 1, 2}, true},
        {4, kPetPropertyFire, {1}, {2}, true},
        {7, -1, {0}, {0, 1, 2}, false},
        {10, -1, {0}, {0, 1, 2}, false},  // listed; the unit plans nothing of it
    };
    for (const Case& c : cases) {
        // Planned hits stay on the units, so each case needs a new model.
        ZyDungeonModel* fresh = model();
        FakeEffect* effect = FakeEffect::create(c.type);
        effect->damage = 10;
        effect->property = kPetPropertyLight;
        effect->property2 = c.property2;
        effect->defend = false;
        EXPECT_EQ(fresh->getBeAttackedMonters(effect), c.single) << c.type;
        EXPECT_EQ(fresh->getAllMonsters(effect), c.all) << c.type;
        int planned = 0;
        // The gap between current and predicted HP is the damage planned by the two calls above;
        // it stays 0 for effects that plan no hit.
        for (unsigned i = 0; i < 3; ++i)
            planned += unitAt(fresh, i)->getCurrentHP() - unitAt(fresh, i)->getPredictedHP();
        EXPECT_EQ(planned > 0, c.plannedAll) << c.type;
    }
    // A null effect yields an empty list and one message box. That is the only box of the test, so
    // the hit on index 7 reported nothing.
    EXPECT_TRUE(m->getAllMonsters(nullptr).empty());
    EXPECT_EQ(rig.messageBoxes().size(), 1u);
}

TEST_F(ZyDungeonModelTest, FloorChecksAndChangesRecordTheNewFloorWhole) {
    addFloor({enemy(kPetPropertyFire, 100)});
    Json::Value egg = cardJson(enemy(kPetPropertyFire, 100));
    egg["drop_pet_arr"][0]["pet_conf_id"] = 9;
    addFloor({egg});
    addFloor({enemy(kPetPropertyFire, 100, 3), enemy(kPetPropertyWater, 60, 3)});
    ZyDungeonModel* m = model();
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    EXPECT_EQ(snapshot->getCurrentLevel(), 0);
    // Result 2 means enemies are still alive, 0 that the model moved to the next floor, and 1 that
    // the last floor is cleared. checkCanGoNextLevel() only answers, while checkGoNextLevel() also
    // moves.
    EXPECT_EQ(m->checkCanGoNextLevel(), 2);
    EXPECT_EQ(m->checkGoNextLevel().result, 2);
    m->defendSkillAttack(
        0,
        [] {
            FakeEffect* e = FakeEffect::create(1);
            e->damage = 500;
            e->defend = false;
            return e;
        }(),
        0);
    ZyFloorCheck check = m->checkGoNextLevel();
    EXPECT_EQ(check.result, 0);
    EXPECT_EQ(check.delay, 1.0f);
    EXPECT_EQ(m->getCurrentLevelIndex(), 1);
    EXPECT_FALSE(m->isLastLevel());

    // Killing this unit drops its egg, and the wait before the next floor grows from 1 to 2
    // seconds for it.
    unitAt(m, 0)->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
    check = m->checkGoNextLevel();
    EXPECT_EQ(check.delay, 2.0f) << "an egg dropped";
    EXPECT_TRUE(m->isLastLevel());
    EXPECT_EQ(snapshot->getCurrentLevel(), 2);
    // The move replaces the saved lists with those of the new floor, so both hold two entries
    // where the floor before had a single enemy.
    EXPECT_EQ(snapshot->getCurrentLevelEnemyHP(), (std::vector<int>{100, 60}));
    EXPECT_EQ(snapshot->getCurrentLevelEnemyActionWait().size(), 2u);

    unitAt(m, 0)->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
    unitAt(m, 1)->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
    EXPECT_EQ(m->checkCanGoNextLevel(), 1);
    EXPECT_EQ(m->checkGoNextLevel().result, 1);
    EXPECT_EQ(m->getCurrentLevelIndex(), 2) << "the last floor stays";
}

TEST_F(ZyDungeonModelTest, EnemyTurnStepsWaitsAndStrikes) {
    addFloor({enemy(kPetPropertyFire, 100, 3), enemy(kPetPropertyWater, 100, 3),
              enemy(kPetPropertyWood, 100, 3)});
    ZyDungeonModel* m = model();
    // A unit strikes when its wait reaches 0, so with one tick the units at 1 are due and the unit
    // at 2 is not.
    unitAt(m, 0)->setActionWait(1);
    unitAt(m, 1)->setActionWait(2);
    unitAt(m, 2)->setActionWait(1);
    RecordingUnitObserver seen;
    unitAt(m, 0)->setObserver(&seen);

    EXPECT_EQ(stepsText(m->buildEnemyTurn(true, true)), "tick0 tick1 tick2 end")
        << "a refresh freezes the waits: 1 stays 1";
    EXPECT_EQ(unitAt(m, 0)->getActionWait(), 1);
    // The waits are put back to 1, 2, 1 before the turn that really counts down. They become 0, 1,
    // 0, and units 0 and 2 get their start and attack steps in floor order.
    for (unsigned i = 0; i < 3; ++i) unitAt(m, i)->setActionWait(i == 1 ? 2 : 1);
    std::vector<ZyEnemyTurnStep> steps = m->buildEnemyTurn(true, false);
    EXPECT_EQ(stepsText(steps),
              "tick0 tick1 tick2 start0 pause attack0 pause start2 pause attack2 pause end");
    EXPECT_EQ(unitAt(m, 1)->getActionWait(), 1);
    // The observer writes the duration cut to four characters, so -1.000000 reads as -1.0.
    EXPECT_EQ(seen.events.back(), "wait 0 -1.0");

    // The built steps are only a plan; the strike happens in enemyAttackStep(). A held unit does
    // not strike, but its wait still goes back to its down time of 3, or it would stay due at 0.
    unitAt(m, 2)->setHold(true);
    EXPECT_TRUE(m->enemyAttackStep(unitAt(m, 0)));
    EXPECT_FALSE(m->enemyAttackStep(unitAt(m, 2))) << "held";
    EXPECT_EQ(unitAt(m, 0)->getActionWait(), 3) << "reset after the strike";
    EXPECT_EQ(unitAt(m, 2)->getActionWait(), 3);
    // The strikes save the waits too: 3 for both units whose turn came, and 1 for the unit that is
    // still counting.
    EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getCurrentLevelEnemyActionWait(),
              (std::vector<int>{3, 1, 3}));
    // Without a countdown and with nobody due, the list is empty and lacks even the closing "end",
    // unlike the frozen turn above.
    EXPECT_EQ(stepsText(m->buildEnemyTurn(false, false)), "") << "no countdown: nobody at 0";

    unitAt(m, 1)->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
    EXPECT_FALSE(m->enemyAttackStep(unitAt(m, 1))) << "dead";
    for (unsigned i = 0; i < 3; ++i)
        unitAt(m, i)->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
    EXPECT_TRUE(m->buildEnemyTurn(true, false).empty()) << "a cleared floor has no enemy turn";
}

TEST_F(ZyDungeonModelTest, DazeAndChargeUseUpTheAttack) {
    auto withSkills = [](const char* skills) {
        Json::Value json = cardJson(enemy(kPetPropertyFire, 100, 1));
        Json::Reader().parse(skills, json["monster_skill_list"]);
        return json;
    };
    addFloor(
        {withSkills(
             R"([{"skill_type": 401, "skill_name": "daze", "effect": {"skill_value": 30}}])"),
         withSkills(
             R"([{"skill_type": 402, "skill_name": "charge", "effect": {"skill_value": 100}}])")});
    ZyDungeonModel* m = model();
    ZyPetModel* dazer = unitAt(m, 0);
    ZyPetModel* charger = unitAt(m, 1);
    RecordingUnitObserver seen;
    dazer->setObserver(&seen);
    // The skill fires when the draw is at most its value, so 30 still fires and 31 does not. The
    // draw of 0 comes last so that the daze is the latest event seen below.
    for (long r : {30L, 31L, 0L}) {
        srand48(seedForPercent(r));
        EXPECT_EQ(m->checkpetModelskill(dazer), r <= 30) << r;
        // A fired daze takes the place of the attack, and the flag that allows the strike goes off
        // for that turn.
        EXPECT_EQ(dazer->getmonsterIsatkAction(), r > 30);
    }
    EXPECT_EQ(seen.events.back(), "effect 46 'daze'");
    // Draws run from 0 to 99, so a value of 100 fires whatever comes.
    EXPECT_TRUE(m->checkpetModelskill(charger));
    EXPECT_EQ(charger->getSkillEffects()->count(), 1u);
    srand48(1);
    // lrand48() stays below 2 to the power of 31, so this modulus leaves the draw as it is. The
    // helper has used up that draw, hence the new seed before the model is called.
    long before = drawsAfter(1, 1, 1L << 31);
    srand48(1);
    EXPECT_FALSE(m->checkpetModelskill(charger)) << "a running charge blocks a new one";
    EXPECT_EQ(lrand48(), before) << "and draws nothing";
    EXPECT_TRUE(charger->getmonsterIsatkAction());

    // One tick brings the dazer to 0 and the charger to 4, so only the dazer acts. The seeded draw
    // of 10 is within its 30, and the daze fires while the turn is being built.
    dazer->setActionWait(1);
    charger->setActionWait(5);
    srand48(seedForPercent(10));
    EXPECT_EQ(stepsText(m->buildEnemyTurn(true, false)), "tick0 tick1 attack0 pause end")
        << "a dazed enemy's step still comes, without its start";
}

TEST_F(ZyDungeonModelTest, EndOfTheEnemyTurnCompletesTheTutorialSteps) {
    addFloor({enemy(kPetPropertyFire, 100)});
    ZyDungeonModel* m = model();
    // The context's completeTutorialStep() raises the step by one, so a changed step shows that it
    // was called. The neighbours 199 and 510 check both ends of the range that counts.
    for (int step : {199, 200, 508, 509, 510}) {
        context.step = step;
        EXPECT_TRUE(m->finishEnemyTurn());
        EXPECT_EQ(context.step != step, step == 200 || step == 508 || step == 509) << step;
    }
    // Once the floor is cleared the turn ends with false, and step 200 stays open although it
    // would otherwise be completed.
    unitAt(m, 0)->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
    context.step = 200;
    EXPECT_FALSE(m->finishEnemyTurn());
    EXPECT_EQ(context.step, 200);
}

TEST_F(ZyDungeonModelTest, ResumeRestoresTheCurrentFloor) {
    addFloor({enemy(kPetPropertyFire, 100)});
    Json::Value coins = cardJson(enemy(kPetPropertyFire, 100));
    coins["monster_drop_coins_num"] = 4;
    addFloor({coins, coins, coins});
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->recordCurrentLevel(1);
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordDeadMonsters,
                              snapshottest::ints({0, 1}));
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyHP,
                              snapshottest::ints({0, 40, 70}));
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyActionWait,
                              snapshottest::ints({1, 2}));
    // Settings are stored once per factory id, and the saved effects look theirs up by that id.
    Json::Value configs;
    configs["104"]["skill_value"] = 1.0;
    configs["106"]["skill_value"] = 0.5;
    // Unit 1's two entries follow one another; unit 2's entry after unit 0's is out of order.
    snapshottest::writeRecord(
        ZyDungeonFullDataHelper::kRecordEnemyBuff,
        snapshottest::ints({1, 104, 2, 30, 1, 106, 1, 0, 2, 104, 3, 10, 1, 104, 4, 5}));
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyBuffConfig,
                              configs.toStyledString());
    // The flag matters while the model is being built, so the records above have to be written
    // before this point.
    context.resuming = true;
    ZyDungeonModel* m = model();
    context.resuming = false;
    EXPECT_EQ(m->getCurrentLevelIndex(), 1);
    // The first floor's enemy carries no coins, so 4 means that exactly one of the coin enemies
    // has been paid out.
    EXPECT_EQ(context.reward->getCoins(), 4)
        << "the first floor's kill, then this floor's second enemy";
    EXPECT_EQ(unitAt(m, 1)->getCurrentHP(), 40);
    EXPECT_EQ(unitAt(m, 1)->getPredictedHP(), 40);
    EXPECT_EQ(unitAt(m, 2)->getCurrentHP(), 70);
    // Waits are matched by floor position: the second entry goes to unit 1 even though unit 0 is
    // dead.
    EXPECT_EQ(unitAt(m, 1)->getActionWait(), 2);
    // Each saved effect is four numbers: unit, factory id, turns left and damage. Unit 1 takes
    // (104, 2, 30) and (106, 1, 0); the last entry returns to unit 1 after unit 2 and is dropped,
    // otherwise the count would be 3.
    ZySkillEffects* effects = unitAt(m, 1)->getSkillEffects();
    ASSERT_EQ(effects->count(), 2u);
    EXPECT_EQ(effects->effectAtIndex(0)->getEffectTime(), 2);
    EXPECT_EQ(effects->effectAtIndex(1)->getSkillEffectType(), 8);
    EXPECT_EQ(effects->effectAtIndex(1)->getFactoryTypeId(), 106)
        << "saved again under its own id, or the next resume drops it";
    EXPECT_EQ(unitAt(m, 2)->getSkillEffects()->count(), 1u);
    EXPECT_EQ(unitAt(m, 0)->getSkillEffects()->count(), 0u) << "dead units get none";
}

TEST_F(ZyDungeonModelTest, ResumeKeepsASavedDamageAtTheTopOfTheIntRange) {
    addFloor({enemy(kPetPropertyFire, 100)});
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->recordCurrentLevel(0);
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyHP, snapshottest::ints({50}));
    Json::Value configs;
    configs["104"]["skill_value"] = 1;
    // A damage this large no longer fits an int once divided in single precision.
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyBuff,
                              snapshottest::ints({0, 104, 2, 2147483647}));
    snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordEnemyBuffConfig,
                              configs.toStyledString());
    context.resuming = true;
    ZyDungeonModel* m = model();
    context.resuming = false;
    ZySkillEffects* effects = unitAt(m, 0)->getSkillEffects();
    ASSERT_EQ(effects->count(), 1u);
    // In single precision 2147483647 rounds up to 2147483648, one more than an int holds, so the
    // restored damage has to be kept at the maximum.
    EXPECT_EQ(effects->effectAtIndex(0)->getSkillDamage(), 2147483647);
}

TEST_F(ZyDungeonModelTest, ADazeChanceBeyondTheIntRangeAlwaysFires) {
    Json::Value json = cardJson(enemy(kPetPropertyFire, 100, 1));
    Json::Reader().parse(
        R"([{"skill_type": 401, "skill_name": "daze", "effect": {"skill_value": 1e20}}])",
        json["monster_skill_list"]);
    addFloor({json});
    ZyDungeonModel* m = model();
    // 99 is the highest draw possible, so a skill that fires here fires on any draw. A value of
    // 1e20 has no int form and must be limited before it is compared as one.
    srand48(seedForPercent(99));
    EXPECT_TRUE(m->checkpetModelskill(unitAt(m, 0)));
}

TEST_F(ZyDungeonModelTest, ResumeFromAFloorTheDungeonLacksStartsAtTheFirstFloor) {
    addFloor({enemy(kPetPropertyFire, 100)});
    addFloor({enemy(kPetPropertyFire, 100)});
    // The dungeon has floors 0 and 1, so 7 lies past the end and -1 before the start. Both fall
    // back to floor 0 with its enemies alive, and the snapshot is corrected to 0 so that the bad
    // number is not read again.
    for (int saved : {7, -1}) {
        ZyDungeonFullDataHelper::sharedInstance()->recordCurrentLevel(saved);
        context.resuming = true;
        ZyDungeonModel* m = model();
        context.resuming = false;
        EXPECT_EQ(m->getCurrentLevelIndex(), 0) << saved;
        EXPECT_EQ(m->checkCanGoNextLevel(), int{ZyDungeonModel::kFightGoesOn}) << saved;
        EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getCurrentLevel(), 0) << saved;
    }
}
