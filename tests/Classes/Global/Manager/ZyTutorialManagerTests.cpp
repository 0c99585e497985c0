// The tutorial step: transitions with their reports and player adjustments, network steps,
// speech texts, and the step kept in the user information file.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../../JsonFixture.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDictionaryHelper.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "ZyShell.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Selector.h"
#include "engine/test/Rig.h"

namespace {

using Calls = std::vector<std::string>;

// Records, for each notification, what had already happened when it came.
struct Watcher : engine::Object {
    // Entries from both handlers go into this one list, in order of arrival, so it shows which
    // notification came first.
    std::vector<std::string> seen;
    // Takes a snapshot at the moment of the notification, for example "step 900 calls 1 stones
    // 30". The calls are counted but not cleared, so the test can still read them afterwards.
    // Without a player record the stones are given as -1.
    void onStep(engine::Object*) {
        ZyPlayerData* p = ZyDataManager::sharedInstance()->getPlayerData();
        seen.push_back(
            "step " + std::to_string(ZyTutorialManager::sharedInstance()->getCurrentStep()) +
            " calls " + std::to_string(ZyDataManager::sharedInstance()->askedCalls().size()) +
            " stones " + std::to_string(p ? p->getRoleMStone() : -1));
    }
    void onPlayer(engine::Object*) { seen.push_back("player"); }
};

// Puts a bare player in the data manager without a login. The rig is a member, so it exists before
// SetUp touches the shared managers.
struct TutorialTest : ::testing::Test {
    engine::test::Rig rig;
    ZyPlayerData* player = nullptr;
    ZyTutorialManager* tutorial = nullptr;
    ZyDataManager* data = nullptr;

    void SetUp() override {
        ZyShell::install();
        // The price is a global that tests overwrite, so it is set before each test and put back
        // after it.
        g_zyStoneNumToOpenBox = 30;
        player = ZyPlayerData::create();
        data = ZyDataManager::sharedInstance();
        data->setPlayerData(player);
        tutorial = ZyTutorialManager::sharedInstance();
    }
    void TearDown() override { g_zyStoneNumToOpenBox = 30; }

    // Copies the log before clearing it, so the next call returns only what was asked in between.
    Calls takeDataCalls() {
        Calls calls = data->askedCalls();
        data->clearAskedCalls();
        return calls;
    }
};

// The pet is in neither the bag nor a team; the caller has to add it to the bag before placing it
// in a slot.
ZyPetData* petOf(int element) {
    ZyPetData* pet = ZyPetData::create();
    pet->setPetProperty(element);
    return pet;
}

}  // namespace

// Runs completeCurrentStep from each starting step in the table and checks three results: the new
// step, the report sent, and that one notification came after both.
TEST_F(TutorialTest, EveryTransitionMovesReportsAndNotifiesLast) {
    struct Case {
        int before, after;
        bool reported;
    };
    // Most jumps go to the start of a later group, such as 307 to 400. Steps without a rule of
    // their own just add one, such as 607 to 608 or -1 to 0. INT_MAX stays where it is, since
    // adding one would overflow.
    const Case cases[] = {
        {1, 2, true},       {2, 100, true},      {100, 102, false},
        {105, 200, false},  {206, 502, false},   {210, 300, false},
        {307, 400, true},   {410, 500, true},    {510, 900, true},
        {512, 900, true},   {813, 900, true},    {514, 600, true},
        {609, 700, false},  {710, 800, true},    {802, 804, false},
        {804, 807, false},  {901, 903, false},   {905, 1000, true},
        {1002, 1100, true}, {1100, 9998, false}, {101, 102, false},
        {0, 1, false},      {-1, 0, false},      {607, 608, false},
        {899, 900, false},  {9998, 9999, false}, {INT_MAX, INT_MAX, false},
    };
    Watcher watcher;
    engine::NotificationCenter::getInstance()->addObserver(
        &watcher, engine::selector<engine::NotificationSelector>(&Watcher::onStep),
        kTutorialNextStepNotification);
    for (const Case& c : cases) {
        tutorial->setCurrentStep(c.before);
        // Cleared after setCurrentStep, so only what completing the step causes is recorded.
        watcher.seen.clear();
        data->clearAskedCalls();
        tutorial->completeCurrentStep();
        EXPECT_EQ(tutorial->getCurrentStep(), c.after) << c.before;
        // The report carries the new step, not the finished one: completing 1 expects
        // reportTutorialStep(2).
        Calls reports =
            c.reported ? Calls{"reportTutorialStep(" + std::to_string(c.after) + ")"} : Calls{};
        // Fatal, because seen[0] is read next; a second notification for the same step would fail
        // here too.
        ASSERT_EQ(watcher.seen.size(), 1u) << c.before;
        // When the notification comes, the step has moved and the report has gone out.
        EXPECT_EQ(
            watcher.seen[0].rfind(
                "step " + std::to_string(c.after) + " calls " + std::to_string(reports.size()), 0),
            0u)
            << c.before << ": " << watcher.seen[0];
        // Also empties the log.
        EXPECT_EQ(takeDataCalls(), reports) << c.before;
    }
    // The watcher lives on the stack, so it must be taken off the centre before the function ends.
    engine::NotificationCenter::getInstance()->removeAllObservers(&watcher);
}

// Two rules for stones are checked. Steps 307 and 514 add a fifth of the summon price in whole
// numbers: 10 + 30 / 5 = 16. Steps 510, 512 and 813 raise the balance to the price without adding
// to it: 12 becomes 30, not 42, and 100 stays 100. Level and experience are set to fixed values in
// both groups.
TEST_F(TutorialTest, ThreeStepsMoveThePlayerOnWithoutLoweringTheirStones) {
    struct Case {
        int price, step, stonesBefore, stonesAfter, level, totalExp, levelExp, levelMaxExp;
    };
    const Case cases[] = {
        {30, 307, 10, 16, 3, 29, 0, 28},  // + g / 5
        {30, 514, 10, 16, 4, 59, 2, 28},
        {4, 307, 10, 10, 3, 29, 0, 28},   // g / 5 is 0: nothing added
        {30, 510, 0, 30, 5, 94, 9, 175},  // up to the price of a summon
        {30, 512, 12, 30, 5, 94, 9, 175},
        {30, 813, 0, 30, 5, 94, 9, 175},
        {30, 813, 100, 100, 5, 94, 9, 175},  // a real balance above it stays
        {30, 206, 7, 7, 0, 0, 0, 0},         // other steps leave the player alone
    };
    for (const Case& c : cases) {
        g_zyStoneNumToOpenBox = c.price;
        // A new player for each row, so the level and experience of the previous row cannot make
        // this one pass.
        player = ZyPlayerData::create();
        data->setPlayerData(player);
        player->setRoleMStone(c.stonesBefore);
        tutorial->setCurrentStep(c.step);
        tutorial->completeCurrentStep();
        EXPECT_EQ(player->getRoleMStone(), c.stonesAfter) << c.step;
        EXPECT_EQ(player->getRoleLevel(), c.level) << c.step;
        EXPECT_EQ(player->getRoleTotoleExp(), c.totalExp) << c.step;
        EXPECT_EQ(player->getRoleCurrentLevelExp(), c.levelExp) << c.step;
        EXPECT_EQ(player->getRoleCurrentLevelMaxExp(), c.levelMaxExp) << c.step;
    }
    // Without a player record the step still moves on.
    data->setPlayerData(nullptr);
    // 307 is one of the steps that adjust the player, so it would reach for the missing record.
    tutorial->setCurrentStep(307);
    tutorial->completeCurrentStep();
    EXPECT_EQ(tutorial->getCurrentStep(), 400);
}

// One watcher listens to both notifications, and its list then gives their order. A listener that
// redraws on the new step can rely on the player's figures being final.
TEST_F(TutorialTest, ThePlayersChangesAreAnnouncedBeforeTheNextStep) {
    Watcher watcher;
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(&watcher, engine::selector<engine::NotificationSelector>(&Watcher::onStep),
                        kTutorialNextStepNotification);
    centre->addObserver(&watcher,
                        engine::selector<engine::NotificationSelector>(&Watcher::onPlayer),
                        kPlayerDataUpdateNotification);
    tutorial->setCurrentStep(813);
    tutorial->completeCurrentStep();
    // front() and back() are undefined on an empty vector, so this check has to be fatal.
    ASSERT_FALSE(watcher.seen.empty());
    // The last entry shows everything already done: the step moved, one report sent, and the
    // stones raised to the price of 30.
    EXPECT_EQ(watcher.seen.back(), "step 900 calls 1 stones 30");
    EXPECT_EQ(watcher.seen.front(), "player");
    centre->removeAllObservers(&watcher);
}

// The step sent to the server can differ from the current one, and the current step is left as it
// is.
TEST_F(TutorialTest, RequestsSendTheNetworkStep) {
    // Pairs of current step and step sent, chosen on both sides of each change: 515 gives -1 while
    // 516 gives itself, 700 gives itself while 701 gives 400, 711 still gives 400 while 712 gives
    // itself, and 906 gives 700 while 907 gives itself.
    const int cases[][2] = {{0, 900},   {1, 900},   {2, -1},    {515, -1},    {516, 516},
                            {700, 700}, {701, 400}, {711, 400}, {712, 712},   {900, 900},
                            {901, 700}, {906, 700}, {907, 907}, {9998, 9998}, {-1, -1}};
    for (const auto& c : cases) {
        tutorial->setCurrentStep(c[0]);
        EXPECT_EQ(tutorial->getNetWorkStep(), c[1]) << c[0];
    }
}

// The text depends on the step passed in, not on the current step, which this test never sets.
// Some texts are filled in from the player's name, the leader's element or the summon price.
TEST_F(TutorialTest, SpeechTextsByStepWithTheirFormats) {
    CGameData* strings = CGameData::sharedInstance();
    // Each string is first given its own id as its text, so an expected "286" names the entry that
    // was used. Four ids are then listed again with format strings, and the later entry takes the
    // place of the earlier one.
    std::string xml = "<DisStr>";
    for (int id :
         {278, 279, 283, 286, 287, 432, 433, 455, 293, 294, 295, 296, 297, 298, 299, 300, 301})
        xml += "<Str ID='" + std::to_string(id) + "' Desp='" + std::to_string(id) + "'/>";
    xml +=
        "<Str ID='278' Desp='lead %s'/><Str ID='287' Desp='hi %s'/>"
        "<Str ID='283' Desp='%s/%s/%s'/><Str ID='432' Desp='%d %d %d %d'/></DisStr>";
    ASSERT_TRUE(strings->ParseDisStrData(xml));
    player->setNickName(engine::String::create("Aya"));
    g_zyStoneNumToOpenBox = 30;

    EXPECT_EQ(tutorial->getTutorialText(-1), "286");
    EXPECT_EQ(tutorial->getTutorialText(3), "hi Aya");
    EXPECT_EQ(tutorial->getTutorialText(101), "279");
    // Step 507 uses the same string as step 208, but returns it with its placeholders unfilled.
    EXPECT_EQ(tutorial->getTutorialText(507), "%s/%s/%s");
    EXPECT_EQ(tutorial->getTutorialText(600), "433");
    EXPECT_EQ(tutorial->getTutorialText(1002), "455");
    for (int none : {0, 1, 2, 102, 206, 303, 9998, 9999})
        EXPECT_EQ(tutorial->getTutorialText(none), "") << none;

    // The figures agree with what completing these steps gives the player: total experience 29 at
    // level 3 after 307, then 59 - 29 = 30 more at level 4, then 94 - 59 = 35 more at level 5. The
    // 6 is 30 / 5, the stones added.
    EXPECT_EQ(tutorial->getTutorialText(307), "1 29 3 6");
    EXPECT_EQ(tutorial->getTutorialText(514), "2 30 4 6");
    EXPECT_EQ(tutorial->getTutorialText(813), "3 35 5 18");

    struct Leader {
        int element;
        const char* at100;
        const char* at208;
    };
    // Water, fire and wood each have their own strings. Light has none, so its placeholders are
    // filled with empty text and the surrounding format remains.
    const Leader leaders[] = {
        {kPetPropertyWater, "lead 293", "297/296/296"},
        {kPetPropertyFire, "lead 294", "299/298/298"},
        {kPetPropertyWood, "lead 295", "301/300/300"},
        {kPetPropertyLight, "lead ", "//"},
    };
    for (const Leader& l : leaders) {
        ZyPetData* pet = petOf(l.element);
        player->getPetsBag()->addObject(pet);  // a slot reads only pets in the bag
        player->getCurrentTeam()->setPetDataAtIndex(0, pet);
        EXPECT_EQ(tutorial->getTutorialText(100), l.at100) << l.element;
        EXPECT_EQ(tutorial->getTutorialText(208), l.at208) << l.element;
    }
    // An empty leader slot reads the same as an element without strings.
    player->getCurrentTeam()->setPetDataAtIndex(0, nullptr);
    EXPECT_EQ(tutorial->getTutorialText(100), "lead ");
}

// A plain TEST rather than the fixture, because each case needs a rig of its own: the step is read
// when the manager is made.
TEST(TutorialStep, ReadFromTheUserInformationAndKeptThereAsItMoves) {
    struct Case {
        const char* stored;
        int step;
    };
    // Text is read as a leading number: the space before 7 is skipped and the x after it ignored.
    // Text with no number at its start gives 0.
    const Case cases[] = {{"512", 512}, {"", 0}, {"abc", 0}, {" 7x", 7}};
    for (const Case& c : cases) {
        engine::test::Rig rig;
        // The stored text has to be in place before the tutorial manager is first asked for.
        ZyUserInfoHelper::sharedInstance()->setProperty(kUserInfoTutorialStepKey, c.stored);
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), c.step) << c.stored;
    }
    engine::test::Rig rig;
    ZyTutorialManager::sharedInstance()->setCurrentStep(2);
    ZyTutorialManager::sharedInstance()->completeCurrentStep();
    // After the relaunch, 100 can only come from the user information file, which shows that
    // completing a step saves it.
    rig.relaunch();
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 100);
}

namespace {

// The handbook knows four of the five loan pets (not 490) and the helper's.
void loadLoanHandBook() {
    // The attack and decline values differ from those the tests expect on the loaded pets, so a
    // value copied straight from the handbook would be noticed. ASSERT here leaves this helper
    // only; the calling test carries on.
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(R"({
        "pet_conf": [
        {"pet_conf_id": 289, "pet_name": "Ember", "pet_create_time": 5, "pet_decline": 9,
         "pet_attack": 1, "pet_max_lev": 50},
        {"pet_conf_id": 170, "pet_name": "Tide", "pet_decline": 3},
        {"pet_conf_id": 171, "pet_name": "Moss"},
        {"pet_conf_id": 206, "pet_name": "Gale"},
        {"pet_conf_id": 349, "pet_name": "Warden", "pet_attack": 3}]})")));
}

// Goes through addNewPets, which takes an array, so the pet reaches the bag the way newly won pets
// do. The same object is returned for comparing by pointer.
ZyPetData* ownPet(ZyPlayerData* player, const char* id) {
    ZyPetData* pet = ZyPetData::create();
    pet->setPetId(engine::String::create(id));
    engine::Array* one = engine::Array::create();
    one->addObject(pet);
    player->addNewPets(one);
    return pet;
}

}  // namespace

// The fixed values replace the handbook's attack and decline, while its creation time is kept as
// an offset. The helper is made by the same call.
TEST_F(TutorialTest, LoanPetsComeFromTheHandBookWithTheirFixedValuesAndAHelper) {
    loadLoanHandBook();
    tutorial->loadTemporaryCards();
    engine::Array* loans = tutorial->getTemporaryCards();
    ASSERT_NE(loans, nullptr);
    struct Expected {
        int confId, createTime, attack;
    };
    // The creation time is the handbook's own plus 100000 plus the id: 5 + 100000 + 289 = 100294,
    // or 100170 for 170, which has none. The sums give the pets distinct times.
    const Expected expected[] = {{289, 5 + 100000 + 289, 42000},
                                 {170, 100000 + 170, 50000},
                                 {171, 100000 + 171, 50000},
                                 {206, 100000 + 206, 50000}};
    // Five pets are wanted but 490 is not in the handbook, so it is left out and leaves no gap in
    // the list.
    ASSERT_EQ(loans->count(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        auto* card = loans->objectAtIndexAs<ZyPetData>(i);
        ASSERT_NE(card, nullptr) << i;
        EXPECT_EQ(card->getPetConfId(), expected[i].confId);
        EXPECT_EQ(card->getCreateTime(), expected[i].createTime) << card->getPetConfId();
        EXPECT_EQ(card->getPetAtk(), expected[i].attack) << card->getPetConfId();
        EXPECT_EQ(card->getPetLevel(), 1);
        EXPECT_EQ(card->getPetDecline(), 0);
    }
    ZyFriendData* helper = data->getChosenHelper();
    ASSERT_NE(helper, nullptr);
    // The chosen helper must also be in the helper list.
    EXPECT_TRUE(data->getHelperList()->containsObject(helper));
    EXPECT_EQ(helper->getHelpType(), 2);
    ASSERT_NE(helper->getLeaderPet(), nullptr);
    EXPECT_EQ(helper->getLeaderPet()->getPetConfId(), 349);
    EXPECT_EQ(helper->getLeaderPet()->getPetLevel(), 1);
    EXPECT_EQ(helper->getLeaderPet()->getPetAtk(), 50000);
    EXPECT_EQ(helper->getNickName()->getString(), "Warden");

    // Loading again starts the list afresh.
    tutorial->loadTemporaryCards();
    // Still four, not eight.
    EXPECT_EQ(tutorial->getTemporaryCards()->count(), 4u);
}

// Follows the loan pets through a whole round: loaded, added to bag and team, mixed with the
// player's own things, then removed. The removal must take out the loans and nothing else.
TEST_F(TutorialTest, LoanPetsJoinTheTeamAndLeaveWithoutThePlayersOwnPets) {
    loadLoanHandBook();
    ZyPetData* own = ownPet(player, "own-1");
    ZyEquipData* ownEquip = ZyEquipData::create();
    ownEquip->setPetId(engine::String::create("own-equip"));
    engine::Array* equipment = engine::Array::create();
    equipment->addObject(ownEquip);
    player->addNewPets(equipment);
    ZyPetData* second1 = ownPet(player, "second-1");
    ZyPetData* second2 = ownPet(player, "second-2");
    // The second team has pets in slots 1 and 2 only. Those pets are what the emptied slots are
    // filled from at the end.
    player->getAtkTeam(2)->setPetDataAtIndex(1, second1);
    player->getAtkTeam(2)->setPetDataAtIndex(2, second2);

    tutorial->loadTemporaryCards();
    // Adding the cards makes the tutorial let go of its list, so this reference keeps the array
    // and its pets alive for the later comparisons.
    engine::RefPtr<engine::Array> loans = tutorial->getTemporaryCards();
    tutorial->addTemporaryCards();
    EXPECT_EQ(tutorial->getTemporaryCards(), nullptr);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(player->getTeamPet(static_cast<int>(i)), loans->objectAtIndex(i)) << i;
        EXPECT_TRUE(player->getPetsBag()->containsObject(loans->objectAtIndex(i))) << i;
    }
    // The player puts an own pet into the last slot and fits own equipment to a loan pet.
    player->setTeamPetAtIndex(own, 4);
    player->getTeamPet(0)->addEquipData(ownEquip, 0, false);
    // The link is set in both directions, on the pet and on the equipment, so removing the pet has
    // to undo the equipment's side as well.
    ownEquip->setWearer(player->getTeamPet(0));

    tutorial->delTemporaryCards();
    for (engine::Object* loan : *loans) EXPECT_FALSE(player->getPetsBag()->containsObject(loan));
    EXPECT_TRUE(player->getPetsBag()->containsObject(own));
    EXPECT_TRUE(player->getPetsBag()->containsObject(ownEquip));
    // Without this the player's equipment would still count as worn by a pet that has gone.
    EXPECT_EQ(ownEquip->getWearer(), nullptr);
    // Slots emptied by the loans take the second team's pet at the same index: slots 1 and 2 are
    // filled, while 0 and 3 stay empty because that team has nothing there. Slot 4 held an own pet
    // and is untouched.
    EXPECT_EQ(player->getTeamPet(0), nullptr);
    EXPECT_EQ(player->getTeamPet(1), second1);
    EXPECT_EQ(player->getTeamPet(2), second2);
    EXPECT_EQ(player->getTeamPet(3), nullptr);
    EXPECT_EQ(player->getTeamPet(4), own);

    // Adding with nothing loaded, or without a player, changes nothing.
    unsigned bag = player->getPetsBag()->count();
    // The list was given up by the earlier add, so there is nothing to put into the bag.
    tutorial->addTemporaryCards();
    EXPECT_EQ(player->getPetsBag()->count(), bag);
}

// Two separate choices are checked: the step decides which battle is fought, and the element of
// the pet in slot 0 decides which stage it is fought on.
TEST_F(TutorialTest, ATutorialBattleTakesItsNumberFromTheStepAndItsStageFromTheLeader) {
    // The number changes right after a battle's last step: 307 is still battle 1 and 308 is battle
    // 2, 514 is still 2 and 515 is 3.
    const int numbers[][2] = {{0, 1}, {307, 1}, {308, 2}, {514, 2}, {515, 3}, {900, 3}};
    for (const auto& n : numbers) {
        tutorial->setCurrentStep(n[0]);
        EXPECT_EQ(tutorial->getTutorialBattleNumber(), n[1]) << n[0];
    }
    // Three dungeons whose positions are 1 to 3, so the chosen stage can be read back from the
    // position.
    ASSERT_TRUE(ZyMapInfoHelper::sharedInstance()->saveMapInfo(testjson::parse(R"({
        "version": 1, "map_info": [{"map_id": 1000, "chapter_id": 0, "dungeon": [
        {"dung_id": 1, "dung_position_id": 1}, {"dung_id": 2, "dung_position_id": 2},
        {"dung_id": 3, "dung_position_id": 3}]}]})")));
    struct Case {
        int step, element, stage;
    };
    // Fire leads to stage 3, wood to 2 and water to 1. Dark also gives 1, the result for an
    // element without a stage of its own.
    const Case cases[] = {{300, kPetPropertyFire, 3},
                          {400, kPetPropertyWood, 2},
                          {600, kPetPropertyWater, 1},
                          {600, kPetPropertyDark, 1}};
    player->setRolePowerMax(50);
    // Below the maximum of 50 and above zero, so both a deduction and a refill would show.
    player->setRolePower(20);
    for (const Case& c : cases) {
        ZyPetData* leader = petOf(c.element);
        // Into the bag first, then into the slot.
        player->getPetsBag()->addObject(leader);
        player->setTeamPetAtIndex(leader, 0);
        tutorial->setCurrentStep(c.step);
        // The earlier objects are remembered to show that each battle starts with a new dungeon
        // and a new reward, not with what the last one left behind.
        ZyDungeonData* before = data->getDungeonData();
        ZyBattleReward* rewardBefore = data->getBattleReward();
        tutorial->loadTutorialDungeon();
        ASSERT_NE(data->getCurrentLevelData(), nullptr);
        EXPECT_EQ(data->getCurrentLevelData()->getPositionId(), c.stage) << c.element;
        ZyDungeonData* dungeon = data->getDungeonData();
        ASSERT_NE(dungeon, nullptr);
        EXPECT_NE(dungeon, before);
        ASSERT_NE(data->getBattleReward(), nullptr);
        EXPECT_NE(data->getBattleReward(), rewardBefore);
        // The expected dungeon is built directly from the battle number: step 300 gives battle 1,
        // 400 gives 2 and 600 gives 3. Matching floor counts show that the step's battle was
        // loaded.
        ZyDungeonData* expected = ZyDungeonData::create();
        expected->loadTutorial(tutorial->getTutorialBattleNumber());
        EXPECT_EQ(dungeon->getFloorCount(), expected->getFloorCount()) << c.step;
        EXPECT_EQ(player->getRolePower(), 20);  // the tutorial's dungeons cost no stamina
        // Loading the dungeon also switches the scene; the cast is null unless the running layer
        // is the battle.
        EXPECT_NE(
            dynamic_cast<ZyBattleScene*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
            nullptr);
    }
}
