// Evolution entries: materials and results looked up in the handbook.
#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/ZyEvolveData.h"
#include "Global/Utils/CommonFunctions.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/test/Rig.h"

namespace {
using testjson::answer;
using testjson::text;
// The fixture has to be in the document path before the shared helper reads it, so the two calls
// cannot be swapped. Material and result cards take their names and looks from this handbook: a
// test that skips the helper gets an empty material list and a null result card from the same
// answer.
void installHandBook() {
    testjson::installFixture("Global/Data/petHandBook", getDocumentPath() + "petHandBook");
    ZyPetHandBookHelper::sharedInstance()->readPetHandBook();
}
}  // namespace

TEST(ZyEvolveData, MaterialsTheHandbookKnows) {
    engine::test::Rig rig;
    installHandBook();
    ZyEvolveData* evolve = ZyEvolveData::create();
    // An assertion rather than an expectation, since all later checks read what this call filled
    // in.
    ASSERT_TRUE(evolve->loadData(answer("evolve_ok"), 11));
    ASSERT_EQ(evolve->getMaterials()->count(), 3u);  // 77 is not in the handbook
    struct Case {
        int id, looks, property, subProperty, startLevel;
        const char* name;
    };
    const Case cases[] = {
        {12, 12, 1, 2, 2, "Pebble"},
        {13, 99, 0, -1, 0, "Boulder"},
        {1, 1, 2, -1, 0, "Sprout"},
    };
    // Materials are compared by position, so the list must keep the order 12, 13, 1, with the
    // unknown 77 leaving no gap. Looks are checked apart from the id because they can differ:
    // Boulder is 13 but has looks 99.
    for (unsigned i = 0; i < 3; ++i) {
        auto* m = evolve->getMaterials()->objectAtIndexAs<ZyEvolveMaterialData>(i);
        const Case& c = cases[i];
        EXPECT_EQ(m->getSourceConfId(), 11);
        EXPECT_EQ(m->getMaterialConfId(), c.id);
        EXPECT_EQ(m->getPetLooks(), c.looks) << c.id;
        EXPECT_EQ(m->getPetProperty(), c.property) << c.id;
        EXPECT_EQ(m->getPetSubProperty(), c.subProperty) << c.id;
        EXPECT_EQ(m->getPetStartLev(), c.startLevel) << c.id;
        EXPECT_EQ(text(m->getPetName()), c.name);
    }
    EXPECT_TRUE(evolve->hasResult());
    ASSERT_NE(evolve->getResultCard(), nullptr);
    EXPECT_EQ(text(evolve->getResultCard()->getPetName()), "Boulder");
    EXPECT_TRUE(evolve->getResultCard()->isPetEvolveTop());
}

TEST(ZyEvolveData, ResultFallsBackToEntryOne) {
    struct Case {
        const char* answer;
        bool handBook;
        bool hasResult;
        const char* resultName;  // null: no result card
        bool equip;
    };
    const Case cases[] = {
        {"evolve_missing_out", true, true, "Sprout", false},
        {"evolve_none", true, false, "Sprout", false},
        {"evolve_equip", true, true, "Ring", true},
        {"evolve_ok", false, true, nullptr, false},
    };
    for (const Case& c : cases) {
        // A fresh rig for each row matters most to the last one, which expects no handbook
        // although the three rows before it installed one.
        engine::test::Rig rig;
        SCOPED_TRACE(c.answer);
        if (c.handBook) installHandBook();
        ZyEvolveData* evolve = ZyEvolveData::create();
        ASSERT_TRUE(evolve->loadData(answer(c.answer), 5));
        // Having a result and having a result card are separate facts. "evolve_none" reports no
        // result yet still carries the Sprout card, while "evolve_ok" without a handbook reports a
        // result but has no card.
        EXPECT_EQ(evolve->hasResult(), c.hasResult);
        if (!c.resultName) {
            EXPECT_EQ(evolve->getResultCard(), nullptr);
            EXPECT_EQ(evolve->getMaterials()->count(), 0u);
            // Leaves before the card is dereferenced below, as it is null in this row.
            continue;
        }
        ASSERT_NE(evolve->getResultCard(), nullptr);
        EXPECT_EQ(text(evolve->getResultCard()->getPetName()), c.resultName);
        // Compares the card's real class with the row in both directions: Ring must be a
        // ZyEquipData, and the Sprout cards must not be.
        EXPECT_EQ(dynamic_cast<ZyEquipData*>(evolve->getResultCard()) != nullptr, c.equip);
    }
}
