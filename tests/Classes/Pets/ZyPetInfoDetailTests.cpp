// The card detail layer: equipment changes through the chooser and the one "pet.equip" they
// send, the stat and exclusive-pet cycles on the virtual clock, the skill sets, the experience
// texts, its tutorial steps, and the chooser outliving the layer.
#include "Pets/ZyPetInfoDetail.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../JsonFixture.h"
#include "../PetFixture.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyStarRarity.h"
#include "PetScreenRig.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetList.h"
#include "Pets/ZyPetSortPop.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/ColorLayer.h"
#include "engine/test/ScriptedTransport.h"

using testpets::Bag;
using testpets::Card;
using testpets::PetScreenRig;

namespace {

const engine::Color3 kYellow(254, 251, 0);
const engine::Color3 kWhite(255, 255, 255);

void buttonsOf(engine::Node* node, std::vector<ZyButton*>& out) {
    if (auto* b = dynamic_cast<ZyButton*>(node)) out.push_back(b);
    for (engine::Object* o : *node->getChildren()) buttonsOf(static_cast<engine::Node*>(o), out);
}

template <class T>
T* childOf(engine::Node* node) {
    if (!node) return nullptr;
    for (engine::Object* child : *node->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// The pet list in a navigation root, its details and the equipment chooser.
struct DetailRig : PetScreenRig {
    ZyPetList* list = nullptr;
    ZyNavigationController* controller = nullptr;
    ZyLayer* screen = nullptr;

    explicit DetailRig(const engine::test::RigOptions& options = engine::test::RigOptions())
        : PetScreenRig(options) {}

    void openList() {
        list = ZyPetList::create();
        controller = show(list);
    }
    ZyAllPetList* grid() const { return list->getPetGrid(); }
    // The long press on a card of the pet list.
    ZyPetInfoDetail* holdCard(const char* id) {
        ZyPetHeaderCellInList* cell = cellOf(grid(), testpets::card(id));
        EXPECT_NE(cell, nullptr) << "card " << id;
        if (!cell) return nullptr;
        holdCell(grid(), cell->getIdx());
        return detail();
    }
    // The detail over the pet list, or over the screen of showDetail.
    ZyPetInfoDetail* detail() const {
        return childOf<ZyPetInfoDetail>(screen ? static_cast<engine::Node*>(screen) : controller);
    }
    ZyAllPetList* chooser() const {
        ZyLayer* top = controller->getTopLayer();
        return top == list ? nullptr : childOf<ZyAllPetList>(top);
    }
    void tapSlot(ZyPetInfoDetail* d, int slot) {
        tapButton(d->getSlotButton(slot));
        rig.stepFrames(1);
    }
    // Taps the chooser's cell showing that card, or cell 0 for none.
    void choose(const char* id) {
        ZyAllPetList* c = chooser();
        ASSERT_NE(c, nullptr);
        ZyPetHeaderCellInList* cell = id ? cellOf(c, testpets::card(id)) : this->cell(c, 0);
        ASSERT_NE(cell, nullptr);
        tapCell(c, cell->getIdx());
    }
    // A read-only detail of the card over a screen of its own.
    ZyPetInfoDetail* showDetail(const char* id) {
        screen = ZyLayer::create();
        show(screen);
        ZyPetInfoDetail* d = ZyPetInfoDetail::create(testpets::card(id), false);
        screen->addChild(d, ZyPetInfoDetail::kDetailZOrder);
        rig.stepFrames(1);
        return d;
    }
    ZyBattleMenuLayer* dialog() const {
        return childOf<ZyBattleMenuLayer>(SceneManager::sharedInstance()->getCurrentRunningLayer());
    }
    // Taps the dialog's first (confirm) or second (cancel) button once it has popped up.
    void answer(bool confirm) {
        ZyBattleMenuLayer* d = dialog();
        ASSERT_NE(d, nullptr);
        rig.stepFrames(15);
        std::vector<ZyButton*> buttons;
        buttonsOf(d, buttons);
        ASSERT_EQ(buttons.size(), 2u);
        tapButton(buttons[confirm ? 0 : 1]);
        rig.stepFrames(1);
    }
    // A tap on the upper screen, which closes a detail.
    void tapUpper() { rig.tap(engine::Point(320, 700)); }
    std::vector<actionroad::Sent> sent(const std::string& action) const {
        std::vector<actionroad::Sent> out;
        for (size_t i = 0; i < rig.http()->jobCount(); ++i) {
            actionroad::Sent s = actionroad::decode(rig.http()->job(i).url);
            if (s.action == action) out.push_back(s);
        }
        return out;
    }
};

std::string text(const DetailRig& r, ZyPetInfoDetail* d, int tag) {
    return r.rig.textOf(d->getLayoutNode(tag));
}

engine::Color3 colorOf(ZyPetInfoDetail* d, int tag) {
    auto* label = dynamic_cast<ZyLabel*>(d->getLayoutNode(tag));
    return label ? label->getColor() : engine::Color3(0, 0, 0);
}

// Pet 1 wears equipment 11 in the first of its two slots; 12 is made for pet 1's kind (170)
// and is a fire piece, 13 a plain one; pet 2 has no slots.
Bag equipmentBag() {
    return Bag()
        .add(Card::pet("1", 170).slots(2).wears(0, "11").element(0).created(10))
        .add(Card::equip("11", 10030).element(2).created(9))
        .add(Card::equip("12", 10031).element(1).exclusive({170}).created(8))
        .add(Card::equip("13", 10032).element(3).bonus(10, 20, 30).created(7))
        .add(Card::pet("2", 171).created(6))
        .capacity(10);
}

}  // namespace

TEST(ZyPetInfoDetail, AnEquipmentChangeKeepsEveryCardRightAndClosingSendsOnePetEquip) {
    DetailRig r;
    equipmentBag().install();
    r.openList();
    ZyPetData* pet = testpets::pet("1");
    ZyEquipData* e11 = testpets::equip("11");
    ZyEquipData* e12 = testpets::equip("12");
    ZyEquipData* e13 = testpets::equip("13");
    ASSERT_EQ(e11->getWearer(), pet);
    ZyPetInfoDetail* detail = r.holdCard("1");
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getSlotButton(1), nullptr);

    // The empty second slot: its chooser lists the equipment, the worn piece greyed.
    r.tapSlot(detail, 1);
    ZyAllPetList* chooser = r.chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->hasEmptyCell());
    EXPECT_FALSE(detail->isVisible());
    EXPECT_FALSE(detail->getSlotButton(0)->isVisible());
    EXPECT_FALSE(r.controller->isAnimatedPop());
    EXPECT_TRUE(PetScreenRig::cellOf(chooser, e11)->isDisabled());
    r.choose("13");
    EXPECT_EQ(r.chooser(), nullptr);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(detail->getSlotButton(1)->isVisible());
    EXPECT_EQ(pet->getEquipData(1), e13);
    EXPECT_EQ(e13->getWearer(), pet);
    EXPECT_EQ(pet->getSubPropertySlot(), -1);
    EXPECT_EQ(ZyHeadCellFactory::tagLooks(detail->getSlotButton(1)->getNormalImage()->getTag()),
              e13->getPetLooks());
    EXPECT_TRUE(PetScreenRig::cellOf(r.grid(), e13)->isUsing());

    // The first slot, with 11: an exclusive piece asks whether it gives the sub-element.
    r.tapSlot(detail, 0);
    ASSERT_NE(r.chooser(), nullptr);
    EXPECT_TRUE(r.chooser()->hasEmptyCell());
    r.choose("12");
    ASSERT_NE(r.dialog(), nullptr);
    EXPECT_EQ(pet->getEquipData(0), e11);  // nothing yet
    r.answer(true);
    EXPECT_EQ(pet->getEquipData(0), e12);
    EXPECT_EQ(e12->getWearer(), pet);
    EXPECT_EQ(e11->getWearer(), nullptr);
    EXPECT_EQ(pet->getSubPropertySlot(), 0);
    EXPECT_EQ(pet->getPetSubProperty(), e12->getPetProperty());
    // The pieces' cells and the pet's head in the pet list follow.
    EXPECT_FALSE(PetScreenRig::cellOf(r.grid(), e11)->isUsing());
    EXPECT_TRUE(PetScreenRig::cellOf(r.grid(), e12)->isUsing());
    ZySprite* head = detail->getHeadSprite();
    EXPECT_EQ(ZyHeadCellFactory::tagSubElement(head->getTag()), e12->getPetProperty());
    EXPECT_EQ(ZyHeadCellFactory::tagSubElement(
                  PetScreenRig::cellOf(r.grid(), pet)->getHeadButton()->getNormalImage()->getTag()),
              e12->getPetProperty());
    EXPECT_TRUE(r.sent("pet.equip").empty());

    // Closing sends the change once, with the Part's fields.
    int dismissed = 0;
    struct Dismiss : engine::Object {
        int* count;
        void onDismiss(engine::Object*) { ++*count; }
    };
    engine::RefPtr<Dismiss> dismiss = new Dismiss();
    dismiss->release();
    dismiss->count = &dismissed;
    detail->setTouchEventCallback(
        dismiss, engine::selector<engine::ObjectSelector>(&Dismiss::onDismiss), nullptr);
    r.tapUpper();
    EXPECT_EQ(r.detail(), nullptr);
    EXPECT_EQ(dismissed, 1);
    std::vector<actionroad::Sent> equips = r.sent("pet.equip");
    ASSERT_EQ(equips.size(), 1u);
    const Json::Value& request = equips[0].request;
    EXPECT_EQ(request["pet_id"].asString(), "1");
    EXPECT_EQ(request["using_prop_as_subprop"].asInt(), 1);
    ASSERT_EQ(request["equip_info"].size(), 2u);
    EXPECT_EQ(request["equip_info"][0]["index"].asInt(), 0);
    EXPECT_EQ(request["equip_info"][0]["equip_id"].asString(), "12");
    EXPECT_EQ(request["equip_info"][1]["index"].asInt(), 1);
    EXPECT_EQ(request["equip_info"][1]["equip_id"].asString(), "13");

    // Again: "no" keeps the pet's own sub-element, and the empty-choice cell empties a slot.
    detail = r.holdCard("1");
    r.tapSlot(detail, 1);
    r.choose(nullptr);
    EXPECT_EQ(pet->getEquipData(1), nullptr);
    EXPECT_EQ(e13->getWearer(), nullptr);
    r.tapSlot(detail, 0);
    r.choose("11");
    EXPECT_EQ(r.dialog(), nullptr);
    EXPECT_EQ(pet->getEquipData(0), e11);
    EXPECT_EQ(pet->getSubPropertySlot(), -1);
    r.tapUpper();
    equips = r.sent("pet.equip");
    ASSERT_EQ(equips.size(), 2u);
    EXPECT_EQ(equips[1].request["using_prop_as_subprop"].asInt(), 0);
    ASSERT_EQ(equips[1].request["equip_info"].size(), 1u);
    EXPECT_EQ(equips[1].request["equip_info"][0]["equip_id"].asString(), "11");
    detail = r.holdCard("1");
    r.tapSlot(detail, 1);
    r.choose("12");
    r.answer(false);
    EXPECT_EQ(pet->getEquipData(1), e12);
    EXPECT_EQ(pet->getSubPropertySlot(), -1);
    EXPECT_EQ(r.assertBoxes(), 0u);
}

TEST(ZyPetInfoDetail, NothingIsSentWithoutAChangeOrWhileTheTutorialRuns) {
    DetailRig r;
    equipmentBag().install();
    r.openList();
    // Opened, a chooser looked at and left by the back button, closed: nothing changed.
    ZyPetInfoDetail* detail = r.holdCard("1");
    r.tapSlot(detail, 1);
    ASSERT_NE(r.chooser(), nullptr);
    r.controller->popLayerButtonCallback(nullptr);
    r.rig.stepFrames(1);
    EXPECT_EQ(r.chooser(), nullptr);
    EXPECT_TRUE(detail->isVisible());
    r.tapUpper();
    EXPECT_EQ(r.detail(), nullptr);
    EXPECT_TRUE(r.sent("pet.equip").empty());

    // During the tutorial a choice takes the piece's sub-element; the server hears nothing.
    ZyTutorialManager::sharedInstance()->setCurrentStep(700);
    detail = ZyPetInfoDetail::create(testpets::card("1"), true);
    r.controller->addChild(detail, ZyPetInfoDetail::kDetailZOrder);
    r.rig.stepFrames(1);
    r.tapSlot(detail, 1);
    r.choose("13");
    EXPECT_EQ(testpets::pet("1")->getSubPropertySlot(), 1);
    EXPECT_TRUE(detail->isEquipChanged());
    // A tap near the bottom closes the layer while the tutorial runs.
    r.rig.tap(engine::Point(320, 100));
    EXPECT_EQ(r.detail(), nullptr);
    EXPECT_TRUE(r.sent("pet.equip").empty());
}

TEST(ZyPetInfoDetail, StatsCycleOnTheVirtualClock) {
    DetailRig r;
    struct Case {
        const char* name;
        int hpPlus;
        bool wears;
        // HP's text after 0, 1.4, 2.8 and 4.2 seconds.
        std::vector<std::string> hp;
    };
    // HP 100 at level 1; each plus point adds 10 and the piece 10 % to the battle total.
    const Case cases[] = {
        {"nothing to show", 0, false, {"100", "100", "100", "100"}},
        {"plus only", 2, false, {"120", "+20", "120", "+20"}},
        {"equipment only", 0, true, {"110", "+10", "110", "+10"}},
        {"both", 2, true, {"132", "+20", "+10", "132"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card pet = Card::pet("1", 170).stats(100, 1000, 50, 500, 5, 50).plus(c.hpPlus, 0, 0);
        if (c.wears) pet.slots(1).wears(0, "11");
        Bag().add(pet).add(Card::equip("11", 10030).bonus(10, 0, 0)).capacity(5).install();
        ZyPetInfoDetail* detail = r.showDetail("1");
        for (size_t i = 0; i < c.hp.size(); ++i) {
            if (i > 0) r.rig.advance(ZyPetInfoDetail::kStatSeconds);
            EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagHP), c.hp[i]) << "tick " << i;
        }
    }
    // With HP plus 2 alone, attack and recovery keep their totals in white; the equipment
    // mode shows the percentages beside.
    Bag()
        .add(Card::pet("1", 170)
                 .stats(100, 1000, 50, 500, 5, 50)
                 .plus(2, 0, 0)
                 .slots(1)
                 .wears(0, "11"))
        .add(Card::equip("11", 10030).bonus(10, 20, 30))
        .capacity(5)
        .install();
    ZyPetInfoDetail* detail = r.showDetail("1");
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagHPAdded), "+2");
    r.rig.advance(ZyPetInfoDetail::kStatSeconds);
    EXPECT_EQ(colorOf(detail, ZyPetInfoDetail::kTagHP), kYellow);
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagAttack), "60");
    EXPECT_EQ(colorOf(detail, ZyPetInfoDetail::kTagAttack), kWhite);
    r.rig.advance(ZyPetInfoDetail::kStatSeconds);
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagAttack), "+10");
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagRecoveryAdded), "+30%");
    r.rig.advance(ZyPetInfoDetail::kStatSeconds);
    EXPECT_EQ(colorOf(detail, ZyPetInfoDetail::kTagAttack), kWhite);
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagRecoveryAdded), "");
}

TEST(ZyPetInfoDetail, TheBottomCyclesTheSkillSetsOnceTheTutorialIsOver) {
    DetailRig r;
    // The piece in slot 0 gives a skill; the one in slot 1 none.
    Bag()
        .add(Card::pet("1", 170).slots(2).wears(0, "11").wears(1, "12").skill("Own", 1, 5, 4))
        .add(Card::equip("11", 10030).skill("Spark", 2, 2, 3, "Sparks"))
        .add(Card::equip("12", 10031))
        .capacity(5)
        .install();
    ZyPetInfoDetail* detail = r.showDetail("1");
    struct Step {
        int set;
        const char* name;
        const char* level;
    };
    const Step steps[] = {{0, "Own", "1"}, {1, "Spark", "Max"}, {0, "Own", "1"}};
    for (size_t i = 0; i < 3; ++i) {
        if (i > 0) r.rig.tap(engine::Point(320, 100));
        EXPECT_EQ(detail->getSkillSet(), steps[i].set) << "tap " << i;
        EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagSkillName), steps[i].name);
        EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagSkillLevel), steps[i].level);
    }
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagLeaderName), "Ds148");
    EXPECT_NE(r.detail(), nullptr);
    // A pet without equipment skills stays on its own; a skill-less one says so.
    Bag().add(Card::pet("1", 170)).capacity(5).install();
    detail = r.showDetail("1");
    r.rig.tap(engine::Point(320, 100));
    EXPECT_EQ(detail->getSkillSet(), 0);
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagSkillName), "Ds147");
    EXPECT_FALSE(r.rig.isDrawn(detail->getLayoutNode(ZyPetInfoDetail::kTagFirstSkillCaption)));
    EXPECT_FALSE(detail->getShortTagsButton()->isVisible());

    // The short tags: the button opens the box, the box closes itself.
    Bag().add(Card::pet("1", 170).shortTags("Brave and quick")).capacity(5).install();
    detail = r.showDetail("1");
    ASSERT_TRUE(detail->getShortTagsButton()->isVisible());
    EXPECT_EQ(r.rig.textOf(detail->getShortTagsLabel()), "Brave and quick");
    r.tapButton(detail->getShortTagsButton());
    EXPECT_TRUE(detail->isShortTagsShown());
    EXPECT_TRUE(detail->getShortTagsBox()->isVisible());
    EXPECT_FALSE(detail->getShortTagsButton()->isVisible());
    r.rig.advance(0.5);
    r.tapButton(detail->getShortTagsBox());
    EXPECT_FALSE(detail->isShortTagsShown());
    EXPECT_TRUE(detail->getShortTagsButton()->isVisible());
    EXPECT_NE(r.detail(), nullptr);
    // Faded out, the box goes, so it takes no more taps.
    r.rig.advance(0.6);
    EXPECT_FALSE(detail->getShortTagsBox()->isVisible());
}

TEST(ZyPetInfoDetail, ExclusivePetsPageOnEachLayersOwnCounter) {
    DetailRig r;
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(R"({
        "version": 1, "pet_conf": [
            {"pet_conf_id": 157, "pet_name": "Sprout", "pet_looks": 157, "pet_profer": 34,
             "pet_max_lev": 30},
            {"pet_conf_id": 158, "pet_name": "Ember", "pet_looks": 158, "pet_profer": 2},
            {"pet_conf_id": 159, "pet_name": "Great Sprout", "pet_looks": 159, "pet_profer": 3}]})")));
    Bag()
        .add(Card::equip("11", 10030).exclusive({157, 158, 159}, "skill").skill("Bloom", 1, 1, 2))
        .add(Card::equip("12", 10031).exclusive({158}))
        .capacity(5)
        .install();
    ZyPetInfoDetail* detail = r.showDetail("11");
    ZyLayer* screen = r.screen;
    ZyButton* first = detail->getExclusiveButton(0);
    ZyButton* second = detail->getExclusiveButton(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto looks = [](ZyButton* b) {
        return ZyHeadCellFactory::tagLooks(b->getNormalImage()->getTag());
    };
    // Pages (157, 158), (159), (157, 158): a button past the end is hidden.
    EXPECT_EQ(looks(first), 157);
    EXPECT_EQ(ZyHeadCellFactory::tagMainElement(first->getNormalImage()->getTag()), 2);
    EXPECT_EQ(ZyHeadCellFactory::tagSubElement(first->getNormalImage()->getTag()), 3);
    EXPECT_EQ(looks(second), 158);
    r.rig.advance(ZyPetInfoDetail::kExclusiveSeconds);
    EXPECT_EQ(detail->getExclusivePage(), 1);
    EXPECT_EQ(looks(first), 159);
    EXPECT_FALSE(second->isVisible());
    // Another equipment detail opened now starts on its own first page.
    ZyPetInfoDetail* other = ZyPetInfoDetail::create(testpets::card("11"), false);
    screen->addChild(other, ZyPetInfoDetail::kDetailZOrder);
    r.rig.stepFrames(1);
    EXPECT_EQ(other->getExclusivePage(), 0);
    EXPECT_EQ(looks(other->getExclusiveButton(0)), 157);
    other->removeFromParent();
    r.rig.advance(ZyPetInfoDetail::kExclusiveSeconds);
    EXPECT_EQ(detail->getExclusivePage(), 0);
    EXPECT_TRUE(second->isVisible());

    // A tap on a head opens the handbook pet's detail over this one, grown to its top level.
    r.tapButton(first);
    ZyPetInfoDetail* nested = childOf<ZyPetInfoDetail>(detail);
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->isEditable());
    EXPECT_EQ(nested->getCard()->getPetConfId(), 157);
    EXPECT_EQ(r.rig.textOf(nested->getLayoutNode(ZyPetInfoDetail::kTagLevel)), "Lv.Max");
    EXPECT_NE(r.detail(), nullptr);

    // With one exclusive pet, one button at x 495.
    ZyPetInfoDetail* single = ZyPetInfoDetail::create(testpets::card("12"), false);
    ASSERT_NE(single->getExclusiveButton(0), nullptr);
    EXPECT_EQ(single->getExclusiveButton(1), nullptr);
    EXPECT_FLOAT_EQ(single->getExclusiveButton(0)->getPositionX(), 495);
}

TEST(ZyPetInfoDetail, ExperienceTextsAndBar) {
    DetailRig r;
    struct Case {
        const char* name;
        Card card;
        std::string need;
        float bar;
        bool barShown;
    };
    const Case cases[] = {
        {"within a level", Card::pet("1", 170).level(4, 10).experience(30, 120), "90", 25, true},
        {"a level of no experience", Card::pet("1", 170).level(4, 10).experience(0, 0), "0", 0,
         true},
        {"top level, evolves on", Card::pet("1", 170).level(10, 10).evolveList({170, 171}),
         "Ds149Ds150", 0, false},
        {"top level, last form", Card::pet("1", 171).level(10, 10).evolveList({170, 171}), "Ds149",
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bag().add(c.card).capacity(5).install();
        ZyPetInfoDetail* detail = r.showDetail("1");
        EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagExpNeeded), c.need);
        EXPECT_EQ(r.rig.isDrawn(detail->getExpBar()), c.barShown);
        if (c.barShown) {
            EXPECT_FLOAT_EQ(detail->getExpBar()->getPercentage(), c.bar);
        }
    }
}

TEST(ZyPetInfoDetail, TheLayoutAndTheTallWindowsHeadBar) {
    engine::test::RigOptions tall;
    tall.frameHeight = 1136;
    tall.designHeight = 1136;
    DetailRig r(tall);
    equipmentBag().install();
    r.openList();
    ZyPetInfoDetail* detail = r.holdCard("1");
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(r.rig.logContains("LayoutReader"));
    EXPECT_FALSE(r.rig.logContains("Unexpected property"));
    for (int tag : {10, 11, 12, 13, 20, 21, 24, 25, 26,  29,  30,  31,  32,  33,
                    34, 37, 50, 51, 52, 53, 56, 89, 100, 101, 102, 103, 106, 108})
        EXPECT_NE(detail->getLayoutNode(tag), nullptr) << "tag " << tag;
    EXPECT_EQ(text(r, detail, ZyPetInfoDetail::kTagNumber), "No.170");
    // The head sprite keeps what it shows in its tag from then on.
    EXPECT_NE(detail->getHeadSprite(), nullptr);
    ASSERT_NE(detail->getStars(), nullptr);
    // The head bar goes while the chooser is open and comes back after.
    engine::Node* root = detail->getLayoutRoot();
    EXPECT_NE(root->getChildByTag(ZyPetInfoDetail::kGameMenuTag), nullptr);
    r.tapSlot(detail, 1);
    EXPECT_EQ(root->getChildByTag(ZyPetInfoDetail::kGameMenuTag), nullptr);
    // The bar's function button sorts the chooser.
    r.controller->getBottomBorder()->getFunctionButton()->getTarget();
    r.tapButton(r.controller->getBottomBorder()->getFunctionButton());
    EXPECT_NE(r.controller->getTopLayer()->getChildByTag(zypetSortPop::kPopupTag), nullptr);
    r.controller->getTopLayer()->removeChildByTag(zypetSortPop::kPopupTag);
    r.controller->popLayerButtonCallback(nullptr);
    r.rig.stepFrames(1);
    EXPECT_NE(root->getChildByTag(ZyPetInfoDetail::kGameMenuTag), nullptr);
    EXPECT_NE(r.controller->getBottomBorder()->getFunctionButton()->getTarget(), detail);

    // The rarity banners of stars 3 to 7.
    const int before = static_cast<int>(detail->getChildrenCount());
    detail->showRareRarity(8);
    EXPECT_EQ(static_cast<int>(detail->getChildrenCount()), before);
    detail->showRareRarity(5);
    EXPECT_EQ(detail->getRarityBanner(), 5);
    EXPECT_EQ(static_cast<int>(detail->getChildrenCount()), before + 1);
}

TEST(ZyPetInfoDetail, TutorialSteps) {
    DetailRig r;
    Bag()
        .add(Card::pet("1", 170).slots(2).created(3))
        .add(Card::equip("12", 10031).created(2))
        .add(Card::equip("13", 10032).created(1))
        .capacity(5)
        .install();
    r.openList();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    auto open = [&r]() {
        ZyPetInfoDetail* d = ZyPetInfoDetail::create(testpets::card("1"), true);
        r.controller->addChild(d, ZyPetInfoDetail::kDetailZOrder);
        r.rig.stepFrames(1);
        return d;
    };
    auto guide = [screen]() {
        return dynamic_cast<ZyGuideMaskLayer*>(screen->getChildByTag(ZyPetInfoDetail::kGuideTag));
    };

    // The guided change, a row a step: what moves it on, the step then, the guide's hole then
    // (0 x 0 for no guide) and what else holds.
    ZyPetInfoDetail* detail = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        int after;
        float holeWidth, holeHeight;
        std::function<void()> check;
    };
    const Step chain[] = {
        {"604 opens and moves on to point at the slot", [&] { detail = open(); }, 605, 70, 70,
         [] {}},
        {"the slot opens the chooser, pointed at its first cell",
         [&] { r.tapButton(detail->getSlotButton(1)); }, 606, 100, 100,
         [&] {
             const engine::Point at =
                 PetScreenRig::cell(r.chooser(), 0)->convertToWorldSpace(engine::Point());
             EXPECT_FLOAT_EQ(guide()->getHoleLayer()->getPositionX(), at.x - 1);
             EXPECT_FLOAT_EQ(guide()->getHoleLayer()->getPositionY(), at.y);
         }},
        {"the piece taken, 607 speaks", [&] { r.tapCell(r.chooser(), 0); }, 607, 0, 0,
         [] { EXPECT_EQ(testpets::pet("1")->getEquipData(1), testpets::equip("12")); }},
        {"608 points at the skills", [&] { tutorial->completeCurrentStep(); }, 608, 600, 370,
         [&] { EXPECT_NE(r.detail(), nullptr); }},
        {"609 closes the layer and moves on to 700", [&] { tutorial->completeCurrentStep(); }, 700,
         0, 0, [&] { EXPECT_EQ(r.detail(), nullptr); }},
    };
    tutorial->setCurrentStep(604);
    for (const Step& step : chain) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(tutorial->getCurrentStep(), step.after);
        if (step.holeWidth == 0) {
            EXPECT_EQ(guide(), nullptr);
        } else {
            ASSERT_NE(guide(), nullptr);
            EXPECT_FLOAT_EQ(guide()->getHoleLayer()->getContentSize().width, step.holeWidth);
            EXPECT_FLOAT_EQ(guide()->getHoleLayer()->getContentSize().height, step.holeHeight);
        }
        step.check();
    }

    // 803 and 805: a mask over all but the bottom bar in place of tag 302; leaving moves on.
    struct Case {
        int step;
        int after;
    };
    for (const Case& c : {Case{803, 804}, Case{805, 806}}) {
        tutorial->setCurrentStep(c.step);
        screen->addChild(engine::Node::create(), 0, 302);
        detail = open();
        auto* mask = dynamic_cast<ZyGuideMaskLayer*>(screen->getChildByTag(302));
        ASSERT_NE(mask, nullptr) << c.step;
        EXPECT_FLOAT_EQ(mask->getHoleLayer()->getContentSize().height, 960 - 85);
        detail->removeFromParent();
        EXPECT_EQ(tutorial->getCurrentStep(), c.after);
        screen->removeChildByTag(302);
    }
    // 904: the blinking "touch to go on".
    tutorial->setCurrentStep(904);
    detail = open();
    bool blinking = false;
    for (engine::Object* child : *detail->getChildren()) {
        auto* label = dynamic_cast<ZyLabel*>(child);
        if (label && label->getString() == "Ds500" && label->getZOrder() == 50) blinking = true;
    }
    EXPECT_TRUE(blinking);
}

TEST(ZyPetInfoDetail, TheChooserNeverCallsBackADetailThatHasGone) {
    DetailRig r;
    equipmentBag().install();
    r.openList();
    ZyPetInfoDetail* detail = r.holdCard("1");
    r.tapSlot(detail, 1);
    ASSERT_NE(r.chooser(), nullptr);
    engine::Object* target = r.controller->getBottomBorder()->getFunctionButton()->getTarget();
    EXPECT_EQ(target, detail);
    // The detail goes while its chooser is open; leaving the chooser then reaches nothing.
    detail->removeFromParent();
    r.rig.stepFrames(2);
    EXPECT_EQ(r.detail(), nullptr);
    EXPECT_NE(r.controller->getBottomBorder()->getFunctionButton()->getTarget(), target);
    r.controller->popLayerButtonCallback(nullptr);
    r.rig.stepFrames(2);
    EXPECT_EQ(r.chooser(), nullptr);
    EXPECT_TRUE(r.sent("pet.equip").empty());
}
