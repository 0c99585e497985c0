// The extra-evolution pages: a page a target with its number on the function button, swipes of
// more than 50 points held at both ends, the page that turns an extra result back into its
// origin, the value each page sends, a page that evolves a card below its top level, and the
// cards that get no screen.
#include "Pets/ZyExtraEvolutionDetail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/Data/ZyEvolveData.h"
#include "Global/Data/ZyPlayerData.h"
#include "GrowthRig.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyPetInfoDetail.h"
#include "engine/ui/ScrollView.h"

namespace {

using testgrowth::grower;
using testpets::Bag;
using testpets::Card;

// 157 may become 201, 202 or 203; each of those goes back to 157 through the entry 9999.
const char kHandBook[] = R"([
    {"pet_conf_id": 157, "pet_name": "Sprout", "pet_looks": 157, "pet_max_lev": 30,
     "evolve_list": [201, 202, 203]},
    {"pet_conf_id": 158, "pet_name": "Ember", "pet_looks": 158},
    {"pet_conf_id": 170, "pet_name": "Brook", "pet_looks": 170, "evolve_list": []},
    {"pet_conf_id": 201, "pet_name": "Leaf Knight", "pet_looks": 159, "pet_max_lev": 60},
    {"pet_conf_id": 202, "pet_name": "Bark Knight", "pet_looks": 159, "pet_max_lev": 60},
    {"pet_conf_id": 203, "pet_name": "Moss Knight", "pet_looks": 159, "pet_max_lev": 60}])";
// Each target is keyed by its own id and names 157 as its evolve_in. Entry 202 asks for two cards
// of 158 where the others ask for one, so a price or a slot count shows which entry was used.
// Entry 9999 has no evolve_in, and its evolve_out of 1 matches no handbook row.
const char kExtra[] = R"({
    "201": {"evolve_in": 157, "evolve_out": 201, "evolve_material": [158]},
    "202": {"evolve_in": 157, "evolve_out": 202, "evolve_material": [158, 158]},
    "203": {"evolve_in": 157, "evolve_out": 203, "evolve_material": [158]},
    "9999": {"evolve_out": 1, "evolve_material": [158]}})";

// Both pointers stay null until open() runs. caption() reads the controller and offset() reads the
// detail without a check, so a test must assert that open() succeeded before it uses them.
struct ExtraRig : testgrowth::GrowthRig {
    ZyNavigationController* controller = nullptr;
    ZyExtraEvolutionDetail* detail = nullptr;

    ExtraRig() {
        handBook(kHandBook);
        extraEvolutions(kExtra);
    }
    // The screen as the pet list opens it, pushed over the list; false when none is made.
    bool open(const std::string& cardId) {
        // The empty layer stands in for the list below the screen, which is why a layer count of 1
        // later means that the evolution screen has gone.
        controller = show(ZyLayer::create());
        // A refused card leaves detail null, and open() returns before anything is pushed.
        detail = ZyExtraEvolutionDetail::create(testpets::card(cardId));
        if (!detail) return false;
        controller->pushLayer(detail, kZyAnimationHorizontal, 5);
        settle();
        return true;
    }
    std::string caption() const {
        return controller->getBottomBorder()->getCaptionLabel()->getString();
    }
    void swipe(float dx) {
        // A negative dx moves the finger left, towards the next page. The 0.2 seconds afterwards
        // let the page turn finish before a test reads the offset.
        rig.drag(engine::Point(320, 400), engine::Point(320 + dx, 400), 5);
        rig.advance(0.2);
    }
    // The content moves left as pages turn, so page index i rests at -640 * i: 0, -640, -1280.
    float offset() const { return detail->getScrollView()->getContentOffset().x; }
};

}  // namespace

TEST(ZyExtraEvolutionDetail, APageATargetTurnedBySwipesOfMoreThanFiftyPoints) {
    ExtraRig r;
    Bag bag;
    // The second call adds two material cards of form 158 with ids counting up from 11, so "11"
    // and "12". They are enough for the costliest entry, 202.
    bag.add(grower("1", 157, 5, 30)).pets(2, 158, 11);
    bag.install()->setRoleGil(1000);
    ASSERT_TRUE(r.open("1"));
    ASSERT_EQ(r.detail->getPageCount(), 3);
    EXPECT_EQ(r.caption(), "1/3");
    // The button serves only as a page counter here, so it has to be disabled.
    EXPECT_EQ(r.controller->getBottomBorder()->getFunctionButton()->getButtonState(),
              kZyButtonStateDisabled);
    EXPECT_EQ(r.controller->getBottomBorder()->getTitleLabel()->getString(), "Ds462");
    // Pages follow the order of evolve_list, so index i is target 201 + i. Each sits one screen
    // width of 640 after the last, which matches the offsets expected below.
    for (int i = 0; i < 3; ++i) {
        ZyEvolutionNode* page = r.detail->getNodeAtIndex(i);
        EXPECT_EQ(page->getExtraEvolveValue(), 201 + i);
        EXPECT_EQ(page->getOwner(), r.detail);
        EXPECT_FLOAT_EQ(page->getPositionX(), 640.0f * static_cast<float>(i));
    }

    struct Step {
        float dx;
        const char* caption;
        float offset;
    };
    // The rows run on one screen without a reset, so each starts from the page the row before it
    // left. A swipe turns one page however long it is: -120 goes from 2 to 3. The limit is strict,
    // as 50 points stay and 51 turn.
    const Step steps[] = {
        {-50, "1/3", 0},       // not past the threshold
        {-51, "2/3", -640},    //
        {-120, "3/3", -1280},  //
        {-200, "3/3", -1280},  // held at the last page
        {51, "2/3", -640},     //
        {80, "1/3", 0},        //
        {90, "1/3", 0},        // held at the first
    };
    for (const Step& s : steps) {
        r.swipe(s.dx);
        EXPECT_EQ(r.caption(), s.caption) << s.dx;
        EXPECT_FLOAT_EQ(r.offset(), s.offset) << s.dx;
    }
    // The screen takes every touch but the bar's: back still goes back.
    r.tapButton(r.controller->getBottomBorder()->getBackButton());
    // The pop has to run to its end before the layers are counted. The one left is the empty layer
    // from open().
    r.settle();
    EXPECT_EQ(r.controller->getLayerCount(), 1u);
}

TEST(ZyExtraEvolutionDetail, APageEvolvesBelowTheTopLevelAndSendsItsTarget) {
    ExtraRig r;
    Bag bag;
    // Level 5 of 30 would be too low for a normal evolution. The skill level 4 is what both skill
    // labels must show, and the place in team 0 lets the test see whether the team takes over the
    // new record.
    bag.add(grower("1", 157, 5, 30).skill("Leaf Blade", 4, 5, 8)).pets(2, 158, 11).team(0, {"1"});
    ZyPlayerData* player = bag.install();
    player->setRoleGil(1000);
    ASSERT_TRUE(r.open("1"));
    // One page to the left is index 1, the target 202 with its two materials.
    r.swipe(-60);
    ZyEvolutionNode* page = r.detail->getNodeAtIndex(1);
    // The "to" skill is the card's own level, plainly written.
    EXPECT_EQ(page->getLayoutLabel(ZyEvolutionNode::kTagNowSkill)->getString(), "4");
    EXPECT_EQ(page->getLayoutLabel(ZyEvolutionNode::kTagToSkill)->getString(), "4");
    // A card below its top level may still evolve here, so the form must carry no level warning.
    EXPECT_EQ(page->getLayoutNode(ZyEvolutionNode::kTagLevelWarning), nullptr);
    // A slot without an entry is greyed, not covered.
    EXPECT_TRUE(page->isSlotCovered(2));
    // Entry 202 fills slots 0 and 1. Slot 2 still counts as covered, but that state shows only in
    // the button's colour and not in a child node.
    EXPECT_EQ(page->getSlotButton(2)->getChildByTag(ZyEvolutionNode::kCoverTag), nullptr);
    EXPECT_EQ(page->getSlotButton(2)->getColor(), engine::Color3(166, 166, 166));
    r.tapButton(page->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_TRUE(r.dialogs().empty()) << "no level asked of a page";
    // Exactly one request proves that the tap went straight through with no confirmation in
    // between. Both material ids must be in it, as the entry names 158 twice.
    const std::vector<Json::Value> sent = r.requestsOf("pet.evolve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["isExtraEvolve"], 202);
    EXPECT_EQ(sent[0]["s_id"], testjson::parse(R"(["11", "12"])"));

    // The reply keeps the id "1" but changes the form to 202 and the level to 1. It carries no
    // balance, so the coins checked below come from the client's own sum.
    Json::Value body;
    body["result"] = true;
    body["pet_info"] = Card::pet("1", 202).level(1, 60).json;
    r.reply("pet.evolve", body);
    ZyReinforcePetEffect* effect = r.shownEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->getPositionY(), 0) << "pages do not lower the effect";
    ASSERT_TRUE(r.closeEffect());
    EXPECT_EQ(testpets::card("1")->getPetConfId(), 202);
    // The record is looked up again by id, so the team must point at the one now in the bag and
    // not at the one it held before.
    EXPECT_EQ(player->getAtkTeam(0)->getPetDataAtIndex(0), testpets::pet("1"));
    // The price is the level times the number of materials: 5 x 2 = 10, and 1000 - 10 = 990. The
    // level is the one before the evolution, not the 1 in the reply.
    EXPECT_EQ(player->getRoleGil(), 990) << "level 5 x two entries";
    EXPECT_EQ(testpets::card("11"), nullptr);
    ZyPetInfoDetail* shown = nullptr;
    // The detail view hangs on the controller as a child, so it is searched for by type. If there
    // were several, the last would win.
    for (engine::Object* o : *r.controller->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) shown = d;
    ASSERT_NE(shown, nullptr);
    r.rig.tap(engine::Point(320, 700));
    r.settle();
    EXPECT_EQ(r.controller->getLayerCount(), 1u) << "the whole screen goes";
}

TEST(ZyExtraEvolutionDetail, AnExtraResultGetsOnePageBackToItsOrigin) {
    ExtraRig r;
    Bag bag;
    // Form 202 is the evolve_out of an entry in kExtra, and that makes this card an extra result.
    // One card of 158 is enough for entry 9999.
    bag.add(grower("1", 202, 60, 60)).pets(1, 158, 11);
    bag.install()->setRoleGil(1000);
    ASSERT_TRUE(r.open("1"));
    EXPECT_TRUE(r.detail->isReturnPage());
    ASSERT_EQ(r.detail->getPageCount(), 1);
    EXPECT_EQ(r.caption(), "1/1");
    EXPECT_EQ(r.controller->getBottomBorder()->getTitleLabel()->getString(), "Ds466");
    ZyEvolutionNode* page = r.detail->getNodeAtIndex(0);
    EXPECT_EQ(page->getStartButton()->getBMLabel()->getString(), "Ds506");
    ASSERT_NE(page->getEvolveData(), nullptr);
    ASSERT_NE(page->getEvolveData()->getResultCard(), nullptr);
    // The result is 157, the evolve_in of the card's own entry 202, and not the evolve_out of 1 in
    // entry 9999.
    EXPECT_EQ(page->getEvolveData()->getResultCard()->getPetConfId(), 157) << "the origin form";
    EXPECT_EQ(page->getLayoutLabel(ZyEvolutionNode::kTagToName)->getString(), "Sprout");
    // With a single page both ends are the same page, so a swipe past the threshold must hold in
    // either direction.
    for (float dx : {-80.0f, 80.0f}) {
        r.swipe(dx);
        EXPECT_EQ(r.caption(), "1/1");
        EXPECT_FLOAT_EQ(r.offset(), 0);
    }
    r.tapButton(page->getStartButton());
    r.rig.stepFrames(2);
    const std::vector<Json::Value> sent = r.requestsOf("pet.evolve");
    ASSERT_EQ(sent.size(), 1u);
    // The way back sends the fixed entry 9999 and not the id of the origin, 157.
    EXPECT_EQ(sent[0]["isExtraEvolve"], 9999);
}

TEST(ZyExtraEvolutionDetail, NoScreenWithoutAHandBookEntryOrAnythingToBecome) {
    ExtraRig r;
    Bag bag;
    // Card 1 has a handbook row, but its evolve_list is empty and no entry in kExtra produces 170.
    // Card 2 has no row at all. The two are refused for different reasons.
    bag.add(grower("1", 170, 5, 20)).add(grower("2", 555, 5, 20));
    bag.install();
    EXPECT_EQ(ZyExtraEvolutionDetail::create(testpets::card("2")), nullptr) << "no handbook entry";
    EXPECT_EQ(ZyExtraEvolutionDetail::create(testpets::card("1")), nullptr)
        << "no target and no extra result";
    // A null card is refused like the others, so callers need only check the result of create().
    EXPECT_EQ(ZyExtraEvolutionDetail::create(nullptr), nullptr);
}
