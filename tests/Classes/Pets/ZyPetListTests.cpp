// The pet list screen and the target pickers: the action pop-up's buttons by card, what each
// action opens, taking equipment off, the extension button, the picks of both pickers and the
// tutorial's steps on the list.
#include "Pets/ZyPetList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../PetFixture.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "PetManageRig.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyExtraEvolutionDetail.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSelectedPop.h"
#include "Pets/ZyReinforcePet.h"
#include "Pets/ZyReinforcePetDetail.h"
#include "Pets/ZySellPets.h"
#include "Team/ZyTeamLayer.h"
#include "engine/scene/ColorLayer.h"

using testpets::Bag;
using testpets::Card;
using testpets::ManageRig;

namespace {

// One card per rule of the pop-up: "1" plain, "2" of type 6 at its handbook maximum, "3" of
// type 6 below it, "4" of type 5 at it, "5" evolving (157 -> 159, with an evolution list too),
// "6" with only a handbook evolution list, "7" an extra-evolution result, "8" equipment worn by
// "9", "10" free equipment.
void installCards() {
    // Configs 157 and 173 both carry an evolve_list, but just 157 also has an entry in the
    // evolutions saved below. That difference separates the evolve action of card "5" from the
    // handbook evolve action of card "6".
    testpets::saveHandBook(R"([
        {"pet_conf_id": 157, "pet_name": "Seed", "pet_max_lev": 30, "evolve_list": [301]},
        {"pet_conf_id": 159, "pet_name": "Tree", "pet_max_lev": 50},
        {"pet_conf_id": 170, "pet_name": "Plain", "pet_max_lev": 10},
        {"pet_conf_id": 171, "pet_name": "Food", "pet_max_lev": 30, "pet_type": 6},
        {"pet_conf_id": 172, "pet_name": "Stone", "pet_max_lev": 20, "pet_type": 5},
        {"pet_conf_id": 173, "pet_name": "Branch", "pet_max_lev": 10, "evolve_list": [302]},
        {"pet_conf_id": 501, "pet_name": "Odd", "pet_max_lev": 10}])");
    // Entry 9999 has no evolve_out here, so card "7" is offered the extra evolution. The pop-up
    // test later saves a result under 9999 and expects a different action for the same card.
    testpets::saveEvolutions(R"({"157": {"evolve_out": 159, "evolve_material": []},
                                 "9999": {"evolve_material": []}})");
    // Config 501 is the evolve_out of this entry, and that is what makes card "7" an
    // extra-evolution result. Its handbook entry has no evolve_list of its own.
    testpets::saveExtraEvolutions(R"({"501": {"evolve_in": 500, "evolve_out": 501}})");
    Bag bag;
    // Counts down with each card added, from 100 for "1" to 91 for "10", so no two cards share a
    // creation value.
    int age = 100;
    auto add = [&bag, &age](Card card) { bag.add(card.created(age--)); };
    add(Card::pet("1", 170));
    // Cards "2" and "3" share config 171 and type 6 and differ by a single level, 30 of 30 against
    // 29 of 30. A different set of actions for the two can therefore come from the level alone.
    add(Card::pet("2", 171).type(6).level(30, 30));
    add(Card::pet("3", 171).type(6).level(29, 30));
    add(Card::pet("4", 172).type(5).level(20, 20));
    add(Card::pet("5", 157));
    add(Card::pet("6", 173));
    add(Card::pet("7", 501));
    add(Card::equip("8", 10030));
    // One slot, index 0, holding "8". The removal test expects this link to be gone from both
    // ends, so the pet's slot and the equipment's wearer have to agree at the start.
    add(Card::pet("9", 170).slots(1).wears(0, "8"));
    add(Card::equip("10", 10031));
    bag.capacity(20).install();
}

// Adds the list screen to the shared rig. Both pointers stay null until openList has run, and
// grid() and guide() dereference them without a check. The pop-up is not stored but asked of
// ZyPetList on each use, because it comes and goes with every card.
struct ListRig : ManageRig {
    ZyPetList* list = nullptr;
    ZyNavigationController* controller = nullptr;

    // Cards have to be installed before this call, and so does a tutorial step the list is to
    // react to while opening: starting at 401, the step already reads 402 when this returns.
    void openList() {
        list = ZyPetList::create();
        controller = open(list);
    }
    ZyAllPetList* grid() const { return list->getPetGrid(); }
    // The visible buttons' action types, top to bottom.
    static std::vector<int> shownTypes() {
        std::vector<int> types;
        ZyPetSelectedPop* pop = ZyPetList::getSelectedPop();
        // Without a pop-up the result is empty. Every expected row holds at least the detail and
        // close buttons, so a pop-up that failed to open shows up as a mismatch and not as a null
        // access.
        if (!pop) return types;
        for (int i = 0; i < ZyPetSelectedPop::kButtons; ++i)
            if (pop->getButton(i)->isVisible()) types.push_back(pop->getButtonType(i));
        return types;
    }
    // Finds a button by its action and not by its position, since the same action sits at
    // different places: close is the second button for card "2" and the fourth for card "5".
    // Hidden buttons don't count, and the result is null when nothing visible matches.
    ZyButton* popButton(int type) const {
        ZyPetSelectedPop* pop = ZyPetList::getSelectedPop();
        // The null test is part of the loop condition, so with no pop-up the body never runs and
        // the function falls through to null.
        for (int i = 0; pop && i < ZyPetSelectedPop::kButtons; ++i)
            if (pop->getButton(i)->isVisible() && pop->getButtonType(i) == type)
                return pop->getButton(i);
        return nullptr;
    }
    // Taps a card and waits for its pop-up to have grown to its size.
    void pick(const char* id) {
        tapCard(grid(), id);
        settle();
    }
    // Runs a single frame, enough for the pop-up to be gone. A caller that expects a new screen
    // has to settle afterwards.
    void press(int type) {
        tapButton(popButton(type));
        rig.stepFrames(1);
    }
    // The mask hangs on the navigation controller and not on the list, so it can also lie over the
    // bottom menu. It is looked up afresh each time and is null while no mask is up.
    ZyGuideMaskLayer* guide() const {
        return dynamic_cast<ZyGuideMaskLayer*>(controller->getChildByTag(ZyPetList::kGuideTag));
    }
    // Looks at direct children alone and returns the first of type T, or null. Something nested
    // deeper is not found.
    template <class T>
    T* childOf(engine::Node* node) const {
        for (engine::Object* o : *node->getChildren())
            if (auto* found = dynamic_cast<T*>(o)) return found;
        return nullptr;
    }
};

// Treats the hole's position as its lower left corner. A hole at (10, 20) of size 100 by 40 gives
// (60, 40).
engine::Point holeCentre(ZyGuideMaskLayer* mask) {
    const engine::ColorLayer* hole = mask->getHoleLayer();
    const engine::Size size = hole->getContentSize();
    return hole->getPosition() + engine::Point(size.width / 2, size.height / 2);
}

// Tests the node's centre, not its outline, so a node larger than the hole still counts as
// covered. The edges are included: a hole at (10, 20) of size 100 by 40 accepts x from 10 to 110
// and y from 20 to 60.
bool holeCovers(ZyGuideMaskLayer* mask, engine::Node* node) {
    const engine::ColorLayer* hole = mask->getHoleLayer();
    const engine::Point at = engine::test::Rig::centerOf(node);
    const engine::Point low = hole->getPosition();
    const engine::Size size = hole->getContentSize();
    return at.x >= low.x && at.x <= low.x + size.width && at.y >= low.y &&
           at.y <= low.y + size.height;
}

}  // namespace

TEST(ZyPetList, ThePopUpOffersWhatEachCardAllowsInOrder) {
    ListRig r;
    installCards();
    r.openList();
    const int d = kSelButtonDetail, g = kSelButtonReinforce, e = kSelButtonEvolve,
              h = kSelButtonHandBookEvolve, x = kSelButtonExtraEvolve, o = kSelButtonRemoveEquip,
              c = kSelButtonClose;
    struct Row {
        const char* id;
        std::vector<int> types;
    };
    // The vectors are compared in order, so a row fixes the sequence as well as the set. "2" and
    // "4" lose reinforcement at their maximum, while "3" keeps it one level short. Removal belongs
    // to worn equipment alone: neither the wearer "9" nor the free "10" gets it.
    const Row rows[] = {
        {"1", {d, g, c}},    {"2", {d, c}},       {"3", {d, g, c}},    {"4", {d, c}},
        {"5", {d, g, e, c}}, {"6", {d, g, h, c}}, {"7", {d, g, x, c}}, {"8", {d, g, o, c}},
        {"9", {d, g, c}},    {"10", {d, g, c}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("card ") + row.id);
        // The rule is checked first without any pop-up, then the buttons on screen against the
        // same row. If just the second check fails, the fault lies in the display and not in the
        // choice of actions.
        EXPECT_EQ(ZyPetList::actionsFor(testpets::card(row.id), r.list->getExtraEvolveIds()),
                  row.types);
        r.pick(row.id);
        EXPECT_EQ(ListRig::shownTypes(), row.types);
        // The pop-up sits on the root above the screen's touches; its close takes it away.
        auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(ZyPetList::getPopMenu());
        // Has to be an assertion that ends the test, as the next lines dereference the dialog.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getZOrder(), ZyPetList::kPopupZOrder);
        // The lower number is served first, so the dialog gets a touch before the list beneath it.
        EXPECT_LT(dialog->getTouchPriority(), r.list->getTouchPriority());
        EXPECT_EQ(r.rig.textOf(r.popButton(c)->getBMLabel()), "Ds169");
        // A card may have no name object; the label is then expected to be empty.
        EXPECT_EQ(r.rig.textOf(ZyPetList::getSelectedPop()->getNameLabel()),
                  testpets::card(row.id)->getPetName()
                      ? testpets::card(row.id)->getPetName()->getString()
                      : "");
        // Closing at the end of each round leaves the list uncovered for the next card's tap.
        r.press(c);
        EXPECT_EQ(ZyPetList::getPopMenu(), nullptr);
    }
    // An extra-evolution result reads the shared entry 9999: with a result there, it evolves.
    testpets::saveEvolutions(R"({"9999": {"evolve_out": 159}})");
    // The same open list and the same card now give evolve in place of extra evolve, not in
    // addition to it. The saved evolutions are thus consulted on each call, not fixed when the
    // list was built.
    EXPECT_EQ(ZyPetList::actionsFor(testpets::card("7"), r.list->getExtraEvolveIds()),
              (std::vector<int>{d, g, e, c}));
    EXPECT_EQ(r.assertBoxes(), 0u);
}

TEST(ZyPetList, EachActionOpensItsScreenForTheCard) {
    ListRig r;
    installCards();
    r.openList();
    // The check receives the rig as an argument, so it reads the controller and the list as they
    // are after the press and not when the table was built.
    struct Case {
        const char* id;
        int type;
        std::function<bool(ListRig&)> opened;
    };
    const Case cases[] = {
        {"1", kSelButtonDetail,
         [](ListRig& f) {
             // The detail is a child laid over the controller, whereas the other four actions put
             // a screen on top of its stack. The clean-up at the end of the loop has to handle
             // both.
             ZyPetInfoDetail* detail = f.childOf<ZyPetInfoDetail>(f.controller);
             return detail && detail->getCard() == testpets::card("1") &&
                    detail->getZOrder() == ZyPetList::kDetailZOrder;
         }},
        {"1", kSelButtonReinforce,
         [](ListRig& f) {
             auto* s = dynamic_cast<ZyReinforcePetDetail*>(f.controller->getTopLayer());
             return s && s->getCurrentPetData() == testpets::card("1") &&
                    s->getReinforcePetList() == f.list;
         }},
        {"5", kSelButtonEvolve,
         [](ListRig& f) {
             // The chain stops at the first null, so a missing screen or missing evolution data
             // fails the case without being dereferenced. The 159 follows from config 157 of card
             // "5".
             auto* s = dynamic_cast<ZyEvolutionDetail*>(f.controller->getTopLayer());
             return s && s->getCurrentPetData() == testpets::card("5") && s->getEvolveData() &&
                    s->getEvolveData()->getResultCard()->getPetConfId() == 159 &&
                    s->getEvolvePetList() == f.list;
         }},
        {"6", kSelButtonHandBookEvolve,
         [](ListRig& f) {
             // Handbook evolution and extra evolution open the same class of screen, so the card
             // it holds is what tells the two cases apart.
             auto* s = dynamic_cast<ZyExtraEvolutionDetail*>(f.controller->getTopLayer());
             return s && s->getCard() == testpets::card("6") && s->getEvolvePetList() == f.list;
         }},
        {"7", kSelButtonExtraEvolve,
         [](ListRig& f) {
             auto* s = dynamic_cast<ZyExtraEvolutionDetail*>(f.controller->getTopLayer());
             return s && s->getCard() == testpets::card("7");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("card ") + c.id + ", action " + std::to_string(c.type));
        r.pick(c.id);
        r.press(c.type);
        r.settle();
        EXPECT_EQ(ZyPetList::getPopMenu(), nullptr);
        EXPECT_TRUE(c.opened(r));
        // Back to the list for the next one.
        if (ZyPetInfoDetail* detail = r.childOf<ZyPetInfoDetail>(r.controller))
            detail->removeFromParent();
        // After the detail case the list is already on top, and popping then would take away the
        // list itself.
        if (r.controller->getTopLayer() != r.list) r.controller->popLayer(false);
        r.rig.stepFrames(2);
    }
    EXPECT_EQ(r.assertBoxes(), 0u);
}

TEST(ZyPetList, TakingEquipmentOffFreesBothCardsAndSaysSoOnlyAfterTheTutorial) {
    struct Case {
        int step;
        size_t requests;
    };
    // The cards must change in the same way in both cases; only the message to the server differs,
    // one request once the tutorial is over and none at step 500.
    for (const Case& c : {Case{kZyTutorialStepOver, 1}, Case{500, 0}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        ListRig r;
        installCards();
        r.openList();
        // Set with the list already open, so the step bears on the removal and not on how the list
        // comes up.
        ZyTutorialManager::sharedInstance()->setCurrentStep(c.step);
        // The equipment's cell and the wearer's cell use different flags. Checking both beforehand
        // matters, because the later false results would also hold for a list that had never
        // marked them.
        EXPECT_TRUE(r.cellOf(r.grid(), "8")->isUsing());
        EXPECT_TRUE(r.cellOf(r.grid(), "9")->isEquiped());
        r.pick("8");
        r.press(kSelButtonRemoveEquip);
        EXPECT_EQ(ZyPetList::getPopMenu(), nullptr);
        EXPECT_FALSE(testpets::pet("9")->hasEquip(0));
        EXPECT_EQ(testpets::equip("8")->getWearer(), nullptr);
        EXPECT_FALSE(r.cellOf(r.grid(), "8")->isUsing());
        EXPECT_FALSE(r.cellOf(r.grid(), "9")->isEquiped());
        const std::vector<Json::Value> sent = r.requestsOf("pet.equip");
        ASSERT_EQ(sent.size(), c.requests);
        if (c.requests) {
            // The request names the pet and sends what it still wears. Its one slot is now empty,
            // hence a size of 0.
            EXPECT_EQ(sent[0]["pet_id"].asString(), "9");
            EXPECT_EQ(sent[0]["equip_info"].size(), 0u);
        }
    }
}

TEST(ZyPetList, TheButtonsUnderTheGridSellAndExtendUntilTheBagIsAtItsMaximum) {
    ListRig r;
    installCards();
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    // Set before the list opens, so the first check covers the state the button is built with.
    player->setRoleBagMax(ZyPlayerData::sm_role_bag_max_conf);
    r.openList();
    EXPECT_EQ(r.list->getExtendButton()->getButtonState(), kZyButtonStateDisabled);
    // Five below the maximum makes extension possible again. The open list is told through
    // updateAllHeadInfo, and the button is read after that call.
    player->setRoleBagMax(ZyPlayerData::sm_role_bag_max_conf - 5);
    SceneManager::sharedInstance()->updateAllHeadInfo();
    ASSERT_EQ(r.list->getExtendButton()->getButtonState(), kZyButtonStateNormal);
    r.tapButton(r.list->getExtendButton());
    r.rig.stepFrames(1);
    EXPECT_NE(teststore::dialogShowing("Ds42"), nullptr);
    // The dialog is taken away by hand so that it does not lie over the sell button tapped next.
    SceneManager::sharedInstance()->getCurrentRunningLayer()->removeChild(
        teststore::dialogShowing("Ds42"));

    r.tapButton(r.list->getSellButton());
    r.settle();
    auto* sale = dynamic_cast<ZySellPets*>(r.controller->getTopLayer());
    ASSERT_NE(sale, nullptr);
    EXPECT_FALSE(sale->isOpenedFromHome());
    // The sale pops back to the list; back on the list goes home.
    r.controller->popLayerButtonCallback(nullptr);
    r.settle();
    ASSERT_EQ(r.controller->getTopLayer(), r.list);
    r.controller->popLayerButtonCallback(nullptr);
    r.rig.stepFrames(2);
    EXPECT_NE(
        dynamic_cast<ZyFanOutScreen*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
        nullptr);
    // Beyond being of the right type, the running layer must be the very object registered under
    // the main page key.
    EXPECT_EQ(SceneManager::sharedInstance()->getCurrentRunningLayer(),
              SceneManager::sharedInstance()->layerForKey(kZyMainPageSceneKey));
}

TEST(ZyPetList, ThePickersOpenTheirScreensForTheCardsThatCanGrow) {
    ListRig r;
    installCards();
    // The reinforcement picker: a pet that grows no more stays where it is.
    ZyReinforcePet* reinforce = ZyReinforcePet::create();
    ZyNavigationController* controller = r.open(reinforce);
    EXPECT_EQ(reinforce->getChildByTag(ZyReinforcePet::kGridTag), reinforce->getPetList());
    EXPECT_EQ(r.rig.textOf(controller->getBottomBorder()->getTitleLabel()), "Ds166");
    // Card "2" is at 30 of 30, so the tap must leave the picker on top. Card "3", at 29 of 30,
    // then shows that the same tap does open the screen.
    r.tapCard(reinforce->getPetList(), "2");
    r.settle();
    EXPECT_EQ(controller->getTopLayer(), reinforce);
    r.tapCard(reinforce->getPetList(), "3");
    r.settle();
    auto* grow = dynamic_cast<ZyReinforcePetDetail*>(controller->getTopLayer());
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->getCurrentPetData(), testpets::card("3"));
    // The same getter returns the list when the screen is opened from the pop-up, so it reports
    // whichever screen was the opener.
    EXPECT_EQ(grow->getReinforcePetList(), reinforce);

    // The evolution picker hands its activity origin on with the entry.
    struct Origin : ZyEvolveActivityOrigin {
        void evolutionSucceeded() override {}
    } origin;
    ZyEvolvePet* evolve = ZyEvolvePet::create();
    // Given to the picker before the tap, since the entry passes it on while opening the evolution
    // screen. The origin is a local object and has to outlive that use; its callback is empty
    // because no evolution is carried out here.
    evolve->setActivityOrigin(&origin);
    // Opening the second picker yields its own controller, so the variable is replaced before
    // anything more is read through it.
    controller = r.open(evolve);
    EXPECT_EQ(r.rig.textOf(controller->getBottomBorder()->getCaptionLabel()), "Ds2");
    r.tapCard(evolve->getPetList(), "5");
    r.settle();
    auto* evolution = dynamic_cast<ZyEvolutionDetail*>(controller->getTopLayer());
    ASSERT_NE(evolution, nullptr);
    EXPECT_EQ(evolution->getCurrentPetData(), testpets::card("5"));
    EXPECT_EQ(evolution->getEvolveData()->getResultCard()->getPetConfId(), 159);
    EXPECT_EQ(evolution->getActivityOrigin(), &origin);
    EXPECT_EQ(evolution->getEvolvePetList(), evolve);
    EXPECT_EQ(r.assertBoxes(), 0u);
}

TEST(ZyPetList, TheTutorialLeadsFromTheFirstCardToThePopUpsButton) {
    struct Case {
        int start;
        int pointed;       // the step the list shows its first mask at
        const char* text;  // that mask's caption
        int popped;        // the step once the card is tapped
        int type;          // the pop-up button the next mask lies over
        int after;         // the step once that button is tapped
    };
    // Read across, a row is the path of the step. The second goes from 601 to 602 on opening, to
    // 604 after the card and to 605 after the button. The card's tap moves it by two, so 603 is
    // never checked.
    const Case cases[] = {
        // The reinforcement screen takes 404 on as it is built.
        {401, 402, "Ds170", 404, kSelButtonReinforce, 405},
        {601, 602, "Ds447", 604, kSelButtonDetail, 605},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from step " + std::to_string(c.start));
        ListRig r;
        installCards();
        ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
        // Must precede openList, which moves the step on and puts up the first mask.
        tutorial->setCurrentStep(c.start);
        r.openList();
        EXPECT_EQ(tutorial->getCurrentStep(), c.pointed);
        ZyGuideMaskLayer* mask = r.guide();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(r.rig.textOf(mask->getTextLabel()), c.text);
        EXPECT_EQ(mask->getZOrder(), ZyPetList::kGuideZOrder);
        // Taken by position and not by id, because the mask points at whatever card comes first in
        // the grid.
        ZyPetHeaderCellInList* first = testpets::PetScreenRig::cell(r.grid(), 0);
        EXPECT_TRUE(holeCovers(mask, first->getHeadButton()->getCurrentImage()));
        // The tap goes to the middle of the hole and not to the cell, which proves that the mask
        // lets touches through to the card.
        r.rig.tap(holeCentre(mask));
        r.settle();
        EXPECT_EQ(tutorial->getCurrentStep(), c.popped);
        ASSERT_NE(ZyPetList::getSelectedPop(), nullptr);
        // Fetched again, as the mask over the pop-up need not be the object that lay over the
        // card.
        mask = r.guide();
        ASSERT_NE(mask, nullptr);
        ZyButton* next = r.popButton(c.type);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(holeCovers(mask, next->getCurrentImage()));
        r.rig.tap(holeCentre(mask));
        r.settle();
        EXPECT_EQ(tutorial->getCurrentStep(), c.after);
        if (c.type == kSelButtonReinforce)
            EXPECT_NE(dynamic_cast<ZyReinforcePetDetail*>(r.controller->getTopLayer()), nullptr);
        else
            EXPECT_NE(r.childOf<ZyPetInfoDetail>(r.controller), nullptr);
    }
}

TEST(ZyPetList, At700TheListSpeaksAndAt701ItPointsAtTheTeamButton) {
    ListRig r;
    installCards();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    tutorial->setCurrentStep(700);
    r.openList();
    EXPECT_NE(ZyTutorialGuide::sharedInstance()->getTutorialDialog(), nullptr);
    // Moves 700 on to 701 with the list already open. No frame is run before the mask is read, so
    // it has to be up when this call returns.
    tutorial->completeCurrentStep();
    ASSERT_EQ(tutorial->getCurrentStep(), 701);
    ZyGuideMaskLayer* mask = r.guide();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(r.rig.textOf(mask->getTextLabel()), "Ds525");
    ZyButton* team = r.controller->getGameMenu()->getButton(kGameMenuTeam);
    EXPECT_TRUE(holeCovers(mask, team->getCurrentImage()));
    // Through the hole to the team screen, which moves the step on.
    r.rig.tap(holeCentre(mask));
    r.settle();
    EXPECT_NE(dynamic_cast<ZyTeamLayer*>(r.topScreen()), nullptr);
    EXPECT_EQ(tutorial->getCurrentStep(), 702);
}

TEST(ZyPetList, TheBottomMenusTeamAndPackageButtonsOpenTheRealScreens) {
    ListRig r;
    installCards();
    r.openList();
    // The controller is looked up on every tap because the team screen may run under another one
    // than the list did. The assertion inside leaves only the lambda, not the test, so the checks
    // after each call still run.
    auto tapMenu = [&r](int type) {
        auto* controller = dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
        ASSERT_NE(controller, nullptr);
        r.tapButton(controller->getGameMenu()->getButton(type));
        r.settle();
    };
    tapMenu(kGameMenuTeam);
    EXPECT_NE(dynamic_cast<ZyTeamLayer*>(r.topScreen()), nullptr);
    // Tapped from the team screen's own menu, so this covers the way back. Just the type is
    // compared, as the list shown need not be the one opened at the start.
    tapMenu(kGameMenuPackage);
    EXPECT_NE(dynamic_cast<ZyPetList*>(r.topScreen()), nullptr);
}
