// The team's controller on the virtual clock: set-up, the attack sequence and its timing,
// cool-downs, the enemies' hits with charge, rage, reductions, counters, revive and the defeat,
// the HP bar's bars, effects and low-HP alarm, the energy flyers and the battle-start show.
#include <gtest/gtest.h>

#include <climits>

#include <json/json.h>

#include <string>
#include <vector>

#include "../../SnapshotFixture.h"
#include "../../UiFixture.h"
#include "../Model/BattleFixtures.h"
#include "../TeamFixture.h"
#include "Battle/AttackForce/ZyAtkForceController.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyParticleSystem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

// Writes the controller's calls as text into one list, so a test can compare order, slot, damage
// and frame in a single look. The callbacks with empty bodies leave no entry and so do not disturb
// those comparisons.
struct RecordingTeamObserver : ZyAtkForceControllerObserver {
    engine::test::Rig* rig = nullptr;
    uint64_t start = 0;
    std::vector<std::string> events;
    // Frames are counted from `start`, which a test may move to the current frame just before it
    // acts; "@0" then means within the same frame as the call.
    std::string at() const { return " @" + std::to_string(rig->frame() - start); }
    void AtkForceController_beginClear() override { events.push_back("begin"); }
    void AtkForceController_attackEnemy(int slot, ZyDamageStruct* damage, const engine::Point&,
                                        ZyPetModel* target) override {
        // A strike with a target, as a counter has, reads "attack 0 1050 at enemy @0"; one without
        // reads "attack 0 100 @0".
        events.push_back("attack " + std::to_string(slot) + " " +
                         std::to_string(damage->getMainDamage()) + (target ? " at enemy" : "") +
                         at());
    }
    void AtkForceController_attackEnemy(ZySkillEffect*, int, const engine::Point&) override {}
    void AtkForceController_finishAttackAction() override { events.push_back("finish" + at()); }
    void AtkForceController_finishAttackSkill() override {}
    void AtkForceController_atkForceDied() override { events.push_back("died" + at()); }
    void AtkForceController_requestMonstersSkillEffects(std::set<int>&) override {}
    // Agreeing to each cast keeps the observer from being the reason that a skill does not run.
    bool checkShouldCastSkill(ZySkillEffect*) override { return true; }
};

// Hurt reductions and revives with fixed answers; counters scale the damage handed to them.
class HitEffect : public FakeEffect {
public:
    static HitEffect* create(int type) {
        auto* effect = new HitEffect();
        effect->type = type;
        return engine::finishCreate(effect, true);
    }
    using ZySkillEffect::getSkillDamage;
    using ZySkillEffect::handleHurtDamage;
    // `keep` is the share of the hit that remains, and the cast drops the fraction: 750 x 0.75 =
    // 562.5 gives 562. The using declarations above keep the base class's other overloads visible,
    // which these overrides would hide by name.
    int handleHurtDamage(int hit) const override {
        return static_cast<int>(static_cast<float>(hit) * keep);
    }
    // Answers 1 when the hit takes all the HP, and a hit equal to the HP counts as fatal: 600
    // against 600 gives 1, 400 against 1000 gives 0.
    int handleHurtDamage(int hit, int, int curHp) const override { return hit >= curHp ? 1 : 0; }
    // With the default factor a hit of 700 is answered with 700 x 1.5 = 1050.
    int getSkillDamage() const override { return static_cast<int>(baseNum * counterMulti); }
    float keep = 1.0f;
    float counterMulti = 1.5f;
};

// `type` serves as both the skill's id and its type. The same record shape is used below for
// leader skills, a pet's own skill and the skills of monsters.
Json::Value skillJson(int type, const Json::Value& effect, int downTime = 3) {
    Json::Value skill;
    skill["skill_id"] = type;
    skill["skill_name"] = "skill";
    skill["skill_type"] = type;
    skill["skill_down_time"] = downTime;
    skill["effect"] = effect;
    return skill;
}

// Holds what the tests share: a running scene, the recording observer, the controller under test
// and the enemies. A test places its team first and then calls start().
class ZyAtkForceControllerTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        scene = rig.runScene();
        seen.rig = &rig;
    }
    // Cards, helper, tutorial step and resume flag must be in place before this call, since the
    // controller builds its team from them. The observer is attached before the node joins the
    // scene, and frame counting begins after the first step.
    ZyAtkForceController* start() {
        controller = ZyAtkForceController::create();
        controller->setObserver(&seen);
        scene->addChild(controller);
        rig.stepFrames(1);
        seen.start = rig.frame();
        return controller.get();
    }
    ZyAttackForceModel* team() const { return controller->getAttackForceModel(); }
    // Builds an enemy from the same card JSON as a team member, with monster skills added when
    // given. The returned pointer stays valid for the whole test because `enemies` holds a
    // reference.
    ZyPetModel* enemy(int attack, int hp = 1000, const Json::Value& skills = Json::Value()) {
        Card c;
        c.attack = attack;
        c.hp = hp;
        Json::Value json = cardJson(c);
        if (!skills.isNull()) json["monster_skill_list"] = skills;
        ZyPetModel* unit = ZyPetModel::createWithCard(0, [&] {
            ZyPetData* pet = ZyPetData::create();
            pet->loadData(json);
            return pet;
        }());
        enemies.push_back(unit);
        return unit;
    }
    // The controller leaves the scene while the observer it points to still exists. The check
    // covers tests that never call start().
    void TearDown() override {
        if (controller) controller->removeFromParent();
    }

    engine::Scene* scene = nullptr;
    // Members are destroyed in reverse order, so the enemies and the controller release their
    // references before this observer goes.
    RecordingTeamObserver seen;
    engine::RefPtr<ZyAtkForceController> controller;
    std::vector<engine::RefPtr<ZyPetModel>> enemies;
};

}  // namespace

// Stones 1 to 5 stand for the five elements. Stone 0, the heart, and the values -1 and 6 outside
// the range all give -1.
TEST_F(ZyAtkForceControllerTest, ElementConversions) {
    const int stones[] = {0, 1, 2, 3, 4, 5, -1, 6};
    const int elements[] = {-1,
                            kPetPropertyFire,
                            kPetPropertyWater,
                            kPetPropertyWood,
                            kPetPropertyLight,
                            kPetPropertyDark,
                            -1,
                            -1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(convertStoneTypeToPetProp(stones[i]), elements[i]);
    // The way back is checked for the first six rows alone: -1 returns to stone 0, so stones -1
    // and 6 cannot be recovered. An element outside the table, such as 7, gives -2.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(convertPetPropToStoneType(elements[i]), stones[i]);
    EXPECT_EQ(convertPetPropToStoneType(7), -2);
}

// The leader's 1.5 and the helper's 2 multiply to 3.0 for help types 1 and 3. With type 2 the
// bonus stays at 1.0, so neither of the two skills counts, not even the team's own.
TEST_F(ZyAtkForceControllerTest, SetUpLendsLeaderSkillsOnlyByFriendsAndFixesTheTutorialTeam) {
    Json::Value leader = cardJson(Card());
    leader["l_skill"] = skillJson(206, [] {
        Json::Value e;
        e["skill_value"] = 1.5;
        return e;
    }());
    place(0, leader);
    Json::Value lent = cardJson(Card());
    lent["l_skill"] = skillJson(206, [] {
        Json::Value e;
        e["skill_value"] = 2;
        return e;
    }());
    ZyFriendData* helper = ZyFriendData::create();
    Json::Value info;
    info["pet_leader_info"][0]["pet_basic_info"] = lent;
    helper->loadData(info);
    // The helper has to be chosen before a controller is created, because the bonus is read right
    // after create(), without a scene or a frame.
    ZyDataManager::sharedInstance()->setChosenHelper(helper);
    ZyUserSettingData* settings = ZyDataManager::sharedInstance()->getUserSettingData();

    struct Case {
        int helpType;
        float bonus;
    };
    for (const Case& c : {Case{1, 3.0f}, Case{3, 3.0f}, Case{2, 1.0f}}) {
        helper->setHelpType(c.helpType);
        engine::RefPtr<ZyAtkForceController> made = ZyAtkForceController::create();
        EXPECT_FLOAT_EQ(settings->getMoveTimeBonus(), c.bonus) << "help type " << c.helpType;
        EXPECT_TRUE(made->isNoTouch()) << "the board opens when the battle starts";
    }

    // The step is set before start() so that the set-up sees it. Maximum HP, current HP, recovery
    // and the bar must then all show 20000, whatever card was placed.
    ZyTutorialManager::sharedInstance()->setCurrentStep(204);
    start();
    EXPECT_EQ(team()->getMaxHP(), 20000);
    EXPECT_EQ(team()->getCurrentHP(), 20000);
    EXPECT_EQ(team()->getRecovery(), 20000);
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 20000);
}

// Checks two times for each case: the wait that beginAttackAction() returns and the frame at which
// the finish is reported. Both depend on the number of attackers, the combos, effects 30 and 31
// and whether the HP is full.
TEST_F(ZyAtkForceControllerTest, AttackSequenceTiming) {
    for (int slot = 0; slot < 4; ++slot) place(slot, Card());
    start();
    struct Case {
        int attackers;
        int combos;
        bool add30;
        bool add31;
        bool fullHP;
        float wait;
    };
    // The wait is 0.5 s plus 0.1 for each attacker, 0.4 for effect 30 and 0.5 for effect 31. Both
    // effects need combos, and 31 also needs HP below the maximum. The last row adds up to 0.5 +
    // 0.4 + 0.4 + 0.5 = 1.8; the fourth has no combos and stays at 0.5 + 0.2 = 0.7.
    const Case cases[] = {
        {0, 0, false, false, true, 0.5f}, {3, 1, false, false, true, 0.8f},
        {2, 2, true, false, true, 1.1f},  {2, 0, true, true, false, 0.7f},
        {1, 1, false, true, true, 0.6f},  {1, 1, false, true, false, 1.1f},
        {4, 3, true, true, false, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackers) + " attackers, combos " +
                     std::to_string(c.combos));
        // Effects left from the case before would lengthen this one.
        controller->getSkillEffects()->removeAllEffects();
        for (int type : {30, 31}) {
            if ((type == 30 && !c.add30) || (type == 31 && !c.add31)) continue;
            FakeEffect* effect = FakeEffect::create(type);
            effect->setOwner(team()->getAttackPetModel(0));
            controller->getSkillEffects()->addSkillEffect(effect);
        }
        // One point below the maximum is enough to count as not full, which lets effect 31 act.
        team()->setAttackForceCurrentHP(c.fullHP ? team()->getMaxHP() : team()->getMaxHP() - 1);
        // The damage differs by slot, 100, 101 and so on, so an event with the wrong unit's damage
        // cannot pass.
        for (int slot = 0; slot < c.attackers; ++slot)
            team()->getAttackPetModel(slot)->getDamage()->setMainDamage(100 + slot);
        controller->getStoneBoardController()->setComboCount(c.combos);
        seen.events.clear();
        seen.start = rig.frame();
        float wait = controller->beginAttackAction();
        EXPECT_NEAR(wait, c.wait, 1e-5);
        // Longer than the longest sequence: the last case ends after 0.4 + 0.5 + 0.6 + 1.8 = 3.3
        // s.
        rig.advance(4.0);
        ASSERT_FALSE(seen.events.empty());
        // Attacks start 0.1 s apart, which is six frames at 60 a second, so slot 2 strikes at
        // frame 12.
        for (int slot = 0; slot < c.attackers; ++slot)
            EXPECT_EQ(seen.events[slot], "attack " + std::to_string(slot) + " " +
                                             std::to_string(100 + slot) + " @" +
                                             std::to_string(slot * 6));
        const std::string& last = seen.events.back();
        ASSERT_EQ(last.substr(0, 6), "finish");
        double frames = std::stod(last.substr(last.find('@') + 1));
        // The finish comes after the attacks, the two effects' own time (0.5 s and 0.6 s) and the
        // returned wait. The margin of two and a half frames absorbs the rounding of several
        // delays to whole frames.
        EXPECT_NEAR(frames / 60.0,
                    c.attackers * 0.1 + (c.add30 && c.combos ? 0.5 : 0.0) +
                        (c.add31 && c.combos && !c.fullHP ? 0.6 : 0.0) + wait,
                    2.5 / 60);
        // The combos are used up by the sequence, so the next turn starts from 0.
        EXPECT_EQ(controller->getStoneBoardController()->getComboCount(), 0);
    }
}

// The leader's added heal after an attack counts from the owner's recovery at its level: plus
// points and equipment bonuses do not count.
TEST_F(ZyAtkForceControllerTest, TheLeadersAddedHealCountsTheOwnersOwnRecovery) {
    Card c;
    c.hp = 5000;
    c.recovery = 100;
    Json::Value leader = cardJson(c);
    leader["l_skill"] = skillJson(203, [] {
        Json::Value e;
        e["skill_value"] = 50;
        return e;
    }());
    ZyPetData* pet = place(0, leader);
    raiseTotalRecovery(pet, 5, 50);
    // The total must differ from the card's own 100, or the test could not tell the two apart: 50
    // % of 100 is 50, while 50 % of 172 would be 86.
    ASSERT_EQ(pet->getTotalRecovery(), 172);
    start();
    // Leader skill 203 reaches the team as an effect of type 31. Without this check a missing
    // effect would look like a wrong heal further down.
    bool held = false;
    for (unsigned i = 0; i < controller->getSkillEffects()->count(); ++i)
        held |= controller->getSkillEffects()->effectAtIndex(i)->getSkillEffectType() == 31;
    ASSERT_TRUE(held);
    // HP below the maximum and a combo of at least one are both conditions of effect 31, as the
    // timing cases above show.
    team()->setAttackForceCurrentHP(1000);
    team()->getAttackPetModel(0)->getDamage()->setMainDamage(10);
    controller->getStoneBoardController()->setComboCount(1);
    controller->beginAttackAction();
    rig.advance(3.0);
    EXPECT_EQ(team()->getCurrentHP(), 1000 + 50);
}

// Follows one clear from the board's first call to the attack: chains collect heal and damage,
// finishClear() pays out the heal, and then the sequence starts.
TEST_F(ZyAtkForceControllerTest, TheHealLandsBeforeTheSequenceAndTheChainsFeedTheTeam) {
    Card c;
    c.hp = 1000;
    c.recovery = 100;
    place(0, c);
    start();
    team()->setAttackForceCurrentHP(500);
    controller->StoneBoardController_beginClear();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"begin"}));
    std::vector<engine::Point> three(3, engine::Point(100, 100));
    // The third argument is the kind of stone. Three hearts (0) turn the unit's recovery of 100
    // into a heal of 100; three fire stones (1) in the next call give it a main damage of 100.
    controller->StoneBoardController_clearOneChain(three, 0, 0, 0.5f);
    controller->StoneBoardController_clearOneChain(three, 0, 1, 0.5f);
    EXPECT_EQ(team()->getHeal(), 100);
    EXPECT_EQ(controller->getBloodBar()->getHPPlus(), 100);
    EXPECT_EQ(team()->getAttackPetModel(0)->getDamage()->getMainDamage(), 100);
    // The HP goes from 500 to 600 inside this call, before a frame has passed, so the bar and the
    // model must agree at once.
    controller->StoneBoardController_finishClear(0.5f);
    EXPECT_EQ(team()->getCurrentHP(), 600) << "healed at once, before any attack";
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 600);
    rig.advance(1.0);
    // Entry 0 is the "begin" from above. No frame was stepped since start(), so the first strike
    // still carries "@0".
    EXPECT_EQ(seen.events[1], "attack 0 100 @0");
}

TEST_F(ZyAtkForceControllerTest, CoolDownsTickOnlyAfterAClearedChainOrARefreshThatSearchedTwice) {
    Json::Value pet = cardJson(Card());
    pet["skill"] = skillJson(101, Json::Value(Json::objectValue), 5);
    place(0, pet);
    start();
    ZyPetModel* unit = team()->getAttackPetModel(0);
    ZyStoneBoardController* board = controller->getStoneBoardController();
    struct Case {
        bool chain;
        bool refresh;
        int searches;
        int tick;
    };
    // A cleared chain normally takes one turn off the cool-down. When the board was refreshed, the
    // number of searches decides instead: one search gives no tick even with a chain, two give a
    // tick even without one.
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 0, 1}, Case{true, true, 1, 0},
                          Case{false, true, 2, 1}}) {
        // Each case starts again from 5 turns, so a tick in one case does not shift the next.
        unit->setAttackSkillCoolDownTime(0, 5);
        controller->StoneBoardController_beginClear();
        if (c.chain)
            controller->StoneBoardController_clearOneChain({engine::Point(1, 1)}, 0, 2, 0.5f);
        // The refresh and its search count are set by hand, which spares the test from finding a
        // board that really needs one.
        board->setBoardRefresh(c.refresh);
        board->setRefreshSearchCount(c.searches);
        // Calling the end of the attack directly skips the sequence and its waits; the cool-down
        // changes within the call.
        controller->finishAttackActionCall();
        EXPECT_EQ(unit->getAttackSkillCoolDownTime(0), 5 - c.tick)
            << c.chain << c.refresh << c.searches;
        EXPECT_FALSE(board->isBoardRefresh());
        // The refresh and its count are used up at the end of the turn, so the next turn cannot
        // tick because of an old refresh.
        EXPECT_EQ(board->getRefreshSearchCount(), c.refresh ? 0 : c.searches);
    }
}

TEST_F(ZyAtkForceControllerTest, EnemyHits) {
    Card c;
    c.hp = 1000;
    place(0, c);
    start();
    ZyBattleReward* reward = ZyBattleReward::create();
    ZyDataManager::sharedInstance()->setBattleReward(reward);
    // Refills the team before each hit and returns the loss alone, so the hits do not add up. The
    // loss cannot exceed the maximum of 1000.
    auto hit = [&](ZyPetModel* enemy) {
        team()->setAttackForceCurrentHP(team()->getMaxHP());
        int before = team()->getCurrentHP();
        controller->attackedByEnemy(enemy);
        return before - team()->getCurrentHP();
    };
    // Effects added here stay on the team and work together until removeAllEffects() is called.
    auto addTeamEffect = [&](int type, float keep) {
        HitEffect* effect = HitEffect::create(type);
        effect->keep = keep;
        effect->setOwner(team()->getAttackPetModel(0));
        controller->getSkillEffects()->addSkillEffect(effect);
        return effect;
    };

    // A charge deals its damage for its turns, then the enemy strikes as usual; its view hears
    // of its end and its mark goes.
    struct EndedEffects : ZyPetDataObserver {
        std::vector<ZySkillEffect*> ended;
        void removeEffectNotify(ZySkillEffect* effect) override { ended.push_back(effect); }
    } chargerView;
    ZyPetModel* charger = enemy(100, 1000);
    // Held by a reference of the test's own, so that its pointer can still be compared after the
    // enemy has dropped the effect.
    engine::RefPtr<FakeEffect> charge = FakeEffect::create(kSkillEffectTypeStorageCapacity);
    // The fraction is cut off, not rounded: 500.7 deals 500.
    charge->value2 = 500.7f;
    charge->setEffectTime(2);
    charger->getSkillEffects()->addSkillEffect(charge);
    charger->setObserver(&chargerView);
    engine::RefPtr<engine::Node> mark = engine::Node::create();
    engine::RefPtr<engine::Node> turns = engine::Node::create();
    scene->addChild(mark);
    scene->addChild(turns);
    // The two nodes are filed under the effect, which is how they are found and taken off the
    // scene when that effect ends.
    controller->getSkillMarks()->set(charge, mark, turns);
    EXPECT_EQ(hit(charger), 500);
    EXPECT_TRUE(chargerView.ended.empty());
    EXPECT_NE(mark->getParent(), nullptr);
    // The second hit uses up the last turn: the damage is still the charge's 500, and within the
    // same call the effect goes, the view is told and both nodes leave the scene. The third hit is
    // the plain attack of 100.
    EXPECT_EQ(hit(charger), 500);
    EXPECT_EQ(charger->getSkillEffects()->count(), 0u);
    EXPECT_EQ(chargerView.ended, std::vector<ZySkillEffect*>{charge.get()});
    EXPECT_EQ(mark->getParent(), nullptr);
    EXPECT_EQ(turns->getParent(), nullptr);
    EXPECT_EQ(hit(charger), 100);
    // The view is a local of this test, while the enemy lives on in the fixture; the pointer must
    // not outlast the view.
    charger->setObserver(nullptr);

    // Rage at 30 % of HP: an enemy at 30 % rages, at 31 % it does not (and draws nothing).
    Json::Value rage(Json::arrayValue);
    Json::Value config;
    config["skill_value"] = 100;
    config["skill_value2"] = 30;
    config["skill_affect_time"] = 900;
    rage.append(skillJson(403, config));
    ZyPetModel* angry = enemy(100, 1000, rage);
    angry->setCurrentHP(310);
    // The first number after seed 7 is noted, the seed is set again and the enemy strikes. The
    // generator gives the same number afterwards only when the hit took none from it.
    srand48(7);
    long next = lrand48();
    srand48(7);
    EXPECT_EQ(hit(angry), 100);
    EXPECT_EQ(lrand48(), next) << "no draw when the HP test fails";
    angry->setCurrentHP(300);
    EXPECT_EQ(hit(angry), 900);

    // A charge uses none of the rage skills.
    FakeEffect* again = FakeEffect::create(kSkillEffectTypeStorageCapacity);
    // The enemy still stands at 300 HP, where its plain strike would rage for 900, so a loss of 50
    // shows that the charge replaced that strike.
    again->value2 = 50;
    again->setEffectTime(1);
    angry->getSkillEffects()->addSkillEffect(again);
    EXPECT_EQ(hit(angry), 50);

    // Reductions: 37 at 25 % twice, 36 only at full HP.
    ZyPetModel* plain = enemy(1000, 1000);
    addTeamEffect(kSkillEffectTypeReduceHurtDamage, 0.75f);
    EXPECT_EQ(hit(plain), 750);
    // The second reduction works on what the first left: 1000 becomes 750, then 562.5, cut to 562.
    addTeamEffect(kSkillEffectTypeReduceHurtDamage, 0.75f);
    EXPECT_EQ(hit(plain), 562);
    // Clears the two reductions so that effect 36 is measured alone.
    controller->getSkillEffects()->removeAllEffects();
    addTeamEffect(kSkillEffectTypeHPMultiHurtDamage, 0.5f);
    EXPECT_EQ(hit(plain), 500);
    // Set by hand and followed by a direct call, because hit() would refill the HP first. The
    // strike of 1000 exceeds the 999 left, and the HP stops at 0 instead of going negative.
    team()->setAttackForceCurrentHP(999);
    controller->attackedByEnemy(plain);
    EXPECT_EQ(team()->getCurrentHP(), 0) << "below full HP the 36 does not apply";
    EXPECT_TRUE(controller->isNoTouch());
}

// Takes one team through being hit, countering, dying, being reset and being saved by a revive
// effect. The steps build on each other: the HP, the effects and the request to open the board
// carry over.
TEST_F(ZyAtkForceControllerTest, CountersReviveAndTheDefeat) {
    Card c;
    c.hp = 1000;
    place(0, c);
    start();
    ZyPetModel* striker = enemy(700, 1000);
    HitEffect* counter = HitEffect::create(kSkillEffectTypeCounterMultiAttack);
    counter->setOwner(team()->getAttackPetModel(0));
    controller->getSkillEffects()->addSkillEffect(counter);
    controller->attackedByEnemy(striker);
    // The counter strikes in the same frame as the hit, with 700 x 1.5 = 1050, and the hit itself
    // leaves 1000 - 700 = 300.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"attack 0 1050 at enemy @0"}));
    EXPECT_EQ(team()->getCurrentHP(), 300);

    // A random counter fires for a draw at or below its chance.
    HitEffect* random = HitEffect::create(kSkillEffectTypeCounterRandAttack);
    random->value2 = 30;
    random->setOwner(team()->getAttackPetModel(0));
    controller->getSkillEffects()->addSkillEffect(random);
    // Its attack equals the 300 HP that are left, so the hit is just fatal.
    ZyPetModel* killer = enemy(300, 1000);
    // Looks for a seed whose first draw from 1 to 100 is at most 30, so that the random counter is
    // certain to fire without relying on a particular seed.
    long seed = 1;
    while (drawsAfter(seed, 1, 100) > 30) ++seed;
    srand48(seed);
    seen.events.clear();
    seen.start = rig.frame();
    // The fatal hit: two counters, then the defeat after 0.5 + 2 x 0.5 s.
    controller->attackedByEnemy(killer);
    EXPECT_EQ(seen.events.size(), 2u);
    EXPECT_TRUE(controller->isAtkForceDied());
    // The request made here cannot open the board of a dead team, but it is remembered and takes
    // effect at the reset further down.
    controller->setStoneBoardReady();
    EXPECT_TRUE(controller->isNoTouch()) << "a dead team's board stays shut";
    // The two steps enclose the 1.5 s: nothing new at 1.45 s, the defeat by 1.55 s.
    rig.advance(1.45);
    EXPECT_EQ(seen.events.size(), 2u);
    rig.advance(0.1);
    ASSERT_EQ(seen.events.size(), 3u);
    EXPECT_EQ(seen.events[2].substr(0, 4), "died");

    // A dead team does not attack; the revive opens the board that the next turn asked for.
    seen.events.clear();
    // The unit is given damage on purpose, so that the silence afterwards comes from the team
    // being dead and not from having nothing to deal.
    team()->getAttackPetModel(0)->getDamage()->setMainDamage(100);
    controller->checkAttackDamageSkill();
    rig.advance(1.0);
    EXPECT_TRUE(seen.events.empty());
    controller->reset();
    EXPECT_FALSE(controller->isNoTouch());
    // Takes back the 100 set above, so that it cannot turn into an attack in the steps that
    // follow.
    team()->getAttackPetModel(0)->clearDamage();

    // A saving revive: 0 shown, then 1 after 0.8 s, and no defeat.
    controller->getSkillEffects()->removeAllEffects();
    HitEffect* revive = HitEffect::create(kSkillEffectTypeRevive);
    controller->getSkillEffects()->addSkillEffect(revive);
    seen.events.clear();
    // The reset had filled the HP to 1000, so 400 leaves 600. The next enemy then strikes with
    // exactly those 600, which the effect treats as fatal.
    controller->attackedByEnemy(enemy(400, 1000));
    EXPECT_EQ(team()->getCurrentHP(), 600) << "a hit that leaves HP never revives";
    controller->attackedByEnemy(enemy(600, 1000));
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 0);
    // The board is shut by hand first, so that the request in the next line is what has to open it
    // later.
    controller->setNoTouch(true);
    controller->setStoneBoardReady();  // the enemy turn ends inside the revive's window
    EXPECT_TRUE(controller->isNoTouch());
    rig.advance(0.75);
    EXPECT_EQ(team()->getCurrentHP(), 0);
    rig.advance(0.1);
    EXPECT_EQ(team()->getCurrentHP(), 1);
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 1);
    EXPECT_FALSE(controller->isNoTouch()) << "the turn opens once the team stands";
    // Runs well past the 0.5 s after which a team without counters is reported dead.
    rig.advance(2.0);
    EXPECT_TRUE(seen.events.empty());
}

// The order is the reverse of the test above: here the reset comes first and the request to open
// the board second. Both orders have to end with a board that takes touches.
TEST_F(ZyAtkForceControllerTest, ARevivedTeamMovesStonesAlsoWhenTheReviveCameBeforeTheNextTurn) {
    Card c;
    c.hp = 1000;
    place(0, c);
    start();
    ZyStoneMatrix* matrix = controller->getStoneBoardController()->getBoardView()->getMatrix();
    ASSERT_NE(matrix, nullptr);
    // Touches are given in world coordinates, so the cell's place within the matrix is converted
    // first.
    const engine::Point stone = matrix->convertToWorldSpace(matrix->convertIndexToPos(2, 6));
    controller->attackedByEnemy(enemy(2000, 1000));
    // No counter is held, so the defeat comes after 0.5 s and 0.6 s is enough.
    rig.advance(0.6);
    ASSERT_FALSE(seen.events.empty());
    EXPECT_EQ(seen.events.back().substr(0, 4), "died");
    // The revive lands while the enemies' turn still runs; the next turn opens after it.
    controller->reset();
    controller->setStoneBoardReady();
    // A real touch goes further than the no-touch flag: the matrix itself has to begin a drag.
    rig.touchDown(0, stone);
    EXPECT_TRUE(matrix->isDragging());
    rig.touchUp(0, stone);
}

// An effect restored from a saved battle has to find its caster again. The skill's id, 123, leads
// to the unit in slot 1, which therefore strikes instead of the leader in slot 0.
TEST_F(ZyAtkForceControllerTest, AResumedCounterStrikesFromTheUnitWhoseSkillCastIt) {
    // The member in slot 1 cast a counter of x1.5 that had two turns left.
    const int kCounterId = 123;
    Json::Value config;
    config["skill_value"] = 1.5;
    config["skill_affect_time"] = 3;
    place(0, Card());
    Json::Value caster = cardJson(Card());
    caster["skill"] = skillJson(kCounterId, config);
    place(1, caster);
    snapshottest::makeResumable();
    engine::RefPtr<ZySkillEffect> saved =
        ZySkillEffectFactory::sharedInstance()->createSkillEffect(kCounterId);
    ASSERT_NE(saved, nullptr);
    // The id is set before the effect is recorded, because it links the saved effect to the skill
    // of the card in slot 1.
    saved->setFactoryTypeId(kCounterId);
    ASSERT_TRUE(saved->initWithData(config));
    // Replaces the three turns from the skill's data with the two that were left at the time of
    // saving.
    saved->setEffectTime(2);
    engine::RefPtr<ZySkillEffects> kept = ZySkillEffects::create();
    kept->addSkillEffect(saved);
    ZyDungeonFullDataHelper::sharedInstance()->recordPlayerBuffEffectTime(kept);
    // Must be set before start(), since the effects are restored while the controller is set up.
    ZyDataManager::sharedInstance()->setResuming(true);

    start();
    controller->attackedByEnemy(enemy(700, 1000));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"attack 1 1050 at enemy @0"}));
    // Both flags sit in shared objects and not in this test, so they are put back here.
    ZyDataManager::sharedInstance()->setResuming(false);
    ZyDungeonFullDataHelper::sharedInstance()->setInBattle(false);
}

// Uses the bar alone, without a team or a controller, and counts sound events to tell a start or
// stop of the alarm from a repeated state.
TEST_F(ZyAtkForceControllerTest, TheLowHPAlarmStartsBelowThirtyPercentAndStopsWhenTheBarLeaves) {
    ZyAttackForceBloodBar* bar = ZyAttackForceBloodBar::create(1000);
    scene->addChild(bar);
    // Starts are counted for the alarm's file alone; stops are counted whatever they refer to.
    auto alarms = [&](engine::AudioEventKind kind) {
        int n = 0;
        for (const engine::AudioEvent& e : rig.audio()->eventsOf(kind))
            n += kind == engine::AudioEventKind::StopEffect || e.file == "HPAlert.wav";
        return n;
    };
    struct Step {
        bool cut;
        int hp;
        bool low;
    };
    // Both limits are strict, so at exactly 300 of 1000 the bar keeps the state it had: not low
    // when it comes from full HP, still low when it comes from 299.
    const Step steps[] = {
        {true, 300, false},  // exactly 0.3 does not enter
        {true, 299, true},   {false, 1000, false},
        {true, 299, true},   {true, 299, true},  // the same value: nothing
        {false, 300, true},                      // exactly 0.3 does not leave
        {false, 301, false},                     // from exactly 0.3 it does
        {true, 100, true},
    };
    for (const Step& s : steps) {
        if (s.cut)
            bar->cutHP(s.hp);
        else
            bar->restoreHP(s.hp);
        EXPECT_EQ(bar->isLowHP(), s.low) << s.hp;
    }
    // The bar turns low three times, at the first 299, at the second after the refill, and at 100.
    // It recovers twice, at 1000 and at 301. The repeated 299 adds nothing.
    EXPECT_EQ(alarms(engine::AudioEventKind::PlayEffect), 3);
    EXPECT_EQ(alarms(engine::AudioEventKind::StopEffect), 2);
    bar->cutHP(500);
    EXPECT_EQ(bar->getLastLoss(), 0) << "a rise shows no red number";
    // The label is read after a delay because it counts up to the new number instead of jumping
    // there.
    rig.advance(0.55);
    EXPECT_EQ(bar->getHPLabel()->getString(), "500/1000");
    bar->cutHP(100);
    // The loss is the new HP minus the old one, 100 - 500 = -400, so it is zero or negative.
    EXPECT_EQ(bar->getLastLoss(), -400);
    bar->removeFromParent();
    EXPECT_EQ(alarms(engine::AudioEventKind::StopEffect), 3) << "leaving the screen ends it";

    ZyAttackForceBloodBar* empty = ZyAttackForceBloodBar::create(0);
    empty->cutHP(-5);  // a maximum of 0 divides nothing: it counts as empty
    EXPECT_TRUE(empty->isLowHP());
    // This bar never joined a scene, so its exit is called by hand while it counts as low.
    empty->onExit();
    // A loss from one end of the int range to the other is shown as the largest it can be.
    ZyAttackForceBloodBar* full = ZyAttackForceBloodBar::create(INT_MAX);
    // The true difference, INT_MIN - INT_MAX, is about twice what an int can hold, so it is held
    // at INT_MIN instead of wrapping round to a small or positive number.
    full->cutHP(INT_MIN);
    EXPECT_EQ(full->getLastLoss(), INT_MIN);
    full->onExit();
}

namespace {

// Numbers start at 1: the format "Xuetiao_%03d.png" with a count of 16 gives Xuetiao_001.png up to
// Xuetiao_016.png.
std::vector<std::string> frames(const char* format, int count) {
    std::vector<std::string> names;
    char name[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, format, i);
        names.push_back(name);
    }
    return names;
}

// The children of `parent` at `z` of type T, oldest first.
template <typename T>
std::vector<T*> childrenAt(engine::Node* parent, int z) {
    std::vector<T*> found;
    engine::Array* children = parent->getChildren();
    // A node may have no child array at all; the null test then leaves the result empty.
    for (unsigned i = 0; children && i < children->count(); ++i) {
        // The cast also accepts derived types, so asking for engine::Node returns whatever node
        // sits at that z.
        auto* child = dynamic_cast<T*>(children->objectAtIndexAs<engine::Node>(i));
        if (child && child->getZOrder() == z) found.push_back(child);
    }
    return found;
}

}  // namespace

// After a hit the fast bar shows the new value early and the slow one trails behind it; after a
// heal the two swap parts. Each advance() below is measured against these running times, so
// changing one step shifts the later ones.
TEST_F(ZyAtkForceControllerTest, TheHPBarsFollowAHitFastThenSlowAndAHealTheOtherWay) {
    for (const char* file : {"team_blood_bg.png", "team_blood2.png", "team_blood.png",
                             "team_blood_border.png", "team_blood_shinning.png"})
        rig.addFile(file, engine::test::pngHeader(600, 20));
    testui::addSheet(rig, "beInjuredEffect", frames("beInjuredEffecet%02d.png", 6));
    testui::addSheet(rig, "addBlood", frames("Xuetiao_%03d.png", 16));
    ZyAttackForceBloodBar* bar = ZyAttackForceBloodBar::create(1000);
    scene->addChild(bar);
    engine::ProgressTimer* fast = bar->getFastBar();
    engine::ProgressTimer* slow = bar->getSlowBar();
    EXPECT_FLOAT_EQ(fast->getPercentage(), 100);
    EXPECT_FLOAT_EQ(slow->getPercentage(), 100);
    EXPECT_FLOAT_EQ(fast->getMidpoint().x, 0) << "the bars empty towards the left";
    EXPECT_FLOAT_EQ(fast->getSprite()->getContentSize().width, 600);
    // The red numbers have no accessor of their own. They share type and z with the HP label and
    // the heal label, so those two are left out by pointer.
    auto losses = [&] {
        std::vector<ZyBlinkNumberLabel*> shown;
        for (ZyBlinkNumberLabel* label : childrenAt<ZyBlinkNumberLabel>(bar, 5))
            if (label != bar->getHPLabel() && label != bar->getHPPlusLabel())
                shown.push_back(label);
        return shown;
    };

    // A hit of 500: the red number grows and rises away; the fast bar is there in 0.2 s, the
    // slow one in 1.0 s; the hit's animation plays over the bar and goes.
    bar->cutHP(500);
    ASSERT_EQ(losses().size(), 1u);
    EXPECT_EQ(losses()[0]->getString(), "-500");
    ASSERT_EQ(childrenAt<engine::Sprite>(bar, 1).size(), 2u) << "the border and the hit";
    // A tenth of a second is half of the fast bar's way from 100 to 50, hence 75, and a tenth of
    // the slow bar's, hence 95.
    rig.advance(0.1);
    EXPECT_NEAR(fast->getPercentage(), 75, 5);
    EXPECT_NEAR(slow->getPercentage(), 95, 2);
    EXPECT_NEAR(losses()[0]->getScale(), 2.0f, 0.2f);
    rig.advance(0.15);
    EXPECT_FLOAT_EQ(fast->getPercentage(), 50);
    EXPECT_GT(slow->getPercentage(), 60);
    rig.advance(0.5);
    EXPECT_TRUE(losses().empty());
    EXPECT_EQ(childrenAt<engine::Sprite>(bar, 1).size(), 1u) << "the hit's sprite is gone";
    // The steps now add up to 1.05 s, just past the slow bar's 1.0 s.
    rig.advance(0.3);
    EXPECT_FLOAT_EQ(slow->getPercentage(), 50);
    EXPECT_EQ(bar->getHPLabel()->getString(), "500/1000");
    EXPECT_EQ(bar->getShine()->getOpacity(), 0);

    // Below 30 % the shine blinks.
    bar->cutHP(200);
    rig.advance(0.25);
    EXPECT_GT(bar->getShine()->getOpacity(), 60);
    EXPECT_LT(bar->getShine()->getOpacity(), 200);
    // Lets both bars settle at 20 before the heal, so that the next values start from a known
    // place.
    rig.advance(1.0);

    // A heal: the slow bar is there at once and the fast one catches up in 0.4 s; the heal
    // animation shows over the bar, then hides; back above 30 % the shine goes out.
    bar->restoreHP(800);
    EXPECT_FLOAT_EQ(slow->getPercentage(), 80);
    EXPECT_TRUE(bar->getHealEffect()->isVisible());
    EXPECT_EQ(bar->getShine()->getOpacity(), 0);
    // Half of the 0.4 s has passed, so the fast bar is half-way from 20 to 80.
    rig.advance(0.2);
    EXPECT_NEAR(fast->getPercentage(), 50, 3);
    rig.advance(0.25);
    EXPECT_FLOAT_EQ(fast->getPercentage(), 80);
    EXPECT_FALSE(bar->isLowHP());
    rig.advance(0.1);
    EXPECT_EQ(bar->getShine()->getOpacity(), 0) << "no blink left running";
    EXPECT_FALSE(bar->getHealEffect()->isVisible());
    EXPECT_TRUE(losses().empty()) << "a heal shows no red number";

    // Switched off, one restore goes without its animation; the next has it again.
    bar->setHealAnimation(false);
    bar->restoreHP(900);
    EXPECT_FALSE(bar->getHealEffect()->isVisible());
    bar->restoreHP(1000);
    EXPECT_TRUE(bar->getHealEffect()->isVisible());
    bar->removeFromParent();
}

// No picture or sheet is added to the rig here. The percentages must still run on the same clock:
// 1.1 s covers the slow bar's 1.0 s, and 0.45 s the fast bar's 0.4 s.
TEST_F(ZyAtkForceControllerTest, WithoutItsPicturesOrEffectsTheHPBarStillMoves) {
    ZyAttackForceBloodBar* bar = ZyAttackForceBloodBar::create(1000);
    scene->addChild(bar);
    bar->cutHP(400);
    rig.advance(1.1);
    EXPECT_FLOAT_EQ(bar->getFastBar()->getPercentage(), 40);
    EXPECT_FLOAT_EQ(bar->getSlowBar()->getPercentage(), 40);
    bar->restoreHP(700);
    EXPECT_FALSE(bar->getHealEffect()->isVisible()) << "no heal animation: nothing to show";
    rig.advance(0.45);
    EXPECT_FLOAT_EQ(bar->getFastBar()->getPercentage(), 70);
    // A colour set on the bar is passed on to the bars inside it, and can be read back from
    // either.
    bar->setColor(engine::Color3{10, 20, 30});
    EXPECT_EQ(bar->getColor().g, 20);
    EXPECT_EQ(bar->getSlowBar()->getColor().g, 20);
    bar->removeFromParent();
}

// The team has a fire unit, a water unit and a water unit with fire as its sub element, so one
// kind of stone can match by main element, by sub element or not at all.
TEST_F(ZyAtkForceControllerTest, EnergyFliesStraightToTheMatchingCellsOrTheBarAndGoes) {
    rig.addFile("attackEnergy_white.png", engine::test::pngHeader(24, 24));
    Card fire;
    place(0, fire);
    Card water;
    water.element = kPetPropertyWater;
    place(1, water);
    Card split = water;
    split.sub = kPetPropertyFire;
    place(2, split);
    start();
    auto flyers = [&] {
        return childrenAt<engine::Node>(controller, ZyAtkForceController::kFlyerZOrder);
    };
    const engine::Point from(100, 300);

    // Fire stones fly to the fire unit and to the unit with fire as its sub element.
    controller->StoneBoardController_clearOneChain(std::vector<engine::Point>(3, from), 0, 1, 0);
    ASSERT_EQ(flyers().size(), 2u);
    const engine::Point to = controller->attackStartPoint(2);
    auto* spark = dynamic_cast<engine::Sprite*>(flyers()[1]);
    ASSERT_NE(spark, nullptr);
    engine::Node* flyer = spark;
    // Half-way in time it is well along the straight line from the stone to the cell.
    rig.advance(0.15);
    // The share of the way is taken from x, and y must then lie on the same line within half a
    // point; a curved flight would fail here.
    const float along = (flyer->getPositionX() - from.x) / (to.x - from.x);
    EXPECT_GT(along, 0.3f);
    EXPECT_LT(along, 0.6f);
    EXPECT_NEAR(flyer->getPositionY(), from.y + along * (to.y - from.y), 0.5);
    // Now 0.32 s have passed, just after the landing at 0.3 s.
    rig.advance(0.17);
    EXPECT_NEAR(flyer->getPositionX(), to.x, 0.5);
    EXPECT_NEAR(flyer->getPositionY(), to.y, 0.5);
    EXPECT_GT(spark->getOpacity(), 200) << "it fades only once it has landed";
    rig.advance(0.1);
    EXPECT_LT(spark->getOpacity(), 180);
    rig.advance(0.15);
    EXPECT_TRUE(flyers().empty()) << "gone after the flight and its fade";

    // Hearts fly to the middle of the HP bar; an element nobody has sends nothing.
    controller->StoneBoardController_clearOneChain(std::vector<engine::Point>(3, from), 0, 0, 0);
    ASSERT_EQ(flyers().size(), 1u);
    flyer = flyers()[0];
    rig.advance(0.32);
    EXPECT_NEAR(flyer->getPositionX(), ZyGetCenterX(), 0.5);
    EXPECT_NEAR(flyer->getPositionY(), controller->getBloodBar()->getPositionY(), 0.5);
    // Lets the heart's flyer land and fade, since otherwise it would be counted after the next
    // chain.
    rig.advance(0.3);
    // Stone 4 is light, which none of the three units has as main or sub element.
    controller->StoneBoardController_clearOneChain(std::vector<engine::Point>(3, from), 0, 4, 0);
    EXPECT_TRUE(flyers().empty());
    // Neither does a kind of stone without an element, and it feeds no unit without a sub
    // element; it still is a cleared chain.
    auto damages = [&] {
        std::vector<int> all;
        for (int slot = 0; slot < 3; ++slot) {
            ZyDamageStruct* damage = team()->getAttackPetModel(slot)->getDamage();
            all.push_back(damage->getMainDamage());
            all.push_back(damage->getSubDamage());
        }
        return all;
    };
    const std::vector<int> before = damages();
    controller->StoneBoardController_beginClear();
    // Stone 6 converts to element -1, which must not be taken for a match by units that lack a sub
    // element.
    controller->StoneBoardController_clearOneChain(std::vector<engine::Point>(3, from), 0, 6, 0);
    EXPECT_TRUE(flyers().empty());
    EXPECT_EQ(damages(), before);
    EXPECT_TRUE(controller->isChainCleared());

    // With particles: the stone's system, gone when it lands; a missing file flies an empty
    // node that goes just the same.
    const std::pair<int, const char*> files[] = {
        {1, "energyTypeRed.plist"},    {2, "energyTypeBlue.plist"},   {3, "energyTypeGreen.plist"},
        {4, "energyTypeYellow.plist"}, {5, "energyTypePurple.plist"}, {0, "energyTypeHP.plist"},
        {-1, "energyTypeHP.plist"},
    };
    // Hearts (0) and the value -1 share the HP bar's file.
    for (const auto& f : files)
        EXPECT_STREQ(ZyAtkForceController::energyParticleFile(f.first), f.second);
    rig.addFile("energyTypeBlue.plist",
                "<plist><dict><key>duration</key><real>-1</real><key>maxParticles</key>"
                "<integer>10</integer><key>life</key><real>1</real></dict></plist>");
    // Called directly with particles switched on, next to a call whose file was never added. Both
    // nodes fly for 0.3 s and are gone at 0.35 s, without the fade that follows a sprite's
    // landing.
    engine::Node* blue = controller->addEnergyEffect(from, to, 2, 0.3f, true);
    engine::Node* missing = controller->addEnergyEffect(from, to, 1, 0.3f, true);
    ASSERT_NE(dynamic_cast<ZyParticleSystem*>(blue), nullptr);
    EXPECT_TRUE(dynamic_cast<ZyParticleSystem*>(blue)->isAutoRemoveOnFinish());
    EXPECT_EQ(dynamic_cast<ZyParticleSystem*>(missing), nullptr);
    EXPECT_EQ(flyers().size(), 2u);
    rig.advance(0.2);
    EXPECT_EQ(flyers().size(), 2u);
    rig.advance(0.15);
    EXPECT_TRUE(flyers().empty());
}

// The show begins with start() itself, without a call from the test. The times in the comments
// below are measured from there, and the second cell runs the same course as the first, 0.25 s
// later.
TEST_F(ZyAtkForceControllerTest, TheBattleStartShowHopsEachCellInTurnUnderItsRisingName) {
    Json::Value first = cardJson(Card());
    first["pet_name"] = "Ember";
    place(0, first);
    place(1, Card());
    // A leftover value is put in on purpose, to show that a new controller sets the shared height
    // back to the top.
    skilliconHeight = -200;
    start();
    EXPECT_EQ(skilliconHeight, kSkillIconTop) << "a new team starts its icons at the top";
    ZyAttackForceBar* bar = controller->getAttackForceBar();
    ZyPetHeadCell* cells[] = {bar->getPetCell(0), bar->getPetCell(1)};
    const engine::Point rest[] = {ZyAttackForceBar::calcPositionWithIndex(0),
                                  ZyAttackForceBar::calcPositionWithIndex(1)};
    // The label is looked up afresh by its tag each time, because the show removes it; a null
    // result means that it is gone.
    auto name = [&](int i) {
        return dynamic_cast<ZyLabel*>(cells[i]->getChildByTag(ZyAtkForceController::kShowNameTag));
    };
    ASSERT_NE(name(0), nullptr);
    ASSERT_NE(name(1), nullptr);
    EXPECT_EQ(name(0)->getString(), "Ember");
    EXPECT_EQ(name(1)->getString(), "") << "a unit without a name shows an empty label";
    EXPECT_EQ(name(0)->getOpacity(), 0);
    EXPECT_NEAR(name(0)->getScale(), 0.1f, 0.05f);

    // The first cell grows while stepping a quarter of its width left; the second waits 0.25 s.
    rig.advance(0.2);
    const float quarter = ZyPetHeadCell::kCellSize / 4;
    EXPECT_NEAR(cells[0]->getScale(), 1.5f, 0.05f);
    EXPECT_NEAR(cells[0]->getPositionX(), rest[0].x - quarter, 1.5);
    EXPECT_FLOAT_EQ(cells[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(cells[1]->getPositionX(), rest[1].x);
    rig.advance(0.1);
    EXPECT_NEAR(name(0)->getScale(), 1.55f, 0.1f);
    EXPECT_NEAR(name(0)->getPositionY(), 22, 1);
    EXPECT_EQ(name(0)->getOpacity(), 255);
    EXPECT_LT(name(1)->getOpacity(), 100) << "the second has only begun";
    // At 0.5 s the first cell has finished its hop and is back on its place, while the second is
    // 0.25 s into its own and still large.
    rig.advance(0.2);
    EXPECT_FLOAT_EQ(cells[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(cells[0]->getPositionX(), rest[0].x);
    EXPECT_GT(cells[1]->getScale(), 1.3f);
    EXPECT_FLOAT_EQ(name(0)->getScale(), 1.0f);

    // The name stays 2 s, fades while growing, then goes; the second follows 0.25 s later.
    rig.advance(2.0);
    ASSERT_NE(name(0), nullptr);
    EXPECT_LT(name(0)->getOpacity(), 200);
    EXPECT_GT(name(0)->getScale(), 1.05f);
    rig.advance(0.25);
    EXPECT_EQ(name(0), nullptr);
    EXPECT_NE(name(1), nullptr);
    // The second name outlives the first by the same 0.25 s that separated their starts, so by 3.0
    // s both are gone.
    rig.advance(0.25);
    EXPECT_EQ(name(1), nullptr);
    EXPECT_FLOAT_EQ(cells[1]->getPositionX(), rest[1].x);

    // A show started over a running one leaves each cell on its place with one name.
    controller->playTutorialPetHeadShow();
    // Stops the first show in the middle of the hop, when a cell is already off its place and
    // enlarged. Were the second show to start from there, the cell would come to rest in the wrong
    // spot.
    rig.advance(0.1);
    controller->playTutorialPetHeadShow();
    EXPECT_EQ(childrenAt<ZyLabel>(cells[0], ZyAtkForceController::kShowNameZOrder).size(), 1u);
    rig.advance(3.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(cells[i]->getPositionX(), rest[i].x) << i;
        EXPECT_FLOAT_EQ(cells[i]->getScale(), 1.0f) << i;
        EXPECT_EQ(name(i), nullptr) << i;
    }
}
