// The team's controller on the virtual clock: set-up, the attack sequence and its timing,
// cool-downs, the enemies' hits with charge, rage, reductions, counters, revive and the defeat,
// and the HP bar's low-HP alarm.
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "../../SnapshotFixture.h"
#include "../Model/BattleFixtures.h"
#include "Battle/AttackForce/ZyAtkForceController.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

struct RecordingTeamObserver : ZyAtkForceControllerObserver {
    engine::test::Rig* rig = nullptr;
    uint64_t start = 0;
    std::vector<std::string> events;
    std::string at() const { return " @" + std::to_string(rig->frame() - start); }
    void AtkForceController_beginClear() override { events.push_back("begin"); }
    void AtkForceController_attackEnemy(int slot, ZyDamageStruct* damage, const engine::Point&,
                                        ZyPetModel* target) override {
        events.push_back("attack " + std::to_string(slot) + " " +
                         std::to_string(damage->getMainDamage()) + (target ? " at enemy" : "") +
                         at());
    }
    void AtkForceController_attackEnemy(ZySkillEffect*, int, const engine::Point&) override {}
    void AtkForceController_finishAttackAction() override { events.push_back("finish" + at()); }
    void AtkForceController_finishAttackSkill() override {}
    void AtkForceController_atkForceDied() override { events.push_back("died" + at()); }
    void AtkForceController_requestMonstersSkillEffects(std::set<int>&) override {}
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
    int handleHurtDamage(int hit) const override {
        return static_cast<int>(static_cast<float>(hit) * keep);
    }
    int handleHurtDamage(int hit, int, int curHp) const override { return hit >= curHp ? 1 : 0; }
    int getSkillDamage() const override { return static_cast<int>(baseNum * counterMulti); }
    float keep = 1.0f;
    float counterMulti = 1.5f;
};

Json::Value skillJson(int type, const Json::Value& effect, int downTime = 3) {
    Json::Value skill;
    skill["skill_id"] = type;
    skill["skill_name"] = "skill";
    skill["skill_type"] = type;
    skill["skill_down_time"] = downTime;
    skill["effect"] = effect;
    return skill;
}

class ZyAtkForceControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
        ZyDataManager* data = ZyDataManager::sharedInstance();
        data->setResuming(false);
        data->setChosenHelper(nullptr);
        data->setDungeonData(nullptr);
        player = ZyPlayerData::create();
        data->setPlayerData(player);
        snapshottest::givePlayerRole();
        scene = rig.runScene();
        seen.rig = &rig;
    }
    ZyPetData* place(int slot, const Json::Value& json) {
        ZyPetData* pet = ZyPetData::create();
        pet->loadData(json);
        player->getPetsBag()->addObject(pet);
        player->setTeamPetAtIndex(pet, slot);
        return pet;
    }
    ZyPetData* place(int slot, const Card& c) { return place(slot, cardJson(c)); }
    ZyAtkForceController* start() {
        controller = ZyAtkForceController::create();
        controller->setObserver(&seen);
        scene->addChild(controller);
        rig.stepFrames(1);
        seen.start = rig.frame();
        return controller.get();
    }
    ZyAttackForceModel* team() const { return controller->getAttackForceModel(); }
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
    void TearDown() override {
        if (controller) controller->removeFromParent();
    }

    engine::test::Rig rig;
    engine::Scene* scene = nullptr;
    ZyPlayerData* player = nullptr;
    RecordingTeamObserver seen;
    engine::RefPtr<ZyAtkForceController> controller;
    std::vector<engine::RefPtr<ZyPetModel>> enemies;
};

}  // namespace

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
    for (int i = 0; i < 6; ++i) EXPECT_EQ(convertPetPropToStoneType(elements[i]), stones[i]);
    EXPECT_EQ(convertPetPropToStoneType(7), -2);
}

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

    ZyTutorialManager::sharedInstance()->setCurrentStep(204);
    start();
    EXPECT_EQ(team()->getMaxHP(), 20000);
    EXPECT_EQ(team()->getCurrentHP(), 20000);
    EXPECT_EQ(team()->getRecovery(), 20000);
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 20000);
}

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
    const Case cases[] = {
        {0, 0, false, false, true, 0.5f}, {3, 1, false, false, true, 0.8f},
        {2, 2, true, false, true, 1.1f},  {2, 0, true, true, false, 0.7f},
        {1, 1, false, true, true, 0.6f},  {1, 1, false, true, false, 1.1f},
        {4, 3, true, true, false, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackers) + " attackers, combos " +
                     std::to_string(c.combos));
        controller->getSkillEffects()->removeAllEffects();
        for (int type : {30, 31}) {
            if ((type == 30 && !c.add30) || (type == 31 && !c.add31)) continue;
            FakeEffect* effect = FakeEffect::create(type);
            effect->setOwner(team()->getAttackPetModel(0));
            controller->getSkillEffects()->addSkillEffect(effect);
        }
        team()->setAttackForceCurrentHP(c.fullHP ? team()->getMaxHP() : team()->getMaxHP() - 1);
        for (int slot = 0; slot < c.attackers; ++slot)
            team()->getAttackPetModel(slot)->getDamage()->setMainDamage(100 + slot);
        controller->getStoneBoardController()->setComboCount(c.combos);
        seen.events.clear();
        seen.start = rig.frame();
        float wait = controller->beginAttackAction();
        EXPECT_NEAR(wait, c.wait, 1e-5);
        rig.advance(4.0);
        ASSERT_FALSE(seen.events.empty());
        for (int slot = 0; slot < c.attackers; ++slot)
            EXPECT_EQ(seen.events[slot], "attack " + std::to_string(slot) + " " +
                                             std::to_string(100 + slot) + " @" +
                                             std::to_string(slot * 6));
        const std::string& last = seen.events.back();
        ASSERT_EQ(last.substr(0, 6), "finish");
        double frames = std::stod(last.substr(last.find('@') + 1));
        EXPECT_NEAR(frames / 60.0,
                    c.attackers * 0.1 + (c.add30 && c.combos ? 0.5 : 0.0) +
                        (c.add31 && c.combos && !c.fullHP ? 0.6 : 0.0) + wait,
                    2.5 / 60);
        EXPECT_EQ(controller->getStoneBoardController()->getComboCount(), 0);
    }
}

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
    controller->StoneBoardController_clearOneChain(three, 0, 0, 0.5f);
    controller->StoneBoardController_clearOneChain(three, 0, 1, 0.5f);
    EXPECT_EQ(team()->getHeal(), 100);
    EXPECT_EQ(controller->getBloodBar()->getHPPlus(), 100);
    EXPECT_EQ(team()->getAttackPetModel(0)->getDamage()->getMainDamage(), 100);
    controller->StoneBoardController_finishClear(0.5f);
    EXPECT_EQ(team()->getCurrentHP(), 600) << "healed at once, before any attack";
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 600);
    rig.advance(1.0);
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
    for (const Case& c : {Case{false, false, 0, 0}, Case{true, false, 0, 1}, Case{true, true, 1, 0},
                          Case{false, true, 2, 1}}) {
        unit->setAttackSkillCoolDownTime(0, 5);
        controller->StoneBoardController_beginClear();
        if (c.chain)
            controller->StoneBoardController_clearOneChain({engine::Point(1, 1)}, 0, 2, 0.5f);
        board->setBoardRefresh(c.refresh);
        board->setRefreshSearchCount(c.searches);
        controller->finishAttackActionCall();
        EXPECT_EQ(unit->getAttackSkillCoolDownTime(0), 5 - c.tick)
            << c.chain << c.refresh << c.searches;
        EXPECT_FALSE(board->isBoardRefresh());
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
    auto hit = [&](ZyPetModel* enemy) {
        team()->setAttackForceCurrentHP(team()->getMaxHP());
        int before = team()->getCurrentHP();
        controller->attackedByEnemy(enemy);
        return before - team()->getCurrentHP();
    };
    auto addTeamEffect = [&](int type, float keep) {
        HitEffect* effect = HitEffect::create(type);
        effect->keep = keep;
        effect->setOwner(team()->getAttackPetModel(0));
        controller->getSkillEffects()->addSkillEffect(effect);
        return effect;
    };

    // A charge deals its damage for its turns, then the enemy strikes as usual.
    ZyPetModel* charger = enemy(100, 1000);
    FakeEffect* charge = FakeEffect::create(kSkillEffectTypeStorageCapacity);
    charge->value2 = 500.7f;
    charge->setEffectTime(2);
    charger->getSkillEffects()->addSkillEffect(charge);
    EXPECT_EQ(hit(charger), 500);
    EXPECT_EQ(hit(charger), 500);
    EXPECT_EQ(charger->getSkillEffects()->count(), 0u);
    EXPECT_EQ(hit(charger), 100);

    // Rage at 30 % of HP: an enemy at 30 % rages, at 31 % it does not (and draws nothing).
    Json::Value rage(Json::arrayValue);
    Json::Value config;
    config["skill_value"] = 100;
    config["skill_value2"] = 30;
    config["skill_affect_time"] = 900;
    rage.append(skillJson(403, config));
    ZyPetModel* angry = enemy(100, 1000, rage);
    angry->setCurrentHP(310);
    srand48(7);
    long next = lrand48();
    srand48(7);
    EXPECT_EQ(hit(angry), 100);
    EXPECT_EQ(lrand48(), next) << "no draw when the HP test fails";
    angry->setCurrentHP(300);
    EXPECT_EQ(hit(angry), 900);

    // A charge uses none of the rage skills.
    FakeEffect* again = FakeEffect::create(kSkillEffectTypeStorageCapacity);
    again->value2 = 50;
    again->setEffectTime(1);
    angry->getSkillEffects()->addSkillEffect(again);
    EXPECT_EQ(hit(angry), 50);

    // Reductions: 37 at 25 % twice, 36 only at full HP.
    ZyPetModel* plain = enemy(1000, 1000);
    addTeamEffect(kSkillEffectTypeReduceHurtDamage, 0.75f);
    EXPECT_EQ(hit(plain), 750);
    addTeamEffect(kSkillEffectTypeReduceHurtDamage, 0.75f);
    EXPECT_EQ(hit(plain), 562);
    controller->getSkillEffects()->removeAllEffects();
    addTeamEffect(kSkillEffectTypeHPMultiHurtDamage, 0.5f);
    EXPECT_EQ(hit(plain), 500);
    team()->setAttackForceCurrentHP(999);
    controller->attackedByEnemy(plain);
    EXPECT_EQ(team()->getCurrentHP(), 0) << "below full HP the 36 does not apply";
    EXPECT_TRUE(controller->isNoTouch());
}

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
    EXPECT_EQ(seen.events, (std::vector<std::string>{"attack 0 1050 at enemy @0"}));
    EXPECT_EQ(team()->getCurrentHP(), 300);

    // A random counter fires for a draw at or below its chance.
    HitEffect* random = HitEffect::create(kSkillEffectTypeCounterRandAttack);
    random->value2 = 30;
    random->setOwner(team()->getAttackPetModel(0));
    controller->getSkillEffects()->addSkillEffect(random);
    ZyPetModel* killer = enemy(300, 1000);
    long seed = 1;
    while (drawsAfter(seed, 1, 100) > 30) ++seed;
    srand48(seed);
    seen.events.clear();
    seen.start = rig.frame();
    // The fatal hit: two counters, then the defeat after 0.5 + 2 x 0.5 s.
    controller->attackedByEnemy(killer);
    EXPECT_EQ(seen.events.size(), 2u);
    EXPECT_TRUE(controller->isAtkForceDied());
    controller->setStoneBoardReady();
    EXPECT_TRUE(controller->isNoTouch()) << "a dead team's board stays shut";
    rig.advance(1.45);
    EXPECT_EQ(seen.events.size(), 2u);
    rig.advance(0.1);
    ASSERT_EQ(seen.events.size(), 3u);
    EXPECT_EQ(seen.events[2].substr(0, 4), "died");

    // A dead team does not attack; the revive opens the board that the next turn asked for.
    seen.events.clear();
    team()->getAttackPetModel(0)->getDamage()->setMainDamage(100);
    controller->checkAttackDamageSkill();
    rig.advance(1.0);
    EXPECT_TRUE(seen.events.empty());
    controller->reset();
    EXPECT_FALSE(controller->isNoTouch());
    team()->getAttackPetModel(0)->clearDamage();

    // A saving revive: 0 shown, then 1 after 0.8 s, and no defeat.
    controller->getSkillEffects()->removeAllEffects();
    HitEffect* revive = HitEffect::create(kSkillEffectTypeRevive);
    controller->getSkillEffects()->addSkillEffect(revive);
    seen.events.clear();
    controller->attackedByEnemy(enemy(400, 1000));
    EXPECT_EQ(team()->getCurrentHP(), 600) << "a hit that leaves HP never revives";
    controller->attackedByEnemy(enemy(600, 1000));
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 0);
    controller->setNoTouch(true);
    controller->setStoneBoardReady();  // the enemy turn ends inside the revive's window
    EXPECT_TRUE(controller->isNoTouch());
    rig.advance(0.75);
    EXPECT_EQ(team()->getCurrentHP(), 0);
    rig.advance(0.1);
    EXPECT_EQ(team()->getCurrentHP(), 1);
    EXPECT_EQ(controller->getBloodBar()->getShownHP(), 1);
    EXPECT_FALSE(controller->isNoTouch()) << "the turn opens once the team stands";
    rig.advance(2.0);
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(ZyAtkForceControllerTest, TheLowHPAlarmStartsBelowThirtyPercentAndStopsWhenTheBarLeaves) {
    ZyAttackForceBloodBar* bar = ZyAttackForceBloodBar::create(1000);
    scene->addChild(bar);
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
    EXPECT_EQ(alarms(engine::AudioEventKind::PlayEffect), 3);
    EXPECT_EQ(alarms(engine::AudioEventKind::StopEffect), 2);
    bar->cutHP(500);
    EXPECT_EQ(bar->getLastLoss(), 0) << "a rise shows no red number";
    rig.advance(0.55);
    EXPECT_EQ(bar->getHPLabel()->getString(), "500/1000");
    bar->cutHP(100);
    EXPECT_EQ(bar->getLastLoss(), -400);
    bar->removeFromParent();
    EXPECT_EQ(alarms(engine::AudioEventKind::StopEffect), 3) << "leaving the screen ends it";

    ZyAttackForceBloodBar* empty = ZyAttackForceBloodBar::create(0);
    empty->cutHP(-5);  // a maximum of 0 divides nothing: it counts as empty
    EXPECT_TRUE(empty->isLowHP());
    empty->onExit();
}
