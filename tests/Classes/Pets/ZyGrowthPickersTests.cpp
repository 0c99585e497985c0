// The two target pickers of card growth: what a pick opens, and the picks they refuse.
#include <gtest/gtest.h>

#include <string>

#include "GrowthRig.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyReinforcePet.h"
#include "Pets/ZyReinforcePetDetail.h"

namespace {
using testgrowth::grower;
using testpets::Bag;

// Gives null when the top layer is of another type, so a test can assert on the result to prove
// which screen opened.
template <class T>
T* topAs(testgrowth::GrowthRig& r) {
    return dynamic_cast<T*>(r.navigation()->getTopLayer());
}
}  // namespace

TEST(ZyGrowthPickers, AReinforcementPickOpensTheScreenUnlessTheCardIsDone) {
    testgrowth::GrowthRig r;
    r.handBook(
        R"([{"pet_conf_id": 157, "pet_max_lev": 30}, {"pet_conf_id": 171, "pet_max_lev": 20}])");
    Bag bag;
    // Card 1 is at level 5 of 30 and has room to grow. Card 2 is type 6 and stands at 20 of 20,
    // the pick that must be refused.
    bag.add(grower("1", 157, 5, 30)).add(grower("2", 171, 20, 20).type(6));
    bag.install();
    ZyReinforcePet* picker = ZyReinforcePet::create();
    r.show(picker);
    EXPECT_EQ(r.navigation()->getBottomBorder()->getTitleLabel()->getString(), "Ds166");
    ZyAllPetList* grid = picker->getPetList();
    EXPECT_EQ(grid->getContentType(), kPetListReinforceTarget);
    // A type-6 pet at its handbook's top level stays where it is.
    r.tapCell(grid, testpets::PetScreenRig::cellOf(grid, testpets::card("2"))->getIdx());
    r.settle();
    // The refused card is tapped first, while the picker is still on top. A screen opened by
    // mistake would show here before the valid pick is made.
    EXPECT_EQ(r.navigation()->getTopLayer(), picker);
    r.tapCell(grid, testpets::PetScreenRig::cellOf(grid, testpets::card("1"))->getIdx());
    r.settle();
    auto* detail = topAs<ZyReinforcePetDetail>(r);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getCurrentPetData(), testpets::card("1"));
    // The screen keeps a link to the picker that opened it, and the chosen card is also stored in
    // the player data, so both must agree with the pick.
    EXPECT_EQ(detail->getReinforcePetList(), picker);
    EXPECT_EQ(ZyDataManager::sharedInstance()->getPlayerData()->getReinforceTarget(),
              testpets::card("1"));
}

TEST(ZyGrowthPickers, AnEvolutionPickOpensTheScreenWithTheCardsEntry) {
    testgrowth::GrowthRig r;
    r.handBook(R"([{"pet_conf_id": 157, "pet_name": "Sprout", "pet_looks": 157},
                   {"pet_conf_id": 158, "pet_name": "Ember", "pet_looks": 158},
                   {"pet_conf_id": 159, "pet_name": "Great Sprout", "pet_looks": 159},
                   {"pet_conf_id": 170, "pet_name": "Brook", "pet_looks": 170}])");
    // Both forms have an evolution entry. Card 2 is therefore missing from the grid because of its
    // type 5 and not for want of an entry.
    r.evolutions(R"({"157": {"evolve_out": 159, "evolve_material": [158]},
                     "170": {"evolve_out": 159, "evolve_material": [158]}})");
    Bag bag;
    // Card 1 is at its top level of 30, while card 2 is a type-5 card at 5 of 20.
    bag.add(grower("1", 157, 30, 30)).add(grower("2", 170, 5, 20).type(5));
    bag.install();
    ZyEvolvePet* picker = ZyEvolvePet::create();
    r.show(picker);
    ZyAllPetList* grid = picker->getPetList();
    EXPECT_EQ(grid->getContentType(), kPetListEvolveTarget);
    EXPECT_EQ(r.navigation()->getBottomBorder()->getCaptionLabel()->getString(), "Ds2");
    EXPECT_EQ(testpets::PetScreenRig::cellOf(grid, testpets::card("2")), nullptr)
        << "a material pet is not offered";
    r.tapCell(grid, testpets::PetScreenRig::cellOf(grid, testpets::card("1"))->getIdx());
    r.settle();
    auto* detail = topAs<ZyEvolutionDetail>(r);
    ASSERT_NE(detail, nullptr);
    ZyEvolutionNode* form = detail->getEvolutionForm();
    EXPECT_EQ(form->getCurrentPetData(), testpets::card("1"));
    // The entry is checked before its result card is read, since a form whose card has no entry
    // would give null here and end the run instead of failing the test.
    ASSERT_NE(form->getEvolveData(), nullptr);
    EXPECT_EQ(form->getEvolveData()->getResultCard()->getPetConfId(), 159);
    EXPECT_EQ(r.navigation()->getBottomBorder()->getTitleLabel()->getString(), "Ds137");
}
