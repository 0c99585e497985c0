// Card records from server JSON, the stat curve, equipment bonuses and equipment skills.
#include <gtest/gtest.h>

#include <json/json.h>

#include <climits>
#include <fstream>
#include <string>

#include "../../JsonFixture.h"
#include "Battle/Skill/ZySkill.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "engine/test/Rig.h"

namespace {
using testjson::text;

using testjson::parse;

// Returns the parsed tree by value, so a test can index it with the mutating operator[] without
// touching what another test sees.
Json::Value cards() { return testjson::fixture("Global/Data/cards.json"); }

// A failed load is only reported through EXPECT_TRUE and the card is still returned, so a test
// carries on with a half-filled card. The text needs at least one key, because loadData answers
// false for an empty object.
ZyPetData* petFrom(const std::string& json) {
    ZyPetData* pet = ZyPetData::create();
    EXPECT_TRUE(pet->loadData(parse(json)));
    return pet;
}

// Builds the equipment class directly instead of going through createWithJson, so the class does
// not depend on the configuration id in the text.
ZyEquipData* equipFrom(const std::string& json) {
    ZyEquipData* equip = ZyEquipData::create();
    EXPECT_TRUE(equip->loadData(parse(json)));
    return equip;
}

// Replaces the player record in the shared data manager. Tests that depend on the role id call
// this before loading a pet, because the loaded pet is compared with the role id found there.
void setPlayerRole(const char* roleId) {
    ZyPlayerData* player = ZyPlayerData::create();
    player->setRoleId(engine::String::create(roleId));
    ZyDataManager::sharedInstance()->setPlayerData(player);
}

}  // namespace

// Type 2 is a straight line from low to high. With 10 levels and 100..1000, type 1 gains 200 a
// level up to level 4 (700) and 50 a level after it, while type 3 gains 50 a level up to level 7
// (400) and 200 after it. All three meet low at level 1 and high at the top level.
TEST(GetLevelParameter, CurveTable) {
    struct Case {
        int level, maxLevel, low, high, type, expected;
    };
    // The fraction is dropped from the finished value, toward zero, and not from the gain. Level 2
    // of 4 from 100 down to 0 is 100 - 33.3 = 66.7, giving 66; cutting the gain first would give
    // 67. From -100 up to 0 it is -66.7, giving -66. Levels outside 1..top extrapolate: level 5 of
    // 0 is 100 + 900 * 4 / -1 = -3500.
    const Case cases[] = {
        {1, 10, 100, 1000, 1, 100},
        {4, 10, 100, 1000, 1, 700},
        {5, 10, 100, 1000, 1, 750},
        {10, 10, 100, 1000, 1, 1000},
        {1, 10, 100, 1000, 2, 100},
        {5, 10, 100, 1000, 2, 500},
        {10, 10, 100, 1000, 2, 1000},
        {1, 10, 100, 1000, 3, 100},
        {7, 10, 100, 1000, 3, 400},
        {8, 10, 100, 1000, 3, 600},
        {10, 10, 100, 1000, 3, 1000},
        {50, 99, 1234, 5678, 2, 3456},
        {2, 4, 0, 10, 2, 3},
        {2, 4, 100, 0, 2, 66},
        {2, 4, -100, 0, 2, -66},
        // A top level of 1 or an empty range gives the low value at every level and type.
        {1, 1, 100, 1000, 1, 100},
        {7, 1, 100, 1000, 2, 100},
        {99, 1, 100, 1000, 3, 100},
        {5, 10, 300, 300, 1, 300},
        {5, 10, 300, 300, 3, 300},
        // Unknown growth types.
        {5, 10, 100, 1000, 0, 100},
        {5, 10, 100, 1000, 4, 100},
        {5, 10, 100, 1000, -1, 100},
        // Far outside the range: clamped, never undefined.
        {INT_MAX, 2, 0, INT_MAX, 2, INT_MAX},
        {INT_MIN, 2, 0, INT_MAX, 2, INT_MIN},
        {5, 0, 100, 1000, 2, -3500},
        // A level cap at the bottom of the int range: what the curves give, with no fault.
        {5, INT_MIN, 100, 1000, 1, 550},
        {5, INT_MIN, 100, 1000, 2, 100},
        {5, INT_MIN, 100, 1000, 3, -800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetLevelParameter(c.level, c.maxLevel, c.low, c.high, c.type), c.expected)
            << "level " << c.level << " of " << c.maxLevel << ", " << c.low << ".." << c.high
            << " type " << c.type;
    }
}

TEST(ZyCardData, OwnedPetFromServerJson) {
    engine::test::Rig rig;
    Json::Value json = cards();
    ZyCardData* card = ZyCardData::createWithJson(json["pet"]);
    // createWithJson returns the base type, so the cast proves which class was chosen:
    // configuration id 157 gives a pet. The ASSERT stops the test here, since everything below
    // dereferences the pointer.
    auto* pet = dynamic_cast<ZyPetData*>(card);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->getPetConfId(), 157);
    EXPECT_EQ(text(pet->getPetId()), "7000123");
    EXPECT_EQ(text(pet->getPetName()), "Ember Fox");
    EXPECT_EQ(pet->getPetLooks(), 157);
    EXPECT_EQ(pet->getPetLevel(), 5);
    EXPECT_EQ(pet->getPetProperty(), kPetPropertyFire);
    EXPECT_EQ(pet->getPetSubProperty(), kPetPropertyWood);
    EXPECT_EQ(pet->getSubPropertySlot(), -1);
    // The raw type holds two types as decimal digits: 45 gives 4 from the tens and 5 from the
    // ones.
    EXPECT_EQ(pet->getPetType(), 4);
    EXPECT_EQ(pet->getPetType2(), 5);
    EXPECT_EQ(pet->getRawPetType(), 45);
    EXPECT_EQ(pet->getExpIndex(), 3);
    EXPECT_EQ(pet->getPetStartLev(), 4);
    EXPECT_EQ(pet->getPetDecline(), 12);
    EXPECT_EQ(pet->getCreateTime(), 1767600000);
    EXPECT_TRUE(pet->isOwn());

    // Stats at several levels, and the plus points out of the millions.
    EXPECT_EQ(pet->getHpPlus(), 2);
    EXPECT_EQ(pet->getAtkPlus(), 1);
    EXPECT_EQ(pet->getRecoveryPlus(), 0);
    struct Level {
        int level, hp, atk, recovery;
    };
    // The expected values lie on straight lines over 10 levels. HP runs from 350 to 1250, so it
    // gains 900 / 9 = 100 a level and level 5 is 350 + 4 * 100 = 750. Attack gains 90 and recovery
    // 10 a level in the same way.
    for (const Level& l :
         {Level{1, 350, 100, 30}, Level{5, 750, 460, 70}, Level{10, 1250, 910, 120}}) {
        EXPECT_EQ(pet->getPetHP(l.level), l.hp) << l.level;
        EXPECT_EQ(pet->getPetAtk(l.level), l.atk) << l.level;
        EXPECT_EQ(pet->getPetRecovery(l.level), l.recovery) << l.level;
    }
    // Without an argument the getter uses the card's own level, 5, so it must agree with the level
    // 5 row above.
    EXPECT_EQ(pet->getPetHP(), 750);
    // Totals add the plus points to the stat at the current level: an HP point is worth 10 and an
    // attack point 5. That makes 750 + 2 * 10 = 770 and 460 + 1 * 5 = 465; recovery has no plus
    // points and stays at 70.
    EXPECT_EQ(pet->getTotalHP(), 770);
    EXPECT_EQ(pet->getTotalAtk(), 465);
    EXPECT_EQ(pet->getTotalRecovery(), 70);

    ASSERT_NE(pet->getSkill(), nullptr);
    EXPECT_EQ(pet->getSkill()->getSkillId(), 31);
    EXPECT_EQ(pet->getSkill()->getSkillLevelMax(), 5);
    ASSERT_NE(pet->getLeaderSkill(), nullptr);
    EXPECT_EQ(pet->getLeaderSkill()->getSkillType(), 201);
    EXPECT_EQ(pet->getMonsterSkillList(), nullptr);
    ASSERT_EQ(pet->getEvolveList()->count(), 3u);
    // The pet's own id is the middle entry of three, so a further evolution follows it and
    // isPetEvolveTop is false.
    EXPECT_EQ(pet->getEvolveList()->objectAtIndexAs<engine::Integer>(1)->getValue(), 157);
    EXPECT_FALSE(pet->isPetEvolveTop());

    // Only the first two equipment entries count, and only slots 0 and 1.
    EXPECT_EQ(pet->getMaxEquipCount(), 2);
    EXPECT_EQ(text(pet->getEquipID(0)), "");
    EXPECT_EQ(text(pet->getEquipID(1)), "8000001");
    // A slot number past the end does not fail and does not give an empty id: 5 reads the same id
    // as slot 1.
    EXPECT_EQ(text(pet->getEquipID(5)), "8000001");
    // The record supplies only the id of the equipment. The card object stays null until
    // addEquipData puts one in the slot, so callers must check it even when getEquipID is not
    // empty.
    EXPECT_EQ(pet->getEquipData(1), nullptr);
}

TEST(ZyCardData, EnemyWithSkillsAndDrops) {
    engine::test::Rig rig;
    ZyCardData* enemy = ZyCardData::create();
    // Loads into a plain ZyCardData instead of using createWithJson, which would choose a pet or
    // equipment class from the id.
    ASSERT_TRUE(enemy->loadData(cards()["enemy"]));
    EXPECT_EQ(enemy->getPetConfId(), 401);
    EXPECT_EQ(enemy->getPetLooks(), 401);
    EXPECT_EQ(enemy->getPetProperty(), kPetPropertyWood);
    EXPECT_EQ(enemy->getPetType(), 0);
    EXPECT_EQ(enemy->getHpAtLevelOne(), 2000350);  // enemies never split
    EXPECT_EQ(enemy->getHpPlus(), 0);
    EXPECT_EQ(enemy->getPetHP(), 2000350);
    EXPECT_EQ(enemy->getMonsterDownTime(), 2);
    EXPECT_EQ(enemy->getMonsterWidth(), 220);
    ASSERT_NE(enemy->getMonsterSkillList(), nullptr);
    ASSERT_EQ(enemy->getMonsterSkillList()->count(), 2u);
    EXPECT_EQ(enemy->getMonsterSkillList()->objectAtIndexAs<ZySkill>(1)->getSkillType(), 401);

    EXPECT_EQ(enemy->getDropCoinsNum(), 35);
    EXPECT_EQ(enemy->getDropCoinsType(), 1);
    EXPECT_EQ(enemy->getDropCoinsBox(), 2);
    // The count and the card are separate reads: two drops are counted, while getDropPet hands
    // back a single card.
    EXPECT_EQ(enemy->getDropPetCount(), 2);
    ZyCardData* drop = enemy->getDropPet();
    ASSERT_NE(drop, nullptr);
    // The dropped card is a plain ZyCardData, not a ZyPetData, so code that receives it cannot use
    // pet-only calls. It still carries level, element and plus points.
    EXPECT_EQ(dynamic_cast<ZyPetData*>(drop), nullptr);
    EXPECT_EQ(drop->getPetConfId(), 12);
    EXPECT_EQ(drop->getPetLevel(), 6);
    EXPECT_EQ(drop->getPetProperty(), kPetPropertyLight);
    EXPECT_EQ(drop->getHpPlus(), 1);
    EXPECT_EQ(drop->getAtkPlus(), 2);
    EXPECT_EQ(drop->getRecoveryPlus(), 3);
}

// The packed number is read digit by digit, each digit being one more than the value it stands
// for, so 0 means none. In 245 the hundreds give slot 2 - 1 = 1, the tens give element 4 - 1 = 3
// and the ones give sub element 5 - 1 = 4. A number below 10 has no tens, so its single digit is
// the main element: 4 gives 3.
TEST(ZyCardData, PackedElementTable) {
    engine::test::Rig rig;
    struct Case {
        int profer;
        int property, subProperty, subSlot;
    };
    const Case cases[] = {
        {0, -1, -1, -1}, {4, 3, -1, -1},  {5, 4, -1, -1}, {45, 3, 4, -1},
        {23, 1, 2, -1},  {10, 0, -1, -1}, {123, 1, 2, 0}, {245, 3, 4, 1},
    };
    for (const Case& c : cases) {
        ZyPetData* pet =
            petFrom(R"({"pet_conf_id": 1, "pet_profer": )" + std::to_string(c.profer) + "}");
        EXPECT_EQ(pet->getPetProperty(), c.property) << c.profer;
        EXPECT_EQ(pet->getPetSubProperty(), c.subProperty) << c.profer;
        EXPECT_EQ(pet->getSubPropertySlot(), c.subSlot) << c.profer;
        // The base class decodes the same main element but leaves the sub element at -1, so the
        // sub element is a pet-only feature.
        ZyCardData* plain = ZyCardData::create();
        plain->loadData(
            parse(R"({"pet_conf_id": 1, "pet_profer": )" + std::to_string(c.profer) + "}"));
        EXPECT_EQ(plain->getPetProperty(), c.property);
        EXPECT_EQ(plain->getPetSubProperty(), -1);
    }
    // The slot named by the hundreds gives the sub element while it holds equipment.
    ZyPetData* pet = petFrom(R"({"pet_conf_id": 1, "pet_profer": 245})");
    ZyEquipData* water = equipFrom(R"({"pet_conf_id": 10001, "pet_id": "e1", "pet_profer": 1})");
    // The last argument marks slot 1 as the source of the sub element. The item's own element, 1 -
    // 1 = 0 (water), now hides the pet's packed one.
    pet->addEquipData(water, 1, true);
    EXPECT_EQ(pet->getPetSubProperty(), kPetPropertyWater);
    pet->removeEquipData(water);
    // Taking the item off also resets the slot to -1, and the sub element falls back to the pet's
    // own digit, 5 - 1 = 4 (dark). The slot number from the record is not restored.
    EXPECT_EQ(pet->getSubPropertySlot(), -1);
    EXPECT_EQ(pet->getPetSubProperty(), kPetPropertyDark);
}

TEST(ZyCardData, CardKindFollowsTheConfigurationId) {
    engine::test::Rig rig;
    struct Case {
        int confId;
        bool equip;
    };
    // The border is strict: 10000 is still a pet and 10001 is the first equipment id. Zero and
    // negative ids count as pets too, so a card with an unreadable id becomes a pet.
    for (const Case& c : {Case{1, false}, Case{9999, false}, Case{10000, false}, Case{10001, true},
                          Case{20001, true}, Case{0, false}, Case{-5, false}}) {
        ZyCardData* card = ZyCardData::createForConfId(c.confId);
        EXPECT_EQ(dynamic_cast<ZyEquipData*>(card) != nullptr, c.equip) << c.confId;
        EXPECT_EQ(dynamic_cast<ZyPetData*>(card) != nullptr, !c.equip) << c.confId;
    }
    // Choosing the class from JSON must agree with choosing it from the bare id.
    auto* equip = dynamic_cast<ZyEquipData*>(ZyCardData::createWithJson(cards()["equip"]));
    ASSERT_NE(equip, nullptr);
    EXPECT_TRUE(equip->isEquipCard());
}

TEST(ZyCardData, PlusSplitOnPetsOnly) {
    engine::test::Rig rig;
    struct Case {
        const char* json;
        int hp, plus, totalHp;
    };
    // Pet stats of a million or more are split: 2000350 / 1000000 = 2 plus points with 350 left,
    // so the total is 350 + 2 * 10 = 370. The mere presence of "monster_id" turns the split off,
    // even when its value is null. A top level of 1 makes the curve return the level-one value at
    // any level, so the last row can leave out "pet_level".
    const Case cases[] = {
        {R"({"pet_conf_id": 1, "pet_level": 1, "pet_max_lev": 1, "pet_hp": 2000350})", 350, 2, 370},
        {R"({"pet_conf_id": 1, "pet_level": 1, "pet_max_lev": 1, "pet_hp": 1000000})", 0, 1, 10},
        {R"({"pet_conf_id": 1, "pet_level": 1, "pet_max_lev": 1, "pet_hp": 999999})", 999999, 0,
         999999},
        {R"({"monster_id": 7, "pet_level": 1, "pet_max_lev": 1, "pet_hp": 2000350})", 2000350, 0,
         2000350},
        {R"({"pet_conf_id": 1, "monster_id": null, "pet_max_lev": 1, "pet_hp": 2000350})", 2000350,
         0, 2000350},
    };
    for (const Case& c : cases) {
        ZyPetData* pet = petFrom(c.json);
        EXPECT_EQ(pet->getHpAtLevelOne(), c.hp) << c.json;
        EXPECT_EQ(pet->getHpPlus(), c.plus) << c.json;
        EXPECT_EQ(pet->getTotalHP(), c.totalHp) << c.json;
    }
}

TEST(ZyEquipData, BonusesAndExclusiveList) {
    engine::test::Rig rig;
    ZyEquipData* equip = ZyEquipData::create();
    ASSERT_TRUE(equip->loadData(cards()["equip"]));
    // The limit differs by one from the pet rule. On a pet exactly 1000000 splits into one plus
    // point and nothing left, while on equipment only values above a million split.
    EXPECT_EQ(equip->getHpIncrease(), 1000000);  // a million itself stays a bonus
    EXPECT_EQ(equip->getHpPlus(), 0);
    EXPECT_EQ(equip->getAtkIncrease(), 15);
    EXPECT_EQ(equip->getAtkPlus(), 1);
    EXPECT_EQ(equip->getRecoveryIncrease(), 12);  // from "pet_return"
    // On equipment the numbers are percentage bonuses for the wearer, so the card's own level
    // stats stay at zero.
    EXPECT_EQ(equip->getHpAtMaxLevel(), 0);
    EXPECT_EQ(equip->getRecoveryAtLevelOne(), 0);
    EXPECT_EQ(equip->getExclusiveList(), (std::vector<int>{157, 158}));
    // Compares pointers: the exclusive skill is the very object getSkill returns, not a copy of
    // it.
    EXPECT_EQ(equip->getExclusiveSkill(), equip->getSkill());

    struct Case {
        const char* json;
        int hp, hpPlus;
        std::vector<int> exclusive;
    };
    // Bonuses above a million split like pet stats: 3000020 gives 3 plus points and a bonus of 20.
    // Without "hp_increase" the value comes from "pet_hp". "exclusive" is read only when
    // "equip_info" is absent; an empty or mistyped "equip_info" still wins and leaves the list
    // empty.
    const Case cases[] = {
        {R"({"pet_conf_id": 10001, "hp_increase": 1000001})", 1, 1, {}},
        {R"({"pet_conf_id": 10001, "hp_increase": 3000020, "exclusive": [5]})", 20, 3, {5}},
        {R"({"pet_conf_id": 10001, "pet_hp": 2000010, "equip_info": [], "exclusive": [5]})",
         10,
         2,
         {}},
        {R"({"pet_conf_id": 10001, "hp_increase": "x", "equip_info": "7", "exclusive": [5]})",
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        ZyEquipData* e = equipFrom(c.json);
        EXPECT_EQ(e->getHpIncrease(), c.hp) << c.json;
        EXPECT_EQ(e->getHpPlus(), c.hpPlus) << c.json;
        EXPECT_EQ(e->getExclusiveList(), c.exclusive) << c.json;
        // None of these rows has a skill, so there is no exclusive skill even when the exclusive
        // list is filled.
        EXPECT_EQ(e->getExclusiveSkill(), nullptr);
    }

    // Percentages add up over both slots; a huge bonus saturates instead of overflowing.
    ZyPetData* pet = petFrom(R"({"pet_conf_id": 1, "pet_level": 1, "pet_max_lev": 1, "pet_hp": 1000,
                                 "pet_attack": 200, "pet_return": 50})");
    pet->addEquipData(equipFrom(R"({"pet_conf_id": 10001, "hp_increase": 10, "atk_increase": 25})"),
                      0, false);
    pet->addEquipData(
        equipFrom(R"({"pet_conf_id": 10002, "hp_increase": 15, "recovery_increase": 3})"), 1,
        false);
    // 10 from slot 0 and 15 from slot 1 are added first and applied once: 1000 + 1000 * 25 / 100 =
    // 1250. Recovery gains 3 percent of 50, which is 1.5, and the fraction is dropped, giving 51.
    EXPECT_EQ(pet->getEquipHpIncrease(), 25);
    EXPECT_EQ(pet->getTotalHP(), 1250);
    EXPECT_EQ(pet->getTotalAtk(), 250);
    EXPECT_EQ(pet->getTotalRecovery(), 51);
    // Putting a card into an occupied slot replaces the old one, so the 15 percent is gone and the
    // sum is 10 + 1000000 = 1000010 percent. The product in the next line, 1000 * 1000010, still
    // fits in an int.
    pet->addEquipData(equip, 1, false);
    EXPECT_EQ(pet->getTotalHP(), 1000 + 1000 * 1000010 / 100);
    ZyPetData* big = petFrom(R"({"pet_conf_id": 1, "pet_max_lev": 1, "pet_hp": 900000})");
    big->addEquipData(equip, 0, false);
    // 900000 * 1000000 / 100 is 9000000000, more than four times what an int holds, so the total
    // stops at INT_MAX.
    EXPECT_EQ(big->getTotalHP(), INT_MAX);

    // Bonuses near the int range's ends add up without wrapping, each kind alike.
    ZyPetData* low = petFrom(R"({"pet_conf_id": 1, "pet_max_lev": 1, "pet_hp": 1000,
                                 "pet_attack": 1000, "pet_return": 1000})");
    const char* kLow = R"({"pet_conf_id": 10001, "hp_increase": -2000000000,
                           "atk_increase": -2000000000, "recovery_increase": -2000000000})";
    low->addEquipData(equipFrom(kLow), 0, false);
    low->addEquipData(equipFrom(kLow), 1, false);
    // Two bonuses of -2000000000 make -4000000000, below the int range, so the sum stops at
    // INT_MIN. The totals further down are checked only for their sign, which a wrapped result
    // could get wrong.
    EXPECT_EQ(low->getEquipHpIncrease(), INT_MIN);
    EXPECT_EQ(low->getEquipAtkIncrease(), INT_MIN);
    EXPECT_EQ(low->getEquipRcovIncrease(), INT_MIN);
    EXPECT_LT(low->getTotalHP(), 0);  // not wrapped round to a huge total
    EXPECT_LT(low->getTotalAtk(), 0);
    EXPECT_LT(low->getTotalRecovery(), 0);
}

TEST(ZyCardData, EvolutionTop) {
    engine::test::Rig rig;
    struct Case {
        const char* json;
        bool top;
    };
    // A pet is at the top when its id is the last entry of the list, or when the loaded record
    // gives no entries. A number written as text still counts, so "13" matches id 13.
    const Case cases[] = {
        {R"({"pet_conf_id": 13, "evolve_list": [12, 13]})", true},
        {R"({"pet_conf_id": 12, "evolve_list": [12, 13]})", false},
        {R"({"pet_conf_id": 12, "evolve_list": []})", true},
        {R"({"pet_conf_id": 12})", true},
        {R"({"pet_conf_id": 13, "evolve_list": [12, "13"]})", true},
    };
    for (const Case& c : cases) EXPECT_EQ(petFrom(c.json)->isPetEvolveTop(), c.top) << c.json;
    // This differs from a loaded record without "evolve_list", which has an empty list and counts
    // as top.
    EXPECT_FALSE(ZyCardData::create()->isPetEvolveTop());  // never loaded: no list
}

TEST(ZyEquipData, ExclusiveSkillTable) {
    engine::test::Rig rig;
    const char* skills = R"("skill": {"skill_id": 1}, "l_skill": {"skill_id": 2})";
    struct Case {
        const char* exclusive;  // "exclusive_skill"
        int wearerConfId;       // 0: not worn
        bool active, leader;
    };
    // "exclusive_skill" names the one skill that works only for wearers listed in "equip_info",
    // here 157 and 158; the other skill works for anyone. For wearer 99, "skill" hides the active
    // skill and keeps the leader skill. A name that matches neither key restricts nothing, and an
    // item nobody wears gives no skill at all.
    const Case cases[] = {
        {"skill", 99, false, true},   {"skill", 157, true, true}, {"l_skill", 99, true, false},
        {"l_skill", 158, true, true}, {"other", 99, true, true},  {"skill", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exclusive) + " worn by " + std::to_string(c.wearerConfId));
        ZyEquipData* equip =
            equipFrom(std::string(R"({"pet_conf_id": 10003, "equip_info": [157, 158], )") + skills +
                      R"(, "exclusive_skill": ")" + c.exclusive + "\"}");
        // A pet is built for the unworn row as well, but setWearer is skipped for it, so the item
        // keeps no wearer.
        ZyPetData* wearer = petFrom(R"({"pet_conf_id": )" + std::to_string(c.wearerConfId) + "}");
        if (c.wearerConfId) equip->setWearer(wearer);
        EXPECT_EQ(equip->getEquipedSkill() != nullptr, c.active);
        EXPECT_EQ(equip->getEquipedLeaderSkill() != nullptr, c.leader);
        if (c.active) {
            EXPECT_EQ(equip->getEquipedSkill(), equip->getSkill());
        }
    }
    // A wearer alone is not enough: an item without skills gives null for both kinds.
    ZyEquipData* bare = equipFrom(R"({"pet_conf_id": 10003})");
    bare->setWearer(petFrom(R"({"pet_conf_id": 1})"));
    EXPECT_EQ(bare->getEquipedSkill(), nullptr);
    EXPECT_EQ(bare->getEquipedLeaderSkill(), nullptr);
}

TEST(ZyPetData, EquipmentSkillsCountSlotByKind) {
    engine::test::Rig rig;
    ZyPetData* pet = petFrom(R"({"pet_conf_id": 1})");
    ZyEquipData* leaderOnly =
        equipFrom(R"({"pet_conf_id": 10001, "pet_id": "a", "l_skill": {"skill_id": 10}})");
    ZyEquipData* activeOnly =
        equipFrom(R"({"pet_conf_id": 10002, "pet_id": "b", "skill": {"skill_id": 20}})");
    // Equipment without a wearer offers no skills, as ExclusiveSkillTable shows, so both items get
    // their wearer before the lookups below.
    for (ZyEquipData* e : {leaderOnly, activeOnly}) e->setWearer(pet);
    // Only slots 0 and 1 exist. Other numbers are refused with false, unlike getEquipID, which
    // accepts them.
    EXPECT_FALSE(pet->addEquipData(activeOnly, 2, false));
    EXPECT_FALSE(pet->addEquipData(activeOnly, -1, false));
    ASSERT_TRUE(pet->addEquipData(leaderOnly, 0, false));
    ASSERT_TRUE(pet->addEquipData(activeOnly, 1, true));
    EXPECT_TRUE(pet->hasEquip(0));
    EXPECT_EQ(text(pet->getEquipID(1)), "b");
    EXPECT_EQ(pet->getSubPropertySlot(), 1);

    // Without the flag, n is a slot number, and a slot whose item lacks that kind of skill gives
    // null. With it, n counts only the items that have the kind. The active skill sits in slot 1,
    // so (0, false) finds none, (0, true) finds skill 20 and (1, true) finds no second one.
    struct Case {
        int n;
        bool only;
        int activeId, leaderId;  // 0: none
    };
    const Case cases[] = {
        {0, false, 0, 10}, {1, false, 20, 0}, {0, true, 20, 10},
        {1, true, 0, 0},   {2, false, 0, 0},  {-1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + (c.only ? " only" : ""));
        ZySkill* active = pet->getEquipSkill(c.n, c.only);
        ZySkill* leader = pet->getEquipLeaderSkill(c.n, c.only);
        EXPECT_EQ(active ? active->getSkillId() : 0, c.activeId);
        EXPECT_EQ(leader ? leader->getSkillId() : 0, c.leaderId);
    }

    // Emptying a slot by a null card clears the sub-element slot with it.
    EXPECT_TRUE(pet->addEquipData(nullptr, 1, true));
    EXPECT_FALSE(pet->hasEquip(1));
    EXPECT_EQ(text(pet->getEquipID(1)), "");
    EXPECT_EQ(pet->getSubPropertySlot(), -1);
    // Only the leader-skill item is left in slot 0, so even counting by kind finds no active
    // skill.
    EXPECT_EQ(pet->getEquipSkill(0, true), nullptr);
}

TEST(ZyPetData, HelperCarriesItsEquipmentSkills) {
    // The %s has no quotes around it, so each row decides whether the host is a JSON string, a
    // number or null.
    const char* helper = R"({"pet_conf_id": 5, "pet_host": %s,
        "skill": [{"skill_id": 1}, {"skill_id": 2}, {"skill_id": 3}, {"skill_id": 4}],
        "l_skill": [{"skill_id": 11}, 7, {"skill_id": 13}]})";
    struct Case {
        const char* playerRole;  // null: no player record yet
        const char* host;
        bool carried;
    };
    // A pet whose host differs from the player's role id is a helper and brings its equipment
    // skills along. The comparison ignores whether the host is text or a number, so "900" and 900
    // both mean the player's own pet. A null host counts as different, but with no player record
    // nothing is carried.
    const Case cases[] = {
        {"900", "\"901\"", true}, {"900", "901", true},  {"900", "\"900\"", false},
        {"900", "900", false},    {"900", "null", true}, {nullptr, "\"901\"", false},
    };
    for (const Case& c : cases) {
        // A new Rig for each row, because the last row needs a manager without the player record
        // set by the rows before it.
        engine::test::Rig rig;
        SCOPED_TRACE(std::string(c.playerRole ? c.playerRole : "no player") + " host " + c.host);
        if (c.playerRole) setPlayerRole(c.playerRole);
        char json[512];
        // The filled text must stay below 512 bytes, since snprintf cuts off anything longer and
        // the JSON would no longer parse.
        std::snprintf(json, sizeof json, helper, c.host);
        ZyPetData* pet = petFrom(json);
        // Element 0 is the pet's own skill in every row; elements 1 and 2 belong to equipment
        // slots 0 and 1.
        EXPECT_EQ(pet->getSkill()->getSkillId(), 1);
        ZySkill* a = pet->getEquipSkill(0, false);
        ZySkill* b = pet->getEquipSkill(1, false);
        ZySkill* la = pet->getEquipLeaderSkill(0, false);
        ZySkill* lb = pet->getEquipLeaderSkill(1, false);
        EXPECT_EQ(a ? a->getSkillId() : 0, c.carried ? 2 : 0);
        EXPECT_EQ(b ? b->getSkillId() : 0, c.carried ? 3 : 0);
        EXPECT_EQ(la ? la->getSkillId() : 0, 0);  // element 1 is not an object
        // The bad element 1 leaves slot 0 empty but does not shift the rest: skill 13 stays at
        // slot 1, matching its place in the array.
        EXPECT_EQ(lb ? lb->getSkillId() : 0, c.carried ? 13 : 0);
    }
}

TEST(ZyCardData, SaveAndLoadKeepTheCommonKeys) {
    engine::test::Rig rig;
    ZyCardData* pet = ZyCardData::createWithJson(cards()["pet"]);
    Json::Value saved;
    ASSERT_TRUE(pet->saveData(saved));
    EXPECT_EQ(saved["pet_profer"].asInt(), 2);  // element + 1 only: the sub element is not kept
    // Only the first type digit is written, 4 out of 45, so the reloaded card below has no second
    // type and returns -1.
    EXPECT_EQ(saved["pet_type"].asInt(), 4);
    EXPECT_EQ(saved["pet_id"].asString(), "7000123");
    EXPECT_EQ(saved["skill"]["skill_id"].asInt(), 31);
    EXPECT_EQ(saved["l_skill"]["skill_id"].asInt(), 32);
    EXPECT_FALSE(saved.isMember("evolve_list"));

    // Reloading the saved tree shows what a round trip keeps. Name, stats, prices and skills
    // survive; the sub element and the second type do not.
    ZyCardData* again = ZyCardData::createWithJson(saved);
    EXPECT_EQ(again->getPetConfId(), 157);
    EXPECT_EQ(text(again->getPetName()), "Ember Fox");
    EXPECT_EQ(again->getPetLevel(), 5);
    EXPECT_EQ(again->getPetMaxLevel(), 10);
    EXPECT_EQ(again->getPetProperty(), kPetPropertyFire);
    EXPECT_EQ(again->getPetSubProperty(), kPetPropertyNone);
    EXPECT_EQ(again->getPetType(), 4);
    EXPECT_EQ(again->getPetType2(), -1);
    EXPECT_EQ(again->getPetHP(), pet->getPetHP());
    EXPECT_EQ(again->getPetAtk(), pet->getPetAtk());
    EXPECT_EQ(again->getPetRecovery(), pet->getPetRecovery());
    EXPECT_EQ(again->getPetDefense(), 40);
    EXPECT_EQ(again->getPetPrice(), 450);
    EXPECT_EQ(again->getEvolveCoin(), 3000);
    EXPECT_EQ(again->getLevelExperience(), 300);
    EXPECT_EQ(text(again->getShortTags()), "quick");
    EXPECT_EQ(again->getSkill()->getSkillLevelMax(), 5);

    // Equipment writes nothing of its own.
    Json::Value equipSaved;
    // Success is reported although nothing is written, so a true result does not mean the output
    // holds a loadable record.
    EXPECT_TRUE(ZyCardData::createWithJson(cards()["equip"])->saveData(equipSaved));
    EXPECT_TRUE(equipSaved.isNull());
}

TEST(ZyCardData, EmptyOrMistypedObjectsNeverThrow) {
    engine::test::Rig rig;
    // An empty object and every non-object root are refused with false by all three classes, and
    // none of them may let a JsonCpp type exception escape.
    for (const char* empty : {"{}", "null", "[]", "[1, 2]", "\"card\"", "17"}) {
        EXPECT_FALSE(ZyPetData::create()->loadData(parse(empty))) << empty;
        EXPECT_FALSE(ZyEquipData::create()->loadData(parse(empty))) << empty;
        EXPECT_FALSE(ZyCardData::create()->loadData(parse(empty))) << empty;
    }
    // Wrong types inside an object do not prevent creation. The unreadable id becomes 0, which is
    // why the card turns out to be a pet further down.
    ZyCardData* card = ZyCardData::createWithJson(cards()["mistyped"]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPetConfId(), 0);
    // An unreadable name stays a null pointer instead of an empty string, so callers must test it
    // before use.
    EXPECT_EQ(card->getPetName(), nullptr);
    EXPECT_EQ(card->getPetLevel(), 0);
    EXPECT_EQ(card->getPetProperty(), kPetPropertyLight);
    EXPECT_EQ(card->getPetType(), 0);
    EXPECT_EQ(card->getHpAtLevelOne(), 0);
    EXPECT_EQ(card->getSkill(), nullptr);
    EXPECT_EQ(card->getLeaderSkill(), nullptr);
    // The two lists differ when there is nothing to hold: the evolve list exists and is empty,
    // while the monster skill list is null.
    EXPECT_EQ(card->getEvolveList()->count(), 0u);
    EXPECT_EQ(card->getMonsterSkillList(), nullptr);
    EXPECT_EQ(card->getDropPet(), nullptr);
    EXPECT_FALSE(card->isOwn());
    EXPECT_EQ(card->getPetHP(), 0);
    auto* pet = dynamic_cast<ZyPetData*>(card);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(text(pet->getEquipID(0)), "");
}
