// Card growth end to end against the bundled game server on loopback, from the target pickers:
// a reinforcement with its checks and confirmations, the records it swaps and the equipment that
// follows the card; an evolution with its checks, price, equipment, detail and the way back;
// extra evolution's pages, their target ids and the return to the origin.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ServerRoad.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "GrowthRig.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyExtraEvolutionDetail.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetList.h"
#include "Pets/ZyPetSelectedPop.h"
#include "Pets/ZyReinforcePet.h"
#include "Pets/ZyReinforcePetDetail.h"
#include "Pets/ZyReinforcePetOblation.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/ScrollView.h"

namespace {

// Drives the client's screens against a running server, where the base rig has its replies fed by
// hand. The base is built before the members, so its rig is ready when loop takes it. Tests call
// logIn() first, because player() and the card lookups need the data it loads.
struct GrowthRoad : testgrowth::GrowthRig {
    serverroad::Loopback loop{rig};
    ZyDataManager* data = ZyDataManager::sharedInstance();

    // Frames until pred() holds, bounded; the frames go on while nothing is in flight, so that
    // effects and animations on the virtual clock run out too.
    bool run(const std::function<bool()>& pred) {
        // The bound of 3000 frames turns a condition that never comes true into a failed test and
        // not a hang.
        for (int i = 0; i < 3000; ++i) {
            if (pred()) return true;
            // The loopback is waited on only while a request is in flight. If that wait fails, the
            // loop stops early instead of running out its frames.
            if (engine::HttpClient::getInstance()->pendingCount() && !loop.settle()) break;
            rig.stepFrames(1);
        }
        // The condition is tried once more, since the last frame or the last wait may have made it
        // true.
        return pred();
    }
    // The grower logged in through its channel code, with the tables the login would fetch.
    bool logIn() {
        // The order matters: the init info comes first, then the login, then the tables. The login
        // has no event to wait on here, so its end is seen by the player data appearing.
        if (!loop.ask(ZyDataManager::kEventGameInit, [&] { data->requestGameInitInfo(); }))
            return false;
        data->thirdPartyQiHuLogin("desktop-grower");
        if (!run([&] { return data->getPlayerData() != nullptr; })) return false;
        // Each row pairs the event that a reply arrives under with the request that causes it, so
        // one loop can send them all.
        const struct {
            int caller;
            void (ZyDataManager::*send)();
        } tables[] = {
            {ZyDataManager::kEventSkillConf, &ZyDataManager::requestPetSkillConfData},
            {ZyDataManager::kEventPetHandBook, &ZyDataManager::requestPetHandBookData},
            {ZyDataManager::kEventPetEvolveConf, &ZyDataManager::getPetEvolveMaterialsInfoRequest},
            {ZyDataManager::kEventPetReinforceConf,
             &ZyDataManager::getPetReinforceMaterialsInfoRequest},
            {ZyDataManager::kEventPetExtraEvolveConf, &ZyDataManager::getPetExtraEvolveInfoRequest},
            {ZyDataManager::kEventPetExp, &ZyDataManager::getPetExpRequest},
        };
        // The tables are asked for one at a time, and the first failure ends the login, so a test
        // never starts on half the data.
        for (const auto& table : tables)
            if (!loop.ask(table.caller, [&] { (data->*table.send)(); })) return false;
        // The handbook helper is a singleton that may still hold rows from an earlier test, so it
        // is dropped before it is read again. The helpers read only after the tables have arrived.
        ZyPetHandBookHelper::purgeInstance();
        ZyPetHandBookHelper::sharedInstance()->readPetHandBook();
        ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo();
        ZyReinforceMaterialsHelper::sharedInstance()->readPetReinforceInfo();
        return true;
    }
    ZyPlayerData* player() const { return data->getPlayerData(); }
    std::vector<Json::Value> served(const std::string& action) const { return loop.sent(action); }
    void pick(ZyAllPetList* grid, const char* id) {
        // A failed ASSERT leaves only this helper and not the test that called it. The test goes
        // on, and its own checks on the next screen then fail as well.
        ZyPetHeaderCellInList* cell = testpets::PetScreenRig::cellOf(grid, testpets::card(id));
        ASSERT_NE(cell, nullptr) << id;
        tapCell(grid, cell->getIdx());
    }
    // Waits for the effect, plays it out and closes it.
    bool effectClosed() {
        // closeEffect() runs only once an effect is on screen, so false means either that none
        // came or that it could not be closed.
        return run([&] { return shownEffect() != nullptr; }) && closeEffect();
    }
    ZyPetInfoDetail* shownDetail() const {
        ZyPetInfoDetail* found = nullptr;
        // The detail is looked for among the navigation's children and not as its top layer. Null
        // means that none is shown.
        for (engine::Object* o : *navigation()->getChildren())
            if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) found = d;
        return found;
    }
    // The screen that the pet list's pop-up button of `type` opens over the list for a card.
    template <class T>
    T* fromList(ZyPetList* list, const char* id, int type) {
        // The tap on the card brings up the pop-up, and settle() lets it open before its buttons
        // are read.
        pick(list->getPetGrid(), id);
        settle();
        ZyPetSelectedPop* pop = ZyPetList::getSelectedPop();
        ZyButton* button = nullptr;
        // A missing pop-up skips the loop and leaves button null. Hidden buttons are passed over,
        // as their type may match although the player could not press them.
        for (int i = 0; pop && i < ZyPetSelectedPop::kButtons; ++i)
            if (pop->getButton(i)->isVisible() && pop->getButtonType(i) == type)
                button = pop->getButton(i);
        // EXPECT is used because ASSERT cannot leave a function that returns a value. The null
        // return below takes its place.
        EXPECT_NE(button, nullptr) << id << ": no button " << type;
        if (!button) return nullptr;
        tapButton(button);
        settle();
        return dynamic_cast<T*>(navigation()->getTopLayer());
    }
    std::string dialogStart() const {
        // The first five characters are the text's key, such as "Ds601", so tests compare that and
        // not the full wording. Of several dialogs the last one counts.
        const std::vector<std::string> shown = dialogs();
        return shown.empty() ? "<none>" : shown.back().substr(0, 5);
    }
};

}  // namespace

TEST(ZyGrowthRoad, AReinforcementFromThePickerSwapsTheRecordsAndTheServersBag) {
    GrowthRoad r;
    ASSERT_TRUE(r.logIn());
    ZyPlayerData* player = r.player();
    ZyReinforcePet* picker = ZyReinforcePet::create();
    r.show(picker);
    // Card 501 sits in teams 0 and 2 and wears the equipment 505, so one reinforcement shows every
    // link that has to move to the new record.
    r.pick(picker->getPetList(), "501");
    r.settle();
    auto* detail = dynamic_cast<ZyReinforcePetDetail*>(r.navigation()->getTopLayer());
    ASSERT_NE(detail, nullptr);

    // Nothing chosen; then too few coins for what is chosen.
    r.tapButton(detail->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds601");
    r.closeDialogs();
    r.tapButton(detail->getSlotButton(0));
    r.settle();
    // This pointer is used again for the second round below, as the detail keeps its material list
    // between openings.
    ZyAllPetList* materials = detail->getOblationList()->getPetList();
    for (const char* id : {"511", "512", "513"}) r.pick(materials, id);
    EXPECT_EQ(detail->getOblationList()->getDownBar()->getNeedCoinLabel()->getString(), "3000");
    r.tapButton(detail->getOblationList()->getDownBar()->getOkButton());
    r.settle();
    EXPECT_EQ(detail->getLayoutLabel(ZyReinforcePetDetail::kTagCoinCost)->getString(), "3000");
    EXPECT_EQ(detail->getLayoutLabel(ZyReinforcePetDetail::kTagGainedExp)->getString(), "63");
    // One coin less than the cost of 3000, so the check must refuse exactly below the price. Only
    // the client's record changes here, not the server's.
    player->setRoleGil(2999);
    r.tapButton(detail->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds602");
    r.closeDialogs();
    // Both refusals are made on the client, so the server has heard nothing yet.
    EXPECT_TRUE(r.served("pet.strengthen").empty());
    player->setRoleGil(50000);

    // The reference keeps the old record alive through the swap. Without it the new record could
    // be given the same address, and the comparison of the two pointers would prove nothing.
    engine::RefPtr<ZyCardData> old = testpets::card("501");
    r.tapButton(detail->getStartButton());
    ASSERT_TRUE(r.effectClosed());
    const std::vector<Json::Value> sent = r.served("pet.strengthen");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["p_id"], "501");
    EXPECT_EQ(sent[0]["s_id"].size(), 3u);
    ZyPetData* grown = testpets::pet("501");
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, old.get());
    EXPECT_EQ(grown->getLevelHasExperience(), 63);
    // 50000 less the cost of 3000.
    EXPECT_EQ(player->getRoleGil(), 47000) << "the balance the server answered";
    // Teams hold pointers to records, so each team with the card must be moved to the new one.
    EXPECT_EQ(player->getAtkTeam(0)->getPetDataAtIndex(0), grown);
    EXPECT_EQ(player->getAtkTeam(2)->getPetDataAtIndex(0), grown);
    ZyEquipData* charm = testpets::equip("505");
    EXPECT_EQ(grown->getEquipData(0), charm) << "the equipment follows the card";
    // The link runs both ways: the card knows its equipment and the equipment knows its wearer. A
    // swap that updates just one side would leave the other on the old record.
    EXPECT_EQ(charm->getWearer(), grown);
    for (const char* used : {"511", "512", "513"}) {
        EXPECT_EQ(testpets::card(used), nullptr) << used;
        // The server's own bag is read as well, because a card removed only on the client would
        // come back at the next login.
        const Json::Value bag = r.loop.server.player("10021")["user_role_info"]["bag_info"];
        for (const Json::Value& card : bag) EXPECT_NE(card["pet_id"].asString(), used);
    }
    // The screen plays its result animation after the effect closes, so the test waits for it
    // before reading the card and tapping a slot again.
    ASSERT_TRUE(r.run([&] { return !detail->isResultAnimationRunning(); }));
    EXPECT_EQ(detail->getCurrentPetData(), grown);

    // A rare material asks first.
    r.tapButton(detail->getSlotButton(0));
    r.settle();
    r.pick(materials, "515");
    r.tapButton(detail->getOblationList()->getDownBar()->getOkButton());
    r.settle();
    r.tapButton(detail->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds175");
    // The count is still 1 from the first round, so the request is being held until the question
    // is answered.
    EXPECT_EQ(r.served("pet.strengthen").size(), 1u);
    ASSERT_TRUE(r.press("Ds322"));
    ASSERT_TRUE(r.effectClosed());
    EXPECT_EQ(r.served("pet.strengthen").size(), 2u);
    EXPECT_EQ(testpets::card("515"), nullptr);
}

TEST(ZyGrowthRoad, AReinforcedPieceOverItsCapGoesBackOnItsWearer) {
    GrowthRoad r;
    ASSERT_TRUE(r.logIn());
    ZyReinforcePet* picker = ZyReinforcePet::create();
    r.show(picker);
    ZyPetData* wearer = testpets::pet("501");
    // Checks the starting state, since the later check on the wearer means nothing unless 505 was
    // worn to begin with.
    ASSERT_EQ(wearer->getEquipData(0), testpets::equip("505"));
    r.pick(picker->getPetList(), "505");
    r.settle();
    auto* detail = dynamic_cast<ZyReinforcePetDetail*>(r.navigation()->getTopLayer());
    ASSERT_NE(detail, nullptr);
    r.tapButton(detail->getSlotButton(0));
    r.settle();
    ZyAllPetList* materials = detail->getOblationList()->getPetList();
    EXPECT_EQ(testpets::PetScreenRig::cellOf(materials, testpets::card("511")), nullptr)
        << "an equipment card is fed equipment only";
    // 519 is a piece of equipment, the kind this list does offer for 505.
    r.pick(materials, "519");
    r.tapButton(detail->getOblationList()->getDownBar()->getOkButton());
    r.settle();
    r.tapButton(detail->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds464") << "one plus point each: over the equipment's cap";
    ASSERT_TRUE(r.press("Ds322"));
    ASSERT_TRUE(r.effectClosed());
    // The piece is looked up again by id, as reinforcing may put a new record in the bag. The
    // wearer is not the card being reinforced, so its pointer from above still serves.
    ZyEquipData* reinforced = testpets::equip("505");
    ASSERT_NE(reinforced, nullptr);
    EXPECT_EQ(wearer->getEquipData(0), reinforced);
    EXPECT_EQ(reinforced->getWearer(), wearer);
    EXPECT_EQ(testpets::card("519"), nullptr);
}

TEST(ZyGrowthRoad, AnEvolutionFromThePickerTakesItsPriceAndCarriesTheEquipment) {
    GrowthRoad r;
    ASSERT_TRUE(r.logIn());
    ZyPlayerData* player = r.player();
    ZyEvolvePet* picker = ZyEvolvePet::create();
    r.show(picker);

    // 603: a card without an evolution; an evolved form without a head stops without a word.
    ZyEvolutionDetail* none = ZyEvolutionDetail::create();
    // The screen is made by hand for 511, a card without an entry, and pushed over the picker.
    // Each refusal below ends by popping the screen, so the next pick starts from the picker
    // again.
    none->setCurrentPetData(testpets::card("511"));
    r.navigation()->pushLayer(none, kZyAnimationHorizontal, 5);
    r.settle();
    r.tapButton(none->getEvolutionForm()->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds603");
    r.closeDialogs();
    r.navigation()->popLayer(false);
    r.settle();
    r.pick(picker->getPetList(), "541");
    r.settle();
    auto* hidden = dynamic_cast<ZyEvolutionDetail*>(r.navigation()->getTopLayer());
    ASSERT_NE(hidden, nullptr);
    r.tapButton(hidden->getEvolutionForm()->getStartButton());
    r.rig.stepFrames(2);
    // No dialog is expected, unlike the other refusals. The check further down that nothing was
    // served covers this tap too.
    EXPECT_TRUE(r.dialogs().empty());
    r.navigation()->popLayer(false);
    r.settle();

    // 605 below the top level, 602 and 604 on the card at its top.
    r.pick(picker->getPetList(), "501");
    r.settle();
    auto* low = dynamic_cast<ZyEvolutionDetail*>(r.navigation()->getTopLayer());
    ASSERT_NE(low, nullptr);
    r.tapButton(low->getEvolutionForm()->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds605");
    r.closeDialogs();
    r.navigation()->popLayer(false);
    r.settle();
    r.pick(picker->getPetList(), "521");
    r.settle();
    auto* detail = dynamic_cast<ZyEvolutionDetail*>(r.navigation()->getTopLayer());
    ASSERT_NE(detail, nullptr);
    ZyEvolutionNode* form = detail->getEvolutionForm();
    // The price is the card's level times its number of materials, here 30 x 1.
    EXPECT_EQ(form->getLayoutLabel(ZyEvolutionNode::kTagPrice)->getString(), "30");
    // One coin under the price of 30.
    player->setRoleGil(29);
    r.tapButton(form->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds602");
    r.closeDialogs();
    player->setRoleGil(50000);
    // The array holds the cards while they are out of the bag, so that the same records can be put
    // back afterwards.
    engine::RefPtr<engine::Array> embers = engine::Array::create();
    for (const char* id : {"511", "512", "513", "514", "517"})
        embers->addObject(testpets::card(id));
    // With all five taken out no card can fill the material slot, while the coins are enough
    // again. That leaves the missing material as the reason for the refusal.
    player->removePets(embers);
    r.tapButton(form->getStartButton());
    r.rig.stepFrames(2);
    EXPECT_EQ(r.dialogStart(), "Ds604");
    r.closeDialogs();
    player->addNewPets(embers);
    // None of the refusals above, spoken or silent, may have reached the server.
    EXPECT_TRUE(r.served("pet.evolve").empty());

    // Kept alive so that the search of the bag below looks for the real old record and not for a
    // freed address.
    engine::RefPtr<ZyCardData> old = testpets::card("521");
    r.tapButton(form->getStartButton());
    ASSERT_TRUE(r.effectClosed());
    const std::vector<Json::Value> sent = r.served("pet.evolve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["p_id"], "521");
    EXPECT_EQ(sent[0]["isExtraEvolve"], 0);
    ASSERT_EQ(sent[0]["s_id"].size(), 1u);
    // Several embers would fit, so the test reads from the request which one was taken instead of
    // assuming an id.
    const std::string used = sent[0]["s_id"][0].asString();
    EXPECT_EQ(testpets::card(used), nullptr) << used;
    ZyPetData* evolved = testpets::pet("521");
    ASSERT_NE(evolved, nullptr);
    EXPECT_EQ(evolved->getPetConfId(), 159);
    EXPECT_FALSE(player->getPetsBag()->containsObject(old));
    EXPECT_EQ(player->getAtkTeam(1)->getPetDataAtIndex(0), evolved);
    // The server is not given the price in the fields checked above, yet the balance must come to
    // 49970.
    EXPECT_EQ(player->getRoleGil(), 50000 - 30) << "level 30 x one entry";
    EXPECT_EQ(evolved->getEquipData(0), testpets::equip("522"));
    EXPECT_EQ(evolved->getEquipData(1), testpets::equip("523"));
    // The second piece is checked from its own side too, so that its wearer is the evolved card
    // and not the old record.
    EXPECT_EQ(testpets::equip("523")->getWearer(), evolved);
    EXPECT_EQ(evolved->getSubPropertySlot(), 1) << "the slot the server kept";

    // The new card's detail; dismissing it goes back to the picker.
    ZyPetInfoDetail* shown = r.shownDetail();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCard(), evolved);
    r.rig.tap(engine::Point(320, 700));
    r.settle();
    // One tap closes both the detail and the evolution screen under it.
    EXPECT_EQ(r.navigation()->getTopLayer(), picker);
}

TEST(ZyGrowthRoad, ExtraEvolutionFromThePetListSendsItsTargetsAndTheWayBackSends9999) {
    GrowthRoad r;
    ASSERT_TRUE(r.logIn());
    ZyPetList* list = ZyPetList::create();
    ZyNavigationController* controller = r.show(list);
    // The handbook's evolution list of the Seed leads to its pages.
    ZyExtraEvolutionDetail* extra =
        r.fromList<ZyExtraEvolutionDetail>(list, "531", kSelButtonHandBookEvolve);
    // fromList() gives null for a wrong screen as well as for a missing button, so this also
    // proves that the button leads to the pages.
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->getCard(), testpets::card("531"));
    ASSERT_EQ(extra->getPageCount(), 2);
    ZyBottomBorder* bar = controller->getBottomBorder();
    EXPECT_EQ(bar->getCaptionLabel()->getString(), "1/2");
    // From 400 to 350 is exactly 50 points, and the second drag to 349 is 51. The one point
    // between them decides whether the page turns.
    r.rig.drag(engine::Point(400, 400), engine::Point(350, 400), 5);
    r.rig.advance(0.2);
    EXPECT_EQ(bar->getCaptionLabel()->getString(), "1/2") << "50 points do not page";
    r.rig.drag(engine::Point(400, 400), engine::Point(349, 400), 5);
    r.rig.advance(0.2);
    EXPECT_EQ(bar->getCaptionLabel()->getString(), "2/2");
    EXPECT_FLOAT_EQ(extra->getScrollView()->getContentOffset().x, -640);

    // Page 2 turns the level-5 Seed into 182 with two embers.
    r.tapButton(extra->getNodeAtIndex(1)->getStartButton());
    ASSERT_TRUE(r.effectClosed());
    // served() gives every request since the start, so the count is 1 here and 2 after the way
    // back, with the newest last.
    std::vector<Json::Value> sent = r.served("pet.evolve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["isExtraEvolve"], 182);
    // The card evolves at level 5 with no question asked, and both embers go out in the request.
    EXPECT_EQ(sent[0]["s_id"].size(), 2u);
    EXPECT_EQ(testpets::card("531")->getPetConfId(), 182);
    r.rig.tap(engine::Point(320, 700));
    r.settle();
    // The tap on the new card's detail closes the extra pages too and leaves the list on top.
    EXPECT_EQ(controller->getTopLayer(), list);
    EXPECT_NE(testpets::PetScreenRig::cellOf(list->getPetGrid(), testpets::card("531")), nullptr)
        << "the list's grid shows the evolved card";

    // An extra result has one page, back to its origin.
    ZyExtraEvolutionDetail* back =
        r.fromList<ZyExtraEvolutionDetail>(list, "532", kSelButtonExtraEvolve);
    // The bar belongs to the controller and not to a screen, so the pointer taken earlier now
    // shows this screen's caption and title.
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isReturnPage());
    EXPECT_EQ(bar->getCaptionLabel()->getString(), "1/1");
    EXPECT_EQ(bar->getTitleLabel()->getString(), "Ds466");
    r.tapButton(back->getNodeAtIndex(0)->getStartButton());
    ASSERT_TRUE(r.effectClosed());
    sent = r.served("pet.evolve");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["isExtraEvolve"], 9999);
    // The id stays 532 while the form goes back to 180, the origin that the request itself never
    // names.
    EXPECT_EQ(testpets::card("532")->getPetConfId(), 180);
}
