// Battle units: the element wheel, chain damage, hits taken, skill hits, death and waits.
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Model/ZyPetModel.h"
#include "BattleFixtures.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "engine/base/NotificationCenter.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

// Checks a battle unit's arithmetic and the events it sends, with expected values worked out by
// hand. A card goes through makePet into createWithCard. Damage dealt comes from calcAndAddDamage
// and then the combo calls; damage taken is planned by attackTest and landed by beAttacked, in
// that order, because the predicted HP is read between the two. Step and reward sit in the
// context, while deaths and HP requests gather in a singleton that outlives a case, so those tests
// compare with counts taken beforehand.
class ZyPetModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At step 9999 a unit's first wait is drawn from its countdown;
        // FirstActionWaitFromTheCountdown lowers the step to 500 to reach the fixed tutorial
        // waits.
        context.step = 9999;
        context.reward = ZyBattleReward::create();
    }
    // The index shows up again when a death is recorded: the death test passes 2 and finds 2 at
    // the end of the list of dead monsters.
    ZyPetModel* unit(const Card& c, int index = 0) {
        return ZyPetModel::createWithCard(index, makePet(c));
    }
    // Declared before the context, so it is built first and torn down last.
    engine::test::Rig rig;
    Context context;
};

}  // namespace

// The factor is 2 where the attacker beats the defender, 0.5 where it is beaten and 1 elsewhere.
// Water, fire and wood form a ring; light and dark double each other in both directions, so
// neither has a 0.5. None against none also doubles.
TEST(ZyElementWheel, DamageFactorTable) {
    const int props[] = {-1, 0, 1, 2, 3, 4, -3};
    // Rows: attacker; columns: defender, both in the order of `props`.
    const float table[7][7] = {
        {2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // none
        {1.0f, 1.0f, 2.0f, 0.5f, 1.0f, 1.0f, 1.0f},  // water
        {1.0f, 0.5f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f},  // fire
        {1.0f, 2.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f},  // wood
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f},  // light
        {1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f},  // dark
        // A poison hit (-3) counts as beating water: the wheel's default for unknown values.
        {1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    // The floats are compared exactly, which works because 0.5, 1 and 2 have exact binary forms.
    for (int a = 0; a < 7; ++a)
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(getDamagePlus(props[a], props[d]), table[a][d])
                << "attacker " << props[a] << " defender " << props[d];
    // A value off the wheel falls back to water in both lookups. The second fallback is what puts
    // the 2 under water in the poison row.
    EXPECT_EQ(weaknessProperty(7), kPetPropertyWater);
    EXPECT_EQ(strengthProperty(-3), kPetPropertyWater);
}

// Length gives the factor: 3 stones deal the attack of 100, 4 give 125, 5 give 150, but 2 give 50
// and not 75. The sub element adds 10% of the chain when it equals the main element and 30% when
// it differs. A chain that matches neither element deals nothing.
TEST_F(ZyPetModelTest, ChainDamageByLengthPlusAndShare) {
    struct Case {
        int count, plus, element, sub, chain;
        // The expected main figure already contains the sub share: 100 + 10 = 110 for fire with
        // fire, and 30 for a water unit whose sub element alone matches.
        int main, subDamage;
    };
    const Case cases[] = {
        {3, 0, kPetPropertyFire, -1, kPetPropertyFire, 100, 0},
        {4, 0, kPetPropertyFire, -1, kPetPropertyFire, 125, 0},
        {5, 0, kPetPropertyFire, -1, kPetPropertyFire, 150, 0},
        {2, 0, kPetPropertyFire, -1, kPetPropertyFire, 50, 0},
        {3, 1, kPetPropertyFire, -1, kPetPropertyFire, 106, 0},
        {3, 0, kPetPropertyFire, kPetPropertyFire, kPetPropertyFire, 110, 10},
        {3, 0, kPetPropertyWater, kPetPropertyFire, kPetPropertyFire, 30, 30},
        {3, 0, kPetPropertyWater, -1, kPetPropertyFire, 0, 0},
    };
    for (const Case& c : cases) {
        Card card;
        card.element = c.element;
        card.sub = c.sub;
        ZyPetModel* u = unit(card);
        u->calcAndAddDamage(c.count, c.plus, c.chain);
        EXPECT_EQ(u->getDamage()->getMainDamage(), c.main) << c.count << "/" << c.plus;
        EXPECT_EQ(u->getDamage()->getSubDamage(), c.subDamage) << c.count << "/" << c.plus;
        // The combo step is a quarter of the total with the fraction cut off: 125 gives 31 and 106
        // gives 26.
        EXPECT_EQ(u->getDamage()->getMainComboStep(), c.main / 4);
    }
}

// A combo adds a fixed quarter of the chain damage and does not compound. From 1100 the step is
// 275, so two combos reach 1375 and 1650, where compounding would give about 1718. The sub share
// climbs the same way: 100, 125, 150.
TEST_F(ZyPetModelTest, CombosAddTheSameQuarterAndTheObserverSeesMainAndSubApart) {
    Card card;
    card.attack = 1000;
    card.sub = kPetPropertyFire;
    ZyPetModel* u = unit(card);
    RecordingUnitObserver seen;
    u->setObserver(&seen);
    u->calcAndAddDamage(3, 0, kPetPropertyFire);  // 1000 main, then 100 sub
    EXPECT_EQ(u->getDamage()->getMainDamage(), 1100);
    u->calcComboAndAddDamage();
    EXPECT_EQ(u->getDamage()->getMainDamage(), 1375);
    u->calcComboAndAddDamage();
    EXPECT_EQ(u->getDamage()->getMainDamage(), 1650);
    EXPECT_EQ(u->getDamage()->getSubDamage(), 150);
    // The first event carries 1000, not 1100: the observer is told the main part without the sub
    // share, although getMainDamage returns the sum.
    EXPECT_EQ(seen.events.front(), "damage 1000");
    EXPECT_EQ(seen.events.back(), "sub 150");
}

// With an attack of 2000000000 a fourth stone alone would make 2.5 billion, above INT_MAX. The
// total has to stop at the limit, stay there through a further combo, and leave the sub share
// positive instead of wrapped.
TEST_F(ZyPetModelTest, DamageFromHugeCardNumbersStaysAtTheTopOfTheIntRange) {
    Card card;
    card.attack = 2000000000;
    card.sub = kPetPropertyFire;
    ZyPetModel* u = unit(card);
    u->calcAndAddDamage(10, 5, kPetPropertyFire);
    u->calcComboAndAddDamage();
    EXPECT_EQ(u->getDamage()->getMainDamage(), INT_MAX);
    EXPECT_GT(u->getDamage()->getSubDamage(), 0);
}

// The element factor comes before the defence: fire on wood is 200 * 2 - 150 = 250, where the
// other order would give 100. The ignore flag drops the factor but not the defence, so 200 - 150 =
// 50. The floor of 1 lifts a blocked hit, yet a negative hit still takes 0.
TEST_F(ZyPetModelTest, DamageTakenThroughDefenceAndElement) {
    struct Case {
        int attacker, damage;
        bool defend, ignore, minOne;
        float defenceBreak;
        int taken;
    };
    const Case cases[] = {
        {kPetPropertyNone, 100, true, false, true, 0.0f, 1},
        {kPetPropertyNone, 100, true, false, false, 0.0f, 0},
        {kPetPropertyNone, 100, true, false, true, 0.5f, 25},
        {kPetPropertyNone, 100, false, false, true, 0.0f, 100},
        {kPetPropertyNone, -50, true, false, true, 0.0f, 0},
        {kPetPropertyFire, 200, true, false, true, 0.0f, 250},  // fire beats wood
        {kPetPropertyFire, 200, true, true, true, 0.0f, 50},
        {kPetPropertyFire, 2000000000, false, false, true, 0.0f, INT_MAX},  // doubled past the top
    };
    for (const Case& c : cases) {
        Card card;
        card.element = kPetPropertyWood;
        card.defence = 150;
        ZyPetModel* u = unit(card);
        // An effect of type 8 scales the defence down: with 0.5 the 150 becomes 75, so a hit of
        // 100 takes 25. The other cases run with no effect on the unit.
        if (c.defenceBreak > 0) {
            FakeEffect* ruin = FakeEffect::create(8);
            ruin->value = c.defenceBreak;
            u->getSkillEffects()->addSkillEffect(ruin);
        }
        EXPECT_EQ(u->calculateAttackedDamage(c.attacker, c.damage, c.defend, c.ignore, c.minOne),
                  c.taken)
            << c.damage << " break " << c.defenceBreak;
    }
}

// Types 1, 2, 4, 5, 6 and 11 take HP at once. Types 7, 8 and 9 leave HP alone and stay on the
// unit, and type 7 also lengthens the wait from 2 to 5. Type 10 changes none of the checked
// values. Fire on light has factor 1, so 300 lands as 300.
TEST_F(ZyPetModelTest, SkillHitsByKindAndThePlansMatchTheHits) {
    struct Case {
        int type;
        int hpAfter;
        int waitAfter;
        unsigned effectsAfter;
    };
    // HP 1000, wait 2, each effect deals 300 (type 5: half the current HP).
    const Case cases[] = {
        {1, 700, 2, 0},  {2, 700, 2, 0},  {4, 700, 2, 0},  {5, 500, 2, 0},  {6, 700, 2, 0},
        {11, 700, 2, 0}, {7, 1000, 5, 1}, {8, 1000, 2, 1}, {9, 1000, 2, 1}, {10, 1000, 2, 0},
    };
    for (const Case& c : cases) {
        Card card;
        card.downTime = 2;
        card.element = kPetPropertyLight;
        ZyPetModel* u = unit(card);
        // The wait from creation is a random draw, so it is pinned to 2 here, before the observer
        // is attached; the recorded events then begin with the hit.
        u->setActionWait(2);
        RecordingUnitObserver seen;
        u->setObserver(&seen);
        FakeEffect* effect = FakeEffect::create(c.type);
        effect->damage = 300;
        effect->property = kPetPropertyFire;
        effect->damageFromBase = c.type == 5;
        effect->addTime = 3;
        u->attackTest(effect, 0);
        // Read between the plan and the hit, while the planned damage is counted but the current
        // HP has not moved.
        int planned = u->getPredictedHP();
        u->beAttacked(effect, 0);
        EXPECT_EQ(u->getCurrentHP(), c.hpAfter) << "type " << c.type;
        EXPECT_EQ(planned, c.hpAfter) << "type " << c.type;
        EXPECT_EQ(u->getPredictedHP(), u->getCurrentHP());
        EXPECT_EQ(u->getActionWait(), c.waitAfter);
        // A failed ASSERT ends the test, which keeps effectAtIndex(0) below from running on a list
        // of the wrong size.
        ASSERT_EQ(u->getSkillEffects()->count(), c.effectsAfter);
        ASSERT_FALSE(seen.events.empty());
        EXPECT_EQ(seen.events[0], "effect " + std::to_string(c.type) + " ''");
        if (c.effectsAfter) {
            ZySkillEffect* kept = u->getSkillEffects()->effectAtIndex(0);
            EXPECT_NE(kept, effect) << "a copy joins the unit";
            if (c.type == 7) {
                EXPECT_EQ(kept->getEffectTime(), 5);
                EXPECT_EQ(seen.events[1], "wait 5 -1.0");
            }
        }
    }
}

// Plan and hit read the effect's damage separately, so they can disagree. Once a hit lands, its
// own plan stops counting and the prediction starts again from the real HP less the plans still
// open.
TEST_F(ZyPetModelTest, APlanThatMissesItsHitIsMendedWhenTheHitLands) {
    Card card;
    card.element = kPetPropertyLight;
    ZyPetModel* u = unit(card);
    FakeEffect* effect = FakeEffect::create(2);
    // The plan draws 1000 and kills; the hit draws 400.
    effect->damage = 1000;
    u->attackTest(effect, 0);
    EXPECT_EQ(u->getPredictedHP(), 0);
    effect->damage = 400;
    u->beAttacked(effect, 0);
    EXPECT_EQ(u->getCurrentHP(), 600);
    EXPECT_EQ(u->getPredictedHP(), 600) << "alive again for the target choice";

    // Two plans, the first lands larger: the second stays counted.
    u->attackTest(0, kPetPropertyNone, 100, false, false, true);
    u->attackTest(0, kPetPropertyNone, 100, false, false, true);
    u->beAttacked(0, kPetPropertyNone, 300, false, false, true);
    // From 600 HP two plans of 100 predict 400. The hit of 300 uses up one plan and leaves 300 HP,
    // and the other plan brings the prediction to 200.
    EXPECT_EQ(u->getPredictedHP(), 200);
}

// A plain death pays the card's 7 coins, and a coin box adds its 50 to make 57. A dropped pet
// joins the reward's cards, and its notice gives the level and the summed plus points: 1 + 2 + 3 =
// 6.
TEST_F(ZyPetModelTest, DeathRunsOnceWithItsDropAndRecords) {
    struct Case {
        const char* drops;
        int state;
        int coins;
        unsigned cards;
        const char* notice;
    };
    const Case cases[] = {
        {"{}", kPetDied, 7, 0, "died"},
        {R"({"monster_drop_coins_type": 1, "drop_coins_box_arr": [50]})", kPetDiedWithCoinBox, 57,
         0, "coinbox"},
        {R"({"drop_pet_arr": [{"pet_conf_id": 9, "pet_start_lev": 4}],
             "drop_pet_extra": [{"hp": 1, "attack": 2, "return": 3}]})",
         kPetDiedWithPet, 7, 1, "egg 4 6"},
        // Plus points out of every range from the answer: their sum stops at the int limit.
        {R"({"drop_pet_arr": [{"pet_conf_id": 9, "pet_start_lev": 4}],
             "drop_pet_extra": [{"hp": 2147483647, "attack": 2147483647, "return": 1}]})",
         kPetDiedWithPet, 7, 1, "egg 4 2147483647"},
    };
    for (const Case& c : cases) {
        // A new reward for each case keeps the coins and cards of an earlier death out of the
        // counts.
        ZyBattleReward* reward = ZyBattleReward::create();
        context.reward = reward;
        Card card;
        Json::Value json = cardJson(card);
        json["monster_drop_coins_num"] = 7;
        Json::Value extra;
        Json::Reader().parse(c.drops, extra);
        // The drop keys are laid over the card's JSON, replacing any key of the same name; "{}"
        // has no members and leaves the card as it is.
        for (const auto& key : extra.getMemberNames()) json[key] = extra[key];
        ZyPetData* pet = ZyPetData::create();
        pet->loadData(json);
        ZyPetModel* u = ZyPetModel::createWithCard(2, pet);
        RecordingUnitObserver seen;
        u->setObserver(&seen);
        // Gives the death something to clear away, so the order can be checked: effects are
        // removed first, then the drop is announced.
        u->getSkillEffects()->addSkillEffect(FakeEffect::create(9));
        std::size_t deadBefore =
            ZyDungeonFullDataHelper::sharedInstance()->getDeadMonsters().size();

        // The first hit kills. The second hit and the direct call to die must change nothing more,
        // or the coins would be paid twice and the unit recorded twice.
        u->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
        u->beAttacked(0, kPetPropertyNone, 5000, false, false, true);
        u->die();
        EXPECT_EQ(u->getDeathState(), c.state);
        EXPECT_EQ(reward->getCoins(), c.coins);
        EXPECT_EQ(reward->getCards()->count(), c.cards);
        EXPECT_EQ(u->getSkillEffects()->count(), 0u);
        EXPECT_EQ(seen.events[0], "removed 9");
        EXPECT_EQ(seen.events[1], c.notice);
        EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getDeadMonsters().size(),
                  deadBefore + 1);
        EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getDeadMonsters().back(), 2);
        // Emptied so that the size below counts just what collectDrop sends: one event for a pet,
        // none for coins or a coin box.
        seen.events.clear();
        u->collectDrop();
        EXPECT_EQ(seen.events.size(), c.state == kPetDiedWithPet ? 1u : 0u);
    }
}

namespace {
// Derives from engine::Object so that its method can be cast to the notification center's selector
// type.
struct DeathCounter : engine::Object {
    int deaths = 0;
    void onDeath(engine::Object*) { ++deaths; }
};
}  // namespace

TEST_F(ZyPetModelTest, DeathIsPostedAndTheEnemyHPRecordedAfterTheLandingHit) {
    DeathCounter counter;
    engine::NotificationCenter::getInstance()->addObserver(
        &counter, static_cast<engine::NotificationSelector>(&DeathCounter::onDeath),
        kMonsterDiedNotification);
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    ZyPetModel* u = unit(Card());
    int before = snapshot->getEnemyHPRequestCount();
    u->attackTest(0, kPetPropertyNone, 400, false, false, true);
    u->beAttacked(0, kPetPropertyNone, 400, false, false, true);
    // The plan and the landed hit together ask for two records of the enemy HP.
    EXPECT_EQ(snapshot->getEnemyHPRequestCount(), before + 2);
    u->beAttacked(0, kPetPropertyNone, 4000, false, false, true);
    EXPECT_EQ(counter.deaths, 1);
    // A lower bound, because the killing hit may ask more than once.
    EXPECT_GE(snapshot->getEnemyHPRequestCount(), before + 4) << "the death is recorded too";
    // The counter lives on the stack, so it has to leave the notification center before the test
    // returns. The checks above are EXPECTs, which carry on after a failure and still reach this
    // line.
    engine::NotificationCenter::getInstance()->removeAllObservers(&counter);
}

// From a countdown of 4 up, the wait falls in the upper half: for 9, r % 5 + 4 + 1 gives 5 to 9.
// From 1 to 3 it is anywhere from 1 to the countdown, and zero or less gives 0.
TEST_F(ZyPetModelTest, FirstActionWaitFromTheCountdown) {
    const long seed = 77;
    struct Case {
        int downTime;
        int low, high;
    };
    const Case cases[] = {{-2, 0, 0}, {0, 0, 0}, {1, 1, 1}, {3, 1, 3}, {4, 3, 4}, {9, 5, 9}};
    for (const Case& c : cases) {
        // The range of 2^31 covers everything lrand48 returns, so r is the raw draw. It is taken
        // first, and the generator is seeded again before the unit makes the same draw.
        long r = drawsAfter(seed, 1, 1L << 31);
        Card card;
        card.downTime = c.downTime;
        srand48(seed);
        ZyPetModel* u = unit(card);
        int expected = 0;
        if (c.downTime >= 4)
            expected = static_cast<int>(r % (c.downTime - c.downTime / 2)) + c.downTime / 2 + 1;
        else if (c.downTime >= 1)
            expected = static_cast<int>(r % c.downTime) + 1;
        EXPECT_EQ(u->getActionWait(), expected) << c.downTime;
        EXPECT_GE(u->getActionWait(), c.low);
        EXPECT_LE(u->getActionWait(), c.high);
    }
    context.step = 500;
    // Pairs of card id and fixed wait.
    const int tutorial[][2] = {{90001, 1}, {55, 0}, {26, 10}};
    for (const auto& t : tutorial) {
        Card card;
        card.confId = t[0];
        long first = drawsAfter(seed, 1, 1L << 31);
        srand48(seed);
        EXPECT_EQ(unit(card)->getActionWait(), t[1]);
        // If creating the unit had used up a draw, this would be the second number after the seed
        // and not the first.
        long next = lrand48();
        EXPECT_EQ(next, first) << "no draw in the tutorial";
    }
}

// Poison does no harm when it is put on; its damage comes with finishOneAction. There 100 doubles
// on water to 200, leaving 800 HP, and the effect's time goes from 2 to 1.
TEST_F(ZyPetModelTest, PoisonTicksThenEffectsAgeAndWaitsReset) {
    Card card;
    card.element = kPetPropertyWater;
    card.downTime = 3;
    ZyPetModel* u = unit(card);
    RecordingUnitObserver seen;
    u->setObserver(&seen);
    FakeEffect* poison = FakeEffect::create(9);
    poison->damage = 100;
    poison->property = -3;
    poison->defend = false;
    poison->setEffectTime(2);
    u->beAttacked(poison, 0);
    u->finishOneAction();
    EXPECT_EQ(u->getCurrentHP(), 800) << "poison keeps the wheel's double on water";
    EXPECT_EQ(u->getSkillEffects()->effectAtIndex(0)->getEffectTime(), 1);
    u->resetActionWait();
    EXPECT_EQ(u->getActionWait(), 3);
    EXPECT_EQ(seen.events.back(), "wait 3 0.30");
    // A held unit ignores startAttack, so of the two calls just the one after the release is
    // heard.
    u->setHold(true);
    u->startAttack();
    u->setHold(false);
    u->startAttack();
    EXPECT_EQ(seen.events.back(), "start");
    EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "start"), 1);
}

// The counter goes 2, 1, 0. Reaching 0 announces the skill, and a further reduction at 0 announces
// it again, which makes two events from three calls.
TEST_F(ZyPetModelTest, SkillCountersAnnounceReadiness) {
    Card card;
    Json::Value json = cardJson(card);
    json["skill"]["skill_id"] = 5;
    json["skill"]["skill_down_time"] = 2;
    ZyPetData* pet = ZyPetData::create();
    pet->loadData(json);
    ZyPetModel* u = ZyPetModel::createWithCard(-1, pet);
    RecordingUnitObserver seen;
    u->setObserver(&seen);
    EXPECT_TRUE(seen.events.empty()) << "not ready at the start";
    EXPECT_EQ(u->getAttackSkillCoolDownTime(0), 2);
    // A slot without a skill answers -1, which keeps it apart from a ready skill at 0.
    EXPECT_EQ(u->getAttackSkillCoolDownTime(1), -1);
    u->reduceAttackSkillCoolDownTime();
    EXPECT_TRUE(seen.events.empty());
    u->reduceAttackSkillCoolDownTime();
    u->reduceAttackSkillCoolDownTime();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"ready 0", "ready 0"}));
    u->releaseAttackSkill(0);
    u->setAttackSkillCoolDownTime(0, 2);
    EXPECT_EQ(seen.events.back(), "released 0");
    RecordingUnitObserver late;
    // The skill becomes ready before the second observer is attached. Attaching must tell a
    // latecomer about skills already at 0, whereas the first observer, attached at 2, heard
    // nothing.
    u->setAttackSkillCoolDownTime(0, 0);
    u->setObserver(&late);
    EXPECT_EQ(late.events, (std::vector<std::string>{"ready 0"}));
}
