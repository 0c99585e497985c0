// Fitting and taking off equipment: both cards' links stay right whichever hands a piece leaves.
#include "Pets/ZyPetEquipment.h"

#include <gtest/gtest.h>

#include "../PetFixture.h"
#include "engine/test/Rig.h"

using testpets::Bag;
using testpets::Card;

TEST(ZyPetEquipment, APieceHasOneWearerAndItsWearerHoldsIt) {
    engine::test::Rig rig;
    Bag()
        .add(Card::pet("1", 170).slots(2).wears(0, "11").element(0))
        .add(Card::pet("2", 171).slots(2).wears(0, "12"))
        .add(Card::equip("11", 10030).element(2))
        .add(Card::equip("12", 10031).element(1))
        .add(Card::equip("13", 10032))
        .install();
    ZyPetData* one = testpets::pet("1");
    ZyPetData* two = testpets::pet("2");
    ZyEquipData* e11 = testpets::equip("11");
    ZyEquipData* e12 = testpets::equip("12");
    ZyEquipData* e13 = testpets::equip("13");

    // Into a taken slot: the old piece is worn by no one.
    EXPECT_TRUE(ZyPetEquipment::fit(one, 0, e13, false));
    EXPECT_EQ(one->getEquipData(0), e13);
    EXPECT_EQ(e13->getWearer(), one);
    EXPECT_EQ(e11->getWearer(), nullptr);
    // A piece another pet wears leaves it; with the flag it gives the sub-element.
    EXPECT_TRUE(ZyPetEquipment::fit(one, 1, e12, true));
    EXPECT_EQ(two->getEquipData(0), nullptr);
    EXPECT_EQ(e12->getWearer(), one);
    EXPECT_EQ(one->getSubPropertySlot(), 1);
    EXPECT_EQ(one->getPetSubProperty(), e12->getPetProperty());
    // Moved to the pet's other slot, it leaves the first.
    EXPECT_TRUE(ZyPetEquipment::fit(one, 0, e12, false));
    EXPECT_EQ(one->getEquipData(1), nullptr);
    EXPECT_EQ(one->getEquipData(0), e12);
    EXPECT_EQ(e13->getWearer(), nullptr);
    EXPECT_EQ(e12->getWearer(), one);
    // None empties the slot; a slot other than 0 and 1 changes nothing.
    EXPECT_FALSE(ZyPetEquipment::fit(one, 2, e11, false));
    EXPECT_FALSE(ZyPetEquipment::fit(nullptr, 0, e11, false));
    EXPECT_EQ(e11->getWearer(), nullptr);
    EXPECT_TRUE(ZyPetEquipment::fit(one, 0, nullptr, false));
    EXPECT_FALSE(one->hasEquip(0));
    EXPECT_EQ(e12->getWearer(), nullptr);

    // Taking off names the former wearer and empties its slot.
    ZyPetEquipment::fit(two, 1, e11, false);
    EXPECT_EQ(ZyPetEquipment::takeOff(e11), two);
    EXPECT_FALSE(two->hasEquip(1));
    EXPECT_EQ(e11->getWearer(), nullptr);
    EXPECT_EQ(ZyPetEquipment::takeOff(e11), nullptr);
    EXPECT_EQ(ZyPetEquipment::takeOff(nullptr), nullptr);
}
