// Won-battle and reinforcement answers, and the rewards of a battle.
#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Utils/CommonFunctions.h"
#include "engine/test/Rig.h"

namespace {
using testjson::answer;
using testjson::text;
// Puts the map list where the document path points. The tests call it after building the Rig and
// before loadData(), because a battle's map name can come from this list: battle_map gives "Ember
// Woods" with it and no name without it.
void installMapInfo() {
    testjson::installFixture("Global/Data/MapInfo", getDocumentPath() + "MapInfo");
}
}  // namespace

TEST(ZyBattleSuccessData, MapBattleReadsRoleStepsProgressAndCards) {
    engine::test::Rig rig;
    installMapInfo();
    ZyBattleSuccessData* result = ZyBattleSuccessData::create();
    ASSERT_TRUE(result->loadData(answer("battle_map")));
    EXPECT_EQ(result->getRoleLevel(), 12);
    EXPECT_EQ(result->getRoleExperience(), 4500);
    EXPECT_EQ(result->getLevelHasExperience(), 300);
    EXPECT_EQ(result->getLevelExperience(), 900);
    EXPECT_EQ(result->getRolePower(), 18);
    EXPECT_EQ(result->getMaxPower(), 60);
    EXPECT_EQ(result->getMaxDecline(), 80);
    EXPECT_EQ(result->getRoleCoin(), 12000);
    EXPECT_EQ(result->getRoleMStone(), 35);
    EXPECT_EQ(result->getPrincipalMapStep(), 3);
    EXPECT_EQ(result->getBranchMapStep(), 7);
    EXPECT_EQ(result->getPrincipalPositionStep(), 4);
    EXPECT_EQ(result->getBranchPositionStep(), 2);
    EXPECT_EQ(result->getRoleHelpPoint(), 150);
    EXPECT_EQ(result->getFriendMax(), 40);
    EXPECT_TRUE(result->isFirstPass());
    EXPECT_EQ(result->getChapterId(), 2);
    EXPECT_TRUE(result->hasMapClearReward());
    EXPECT_EQ(text(result->getMapName()), "Ember Woods");
    EXPECT_EQ(text(result->getStageName()), "Hollow");

    // The asserted count guards the index access below; a shorter list ends the test here instead
    // of reading past the end.
    ASSERT_EQ(result->getTimeLimitProgress()->count(), 2u);
    auto* progress = result->getTimeLimitProgress()->objectAtIndexAs<ZyActivityProgressData>(0);
    EXPECT_EQ(progress->getMapId(), 900);
    EXPECT_TRUE(progress->isBattlePassed(2));

    ASSERT_EQ(result->getNewCards()->count(), 2u);
    // The two new cards must come out as different kinds, a pet first and then equipment. The null
    // checks stop the test before either pointer is used.
    auto* pet = result->getNewCards()->objectAtIndexAs<ZyPetData>(0);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->getPetLevel(), 5);
    auto* equip = result->getNewCards()->objectAtIndexAs<ZyEquipData>(1);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(text(equip->getPetId()), "e9");
}

TEST(ZyBattleSuccessData, NamesAndStepsTable) {
    struct Case {
        const char* answer;
        // Whether the map list is installed before the answer is loaded.
        bool mapList;
        const char* mapName;
        const char* stageName;
        int principalMapStep;
    };
    // Rows two and three show the two sources apart. battle_unknown_map finds its map name in the
    // list but no stage, while battle_map without a list loses both names and still keeps its
    // steps. battle_mistyped loads successfully and leaves names, steps and lists empty.
    const Case cases[] = {
        // An activity names itself even though map 3 is in the map list.
        {"battle_activity", true, "Weekend Rush", "Stage A", 0},
        {"battle_unknown_map", true, "Ember Woods", "<null>", 0},
        {"battle_map", false, "<null>", "<null>", 3},
        {"battle_mistyped", true, "<null>", "<null>", 0},
    };
    for (const Case& c : cases) {
        // A new Rig for each row matters: the third row expects no map list although the first two
        // installed one.
        engine::test::Rig rig;
        SCOPED_TRACE(c.answer);
        if (c.mapList) installMapInfo();
        ZyBattleSuccessData* result = ZyBattleSuccessData::create();
        ASSERT_TRUE(result->loadData(answer(c.answer)));
        EXPECT_EQ(text(result->getMapName()), c.mapName);
        EXPECT_EQ(text(result->getStageName()), c.stageName);
        EXPECT_EQ(result->getPrincipalMapStep(), c.principalMapStep);
        // The position step goes with the map step: battle_map has 3 and 4, the other rows have 0
        // and 0.
        EXPECT_EQ(result->getPrincipalPositionStep(), c.principalMapStep ? 4 : 0);
        // The name is wrapped in std::string because comparing two const char* values would
        // compare addresses, not text.
        if (std::string(c.answer) == "battle_mistyped") {
            EXPECT_EQ(result->getNewCards()->count(), 0u);
            EXPECT_EQ(result->getTimeLimitProgress()->count(), 0u);
        }
    }
}

TEST(ZyBattleReward, CollectsCoinsAndCards) {
    engine::test::Rig rig;
    ZyBattleReward* reward = ZyBattleReward::create();
    EXPECT_EQ(reward->getCoins(), 0);
    EXPECT_EQ(reward->getCards()->count(), 0u);
    reward->addCoins(35);
    reward->addCoins(5);
    reward->addCard(ZyCardData::create());
    // A null card is dropped, so the count below is 1 after two calls.
    reward->addCard(nullptr);
    EXPECT_EQ(reward->getCoins(), 40);
    EXPECT_EQ(reward->getCards()->count(), 1u);
    // Absurd drops stop at the int range.
    reward->addCoins(2147483647);
    // The plain sum would be 40 + 2147483647 = 2147483687, which an int cannot hold, so the total
    // stays at the maximum.
    EXPECT_EQ(reward->getCoins(), 2147483647);
    // Starting below zero is what makes the next addition leave the range: -5 + -2147483648 is too
    // small for an int. From the previous total the sum would be just -1.
    reward->setCoins(-5);
    reward->addCoins(-2147483647 - 1);
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int
    // literal.
    EXPECT_EQ(reward->getCoins(), -2147483647 - 1);
}

TEST(ZyReinforceSuccessData, CardByKindAndCounts) {
    engine::test::Rig rig;
    ZyReinforceSuccessData* result = ZyReinforceSuccessData::create();
    ASSERT_TRUE(result->loadData(answer("reinforce")));
    // The assertion covers both a missing card and one of the wrong kind, so getCard() can be
    // followed below.
    ASSERT_NE(dynamic_cast<ZyEquipData*>(result->getCard()), nullptr);
    EXPECT_EQ(text(result->getCard()->getPetId()), "e1");
    EXPECT_EQ(result->getSuccessType(), 2);
    EXPECT_EQ(result->getSkillLevelUp(), 1);

    // An answer without a card has nothing to put in the old card's place.
    for (const char* body :
         {"{}", R"({"pet_info": {}, "successfulType": 2})", R"({"pet_info": "301"})"}) {
        // A new object for each body, so a null card cannot depend on an earlier load. The bodies
        // have no pet_info, an empty one and one that is a string; a successfulType of 2 does not
        // rescue the second.
        ZyReinforceSuccessData* empty = ZyReinforceSuccessData::create();
        EXPECT_FALSE(empty->loadData(testjson::parse(body))) << body;
        EXPECT_EQ(empty->getCard(), nullptr) << body;
    }
}
