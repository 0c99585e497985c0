// The reinforcement screen and its material picker: the experience and coin rules on the screen
// and in the picker's bar, the preview, the checks and confirmations before the request, the
// auto-select, the reinforced card put in the old one's place with its equipment, the bar filled
// level by level against the skip, and the tutorial's steps through it.
#include "Pets/ZyReinforcePetDetail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "GrowthRig.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyReinforcePetEffect.h"
#include "Pets/ZyReinforcePetOblation.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/ColorLayer.h"

namespace {

using testgrowth::grower;
using testgrowth::material;
using testpets::Bag;
using testpets::Card;

// Shared helpers for the tests below. `detail` stays null until open() or a test sets it, so
// text(), gain(), bar(), useMaterials() and start() need a screen first. A test picks materials,
// starts, hands the server's answer to reply(), closes the effect, and then reads the bag and the
// screen again.
struct ReinforceRig : testgrowth::GrowthRig {
    ZyReinforcePetDetail* detail = nullptr;

    // The screen as the pickers open it, for the bag card of that id.
    ZyReinforcePetDetail* open(const std::string& targetId) {
        detail = ZyReinforcePetDetail::create();
        // The target is set before the screen is shown, so the screen never runs a frame without
        // the card it is to reinforce.
        detail->setCurrentPetData(testpets::card(targetId));
        show(detail);
        return detail;
    }
    std::string text(int tag) const {
        ZyLabel* label = detail->getLayoutLabel(tag);
        return label ? label->getString() : "<none>";
    }
    std::string gain(int g) const { return detail->getGainLabel(g)->getString(); }
    float bar() const { return detail->getExpBar()->getPercentage(); }
    // The bag cards of those ids as a material list.
    static engine::Array* cards(const std::vector<std::string>& ids) {
        // The order of the ids is the order of the materials, and so of the slots they fill. Each
        // id must be in the bag, because testpets::card gives null for one that is not there.
        engine::Array* out = engine::Array::create();
        for (const std::string& id : ids) out->addObject(testpets::card(id));
        return out;
    }
    void useMaterials(const std::vector<std::string>& ids) {
        // Puts the materials straight on the screen without a trip through the picker. showTips
        // comes second because it has to work from the new list; the tests read the preview, the
        // bar and the coin warning right after it. A call replaces the earlier choice instead of
        // adding to it.
        detail->setOblationData(cards(ids));
        detail->showTips();
    }
    void start() {
        // The two frames after the tap give a dialog or a request time to appear, so the callers
        // can check for either at once.
        tapButton(detail->getStartButton());
        rig.stepFrames(2);
    }
    // The reinforcement's answer: the target again at `level`, with the coins left.
    Json::Value answer(const std::string& id, int level, int coins, int successType = 1,
                       int skillUp = 0) {
        Json::Value body;
        body["result"] = true;
        // The top level is read from the card now in the bag, so the answer must be built while
        // that card is still there. The card made here is always a plain pet of type 157; a test
        // that needs equipment, a skill or some experience writes its own "pet_info" over it.
        Card card = grower(id, 157, level, testpets::card(id)->getPetMaxLevel());
        body["pet_info"] = card.json;
        body["successfulType"] = successType;
        body["skill_level_up"] = skillUp;
        // This is the balance left after the payment, not the price.
        body["role_coin"] = coins;
        return body;
    }
};

// Any running action counts as blinking, and a null node counts as not blinking, so a node missing
// from the layout fails an expectation of true instead of crashing.
bool blinks(engine::Node* node) { return node && node->numberOfRunningActions() > 0; }

}  // namespace

// The rules are first checked through the static functions with made-up lists, then the same three
// materials go through the real picker. The numbers must agree on both ways: 3000 coins for three
// materials, and 31 + 21 + 21 = 73 experience.
TEST(ZyReinforcePetDetail, ExperienceAndCostRulesOnTheScreenAndInThePickersBar) {
    ReinforceRig r;
    r.pureMaterials("[158]");
    // A target of plus 2 at level 10; three materials at level 3, one of its own element.
    Bag bag;
    // Only "14" carries a plus point, so swapping it for "13" is what brings the target's own plus
    // 2 into the cost.
    bag.add(grower("1", 157, 10, 30).element(0).plus(2, 0, 0))
        .add(material("11", 158, 3).element(0))
        .add(material("12", 158, 3).element(1))
        .add(material("13", 158, 3).element(1))
        .add(material("14", 158, 3).element(1).plus(0, 1, 0));
    bag.install()->setRoleGil(100000);
    ZyCardData* target = testpets::card("1");
    EXPECT_EQ(ZyReinforcePetDetail::getOblationExp(testpets::card("11"), target), 31)
        << "21 x 1.5 truncated";
    EXPECT_EQ(ZyReinforcePetDetail::getOblationExp(testpets::card("12"), target), 21);

    // The screen and the picker's bar each have their own cost function. Both are held to a number
    // here, so a change to one that is not made in the other shows up.
    struct Case {
        std::vector<std::string> materials;
        int screenCost, barCost;
    };
    const Case cases[] = {
        // The target's own plus counts only with materials that carry plus points, on the bar too.
        {{"11", "12", "13"}, 3000, 3000},
        {{"11", "12", "14"}, 6000, 6000},  // 3000 + (2 + 1) x 1000
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        engine::Array* materials = ReinforceRig::cards(c.materials);
        EXPECT_EQ(ZyReinforcePetDetail::getReinforceCost(target, materials), c.screenCost);
        EXPECT_EQ(ZyReinforcePetOblation::getNeededCoins(target, materials), c.barCost);
    }

    // Through the picker: three cells chosen, the bar counts them, OK fills the slots.
    r.open("1");
    r.tapButton(r.detail->getSlotButton(2));
    // The push has to finish before the top layer is read; the same holds for the way back after
    // OK.
    r.settle();
    ZyReinforcePetOblation* picker = r.detail->getOblationList();
    ASSERT_EQ(r.navigation()->getTopLayer(), picker);
    ZyAllPetList* grid = picker->getPetList();
    for (const char* id : {"11", "12", "13"}) {
        ZyPetHeaderCellInList* cell = testpets::PetScreenRig::cellOf(grid, testpets::card(id));
        ASSERT_NE(cell, nullptr) << id;
        r.tapCell(grid, cell->getIdx());
    }
    // The bar counts against the five material slots, and its price is that of the first case
    // above.
    EXPECT_EQ(picker->getDownBar()->getCountLabel()->getString(), "3/5");
    EXPECT_EQ(picker->getDownBar()->getNeedCoinLabel()->getString(), "3000");
    EXPECT_EQ(picker->getDownBar()->getOwnCoinLabel()->getString(), "100000");
    // The target still has a cell in the grid; it is greyed out, not left out, so the cell must be
    // found first.
    ZyPetHeaderCellInList* targetCell = testpets::PetScreenRig::cellOf(grid, target);
    ASSERT_NE(targetCell, nullptr);
    EXPECT_TRUE(targetCell->isDisabled()) << "the card being fed is not offered";
    r.tapButton(picker->getDownBar()->getOkButton());
    r.settle();
    EXPECT_EQ(r.navigation()->getTopLayer(), r.detail);
    ASSERT_EQ(r.detail->getOblations()->count(), 3u);
    EXPECT_EQ(r.text(ZyReinforcePetDetail::kTagCoinCost), "3000");
    // The sum of the three slots: 31 for the material of the target's element and 21 for each of
    // the other two.
    EXPECT_EQ(r.text(ZyReinforcePetDetail::kTagGainedExp), "73");
    EXPECT_EQ(r.detail->getSlotExpLabel(0)->getString(), "31");
    // Slot 3 got no material, and an empty slot reads "0", not an empty text.
    EXPECT_EQ(r.detail->getSlotExpLabel(3)->getString(), "0");
}

// Each case feeds one material and compares the previewed level, the bar and the HP gain.
// Experience equal to the need fills the bar but does not raise the level; at least one point more
// is needed for that.
TEST(ZyReinforcePetDetail, ThePreviewLevelsOnlyPastTheNeedAndStopsAtTheTop) {
    struct Case {
        const char* name;
        int level, maxLevel, materialLevel;
        const char* levelGain;
        float bar;
        int statsAt;  // the level whose stats the gains show
    };
    // Level l needs 10 x l; a material gives 10 x its level (another element).
    const Case cases[] = {
        {"equal to the need", 5, 10, 5, "->Lv. 5", 100, 5},  // 50 of 50
        {"one past", 5, 10, 6, "->Lv. 6", 16, 6},            // 60: 10 left of 60
        {"past the top", 8, 9, 40, "-> Lv.Max", 100, 9},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so no bag, choice or blinking bar is left over from the case
        // before.
        ReinforceRig r;
        Bag bag;
        bag.add(grower("1", 157, c.level, c.maxLevel).element(0).stats(100, 1000, 10, 100, 1, 10))
            .add(material("11", 158, c.materialLevel, 10).element(1));
        bag.install()->setRoleGil(100000);
        r.open("1");
        r.useMaterials({"11"});
        EXPECT_EQ(r.gain(ZyReinforcePetDetail::kGainLevel), c.levelGain) << c.name;
        // The percentage is cut to a whole number: 10 of 60 is 16.67 and shows as 16. At the top
        // level the rest of the experience is dropped and the bar stays at 100.
        EXPECT_FLOAT_EQ(r.bar(), c.bar) << c.name;
        EXPECT_TRUE(blinks(r.detail->getExpBar())) << c.name;
        ZyCardData* target = testpets::card("1");
        // The gain is the difference between the stats at the previewed level and at the present
        // one. In the first case both are level 5, so the label reads "+0" and is still visible.
        const int hp = target->getPetHP(c.statsAt) - target->getPetHP(c.level);
        EXPECT_EQ(r.gain(ZyReinforcePetDetail::kGainHP), "+" + std::to_string(hp)) << c.name;
        EXPECT_TRUE(r.detail->getGainLabel(ZyReinforcePetDetail::kGainHP)->isVisible()) << c.name;
    }

    // A target at its top level: no preview, a full bar, the top-level text and no block.
    ReinforceRig r;
    // The evolution entry for 157 matters for the need text below, which has a second part when
    // the card can still evolve.
    r.evolutions(R"({"157": {"evolve_out": 159, "evolve_material": [158]}})");
    Bag bag;
    bag.add(grower("1", 157, 10, 10).evolveList({157, 159})).add(material("11", 158, 9));
    bag.install()->setRoleGil(100000);
    r.open("1");
    r.useMaterials({"11"});
    EXPECT_FALSE(r.detail->getGainLabel(ZyReinforcePetDetail::kGainLevel)->isVisible());
    EXPECT_FLOAT_EQ(r.bar(), 100);
    EXPECT_EQ(r.text(ZyReinforcePetDetail::kTagLevelUpNeed), "Ds180Ds181") << "it can evolve";
    EXPECT_EQ(r.text(ZyReinforcePetDetail::kTagLevel), "Lv.Max");
    EXPECT_FALSE(r.detail->getLayoutNode(ZyReinforcePetDetail::kTagExpBlock)->isVisible());
    // The start button does not refuse a card at its top level, even though the preview shows
    // nothing to gain.
    r.start();
    EXPECT_EQ(r.requestsOf("pet.strengthen").size(), 1u) << "still allowed, for plus points";
}

// The cap question comes before the rare question, and the request goes out only after the last
// one is answered yes. A cancel at a question sends nothing and keeps the materials chosen.
TEST(ZyReinforcePetDetail, ChecksAndConfirmationsComeInOrder) {
    struct Case {
        const char* name;
        int targetHpPlus;
        bool equipmentTarget;
        int materialStar;
        bool materialPure;
        int materialPlus;
        std::vector<std::string> dialogs;  // in the order they come, each answered yes
    };
    // The cases sit on both sides of each limit. For a pet, 98 + 1 = 99 plus points pass without a
    // question and 99 + 1 = 100 ask. For equipment 1 + 1 is already too many, with a text of its
    // own. A material of 3 stars asks and one of 1 star does not, while a pure material never asks
    // here, even at 5 stars.
    const Case cases[] = {
        {"plain", 0, false, 1, false, 0, {}},
        {"rare", 0, false, 3, false, 0, {"Ds175"}},
        {"rare but pure", 0, false, 5, true, 0, {}},
        {"over the pet cap", 99, false, 1, false, 1, {"Ds463"}},
        {"over the cap and rare", 99, false, 4, false, 1, {"Ds463", "Ds175"}},
        {"at the pet cap", 98, false, 1, false, 1, {}},
        {"over the equipment cap", 1, true, 1, false, 1, {"Ds464"}},
    };
    for (const Case& c : cases) {
        ReinforceRig r;
        r.pureMaterials("[158]");
        Bag bag;
        Card target = c.equipmentTarget ? Card::equip("1", 10030) : grower("1", 157, 5, 30);
        target.plus(c.targetHpPlus, 0, 0);
        // Type 158 is on the pure list set above and 171 is not, so the type alone decides whether
        // the material counts as pure.
        Card stuff = material("11", c.materialPure ? 158 : 171, 2).star(c.materialStar);
        stuff.plus(c.materialPlus, 0, 0);
        bag.add(target).add(stuff);
        // Plenty of coins, so the coin check cannot step in before the questions under test.
        bag.install()->setRoleGil(1000000);
        // Makes sure the installed card really has the plus points of the case; without them the
        // cap cases would pass or fail for the wrong reason.
        ASSERT_EQ(testpets::card("1")->getHpPlus(), c.targetHpPlus) << c.name;
        r.open("1");
        r.useMaterials({"11"});
        r.start();
        for (const std::string& dialog : c.dialogs) {
            // Exactly one dialog at a time: the next question may open only once the one before it
            // has been answered.
            ASSERT_EQ(r.dialogs().size(), 1u) << c.name << " " << dialog;
            // Only the start of the text is compared, because a dialog's text may go on after its
            // key.
            EXPECT_EQ(r.dialogs()[0].substr(0, dialog.size()), dialog) << c.name;
            EXPECT_TRUE(r.requestsOf("pet.strengthen").empty()) << c.name << ": asks first";
            ASSERT_TRUE(r.press("Ds322")) << c.name;
        }
        EXPECT_TRUE(r.dialogs().empty()) << c.name;
        const std::vector<Json::Value> sent = r.requestsOf("pet.strengthen");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0]["p_id"], "1") << c.name;
        // The materials go out as a list of id strings, even when there is just one.
        EXPECT_EQ(sent[0]["s_id"], testjson::parse(R"(["11"])")) << c.name;
    }

    // Cancelling a confirmation leaves everything as it was.
    ReinforceRig r;
    Bag bag;
    bag.add(grower("1", 157, 5, 30)).add(material("11", 171, 2).star(3));
    bag.install()->setRoleGil(1000000);
    r.open("1");
    r.useMaterials({"11"});
    r.start();
    // "Ds324" is the cancel button, where "Ds322" above was the yes.
    ASSERT_TRUE(r.press("Ds324"));
    EXPECT_TRUE(r.requestsOf("pet.strengthen").empty());
    EXPECT_EQ(r.detail->getOblations()->count(), 1u);
}

// With 3999 coins the base cost of 2000 is covered, so that case fails only if the plus points of
// both the target and the material are counted. 4000 against 4000 must pass: having exactly the
// cost is enough.
TEST(ZyReinforcePetDetail, TheStartWantsMaterialsAndTheCoinsTheyCost) {
    struct Case {
        const char* name;
        std::vector<std::string> materials;
        int coins;
        const char* alert;
    };
    // Level 10 with plus 1, two materials, one of plus 1: 2000 + (1 + 1) x 1000.
    const Case cases[] = {
        {"no materials", {}, 100000, "Ds601"},
        {"one coin short", {"11", "12"}, 3999, "Ds602"},
        {"exactly the cost", {"11", "12"}, 4000, nullptr},
    };
    for (const Case& c : cases) {
        ReinforceRig r;
        Bag bag;
        bag.add(grower("1", 157, 10, 30).plus(0, 0, 1))
            .add(material("11", 158, 2))
            .add(material("12", 158, 2).plus(1, 0, 0));
        bag.install()->setRoleGil(c.coins);
        r.open("1");
        r.useMaterials(c.materials);
        // The warning asks what the start asks: the plus term too.
        EXPECT_EQ(blinks(r.detail->getLayoutNode(ZyReinforcePetDetail::kTagCoinWarning)),
                  c.coins < 4000 && !c.materials.empty())
            << c.name;
        // The button can be tapped while the warning blinks; the refusal comes as an alert after
        // the tap.
        r.start();
        if (c.alert) {
            ASSERT_EQ(r.dialogs().size(), 1u) << c.name;
            EXPECT_EQ(r.dialogs()[0].substr(0, 5), c.alert) << c.name;
            EXPECT_TRUE(r.requestsOf("pet.strengthen").empty()) << c.name;
        } else {
            EXPECT_TRUE(r.dialogs().empty()) << c.name;
            EXPECT_EQ(r.requestsOf("pet.strengthen").size(), 1u) << c.name;
        }
    }
}

// The button fills the free slots up to five in bag order. It passes over the target, team
// members, equipment and types not on the pure list, and keeps what the player has already chosen.
TEST(ZyReinforcePetDetail, AutoSelectTakesOnlyFreePureMaterialPets) {
    ReinforceRig r;
    r.pureMaterials("[158, 10040]");
    Bag bag;
    // The target is of a pure type too, so without a check for it the card would be offered as its
    // own material.
    bag.add(grower("1", 158, 5, 30))    // the target, itself a pure material
        .add(material("21", 158, 1))    // in a team
        .add(material("22", 158, 1))    //
        .add(material("23", 171, 1))    // not pure
        .add(Card::equip("24", 10040))  // pure, but equipment
        .add(material("25", 158, 1))    //
        .add(material("26", 158, 1))    //
        .add(material("27", 158, 1))    //
        .add(material("28", 158, 1))    //
        .add(material("29", 158, 1))    //
        .team(1, {"21"});
    bag.install()->setRoleGil(100000);
    r.open("1");
    auto takenIds = [&r] {
        std::vector<std::string> ids;
        for (engine::Object* o : *r.detail->getOblations())
            ids.push_back(static_cast<ZyCardData*>(o)->getPetId()->getString());
        return ids;
    };
    r.tapButton(r.detail->getAutoSelectButton());
    // "21" is in a team, "23" is not pure and "24" is equipment. "29" would qualify, but the five
    // slots are full by then.
    EXPECT_EQ(takenIds(), (std::vector<std::string>{"22", "25", "26", "27", "28"}));

    // Four chosen: one more at most.
    r.useMaterials({"29", "28", "27", "26"});
    r.tapButton(r.detail->getAutoSelectButton());
    // The chosen four keep their places and order. The one free slot goes to "22", the first card
    // in bag order that qualifies and is not already chosen.
    EXPECT_EQ(takenIds(), (std::vector<std::string>{"29", "28", "27", "26", "22"}));
    EXPECT_TRUE(r.dialogs().empty());

    // Nothing left to add: the alert, and the choice kept.
    r.useMaterials({"22"});
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    // This leaves "22", which is already chosen, and cards that the rules pass over, so there is
    // nothing to add.
    for (const char* id : {"25", "26", "27", "28", "29"}) player->removePet(testpets::card(id));
    r.tapButton(r.detail->getAutoSelectButton());
    EXPECT_EQ(takenIds(), (std::vector<std::string>{"22"}));
    ASSERT_EQ(r.dialogs().size(), 1u);
    EXPECT_EQ(r.dialogs()[0].substr(0, 5), "Ds606");
}

// The answer brings a new card object with the same id. Everything that pointed to the old object
// must move to the new one: the places in both teams, the two worn pieces, the slot giving the
// sub-element and the picker's target.
TEST(ZyReinforcePetDetail, TheReinforcedPetTakesTheOldOnesTeamsEquipmentAndPlace) {
    ReinforceRig r;
    Bag bag;
    bag.add(grower("1", 157, 5, 30).slots(2).wears(0, "31").wears(1, "32").subFromSlot(1))
        .add(Card::equip("31", 10030))
        .add(Card::equip("32", 10030).element(2))
        .add(material("11", 158, 2))
        .team(0, {"1"})
        .team(2, {"40", "1"})
        .add(grower("40", 171, 1, 10));
    ZyPlayerData* player = bag.install();
    player->setRoleGil(5000);
    // Taken before the request, because after the swap a lookup by id finds the new object and the
    // old one can no longer be reached that way.
    ZyPetData* old = testpets::pet("1");
    // Checks that the pet starts out wearing the piece; otherwise the transfer below would prove
    // nothing.
    ASSERT_EQ(old->getEquipData(1), testpets::equip("32"));
    r.open("1");
    r.useMaterials({"11"});
    r.start();
    r.reply("pet.strengthen", r.answer("1", 6, 4500));
    // The coins are already up to date while the effect is still on the screen; the cards are read
    // only after it has closed.
    EXPECT_EQ(player->getRoleGil(), 4500) << "the balance the server gives";
    ZyReinforcePetEffect* effect = r.shownEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->getPositionY(), -75) << "a window under 1136 points";
    ASSERT_TRUE(r.closeEffect());

    // The id stays the same, so only comparing the pointers shows that the object was replaced.
    ZyPetData* reinforced = testpets::pet("1");
    ASSERT_NE(reinforced, nullptr);
    EXPECT_NE(reinforced, old);
    EXPECT_EQ(reinforced->getPetLevel(), 6);
    EXPECT_EQ(player->getAtkTeam(0)->getPetDataAtIndex(0), reinforced);
    EXPECT_EQ(player->getAtkTeam(2)->getPetDataAtIndex(1), reinforced);
    EXPECT_FALSE(player->getPetsBag()->containsObject(old));
    EXPECT_EQ(testpets::card("11"), nullptr) << "the material is used up";
    // Wearing is a link in both directions: the pet knows its piece and the piece knows its
    // wearer. Both must point to the new pet, and the old one must let go of its pieces.
    for (int slot = 0; slot < 2; ++slot) {
        ZyEquipData* piece = testpets::equip(slot == 0 ? "31" : "32");
        EXPECT_EQ(reinforced->getEquipData(slot), piece) << slot;
        EXPECT_EQ(piece->getWearer(), reinforced) << slot;
        EXPECT_FALSE(old->hasEquip(slot)) << slot;
    }
    EXPECT_EQ(reinforced->getSubPropertySlot(), 1);
    EXPECT_EQ(reinforced->getPetSubProperty(), 2) << "from the piece in slot 1";
    // The used materials must leave the slots as well as the bag, or the next start would name
    // cards that no longer exist.
    EXPECT_EQ(r.detail->getOblations()->count(), 0u);
    EXPECT_EQ(r.detail->getSlotExpLabel(0)->getString(), "0");
    // The picker outlives the swap, so its list has to be told about the new card; it would
    // otherwise go on marking the old one as the target.
    EXPECT_EQ(r.detail->getOblationList()->getPetList()->getUsingPetData(), reinforced);
}

// The reverse of the test above: here the reinforced card is the worn piece, and it is the wearer
// that has to take the new object into the same slot.
TEST(ZyReinforcePetDetail, AReinforcedPieceGoesBackIntoItsWearersSlot) {
    ReinforceRig r;
    Bag bag;
    bag.add(grower("2", 171, 1, 10).slots(2).wears(1, "31").subFromSlot(1))
        .add(Card::equip("31", 10030).element(3))
        .add(material("11", 158, 2));
    ZyPlayerData* player = bag.install();
    player->setRoleGil(5000);
    ZyPetData* wearer = testpets::pet("2");
    ZyEquipData* old = testpets::equip("31");
    r.open("31");
    r.useMaterials({"11"});
    r.start();
    Json::Value body = r.answer("31", 1, 4000);
    // answer() builds a pet, so its "pet_info" is replaced with a piece of equipment. The element
    // stays 3, as on the old piece.
    body["pet_info"] = Card::equip("31", 10030).element(3).level(2, 10).json;
    r.reply("pet.strengthen", body);
    ASSERT_TRUE(r.closeEffect());
    ZyEquipData* reinforced = testpets::equip("31");
    ASSERT_NE(reinforced, old);
    EXPECT_EQ(wearer->getEquipData(1), reinforced);
    EXPECT_EQ(reinforced->getWearer(), wearer);
    // The old piece must lose its wearer, or two pieces would claim the same pet.
    EXPECT_EQ(old->getWearer(), nullptr);
    EXPECT_EQ(wearer->getSubPropertySlot(), 1) << "the slot keeps giving the sub-element";
    EXPECT_FALSE(player->getPetsBag()->containsObject(old));
}

// Every case runs twice, once to the natural end and once with the skip, and the two final states
// of the screen must be equal.
TEST(ZyReinforcePetDetail, TheBarFillsLevelByLevelAndTheSkipLandsWhereItEnds) {
    struct Case {
        const char* name;
        int from, to, maxLevel, has;
        const char* level;
        float bar;
    };
    const Case cases[] = {
        {"two levels to the top", 5, 7, 7, 0, "Lv.Max", 100},
        {"one level and some", 5, 6, 10, 30, "Lv.6", 50},  // 30 of 60
    };
    // What the screen shows when the animation is over, gathered so that the two runs can be
    // compared in one go.
    struct Seen {
        std::string level, hp, skill;
        float bar;
        bool block;
        bool operator==(const Seen& o) const {
            return level == o.level && hp == o.hp && skill == o.skill && bar == o.bar &&
                   block == o.block;
        }
    };
    for (const Case& c : cases) {
        // Index 0 is the run left to play out, index 1 the run that is skipped.
        Seen seen[2];
        for (int skip = 0; skip < 2; ++skip) {
            ReinforceRig r;
            Bag bag;
            bag.add(grower("1", 157, c.from, c.maxLevel)
                        .stats(100, 1000, 10, 100, 1, 10)
                        .skill("Leaf Blade", 2, 5, 8))
                .add(material("11", 158, 2));
            bag.install()->setRoleGil(5000);
            r.open("1");
            r.useMaterials({"11"});
            r.start();
            // The answer says one skill level was gained, while the card below has its skill at 3,
            // up from 2. The two numbers differ on purpose, so the label checked at the end shows
            // which one it was taken from.
            Json::Value body = r.answer("1", c.to, 4000, 2, 1);
            Card grown = grower("1", 157, c.to, c.maxLevel)
                             .stats(100, 1000, 10, 100, 1, 10)
                             .skill("Leaf Blade", 3, 5, 8)
                             .experience(c.has, 10 * c.to);
            body["pet_info"] = grown.json;
            r.reply("pet.strengthen", body);
            EXPECT_EQ(r.shownEffect()->getRarity(), kZyReinforceBigSuccess) << "success type 2";
            ASSERT_TRUE(r.closeEffect()) << c.name;
            // Closing the effect is what starts the bar; the tests that look at the final screen
            // have to wait for it to end or skip it.
            ASSERT_TRUE(r.detail->isResultAnimationRunning()) << c.name;
            ZyBottomBorder* bar = r.navigation()->getBottomBorder();
            EXPECT_TRUE(bar->getCaptionLabel()->isVisible()) << c.name;
            EXPECT_EQ(bar->getCaptionLabel()->getString(), "Ds414") << c.name;
            if (skip) {
                // The skip is the bottom border's function button. It is tapped some frames in, so
                // it has to cut short an animation that is already under way.
                r.rig.stepFrames(10);
                r.tapButton(bar->getFunctionButton());
            } else {
                // Level by level: full in 0.4 s, the gains of the level, 1.1 s, the level shown.
                r.rig.advance(0.45);
                EXPECT_FLOAT_EQ(r.bar(), 100) << c.name;
                EXPECT_EQ(r.gain(ZyReinforcePetDetail::kGainLevel), "+1") << c.name;
                const std::string next = c.from + 1 >= c.maxLevel
                                             ? std::string("Lv.Max")
                                             : "Lv." + std::to_string(c.from + 1);
                ASSERT_TRUE(r.rig.stepUntil(
                    [&] { return r.text(ZyReinforcePetDetail::kTagLevel) == next; }, 90))
                    << c.name;
                // Read in the very frame where the level text changes, before the next filling can
                // move the bar away from empty.
                EXPECT_NEAR(r.bar(), 0, 0.01) << c.name << ": back to empty with the level";
                // The result is not checked here; the shared expectation below fails if the
                // animation never ends.
                r.rig.stepUntil([&] { return !r.detail->isResultAnimationRunning(); }, 600);
            }
            EXPECT_FALSE(r.detail->isResultAnimationRunning()) << c.name;
            EXPECT_FALSE(bar->getCaptionLabel()->isVisible()) << c.name;
            ASSERT_NE(r.detail->getSkillRiseLabel(), nullptr) << c.name;
            seen[skip] =
                Seen{r.text(ZyReinforcePetDetail::kTagLevel), r.text(ZyReinforcePetDetail::kTagHP),
                     r.detail->getSkillRiseLabel()->getString(), r.bar(),
                     r.detail->getLayoutNode(ZyReinforcePetDetail::kTagExpBlock)->isVisible()};
            EXPECT_EQ(seen[skip].level, c.level) << c.name;
            EXPECT_FLOAT_EQ(seen[skip].bar, c.bar) << c.name;
            // The experience block stays only while there is a next level to reach.
            EXPECT_EQ(seen[skip].block, c.to < c.maxLevel) << c.name;
            EXPECT_EQ(seen[skip].skill, "Ds184 3") << "the card's own skill level";
            // The answer is dropped once the result is shown, on either way to the end.
            EXPECT_EQ(r.detail->getLastAnswer(), nullptr);
            // The skip after the end does nothing.
            r.tapButton(bar->getFunctionButton());
            EXPECT_EQ(r.text(ZyReinforcePetDetail::kTagLevel), c.level) << c.name;
        }
        EXPECT_TRUE(seen[0] == seen[1]) << c.name << ": the skip lands where the bar ends";
    }
}

// The counterpart of the skill check above: the card in this answer has no skill, so the label
// falls back to the "skill_level_up" of the answer, 4.
TEST(ZyReinforcePetDetail, ASkillRiseWithoutASkillObjectShowsTheAnswersLevel) {
    ReinforceRig r;
    Bag bag;
    bag.add(grower("1", 157, 5, 30)).add(material("11", 158, 2));
    bag.install()->setRoleGil(5000);
    r.open("1");
    r.useMaterials({"11"});
    r.start();
    r.reply("pet.strengthen", r.answer("1", 5, 4000, 0, 4));
    EXPECT_EQ(r.shownEffect()->getRarity(), kZyReinforceSuccess) << "success type 0";
    ASSERT_TRUE(r.closeEffect());
    r.rig.stepUntil([&] { return !r.detail->isResultAnimationRunning(); }, 600);
    ASSERT_NE(r.detail->getSkillRiseLabel(), nullptr);
    EXPECT_EQ(r.detail->getSkillRiseLabel()->getString(), "Ds184 4");
}

// Follows the guide from step 404 to 500. After each action the tutorial step, the guide's text
// and the place of its hole are checked, and the next action is the one the guide has just pointed
// to.
TEST(ZyReinforcePetDetail, TheTutorialWalksThroughTheReinforcement) {
    ReinforceRig r;
    r.pureMaterials("[158]");
    Bag bag;
    bag.add(grower("1", 157, 5, 30)).pets(5, 158, 11);
    bag.install()->setRoleGil(5000);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // The step must be set before the screen is created, because creating it is what moves the
    // tutorial on to 405.
    tutorial->setCurrentStep(404);
    // The pet list's guide, which the screen takes away.
    ZyLayer* list = ZyLayer::create();
    ZyNavigationController* controller = r.show(list);
    // Uses the same tag and layer order as the guides checked below, so a mask left behind here
    // would be found by guide() and show up as a wrong caption.
    controller->addChild(ZyGuideMaskLayer::create(), 18, 100);
    // open() is not used here: the screen has to be pushed over the list on the same controller
    // for the old guide to matter.
    r.detail = ZyReinforcePetDetail::create();
    r.detail->setCurrentPetData(testpets::card("1"));
    controller->pushLayer(r.detail, kZyAnimationHorizontal, 5);
    r.settle();

    struct Step {
        int before;
        const char* does;
        int after;
        int caption;  // of the guide left on the controller; 0 for none
        engine::Rect hole;
    };
    // Looked up afresh on each call, because the mask changes from step to step. It gives null
    // when there is none.
    auto guide = [&]() -> ZyGuideMaskLayer* {
        return dynamic_cast<ZyGuideMaskLayer*>(controller->getChildByTag(100));
    };
    // A failed ASSERT in here leaves only this lambda, not the test, so the later steps still run.
    auto check = [&](const Step& s) {
        EXPECT_EQ(tutorial->getCurrentStep(), s.after) << s.does;
        ZyGuideMaskLayer* mask = guide();
        if (!s.caption) {
            EXPECT_EQ(mask, nullptr) << s.does;
            return;
        }
        ASSERT_NE(mask, nullptr) << s.does;
        EXPECT_EQ(mask->getZOrder(), 18) << s.does;
        EXPECT_EQ(r.rig.textOf(mask->getTextLabel()), "Ds" + std::to_string(s.caption)) << s.does;
        // An empty rectangle means the hole is not compared.
        if (s.hole.size.width > 0) {
            const engine::Rect hole = mask->getHoleLayer()->boundingBox();
            EXPECT_FLOAT_EQ(hole.size.width, s.hole.size.width) << s.does;
            EXPECT_FLOAT_EQ(hole.size.height, s.hole.size.height) << s.does;
            EXPECT_FLOAT_EQ(hole.origin.x, s.hole.origin.x) << s.does;
            EXPECT_FLOAT_EQ(hole.origin.y, s.hole.origin.y) << s.does;
        }
    };
    // 404 -> 405 as the screen is made: the hole over the slots, 120 and 480 - 295 up.
    check({404, "the screen opens", 405, 521, engine::Rect(120, 185, 150, 45)});
    r.tapButton(r.detail->getSlotButton(0));
    r.settle();
    ZyAllPetList* grid = r.detail->getOblationList()->getPetList();
    // The expected hole is taken from the grid's own position for index 3, the cell tapped next,
    // so it follows the layout of the list.
    const engine::Point cell3 = grid->getPositionFromIndex(3, kPetListReinforceMaterials);
    check({405, "the picker enters", 406, 171, engine::Rect(cell3.x, cell3.y, 100, 100)});
    r.tapCell(grid, 3);
    check({406, "a material is chosen", 407, 522, engine::Rect(440, 132, 150, 50)});
    r.tapButton(r.detail->getOblationList()->getDownBar()->getOkButton());
    r.settle();
    check({407, "OK", 408, 523, engine::Rect(365, 185, 150, 45)});
    r.start();
    check({408, "start", 409, 0, engine::Rect()});
    ASSERT_EQ(r.requestsOf("pet.strengthen").size(), 1u);
    // The request carries the tutorial's step, read from the same manager, along with the
    // reinforcement.
    EXPECT_EQ(r.requestsOf("pet.strengthen")[0]["step"], tutorial->getNetWorkStep());
    r.reply("pet.strengthen", r.answer("1", 6, 4000));
    ZyReinforcePetEffect* effect = r.shownEffect();
    ASSERT_NE(effect, nullptr);
    // The hint is checked only once the effect has played out, and before it is closed.
    ASSERT_TRUE(r.rig.stepUntil([&] { return !effect->isReinforceRunning(); }, 600));
    EXPECT_EQ(r.rig.textOf(effect->getChildByTag(ZyReinforcePetEffect::kHintTag)), "Ds500");
    ASSERT_TRUE(r.closeEffect());
    // 409 and 410 both pass as it closes; 410 leads on to the next chapter of the tutorial.
    check({409, "the effect closes", 500, 524, engine::Rect(320 - 315, 0, 100, 100)});
}
