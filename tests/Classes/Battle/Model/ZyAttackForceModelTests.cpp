// The attacking team: set-up, damage and heal of a turn, multipliers and buffs, cool-downs.
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Model/ZyAttackForceModel.h"
#include "BattleFixtures.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

// Tests fill the slots with place(), set helper if they need one, and only then call team(),
// because the model takes its units from the player's team and the helper while it is set up. What
// a test checks is then read from the model, from its units' damage records or from the shared
// snapshot.
class ZyAttackForceModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.step = 9999;
        // The context takes the reference that keeps this record alive; the fixture's own pointer
        // is a plain one for place() to use.
        player = ZyPlayerData::create();
        context.usePlayer(player);
    }
    // Slot `slot` of the current team.
    ZyPetData* place(int slot, const Card& c) {
        ZyPetData* pet = makePet(c);
        player->getPetsBag()->addObject(pet);  // a slot reads only pets in the bag
        player->setTeamPetAtIndex(pet, slot);
        return pet;
    }
    // Builds a new model from the same slots at each call, so one test can compare several
    // set-ups.
    ZyAttackForceModel* team() {
        ZyAttackForceModel* model = ZyAttackForceModel::create();
        EXPECT_TRUE(model->initWithData(helper));
        return model;
    }
    static Card card(int element, int sub = kPetPropertyNone, int attack = 100) {
        Card c;
        c.element = element;
        c.sub = sub;
        c.attack = attack;
        return c;
    }

    // The context has to be made after the rig, and members are built in the order they are
    // declared, so these two lines must not change places.
    engine::test::Rig rig;
    Context context;
    ZyPlayerData* player = nullptr;
    ZyFriendData* helper = nullptr;
};

}  // namespace

TEST_F(ZyAttackForceModelTest, SetUpAddsTheHelperAndNeedsALeader) {
    // No pet is in the team yet, so set-up fails for want of a leader and reports it in one
    // message box.
    ZyAttackForceModel* empty = ZyAttackForceModel::create();
    EXPECT_FALSE(empty->initWithData(nullptr));
    ASSERT_EQ(rig.messageBoxes().size(), 1u);
    EXPECT_EQ(rig.messageBoxes()[0].title, "Assert error");

    Card a;
    a.hp = 500;
    a.recovery = 40;
    place(0, a);
    place(2, a);
    // The lent pet comes out of the friend's leader info and takes index 5, behind the player's
    // own slots. The totals count it too: 500 + 500 + 300 = 1300 HP.
    helper = ZyFriendData::create();
    Card lent;
    lent.hp = 300;
    lent.recovery = 20;
    Json::Value info;
    info["pet_leader_info"][0]["pet_basic_info"] = cardJson(lent);
    helper->loadData(info);
    ZyAttackForceModel* model = team();
    ASSERT_NE(model->getAttackPetModel(5), nullptr);
    int helperHP = model->getAttackPetModel(5)->getPetData()->getTotalHP();
    EXPECT_EQ(helperHP, 300);
    EXPECT_EQ(model->getMaxHP(), 1000 + helperHP);
    EXPECT_EQ(model->getCurrentHP(), model->getMaxHP());
    EXPECT_EQ(model->getRecovery(),
              80 + model->getAttackPetModel(5)->getPetData()->getTotalRecovery());
    // An empty slot and an index past the helper's both give null, and the two lookups together
    // add just one message box to the one from the failed set-up.
    EXPECT_EQ(model->getAttackPetModel(1), nullptr);
    EXPECT_EQ(model->getIndexOfPetModel(model->getAttackPetModel(2)), 2);
    EXPECT_EQ(model->getAttackPetModel(6), nullptr);
    EXPECT_EQ(rig.messageBoxes().size(), 2u);
}

TEST_F(ZyAttackForceModelTest, HealOfHeartChainsIsCappedAndRecorded) {
    Card leader;
    leader.hp = 1000;
    leader.recovery = 100;
    place(0, leader);
    ZyAttackForceModel* model = team();
    // Three hearts heal the full recovery of 100. Four heal 125, and the second argument 2 adds
    // 12, so the sum stands at 237.
    model->accumulateHP(3, 0);
    EXPECT_EQ(model->getHeal(), 100);
    model->accumulateHP(4, 2);  // 125 + 12
    EXPECT_EQ(model->getHeal(), 237);
    // A combo step is a quarter of the heal gathered so far, 237 / 4 cut to 59, and each counted
    // combo adds that step once: 237 + 59 = 296.
    EXPECT_EQ(model->getHealComboStep(), 59);
    model->caculateOneCombo();
    EXPECT_EQ(model->getHeal(), 296);
    // 900 + 296 would pass the maximum, so the team stops at 1000. The heal is used up by this,
    // and the snapshot receives the capped value.
    model->setAttackForceCurrentHP(900);
    model->restoreHP();
    EXPECT_EQ(model->getCurrentHP(), 1000);
    EXPECT_EQ(model->getHeal(), 0);
    EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getPlayerHP(), 1000);
}

TEST_F(ZyAttackForceModelTest, CurrentHPStaysBetweenNoneAndTheMaximum) {
    Card leader;
    leader.hp = 1000;
    place(0, leader);
    ZyAttackForceModel* model = team();
    // Each pair is the HP asked for and the HP kept. The snapshot must hold the clamped number as
    // well, since a resume would read it from there.
    const int cases[][2] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {500, 500}, {INT_MAX, 1000}};
    for (const auto& c : cases) {
        model->setAttackForceCurrentHP(c[0]);
        EXPECT_EQ(model->getCurrentHP(), c[1]) << c[0];
        EXPECT_EQ(ZyDungeonFullDataHelper::sharedInstance()->getPlayerHP(), c[1]) << c[0];
    }
}

TEST_F(ZyAttackForceModelTest, ALongChainLetsMatchingUnitsHitAll) {
    place(0, card(kPetPropertyFire));
    place(1, card(kPetPropertyWater, kPetPropertyFire));
    place(2, card(kPetPropertyWood));
    ZyAttackForceModel* model = team();
    // Chains add up: four orbs give 125% of attack 100 and five give 150%, so the fire unit
    // reaches 275. Only the chain of five turns on hitting all.
    model->accumulateDamage(4, 0, kPetPropertyFire);
    EXPECT_FALSE(model->getAttackPetModel(0)->getDamage()->isAttackAllMain());
    model->accumulateDamage(5, 0, kPetPropertyFire);
    EXPECT_EQ(model->getAttackPetModel(0)->getDamage()->getMainDamage(), 125 + 150);
    EXPECT_TRUE(model->getAttackPetModel(0)->getDamage()->isAttackAllMain());
    // The water unit has fire as its sub element, so the flag is set for its sub attack alone; the
    // wood unit gains nothing from fire chains.
    EXPECT_TRUE(model->getAttackPetModel(1)->getDamage()->isAttackAllSub());
    EXPECT_FALSE(model->getAttackPetModel(1)->getDamage()->isAttackAllMain());
    EXPECT_EQ(model->getAttackPetModel(2)->getDamage()->getMainDamage(), 0);
}

TEST_F(ZyAttackForceModelTest, DamageMultiplierMatchesMainThenSubElement) {
    place(0, card(kPetPropertyFire));
    place(1, card(kPetPropertyWater, kPetPropertyWood));
    place(2, card(kPetPropertyLight));
    ZyAttackForceModel* model = team();
    for (int slot = 0; slot < 3; ++slot) model->getAttackPetModel(slot)->setDamage(100, false);
    FakeEffect* effect = FakeEffect::create(32);
    effect->value = 2.0f;
    // Slot 0 matches by its main element and slot 1 only by its sub element, yet both have their
    // main damage doubled. Light matches neither way and stays at 100.
    effect->elements = {kPetPropertyFire, kPetPropertyWood};
    EXPECT_TRUE(model->handleAttackDamageEffects(effect));
    EXPECT_EQ(model->getAttackPetModel(0)->getDamage()->getMainDamage(), 200);
    EXPECT_EQ(model->getAttackPetModel(1)->getDamage()->getMainDamage(), 200);
    EXPECT_EQ(model->getAttackPetModel(2)->getDamage()->getMainDamage(), 100);
    effect->elements = {kPetPropertyDark};
    EXPECT_FALSE(model->handleAttackDamageEffects(effect));
}

TEST_F(ZyAttackForceModelTest, MultipliersStopAtTheTopOfTheIntRange) {
    place(0, card(kPetPropertyFire));
    ZyAttackForceModel* model = team();
    // 2,000,000,000 times 4 is far above the int maximum of 2,147,483,647, so the product must be
    // held there before it is turned back into an int.
    model->getAttackPetModel(0)->setDamage(2000000000, false);
    FakeEffect* effect = FakeEffect::create(32);
    effect->value = 4.0f;
    effect->elements = {kPetPropertyFire};
    EXPECT_TRUE(model->handleAttackDamageEffects(effect));
    EXPECT_EQ(model->getAttackPetModel(0)->getDamage()->getMainDamage(), INT_MAX);
}

TEST_F(ZyAttackForceModelTest, ElementCountMultipliers) {
    place(0, card(kPetPropertyFire));
    place(1, card(kPetPropertyWater));
    place(2, card(kPetPropertyWood));
    place(3, card(kPetPropertyLight));
    ZyAttackForceModel* model = team();
    // Gives damage to the first `slots` units and zero to the rest. A unit without damage does not
    // count as attacking, and setting it anew stops one case's multiplier from reaching the next.
    auto attackWith = [&](int slots) {
        for (int slot = 0; slot < 4; ++slot)
            model->getAttackPetModel(slot)->setDamage(slot < slots ? 100 : 0, false);
    };
    struct Case {
        int type;
        int attacking;
        bool holds;
    };
    // Count 3; type 41 leaves fire, its first element, out of the count.
    const Case cases[] = {{41, 3, false}, {41, 4, true}, {42, 3, true}, {42, 2, false}};
    // With three attackers, type 41 counts water and wood, 2 of the 3 needed; the fourth adds
    // light and the condition holds. Type 42 counts fire too, so three attackers are enough and
    // two are not.
    for (const Case& c : cases) {
        attackWith(c.attacking);
        FakeEffect* effect = FakeEffect::create(c.type);
        effect->property = kPetPropertyFire;
        effect->property2 = -1;
        effect->value = 1.5f;
        effect->value2 = 3.0f;
        // With false the call only answers whether the condition holds and leaves the damage at
        // 100; with true it also applies the factor, 100 * 1.5 = 150.
        EXPECT_EQ(model->manyPropertyMulti(effect, false), c.holds) << c.type << "/" << c.attacking;
        EXPECT_EQ(model->getAttackPetModel(0)->getDamage()->getMainDamage(), 100);
        model->manyPropertyMulti(effect, true);
        EXPECT_EQ(model->getAttackPetModel(0)->getDamage()->getMainDamage(), c.holds ? 150 : 100);
    }
}

TEST_F(ZyAttackForceModelTest, ComboMultiplierWorkedExamples) {
    place(0, card(kPetPropertyFire));
    ZyAttackForceModel* model = team();
    FakeEffect* effect = FakeEffect::create(43);
    // The bonus starts at 3 combos with 1.5 and grows by 0.5 per further combo up to 6: 5 combos
    // give 1.5 + 2 * 0.5 = 2.5, and 8 count as 6 and give 3.0. Fewer than 3 give 0.
    effect->value = 3.0f;
    effect->value2 = 6.0f;
    effect->comboMulti = 1.5f;
    const std::pair<int, float> capped[] = {{2, 0.0f}, {3, 1.5f}, {5, 2.5f}, {8, 3.0f}};
    for (const auto& c : capped)
        EXPECT_EQ(model->countComboskillDamage(c.first, effect, false), c.second);
    // A negative upper count switches the growth off, so 9 combos give the plain 1.5 and 4 combos
    // raise 100 to 150.
    effect->value2 = -1.0f;
    EXPECT_EQ(model->countComboskillDamage(9, effect, false), 1.5f);
    model->getAttackPetModel(0)->setDamage(100, false);
    model->countComboskillDamage(4, effect, true);
    EXPECT_EQ(model->getAttackPetModel(0)->getDamage()->getMainDamage(), 150);
}

TEST_F(ZyAttackForceModelTest, StartBuffsOnHPAndRecovery) {
    Card fire = card(kPetPropertyFire);
    fire.hp = 1000;
    fire.recovery = 100;
    Card water = card(kPetPropertyWater);
    water.hp = 500;
    water.recovery = 50;
    place(0, fire);
    place(1, water);
    struct Case {
        int type;
        bool onHP, onRecovery;
        int maxHP, recovery;
    };
    // The team starts at 1500 HP and 150 recovery, and only the fire unit's share doubles: 2000 +
    // 500 and 200 + 50. Types 34 and 35 work without the two flags, while type 44 goes by them.
    const Case cases[] = {
        {34, false, false, 2500, 150},
        {35, false, false, 1500, 250},
        {44, true, true, 2500, 250},
        {44, false, true, 1500, 250},
    };
    for (const Case& c : cases) {
        ZyAttackForceModel* model = team();
        FakeEffect* effect = FakeEffect::create(c.type);
        effect->value = 2.0f;
        effect->onHP = c.onHP;
        effect->onRecovery = c.onRecovery;
        effect->elements = {kPetPropertyFire};
        model->handleBuffEffect(effect);
        EXPECT_EQ(model->getMaxHP(), c.maxHP) << c.type;
        EXPECT_EQ(model->getCurrentHP(), c.maxHP) << c.type;
        EXPECT_EQ(model->getRecovery(), c.recovery) << c.type;
    }
}

TEST_F(ZyAttackForceModelTest, CoolDownsAreRecordedAndHandedBackOnResume) {
    auto withSkill = [](int downTime) {
        Json::Value json = cardJson(Card());
        json["skill"]["skill_id"] = 1;
        json["skill"]["skill_down_time"] = downTime;
        return json;
    };
    // Slot 1 has no skill, and the recorded list skips it: {4, 6} belongs to slots 0 and 2, so a
    // position in the list is not a slot number.
    for (int slot = 0; slot < 3; ++slot) {
        ZyPetData* pet = ZyPetData::create();
        pet->loadData(slot == 1 ? cardJson(Card()) : withSkill(4 + slot));
        player->getPetsBag()->addObject(pet);
        player->setTeamPetAtIndex(pet, slot);
    }
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    ZyAttackForceModel* model = team();
    EXPECT_EQ(snapshot->getAttackSkillCoolDownTime(), (std::vector<int>{4, 6}));
    model->reduceAttackSkillCoolDownTime();
    EXPECT_EQ(snapshot->getAttackSkillCoolDownTime(), (std::vector<int>{3, 5}));

    // The saved list is shorter than the team's skills. The first skill takes the saved 1, and the
    // one without an entry starts at its full 6.
    snapshot->recordAttackSkillCoolDownTime({1});
    context.resuming = true;
    ZyAttackForceModel* resumed = team();
    EXPECT_EQ(resumed->getAttackSkillCoolDownTimes(), (std::vector<int>{1, 6}));
    context.resuming = false;
}
