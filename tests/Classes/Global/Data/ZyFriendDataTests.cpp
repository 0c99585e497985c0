// Friends and helpers: the person's fields and the leader pet with its fitted equipment.
#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/ZyFriendData.h"
#include "engine/test/Rig.h"

namespace {
using testjson::answer;
using testjson::text;
}  // namespace

// Loads one helper answer and follows it from the person's own fields down to the leader pet and
// the equipment in its two slots. Times and ids are compared as text, levels and kinds as numbers.
TEST(ZyFriendData, HelperWithTheFirstTwoEquipmentCards) {
    engine::test::Rig rig;
    ZyFriendData* helper = ZyFriendData::create();
    ASSERT_TRUE(helper->loadData(answer("helper")));
    EXPECT_EQ(text(helper->getUserId()), "u-77");
    EXPECT_EQ(text(helper->getLastLogin()), "1767600000");
    EXPECT_EQ(text(helper->getRoleId()), "555");
    EXPECT_EQ(text(helper->getNickName()), "Bob");
    EXPECT_EQ(helper->getRoleLevel(), 32);
    EXPECT_TRUE(helper->hasHelped());
    EXPECT_EQ(helper->getHelpType(), 2);
    EXPECT_EQ(helper->getListKind(), 4);

    ZyPetData* pet = helper->getLeaderPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->getPetConfId(), 157);
    // Both slots are asserted first because the lines below dereference them.
    ASSERT_NE(pet->getEquipData(0), nullptr);
    ASSERT_NE(pet->getEquipData(1), nullptr);
    EXPECT_EQ(text(pet->getEquipData(0)->getPetId()), "e2");  // the third entry is not fitted
    EXPECT_EQ(text(pet->getEquipData(1)->getPetId()), "e1");
    // The slot's id text and its linked card are read through separate getters, and both must name
    // e2.
    EXPECT_EQ(text(pet->getEquipID(0)), "e2");
    EXPECT_EQ(pet->getEquipHpIncrease(), 30);
    EXPECT_EQ(pet->getTotalHP(), 1300);
    // "pet_profer" 245 names slot 1: its water card gives the secondary element.
    EXPECT_EQ(pet->getSubPropertySlot(), 1);
    EXPECT_EQ(pet->getPetSubProperty(), kPetPropertyWater);
}

// Loading succeeds even when fields are absent or of the wrong type, so a true return does not
// promise usable data. The fallbacks differ by field: the two ids are null, the last login is the
// text "0", the level is 0 and the help type is -1.
TEST(ZyFriendData, MissingAndMistypedFieldsKeepTheirDefaults) {
    engine::test::Rig rig;
    ZyFriendData* person = ZyFriendData::create();
    ASSERT_TRUE(person->loadData(answer("friend_mistyped")));
    EXPECT_EQ(person->getUserId(), nullptr);
    EXPECT_EQ(text(person->getLastLogin()), "0");
    EXPECT_EQ(person->getRoleId(), nullptr);
    EXPECT_EQ(person->getRoleLevel(), 0);
    EXPECT_FALSE(person->hasHelped());
    EXPECT_EQ(person->getHelpType(), -1);
    EXPECT_EQ(person->getLeaderPet(), nullptr);  // not an array

    ZyFriendData* bare = ZyFriendData::create();
    ASSERT_TRUE(bare->loadData(answer("friend_bare_leader")));
    // A leader entry without details still produces a pet, with configuration id 0 and an empty
    // first slot, so callers cannot take a non-null leader as a filled one.
    ASSERT_NE(bare->getLeaderPet(), nullptr);
    EXPECT_EQ(bare->getLeaderPet()->getPetConfId(), 0);
    EXPECT_FALSE(bare->getLeaderPet()->hasEquip(0));
    EXPECT_EQ(text(bare->getLeaderPet()->getEquipID(0)), "");
    // An empty array in place of the expected object is accepted too.
    EXPECT_TRUE(ZyFriendData::create()->loadData(testjson::parse("[]")));
}
