// Store products, reward bundles, treasure boxes and gift-code rewards.
#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/ZyRewardData.h"
#include "engine/test/Rig.h"

namespace {
using testjson::answer;
using testjson::text;
}  // namespace

TEST(ZyCDKeyRewardData, CardsByIdWithTheirLevels) {
    engine::test::Rig rig;
    ZyCDKeyRewardData* reward = ZyCDKeyRewardData::create();
    ASSERT_TRUE(reward->loadData(answer("cdkey")));
    EXPECT_EQ(reward->getCoin(), 100);
    EXPECT_EQ(reward->getMStone(), 20);
    EXPECT_EQ(reward->getHelpPoint(), 5);
    EXPECT_EQ(reward->getCardCount(), 2);
    // getCardCount() and the list are checked separately; the list's own count is what makes
    // indexes 0 and 1 valid.
    ASSERT_EQ(reward->getCards()->count(), 2u);
    auto* pet = reward->getCards()->objectAtIndexAs<ZyPetData>(0);
    auto* equip = reward->getCards()->objectAtIndexAs<ZyEquipData>(1);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(text(pet->getPetName()), "Ember Fox");
    EXPECT_EQ(pet->getPetLevel(), 1);  // level 0 means 1
    EXPECT_EQ(text(equip->getPetName()), "Tide Charm");
    EXPECT_EQ(equip->getPetLevel(), 7);
    // The featured card is held apart from the list: its name matches neither of the two cards
    // above.
    ASSERT_NE(dynamic_cast<ZyEquipData*>(reward->getFeaturedCard()), nullptr);
    EXPECT_EQ(text(reward->getFeaturedCard()->getPetName()), "Leaf Charm");

    ZyCDKeyRewardData* sparse = ZyCDKeyRewardData::create();
    ASSERT_TRUE(sparse->loadData(answer("cdkey_sparse")));
    EXPECT_EQ(sparse->getCoin(), 0);
    ASSERT_EQ(sparse->getCards()->count(), 1u);
    auto* blank = sparse->getCards()->objectAtIndexAs<ZyCardData>(0);
    EXPECT_EQ(blank->getPetConfId(), 0);  // "pet_info" lacks it: an empty card, level 1
    EXPECT_EQ(blank->getPetLevel(), 1);
    // Callers have to expect a null featured card even when the load succeeded.
    EXPECT_EQ(sparse->getFeaturedCard(), nullptr);
    // Even a bare JSON string loads as true, so the return value does not tell whether the answer
    // held a reward.
    EXPECT_TRUE(ZyCDKeyRewardData::create()->loadData(testjson::parse("\"x\"")));
}

TEST(ZyCDKeyRewardData, AnIdGrantedAgainCopiesItsCardInsteadOfReadingItAgain) {
    engine::test::Rig rig;
    // Two large entries granted 3,000 times: each is read once, and the copies share its texts
    // and lists, so the cost grows with the answer rather than with ids times entry.
    Json::Value rewards;
    // One 2,000-entry array serves as the pet's evolve_list and as the equipment's exclusive list.
    Json::Value evolve(Json::arrayValue);
    for (int i = 0; i < 2000; ++i) evolve.append(i);
    // The pet_info keys are ids written as text, while the "pet" array below holds them as
    // numbers; the loader has to match the two.
    rewards["pet_info"]["7"]["pet_conf_id"] = 7;
    rewards["pet_info"]["7"]["pet_name"] = std::string(5000, 'n');
    rewards["pet_info"]["7"]["evolve_list"] = evolve;
    rewards["pet_info"]["20001"]["pet_conf_id"] = 20001;
    rewards["pet_info"]["20001"]["exclusive"] = evolve;
    for (int i = 0; i < 3000; ++i) {
        // Indexes 0 and 1 of each group of three get the pet and index 2 the equipment, which
        // makes 2,000 pets and 1,000 pieces of equipment.
        rewards["pet"].append(i % 3 == 2 ? 20001 : 7);
        // petlevel runs parallel to pet: the level at index i belongs to the id at index i.
        rewards["petlevel"].append(i % 50);
    }
    ZyCDKeyRewardData* reward = ZyCDKeyRewardData::create();
    ASSERT_TRUE(reward->loadData(rewards));
    ASSERT_EQ(reward->getCards()->count(), 3000u);
    // Indexes 0 and 2 are the first card of each kind; the loop compares the later ones with them.
    auto* pet = reward->getCards()->objectAtIndexAs<ZyPetData>(0);
    auto* equip = reward->getCards()->objectAtIndexAs<ZyEquipData>(2);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(equip, nullptr);
    for (unsigned i = 0; i < 3000; ++i) {
        auto* card = reward->getCards()->objectAtIndexAs<ZyCardData>(i);
        const bool isEquip = i % 3 == 2;
        ASSERT_EQ(dynamic_cast<ZyEquipData*>(card) != nullptr, isEquip) << i;
        EXPECT_EQ(card->getPetConfId(), isEquip ? 20001 : 7);
        // Level 0 is raised to 1: index 49 gives 49, index 50 gives 1 and index 51 gives 1 as
        // well.
        EXPECT_EQ(card->getPetLevel(), i % 50 == 0 ? 1 : static_cast<int>(i % 50));
        // The cast gives both branches a common type; pointers to two sibling classes cannot be
        // mixed in one conditional expression.
        const ZyCardData* first = isEquip ? static_cast<ZyCardData*>(equip) : pet;
        // This compares the text objects themselves, not their characters, so a second text with
        // the same content would fail.
        EXPECT_EQ(card->getPetName(), first->getPetName());
        EXPECT_EQ(card->getEvolveList(), first->getEvolveList());
        if (isEquip) {
            // getExclusiveList() returns a reference, so equal addresses prove that both cards use
            // one list.
            EXPECT_EQ(&static_cast<ZyEquipData*>(card)->getExclusiveList(),
                      &equip->getExclusiveList());
        }
    }
    // As the cards share these objects, checking the content once for each kind is enough.
    EXPECT_EQ(text(pet->getPetName()), std::string(5000, 'n'));
    EXPECT_EQ(pet->getEvolveList()->count(), 2000u);
    EXPECT_EQ(equip->getExclusiveList().size(), 2000u);
}

TEST(ZyMaterialData, ProductTable) {
    engine::test::Rig rig;
    ZyMaterialData* product = ZyMaterialData::create();
    ASSERT_TRUE(product->loadData(answer("material")));
    EXPECT_EQ(product->getProductId(), 20002);
    EXPECT_EQ(product->getProductName(), nullptr);  // only a JSON text is a name
    EXPECT_EQ(product->getProductMStone(), 6);
    EXPECT_EQ(product->getProductNum(), 3);
    ASSERT_NE(dynamic_cast<ZyPetData*>(product->getCard()), nullptr);
    // The product id 20002 and the card id 12 are separate values, and the card is a pet.
    EXPECT_EQ(product->getCard()->getPetConfId(), 12);

    ZyMaterialData* named = ZyMaterialData::create();
    ASSERT_TRUE(named->loadData(answer("material_named")));
    EXPECT_EQ(text(named->getProductName()), "Bag");
    // A product can load without a card, so getCard() needs a null check.
    EXPECT_EQ(named->getCard(), nullptr);
    EXPECT_EQ(named->getProductMStone(), 0);
}

TEST(ZyTreasureData, DefaultsAndCardReplacement) {
    engine::test::Rig rig;
    ZyTreasureData* bundle = ZyTreasureData::create();
    EXPECT_EQ(bundle->getCoin(), 0);
    EXPECT_EQ(bundle->getTimes(), 0);
    // A new bundle already has an empty list, so getPets() can be followed before anything is set.
    EXPECT_EQ(bundle->getPets()->count(), 0u);
    engine::Array* cards = engine::Array::create();
    cards->addObject(ZyPetData::create());
    cards->addObject(ZyEquipData::create());
    bundle->setPets(cards);
    EXPECT_EQ(bundle->getPets()->count(), 2u);
    // setPets() takes the cards over into the bundle's own array; the caller's array is not the
    // one handed back.
    EXPECT_NE(bundle->getPets(), cards);
    // Passing null empties the list but does not make getPets() null, as the next line relies on.
    bundle->setPets(nullptr);
    EXPECT_EQ(bundle->getPets()->count(), 0u);
    EXPECT_TRUE(rig.messageBoxes().empty());

    ZyTreasureBoxData* box = ZyTreasureBoxData::create();
    EXPECT_TRUE(box->loadData(testjson::parse(R"({"box_map_id": 3})")));
    EXPECT_EQ(box->getMapId(), 0);
    EXPECT_EQ(box->getPositionId(), 0);
    EXPECT_FALSE(box->isOpened());
    // The last three values do not share one default: they start at 0, 1 and 2.
    EXPECT_EQ(box->getFourth(), 0);
    EXPECT_EQ(box->getFifth(), 1);
    EXPECT_EQ(box->getSixth(), 2);
}
