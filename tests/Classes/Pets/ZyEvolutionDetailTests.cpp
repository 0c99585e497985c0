// The evolution screen: the marks of the material slots, the checks in their order, the price
// shown and taken, the material cards chosen and used up, the evolved card in the old one's
// teams, bag place and equipment, its detail, and the activity row it came from.
#include "Pets/ZyEvolutionDetail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/Data/ZyPlayerData.h"
#include "GrowthRig.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyPetInfoDetail.h"

namespace {

using testgrowth::grower;
using testpets::Bag;
using testpets::Card;

// 157 evolves into 159 with its own skill, 160 into 777 whose head is missing; 158 and 170
// are materials.
const char kHandBook[] = R"([
    {"pet_conf_id": 157, "pet_name": "Sprout", "pet_looks": 157, "pet_profer": 3,
     "pet_max_lev": 30, "skill": 1},
    {"pet_conf_id": 158, "pet_name": "Ember", "pet_looks": 158, "pet_profer": 2,
     "pet_start_lev": 2},
    {"pet_conf_id": 159, "pet_name": "Great Sprout", "pet_looks": 159, "pet_profer": 33,
     "pet_max_lev": 50, "skill": 1, "pet_hp": 500, "pet_hp_max": 2500},
    {"pet_conf_id": 160, "pet_name": "Dawn", "pet_looks": 160, "pet_max_lev": 20, "skill": 2},
    {"pet_conf_id": 170, "pet_name": "Brook", "pet_looks": 170, "pet_profer": 1},
    {"pet_conf_id": 171, "pet_name": "Thorn", "pet_looks": 171, "pet_max_lev": 20, "skill": 2},
    {"pet_conf_id": 777, "pet_name": "Hidden", "pet_looks": 777, "pet_max_lev": 20}])";

// Order matters here: the constructor loads the tables, the test then installs its bag, and open
// comes last. The form pointer stays null until open sets it, and text, visible, blinks and start
// all use it without a check.
struct EvolutionRig : testgrowth::GrowthRig {
    ZyNavigationController* controller = nullptr;
    ZyEvolutionDetail* detail = nullptr;
    ZyEvolutionNode* form = nullptr;

    // The entry of 171 lists a material but no evolve_out, which gives the checks a card that has
    // an entry yet nothing to become. Tests needing another table call evolutions again before
    // open.
    EvolutionRig() {
        skills();
        handBook(kHandBook);
        evolutions(R"({"157": {"evolve_out": 159, "evolve_material": [158, 158, 170]},
                       "160": {"evolve_out": 777, "evolve_material": [158]},
                       "170": {"evolve_out": 171, "evolve_material": [158, 158]},
                       "171": {"evolve_material": [158]}})");
    }
    // The screen as the pickers open it, pushed over a list.
    ZyEvolutionDetail* open(const std::string& cardId) {
        // The plain layer at the bottom gives the screen something to go back to, so a test can
        // tell that the evolution screen was left by finding one layer remaining.
        controller = show(ZyLayer::create());
        detail = ZyEvolutionDetail::create();
        ZyCardData* card = testpets::card(cardId);
        detail->setCurrentPetData(card);
        // A card without an entry in the evolution table leaves the evolve data unset.
        if (ZyEvolveData* entry = ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo(
                card->getPetConfId()))
            detail->setEvolveData(entry);
        controller->pushLayer(detail, kZyAnimationHorizontal, 5);
        // The push is animated, so the form is fetched and used after the screen has settled.
        settle();
        form = detail->getEvolutionForm();
        return detail;
    }
    std::string text(int tag) const {
        ZyLabel* label = form->getLayoutLabel(tag);
        return label ? label->getString() : "<none>";
    }
    // A node that does not exist counts as not visible, so a false result does not prove that the
    // node was built and then hidden.
    bool visible(int tag) const {
        engine::Node* node = form->getLayoutNode(tag);
        return node && node->isVisible();
    }
    // Any running action counts as blinking. This works as long as the nodes asked about have no
    // other action going once the screen has settled.
    bool blinks(int tag) const {
        engine::Node* node = form->getLayoutNode(tag);
        return node && node->numberOfRunningActions() > 0;
    }
    // The two frames after the tap let its outcome, a dialog or a request, appear before the test
    // looks for it.
    void start() {
        tapButton(form->getStartButton());
        rig.stepFrames(2);
    }
    // An answer of the evolved card of that id and configuration id.
    static Json::Value answer(const Card& card) {
        Json::Value body;
        body["result"] = true;
        body["pet_info"] = card.json;
        return body;
    }
};

}  // namespace

// Entries of the same pet share one stock, and the n-th of them needs n usable cards. With cards
// 11 and 12 owned and 12 in the team, one 158 is usable: slot 0 is open and slot 1 is covered.
TEST(ZyEvolutionDetail, SlotsCountWhatIsOwnedAndWhatMayNotBeUsed) {
    struct Case {
        const char* name;
        Bag bag;
        const char* card;
        std::vector<bool> covered;  // slots 1..3 of 157's entry [158, 158, 170]
        // The mark explains a covered slot whose cards are owned but held back. With three owned
        // and one in the team, two are still usable, so neither slot carries it.
        std::vector<bool> inTeam;
        // The count shown is of all cards owned, team members included, and is repeated in each
        // slot of the same pet. That is why slot 1 can read "2" and still be covered.
        std::vector<std::string> owned;
        bool enough;
    };
    // pets(2, 158, 11) adds two cards of 158 with the ids 11 and 12, so team(0, {"12"}) holds back
    // the second of them.
    const Case cases[] = {
        {"two owned, one in the team",
         Bag().add(grower("1", 157, 30, 30)).pets(2, 158, 11).pets(1, 170, 21).team(0, {"12"}),
         "1",
         {false, true, false},
         {false, true, false},
         {"2", "2", "1"},
         false},
        {"three owned, one in the team",
         Bag().add(grower("1", 157, 30, 30)).pets(3, 158, 11).pets(1, 170, 21).team(0, {"12"}),
         "1",
         {false, false, false},
         {false, false, false},
         {"3", "3", "1"},
         true},
        {"none of one",
         Bag().add(grower("1", 157, 30, 30)).pets(2, 158, 11),
         "1",
         {false, false, true},
         {false, false, false},
         {"2", "2", "0"},
         false},
        {"only one for two entries",
         Bag().add(grower("1", 157, 30, 30)).pets(1, 158, 11).pets(1, 170, 21),
         "1",
         {false, true, false},
         {false, false, false},
         {"1", "1", "1"},
         false},
    };
    for (const Case& c : cases) {
        EvolutionRig r;
        // The coins far exceed the price and the card is at level 30 of 30, so the materials alone
        // decide what the start button does.
        c.bag.install()->setRoleGil(100000);
        r.open(c.card);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.form->isSlotCovered(i), c.covered[static_cast<size_t>(i)]) << c.name << i;
            EXPECT_EQ(r.visible(ZyEvolutionNode::kTagFirstInTeam + i),
                      c.inTeam[static_cast<size_t>(i)])
                << c.name << i;
            // Slot tags run in pairs and the count is the second of each: slot 2 has its count at
            // kTagFirstSlot + 5. The label and team mark tags go up by one per slot.
            EXPECT_EQ(r.text(ZyEvolutionNode::kTagFirstSlot + 2 * i + 1),
                      c.owned[static_cast<size_t>(i)])
                << c.name << i;
            // A slot lacking its card blinks its count and its label.
            const bool lacking =
                c.covered[static_cast<size_t>(i)] && !c.inTeam[static_cast<size_t>(i)];
            // A slot covered because of a team member must stay still. In the first case slot 1 is
            // covered but marked, so it does not blink; in the last case it is covered for want of
            // a second 158 and does.
            EXPECT_EQ(r.blinks(ZyEvolutionNode::kTagFirstSlotLabel + i), lacking) << c.name << i;
        }
        // 157 has three entries, so the last two of the five slots stay covered, with label and
        // count hidden.
        for (int i = 3; i < 5; ++i) {
            EXPECT_TRUE(r.form->isSlotCovered(i)) << c.name << ": no entry";
            EXPECT_FALSE(r.visible(ZyEvolutionNode::kTagFirstSlotLabel + i)) << c.name;
            EXPECT_FALSE(r.visible(ZyEvolutionNode::kTagFirstSlot + 2 * i + 1)) << c.name;
        }
        EXPECT_EQ(r.form->hasEnoughMaterials(), c.enough) << c.name;
        r.start();
        if (!c.enough) {
            // The start button must agree with the marks: one covered slot is enough to stop the
            // request. Dialog texts begin with their id, so comparing the first five characters is
            // enough.
            ASSERT_EQ(r.dialogs().size(), 1u) << c.name;
            EXPECT_EQ(r.dialogs()[0].substr(0, 5), "Ds604") << c.name;
        } else {
            EXPECT_EQ(r.requestsOf("pet.evolve").size(), 1u) << c.name;
        }
    }
}

TEST(ZyEvolutionDetail, TheCardBeingEvolvedIsNeverItsOwnMaterial) {
    EvolutionRig r;
    // A 158 that evolves by eating a 158: the only one there is, itself, does not count.
    r.evolutions(R"({"158": {"evolve_out": 159, "evolve_material": [158]}})");
    Bag bag;
    bag.add(grower("1", 158, 30, 30));
    bag.install()->setRoleGil(100000);
    r.open("1");
    EXPECT_TRUE(r.form->isSlotCovered(0));
    // No team is set up here, so the mark comes from the card being the one on the screen. It
    // shares the mark of the current team's members.
    EXPECT_TRUE(r.visible(ZyEvolutionNode::kTagFirstInTeam)) << "marked as not to be used";
    r.start();
    ASSERT_EQ(r.dialogs().size(), 1u);
    EXPECT_EQ(r.dialogs()[0].substr(0, 5), "Ds604");

    // With a second one, that one goes.
    EvolutionRig again;
    // The entry has to be given again because the new rig's constructor loads the common table.
    again.evolutions(R"({"158": {"evolve_out": 159, "evolve_material": [158]}})");
    Bag more;
    more.add(grower("1", 158, 30, 30)).add(grower("2", 158, 1, 30));
    more.install()->setRoleGil(100000);
    again.open("1");
    EXPECT_FALSE(again.form->isSlotCovered(0));
    again.start();
    const std::vector<Json::Value> sent = again.requestsOf("pet.evolve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["s_id"], testjson::parse(R"(["2"])"));
}

// Only the current team's pets are off limits; a pet of another team is used only when no free
// one is left, and the player says yes to it first.
TEST(ZyEvolutionDetail, APetOfAnotherTeamIsTheLastChoiceAndAskedFor) {
    struct Case {
        const char* name;
        Bag bag;
        // The order of the ids counts as well: free cards come before those of another team, even
        // if they stand later in the bag.
        const char* sent;  // the material ids, once sent
        bool asked;
    };
    // 170 wants [158, 158]; team 0 is the current one.
    const Case cases[] = {
        {"free ones first, wherever they stand in the bag",
         Bag().add(grower("1", 170, 20, 20)).pets(4, 158, 11).team(0, {"11"}).team(2, {"12"}),
         R"(["13", "14"])", false},
        {"another team's pet when the free ones run out",
         Bag().add(grower("1", 170, 20, 20)).pets(3, 158, 11).team(0, {"11"}).team(2, {"12"}),
         R"(["13", "12"])", true},
    };
    // In the second case 11 is in the current team and drops out, 13 is free and goes first, and
    // 12 from team 2 fills the second entry. The price of 20 x 2 = 40 is covered by 1000 coins.
    for (const Case& c : cases) {
        EvolutionRig r;
        c.bag.install()->setRoleGil(1000);
        r.open("1");
        r.start();
        if (c.asked) {
            ASSERT_EQ(r.dialogs().size(), 1u) << c.name;
            EXPECT_EQ(r.dialogs()[0].substr(0, 6), "Ds9101") << c.name;
            EXPECT_TRUE(r.requestsOf("pet.evolve").empty()) << c.name << ": not before the yes";
            ASSERT_TRUE(r.press("Ds322")) << c.name;
        }
        // For the free cards this shows that nothing was asked; for the other case, that the
        // answer closed the question.
        EXPECT_TRUE(r.dialogs().empty()) << c.name;
        const std::vector<Json::Value> sent = r.requestsOf("pet.evolve");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0]["s_id"], testjson::parse(c.sent)) << c.name;
    }
}

TEST(ZyEvolutionDetail, ChecksComeInTheirOrder) {
    struct Case {
        const char* name;
        const char* conf;  // the card's configuration id
        // The first material is a 170 with id 21 and the rest are 158s from id 11 on. Two
        // materials therefore leave the second 158 missing, while three satisfy the entry.
        int level, coins, materials;
        const char* alert;  // nullptr: the request goes
    };
    // 157 at level 30 of 30 wants [158, 158, 170] and 90 coins; 160's result has no head.
    const Case cases[] = {
        {"no evolution", "171", 30, 100, 3, "Ds603"},
        {"unknown result", "160", 20, 0, 0, ""},
        {"coins short before all else", "157", 29, 86, 0, "Ds602"},  // 29 x 3 = 87
        {"materials before the level", "157", 29, 1000, 2, "Ds604"},
        {"the level", "157", 29, 1000, 3, "Ds605"},
        {"all there", "157", 30, 90, 3, nullptr},
    };
    // Several cases fail more than one check at once, and the alert shown tells which came first.
    // With 86 coins, level 29 and no materials, all three fail and Ds602 is reported. The unknown
    // result has neither coins nor materials, yet stops before either is mentioned.
    for (const Case& c : cases) {
        EvolutionRig r;
        Bag bag;
        bag.add(grower("1", std::stoi(c.conf), c.level, c.conf == std::string("157") ? 30 : 20));
        if (c.materials >= 1) bag.add(Card::pet("21", 170));
        for (int i = 1; i < c.materials; ++i) bag.add(Card::pet(std::to_string(10 + i), 158));
        bag.install()->setRoleGil(c.coins);
        r.open("1");
        r.start();
        const std::vector<Json::Value> sent = r.requestsOf("pet.evolve");
        // A null alert means the request is sent, while an empty one means nothing is sent and
        // nothing is said. The two must be told apart before the text is compared.
        if (!c.alert) {
            EXPECT_TRUE(r.dialogs().empty()) << c.name;
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0]["p_id"], "1");
            EXPECT_EQ(sent[0]["isExtraEvolve"], 0);
            // The ids follow the order of the entries [158, 158, 170], not that of the bag, where
            // 21 was added first.
            EXPECT_EQ(sent[0]["s_id"], testjson::parse(R"(["11", "12", "21"])"));
            continue;
        }
        EXPECT_TRUE(sent.empty()) << c.name;
        if (std::string(c.alert).empty()) {
            EXPECT_TRUE(r.dialogs().empty()) << c.name << ": stops without a word";
            continue;
        }
        ASSERT_EQ(r.dialogs().size(), 1u) << c.name;
        EXPECT_EQ(r.dialogs()[0].substr(0, 5), c.alert) << c.name;
    }
}

TEST(ZyEvolutionDetail, EvolvingPutsTheNewCardInPlaceAndTakesThePrice) {
    EvolutionRig r;
    Bag bag;
    // The card stands in two teams at different places and wears two pieces, so each link to it
    // has to be moved to the new card. Card 22 is in team 3, which leaves 21 as the free 170.
    bag.add(grower("1", 157, 30, 30).slots(2).wears(0, "31").wears(1, "32").subFromSlot(1))
        .add(Card::equip("31", 10030))
        .add(Card::equip("32", 10030).element(4))
        .pets(2, 158, 11)
        .add(Card::pet("21", 170))
        .add(Card::pet("22", 170))
        .team(0, {"1"})
        .team(3, {"22", "1"});
    ZyPlayerData* player = bag.install();
    player->setRoleGil(1000);
    // This reference keeps the old card alive after it leaves the bag, so the later containsObject
    // call is made with a valid pointer.
    engine::RefPtr<ZyCardData> old = testpets::card("1");
    r.open("1");
    EXPECT_EQ(r.text(ZyEvolutionNode::kTagPrice), "90") << "level 30 x three entries";
    EXPECT_FALSE(r.blinks(ZyEvolutionNode::kTagCoinWarning));
    r.start();
    ASSERT_EQ(r.requestsOf("pet.evolve").size(), 1u);
    EXPECT_EQ(r.requestsOf("pet.evolve")[0]["s_id"], testjson::parse(R"(["11", "12", "21"])"))
        << "the first free cards of each entry, never a team's";
    // The server sends the evolved card wearing the same pieces, the sub-element from slot 0.
    Card evolved = Card::pet("1", 159).level(1, 50).slots(2).wears(0, "31").wears(1, "32");
    // The old card took its sub-element from slot 1. A different slot in the answer shows whether
    // the value comes from the server or was carried over.
    evolved.subFromSlot(0);
    r.reply("pet.evolve", EvolutionRig::answer(evolved));
    EXPECT_EQ(player->getRoleGil(), 1000) << "nothing is taken before the effect closes";
    ZyReinforcePetEffect* effect = r.shownEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getEffectType(), kZyEffectEvolve);
    EXPECT_FLOAT_EQ(effect->getPositionY(), -75);
    // Three heads match the three material cards sent.
    EXPECT_EQ(effect->getHeadCount(), 3);
    // Closing the effect is the step that takes the coins, so the checks of the finished evolution
    // follow it.
    ASSERT_TRUE(r.closeEffect());

    // The evolved card keeps the id "1", so looking it up by id now has to give the new object
    // with configuration 159.
    ZyPetData* fresh = testpets::pet("1");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPetConfId(), 159);
    EXPECT_FALSE(player->getPetsBag()->containsObject(old));
    EXPECT_EQ(player->getAtkTeam(0)->getPetDataAtIndex(0), fresh);
    EXPECT_EQ(player->getAtkTeam(3)->getPetDataAtIndex(1), fresh);
    // The neighbour in team 3 must keep its place when the card beside it is replaced.
    EXPECT_EQ(player->getAtkTeam(3)->getPetDataAtIndex(0), testpets::pet("22"));
    for (const char* used : {"11", "12", "21"}) EXPECT_EQ(testpets::card(used), nullptr) << used;
    EXPECT_NE(testpets::card("22"), nullptr);
    EXPECT_EQ(player->getRoleGil(), 910) << "the price worked out, not read from its label";
    // The link is kept on both sides: the card's slot points to the piece and the piece names its
    // wearer. A piece left naming the old card would fail the second check.
    for (int slot = 0; slot < 2; ++slot) {
        ZyEquipData* piece = testpets::equip(slot == 0 ? "31" : "32");
        EXPECT_EQ(fresh->getEquipData(slot), piece) << slot;
        EXPECT_EQ(piece->getWearer(), fresh) << slot;
    }
    EXPECT_EQ(fresh->getSubPropertySlot(), 0) << "the slot the server sent";
    // The form now shows the new card and nothing to evolve into.
    EXPECT_EQ(r.form->getCurrentPetData(), fresh);
    // 159 has no entry in the evolution table, so there are no materials to price.
    EXPECT_EQ(r.text(ZyEvolutionNode::kTagPrice), "0");
    EXPECT_EQ(r.text(ZyEvolutionNode::kTagToName), "");

    // Its detail; dismissing it goes back to the list.
    ZyPetInfoDetail* shown = nullptr;
    // The detail is searched for among the controller's own children, since it is not part of the
    // evolution form.
    for (engine::Object* o : *r.controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) shown = d;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCard(), fresh);
    r.rig.tap(engine::Point(320, 700));
    r.settle();
    // The remaining layer is the plain one pushed first; the evolution screen has gone together
    // with the detail.
    EXPECT_EQ(r.controller->getLayerCount(), 1u);
    EXPECT_NE(r.controller->getTopLayer(), r.detail);
}

// Whether the skill is the same is decided by the handbook: 157 and 159 both have skill 1, so
// level 3 stays 3. 170 has no skill there and 171 has skill 2, so the result starts at 1.
TEST(ZyEvolutionDetail, SkillLevelsCarryOverOnlyForTheSameSkill) {
    struct Case {
        const char* name;
        const char* conf;
        int level;  // of the card's skill 1, -1 for its top
        const char* now;
        const char* to;
    };
    const Case cases[] = {
        {"same skill", "157", 3, "3", "3"},
        {"same skill at its top", "157", -1, "Max", "Max"},
        {"another skill", "170", 4, "4", "1"},
    };
    for (const Case& c : cases) {
        EvolutionRig r;
        Bag bag;
        bag.add(grower("1", std::stoi(c.conf), 20, 20).skill("Leaf Blade", c.level, 5, 8));
        bag.install();
        r.open("1");
        EXPECT_EQ(r.text(ZyEvolutionNode::kTagNowSkill), c.now) << c.name;
        EXPECT_EQ(r.text(ZyEvolutionNode::kTagToSkill), c.to) << c.name;
    }
    EvolutionRig r;
    Bag bag;
    // A card given no skill still shows level 1 instead of an empty label.
    bag.add(grower("1", 157, 20, 30));
    bag.install();
    r.open("1");
    EXPECT_EQ(r.text(ZyEvolutionNode::kTagNowSkill), "1") << "no skill";
}

TEST(ZyEvolutionDetail, WarningsBlinkForCoinsAndLevel) {
    struct Case {
        int level, coins;
        bool coinBlink, levelBlink;
    };
    // The limits are exact: 30 x 3 = 90 coins are enough and 89 are not. At level 29 the price is
    // 87, so 1000 coins leave the level as the only warning.
    const Case cases[] = {{30, 90, false, false}, {30, 89, true, false}, {29, 1000, false, true}};
    for (const Case& c : cases) {
        EvolutionRig r;
        Bag bag;
        bag.add(grower("1", 157, c.level, 30)).pets(2, 158, 11).pets(1, 170, 21);
        bag.install()->setRoleGil(c.coins);
        r.open("1");
        // The warning and the figure it belongs to blink together, the price for coins and the
        // maximum level for the level.
        EXPECT_EQ(r.blinks(ZyEvolutionNode::kTagCoinWarning), c.coinBlink) << c.coins;
        EXPECT_EQ(r.blinks(ZyEvolutionNode::kTagPrice), c.coinBlink) << c.coins;
        EXPECT_EQ(r.blinks(ZyEvolutionNode::kTagLevelWarning), c.levelBlink) << c.level;
        EXPECT_EQ(r.blinks(ZyEvolutionNode::kTagNowMaxLevel), c.levelBlink) << c.level;
    }
}

TEST(ZyEvolutionDetail, TheActivityRowIsToldOnceTheEvolutionHasClosed) {
    EvolutionRig r;
    Bag bag;
    bag.add(grower("1", 170, 20, 20)).pets(2, 158, 11);
    bag.install()->setRoleGil(1000);
    struct Row : ZyEvolveActivityOrigin {
        // Counting the calls, instead of setting a flag, also catches a row that is told twice.
        void evolutionSucceeded() override { ++told; }
        int told = 0;
    } row;
    r.open("1");
    // The origin is set after open and before the start, so it is in place when the effect closes.
    r.detail->setActivityOrigin(&row);
    r.start();
    r.reply("pet.evolve", EvolutionRig::answer(Card::pet("1", 171).level(1, 20)));
    EXPECT_EQ(row.told, 0) << "not before the effect has closed";
    ASSERT_TRUE(r.closeEffect());
    EXPECT_EQ(row.told, 1);
}
