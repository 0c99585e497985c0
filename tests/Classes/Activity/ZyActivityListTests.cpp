// A gift list: its rows bound by kind, the tasks' screens, both roads of a prize claim, the
// first-purchase reset and its gate, the claimed record held across a reload, and an evolution
// task that turns into a prize and then into a claimed one.
#include "Activity/ZyActivityList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Pets/GrowthRig.h"
#include "../Store/StoreFixture.h"
#include "Activity/ZyActivityCell.h"
#include "ActivityRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Pets/ZyEvolutionDetail.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyReinforcePetEffect.h"
#include "Pets/ZySummonPetEffect.h"
#include "Store/ZyMStoneStore.h"

namespace {
using testactivity::ActivityRig;

// The amounts differ from one another, so a credit to the wrong balance would show. With the
// balances of 1000, 7 and 3 set by the test that uses it, they give 1100, 12 and 23; pet_start_lev
// 4 is the star the summon effect must report.
const char* const kPrizeWithPet = R"({"result": true, "gift_info": {"coin": 100, "mstone": 5,
    "help_point": 20, "pet_info": {"pet_id": "901", "pet_conf_id": 158, "pet_level": 1,
    "pet_start_lev": 4}}})";

// The cast gives null when the table returns null or a cell of another type, so callers check the
// result before using the row.
ZyActivityCell* rowOf(ZyActivityList* list, unsigned idx) {
    return dynamic_cast<ZyActivityCell*>(list->getTableView()->cellAtIndex(idx));
}

// The shown row of the record with that id; null when none shows it.
ZyActivityCell* rowWithId(ZyActivityList* list, int id) {
    // Indices come from the shown rows alone, so a record scrolled out of view is not found. Tests
    // that need a row far down the list set the content offset first.
    for (unsigned idx : list->getTableView()->getShownIndices()) {
        ZyActivityCell* row = rowOf(list, idx);
        if (row && row->getActivityData()->getMapId() == id) return row;
    }
    return nullptr;
}

// Searches the list's records instead of its table cells, so it finds a record whether or not a
// row shows it, and null means that the list has no such id. The static casts rely on getRows()
// holding nothing but ZyActivityData.
ZyActivityData* recordWithId(ZyActivityList* list, int id) {
    for (engine::Object* o : *list->getRows())
        if (static_cast<ZyActivityData*>(o)->getMapId() == id)
            return static_cast<ZyActivityData*>(o);
    return nullptr;
}

// The gift list of activity 5103, pushed over the activity screen.
ZyActivityList* showGifts(ActivityRig& r) {
    // The activity screen must be in the navigation before the list is pushed over it. The push
    // has no animation, and one frame is stepped before a test looks at the rows.
    r.showActivities();
    ZyActivityList* list = ZyActivityList::create(ActivityRig::activity(5103));
    r.navigation()->pushLayer(list, kZyAnimationNone);
    r.rig.stepFrames(1);
    return list;
}

// Looks at the navigation layer's direct children and returns the first of type T in child order,
// or null. Summon effects and pet details are found this way, while pushed screens are read
// through topScreen().
template <class T>
T* onController(ActivityRig& r) {
    for (engine::Object* o : *r.navigation()->getChildren())
        if (auto* found = dynamic_cast<T*>(o)) return found;
    return nullptr;
}
}  // namespace

TEST(ZyActivityList, RowsAreBoundByKindAndTheResetPrizeByTheFirstPurchase) {
    struct Case {
        int id;
        int firstBuy;
        engine::ObjectSelector selector;  // null: no callback
        // Whether the row's mission label is expected to be visible.
        bool mission;
    };
    using L = ZyActivityList;
    // Converts a callback of the list to the selector type that a button stores, so that the two
    // can be compared.
    auto s = [](void (L::*f)(engine::Object*)) {
        return engine::selector<engine::ObjectSelector>(f);
    };
    // Records 66 and 100021 appear with several values of the first-purchase flag. For 66 the flag
    // changes nothing; for 100021 the value 0 gives the prize callback, while 1 and 2 both give
    // the alert, so the gate tests for nonzero and not just for 1.
    const Case cases[] = {
        {61, 0, s(&L::storeTypeCallback), true},      {62, 0, nullptr, true},
        {64, 0, s(&L::evolveTypeCallback), true},     {65, 0, nullptr, false},
        {66, 0, s(&L::prizeTypeCallback), false},     {66, 1, s(&L::prizeTypeCallback), false},
        {100021, 0, s(&L::prizeTypeCallback), false}, {100021, 1, s(&L::showAlert), false},
        {100021, 2, s(&L::showAlert), false},         {68, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own rig, with the flag set before the list is made, because the rows
        // choose their callback from it when they are bound.
        ActivityRig r;
        r.placePlayer()->setIsFirstBuyMstone(c.firstBuy);
        ZyActivityList* list = showGifts(r);
        // Far enough down that every row has been shown.
        list->getTableView()->setContentOffset(list->getTableView()->maxContainerOffset());
        // At the bottom offset the first records may have no row, so a record not found there is
        // looked for again at the top.
        if (!rowWithId(list, c.id))
            list->getTableView()->setContentOffset(list->getTableView()->minContainerOffset());
        ZyActivityCell* row = rowWithId(list, c.id);
        // The assertion ends the whole test on a missing row, since the lines after it dereference
        // the pointer.
        ASSERT_NE(row, nullptr) << c.id;
        ZyButton* button = row->getButton();
        EXPECT_EQ(button->getSelector(), c.selector) << c.id << " flag " << c.firstBuy;
        // A row without a callback must have no target either; the others must call back to this
        // list.
        EXPECT_EQ(button->getTarget(), c.selector ? list : nullptr) << c.id;
        EXPECT_EQ(row->getMissionLabel()->isVisible(), c.mission) << c.id;
    }
    // The world-map task goes to the screen manager's go-to.
    ActivityRig r;
    // Record 63 is kept out of the table of cases because its button targets the scene manager,
    // while the loop expects either the list or null.
    r.placePlayer();
    ZyActivityList* list = showGifts(r);
    ZyButton* worldMap = rowWithId(list, 63)->getButton();
    EXPECT_EQ(worldMap->getTarget(), SceneManager::sharedInstance());
    EXPECT_EQ(worldMap->getSelector(),
              engine::selector<engine::ObjectSelector>(&SceneManager::goWorldMap));
}

TEST(ZyActivityList, TasksOpenTheShopOrTheEvolutionPickerThatKnowsItsRow) {
    ActivityRig r;
    r.placePlayer();
    ZyActivityList* list = showGifts(r);
    EXPECT_EQ(r.navigation()->getBottomBorder()->getTitleLabel()->getString(), "Ds397");
    ZyActivityCell* evolve = rowWithId(list, 64);
    r.tapButton(evolve->getButton());
    r.settle();
    auto* picker = dynamic_cast<ZyEvolvePet*>(r.topScreen());
    ASSERT_NE(picker, nullptr);
    // The link goes both ways: the picker knows the list it came from, and the list holds the
    // record whose task was started. Both are needed for a finished evolution to change the right
    // record.
    EXPECT_EQ(picker->getActivityOrigin(), list);
    EXPECT_EQ(list->getEvolvingRecord(), evolve->getActivityData());

    // The picker is taken off again so that the gift list is on top before its next row is tapped.
    r.navigation()->popLayerButtonCallback(nullptr);
    r.settle();
    r.tapButton(rowWithId(list, 61)->getButton());
    r.settle();
    auto* store = dynamic_cast<ZyMStoneStore*>(r.topScreen());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isInNavigation());
}

TEST(ZyActivityList, APrizeWithAPetIsSummonedShownThenListedAndCredited) {
    ActivityRig r;
    ZyPlayerData* player = r.placePlayer();
    // Starting balances other than zero tell adding from overwriting: 1000 and a prize of 100 must
    // give 1100, not 100.
    player->setRoleGil(1000);
    player->setRoleMStone(7);
    player->setRoleHelpPoint(3);
    ZyActivityList* list = showGifts(r);
    r.tapButton(rowWithId(list, 66)->getButton());
    // Comparing the whole vector, taken from the last request on, also rules out a second action
    // sent along with the claim.
    ASSERT_EQ(r.actionsFrom(r.sentCount() - 1),
              std::vector<std::string>{"activity.getActivityGift"});
    EXPECT_EQ(r.sent(r.sentCount() - 1).request["activity_id"], "66");
    EXPECT_TRUE(r.navigation()->haveLoadingLayer());
    // The record is held while the answer is pending. It is cleared once the answer has been
    // applied, which the checks after the reply confirm.
    EXPECT_EQ(list->getClaimedRecord(), recordWithId(list, 66));

    // One answer ends the loading layer, credits the three balances and the bag, marks the record
    // as claimed and redraws its row without a callback. All of it is done before the summon
    // effect has finished, so the credit does not depend on the animation.
    r.reply("activity.getActivityGift", kPrizeWithPet);
    EXPECT_FALSE(r.navigation()->haveLoadingLayer());
    EXPECT_EQ(player->getRoleGil(), 1100);
    EXPECT_EQ(player->getRoleMStone(), 12);
    EXPECT_EQ(player->getRoleHelpPoint(), 23);
    EXPECT_EQ(player->getPetsBag()->count(), 1u);
    EXPECT_EQ(recordWithId(list, 66)->getActivityType(), kActivityTypeClaimed);
    EXPECT_EQ(list->getClaimedRecord(), nullptr);
    EXPECT_EQ(rowWithId(list, 66)->getButton()->getSelector(), nullptr);
    ZySummonPetEffect* summon = onController<ZySummonPetEffect>(r);
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->getStar(), 4);
    // The answer holds one pet, so the effect must not run in its form for several cards.
    EXPECT_FALSE(summon->isManyCards());
    // The reward list waits for the detail's dismissal.
    EXPECT_EQ(teststore::dialogShowing("Ds399"), nullptr);
    // The summon effect has to play out before the detail comes up. The limit of 900 makes the
    // test fail when it does not, instead of waiting for ever.
    ASSERT_TRUE(r.rig.stepUntil([&] { return onController<ZyPetInfoDetail>(r) != nullptr; }, 900));
    ZyPetInfoDetail* detail = onController<ZyPetInfoDetail>(r);
    EXPECT_EQ(detail->getZOrder(), ZyPetInfoDetail::kDetailZOrder);
    // A tap on the screen dismisses the detail, and the reward list may open only after that.
    r.rig.tap(engine::Point(320, 480));
    r.rig.stepFrames(2);
    EXPECT_EQ(onController<ZyPetInfoDetail>(r), nullptr);
    // The dialog after a pet is found by Ds401, while the prize without pets in the next test is
    // found by Ds399.
    EXPECT_NE(teststore::dialogShowing("Ds401"), nullptr);
}

TEST(ZyActivityList, APrizeWithoutPetsShowsTheRewardListAtOnce) {
    ActivityRig r;
    ZyPlayerData* player = r.placePlayer();
    player->setRoleGil(1000);
    ZyActivityList* list = showGifts(r);
    r.tapButton(rowWithId(list, 66)->getButton());
    // No pet_info member at all, so there is nothing to summon and the reward list opens straight
    // from the answer. The zero amounts are given explicitly; the coins go from 1000 to 1050.
    r.reply("activity.getActivityGift",
            R"({"result": true, "gift_info": {"coin": 50, "mstone": 0, "help_point": 0}})");
    EXPECT_EQ(onController<ZySummonPetEffect>(r), nullptr);
    EXPECT_NE(teststore::dialogShowing("Ds399"), nullptr);
    EXPECT_EQ(player->getRoleGil(), 1050);
    EXPECT_EQ(recordWithId(list, 66)->getActivityType(), kActivityTypeClaimed);
}

TEST(ZyActivityList, TheFirstPurchaseResetIsClaimedOnceAndThenOnlyAlerts) {
    ActivityRig r;
    ZyPlayerData* player = r.placePlayer();
    player->setIsFirstBuyMstone(0);
    ZyActivityList* list = showGifts(r);
    // The reset prize lies far down the list, and rowWithId sees shown rows alone, so without this
    // scroll the tap would have no row.
    list->getTableView()->setContentOffset(list->getTableView()->maxContainerOffset());
    r.tapButton(rowWithId(list, 100021)->getButton());
    EXPECT_EQ(r.sent(r.sentCount() - 1).request["activity_id"], "100021");
    // An empty gift_info is still a successful claim: the flag goes from 0 to 1, the record turns
    // claimed and the Ds400 dialog confirms it.
    r.reply("activity.getActivityGift", R"({"result": true, "gift_info": {}})");
    EXPECT_EQ(player->getIsFirstBuyMstone(), 1);
    ZyBattleMenuLayer* alert = teststore::dialogShowing("Ds400");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(recordWithId(list, 100021)->getActivityType(), kActivityTypeClaimed);
    // Dismissed here so that the later part of the test starts without this dialog on the screen.
    r.tapButton(teststore::buttonCaptioned(alert, "Ds322"));
    r.rig.stepFrames(2);

    // Another list of the same gifts, for a player who has bought since: the prize, were it
    // ready again, only alerts.
    recordWithId(list, 100021)->setActivityType(kActivityTypePrize);
    // A row takes its callback when it is bound, so a record changed by hand shows up only after a
    // reload. This time the flag is 1, and the prize kind is bound to the alert.
    list->getTableView()->reloadData();
    // Taken just before the tap, so that an unchanged count proves the alert sent no request.
    const size_t before = r.sentCount();
    list->getTableView()->setContentOffset(list->getTableView()->maxContainerOffset());
    ZyActivityCell* row = rowWithId(list, 100021);
    ASSERT_NE(row, nullptr);
    r.tapButton(row->getButton());
    EXPECT_EQ(r.sentCount(), before);
    EXPECT_NE(teststore::dialogShowing("Ds398"), nullptr);
}

// The record claimed is the one whose answer it is, even when the table has handed its row to
// another record meanwhile.
TEST(ZyActivityList, TheRecordBeingClaimedIsHeldNotItsRow) {
    ActivityRig r;
    r.placePlayer()->setIsFirstBuyMstone(0);
    ZyActivityList* list = showGifts(r);
    ZyTableView* table = list->getTableView();
    table->setContentOffset(table->maxContainerOffset());
    // The cell pointer is kept across the scroll on purpose: the test is about this same cell
    // showing another record later.
    ZyActivityCell* row = rowWithId(list, 100021);
    ASSERT_NE(row, nullptr);
    // The claim goes out here and is answered only after the scroll, which is the interval the
    // test needs.
    r.tapButton(row->getButton());
    // Back at the top, the prize's row is handed to a record shown there.
    table->setContentOffset(table->minContainerOffset());
    // Guards the test itself. If the table had not reused the cell, the checks below would pass
    // without showing anything about the held record.
    ASSERT_NE(row->getActivityData()->getMapId(), 100021);
    // The kinds before the answer, in record order. After it the claimed record alone may differ;
    // a claim applied through the reused cell would have changed one of the others instead.
    std::vector<int> kinds;
    for (engine::Object* o : *list->getRows())
        kinds.push_back(static_cast<ZyActivityData*>(o)->getActivityType());
    r.reply("activity.getActivityGift", R"({"result": true, "gift_info": {}})");
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto* record = list->getRows()->objectAtIndexAs<ZyActivityData>(static_cast<unsigned>(i));
        EXPECT_EQ(record->getActivityType(), record->getMapId() == 100021 ? 106 : kinds[i])
            << record->getMapId();
    }
}

// An evolution started from the task's picker turns the task into a prize once its effect has
// closed, and the list is drawn again; the change is the shared record's, so it outlives the rows
// and a new list of the same gifts.
TEST(ZyActivityList, AnEvolutionTaskBecomesAPrizeAndThenAClaimedOne) {
    ActivityRig r;
    testgrowth::loadNamingDisplayStrings();
    testactivity::loadNamingDisplayStrings();
    // The experience curve, skills, handbook and evolution recipes are all set before the player
    // and the list are made, since the screens opened below work from them.
    ASSERT_TRUE(ZyPetExpHelper::sharedInstance()->savePetExp(testgrowth::expCurve()));
    testgrowth::GrowthRig::skills();
    testgrowth::GrowthRig::handBook(R"([
        {"pet_conf_id": 158, "pet_name": "Ember", "pet_looks": 158, "pet_start_lev": 2},
        {"pet_conf_id": 170, "pet_name": "Brook", "pet_looks": 170, "pet_profer": 1},
        {"pet_conf_id": 171, "pet_name": "Thorn", "pet_looks": 171, "pet_max_lev": 20,
         "skill": 2}])");
    // Card 170 evolves into 171 and uses up two cards of 158. The bag below is filled to match,
    // and the reply returns the evolved card with conf id 171.
    testgrowth::GrowthRig::evolutions(R"({"170": {"evolve_out": 171,
                                                  "evolve_material": [158, 158]}})");
    testpets::Bag bag;
    bag.capacity(20).add(testgrowth::grower("1", 170, 20, 20)).pets(2, 158, 11);
    r.placePlayer(bag)->setRoleGil(1000);
    ZyActivityList* list = showGifts(r);
    r.tapButton(rowWithId(list, 64)->getButton());
    r.settle();
    auto* picker = dynamic_cast<ZyEvolvePet*>(r.topScreen());
    ASSERT_NE(picker, nullptr);
    ZyPetHeaderCellInList* card = ActivityRig::cellOf(picker->getPetList(), testpets::card("1"));
    ASSERT_NE(card, nullptr);
    r.tapCell(picker->getPetList(), card->getIdx());
    r.settle();
    auto* evolution = dynamic_cast<ZyEvolutionDetail*>(r.topScreen());
    ASSERT_NE(evolution, nullptr);
    // The origin is handed on from the picker to the evolution screen, so the list can still be
    // told when the evolution ends two screens away from it.
    EXPECT_EQ(evolution->getActivityOrigin(), list);
    r.tapButton(evolution->getEvolutionForm()->getStartButton());
    r.rig.stepFrames(2);
    // The answer keeps the card's id "1" and changes its conf id from 170 to 171, so it describes
    // the tapped card after evolving and not a new one.
    Json::Value evolved;
    evolved["result"] = true;
    evolved["pet_info"] = testgrowth::grower("1", 171, 1, 20).json;
    Json::StreamWriterBuilder writer;
    r.reply("pet.evolve", Json::writeString(writer, evolved));
    EXPECT_EQ(recordWithId(list, 64)->getActivityType(), kActivityTypeEvolve)
        << "not before the effect has closed";
    // Keeps the last effect among the children, where onController would return the first.
    ZyReinforcePetEffect* effect = nullptr;
    for (engine::Object* o : *r.navigation()->getChildren())
        if (auto* found = dynamic_cast<ZyReinforcePetEffect*>(o)) effect = found;
    ASSERT_NE(effect, nullptr);
    // The wait below reads the effect at every step. This reference keeps it alive even if the
    // navigation lets go of it meanwhile.
    engine::RefPtr<ZyReinforcePetEffect> held = effect;
    // Both animations must have ended before the tap, because it is the tap that closes the effect
    // and so turns the task into a prize.
    ASSERT_TRUE(r.rig.stepUntil(
        [&] { return !held->isReinforceRunning() && !held->isEvolveRunning(); }, 900));
    r.rig.tap(engine::Point(320, 480));
    r.rig.stepFrames(2);
    EXPECT_EQ(recordWithId(list, 64)->getActivityType(), kActivityTypePrize);
    // With the record changed, the list lets go of it, so a later evolution cannot change it again
    // through this link.
    EXPECT_EQ(list->getEvolvingRecord(), nullptr);
    // The evolved card's detail, dismissed; then back to the list.
    if (onController<ZyPetInfoDetail>(r)) {
        r.rig.tap(engine::Point(320, 480));
        r.rig.stepFrames(2);
    }
    EXPECT_EQ(onController<ZyPetInfoDetail>(r), nullptr);
    // Pops whatever screens still lie over the list. The limit of three keeps a navigation that
    // never gets back to it from looping for ever; the assertion after the loop then fails.
    for (int i = 0; i < 3 && r.topScreen() != list; ++i) {
        r.navigation()->popLayerButtonCallback(nullptr);
        r.settle();
    }
    ASSERT_EQ(r.topScreen(), list);
    // The row is looked up afresh because the list has been redrawn. Record 64 must now be bound
    // as prize 66 is in the first test: prize callback and hidden mission label.
    ZyActivityCell* row = rowWithId(list, 64);
    EXPECT_EQ(row->getButton()->getSelector(),
              engine::selector<engine::ObjectSelector>(&ZyActivityList::prizeTypeCallback));
    EXPECT_FALSE(row->getMissionLabel()->isVisible());
    r.tapButton(row->getButton());
    // This gift_info has coins alone, so the claim must also work without the other amounts.
    r.reply("activity.getActivityGift", R"({"result": true, "gift_info": {"coin": 1}})");
    EXPECT_EQ(recordWithId(list, 64)->getActivityType(), kActivityTypeClaimed);
    ZyActivityList* again = ZyActivityList::create(ActivityRig::activity(5103));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(recordWithId(again, 64)->getActivityType(), kActivityTypeClaimed);
}
