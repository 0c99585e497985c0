// The player record: loading "user.getPlayer", the notifying setters, the teams and the bag.
#include "Global/Data/ZyPlayerData.h"

#include <gtest/gtest.h>

#include "../../JsonFixture.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/Clock.h"
#include "engine/test/Rig.h"

namespace {
// Counts "PlayerDataUpdateNotification" posts.
class Counter : public engine::Object {
public:
    // The posted object is ignored; only the number of calls matters. The class derives from
    // engine::Object because the notification center calls its observers through that type.
    void onUpdate(engine::Object*) { ++posts; }
    int posts = 0;
};

// Ties the observer's registration to a scope: the constructor adds the counter and the destructor
// removes it, so a test cannot leave the center pointing at a counter that is gone.
struct Observed {
    engine::RefPtr<Counter> counter = new Counter();
    Observed() {
        // Drops the reference that came with new, leaving the RefPtr as the holder. This is in
        // time because members are initialised before the constructor body runs.
        counter->release();
        engine::NotificationCenter::getInstance()->addObserver(
            counter, static_cast<engine::NotificationSelector>(&Counter::onUpdate),
            kPlayerDataUpdateNotification);
    }
    ~Observed() { engine::NotificationCenter::getInstance()->removeAllObservers(counter); }
};

// A pet card: id text, configuration id, cost, packed element, attack.
Json::Value pet(const char* id, int confId, int cost = 1, int profer = 2, int attack = 100) {
    Json::Value card;
    card["pet_id"] = id;
    card["pet_conf_id"] = confId;
    card["pet_decline"] = cost;
    card["pet_profer"] = profer;
    card["pet_attack"] = attack;
    card["pet_attack_max"] = attack;
    card["pet_max_lev"] = 10;
    card["pet_level"] = 1;
    return card;
}

// A "user.getPlayer" answer with the given bag and teams inside the role.
Json::Value answerWith(const Json::Value& bag, const Json::Value& teams, int step = 9999) {
    Json::Value answer;
    // A reference into the answer, so the fields set below land in the returned value; a copy
    // would lose them. The default step of 9999 lies far beyond the 650 and 700 with which other
    // tests bring in the tutorial's behaviour.
    Json::Value& role = answer["user_role_info"];
    role["role_id"] = "r1";
    role["role_freshman_step"] = step;
    role["bag_info"] = bag;
    role["pet_team_info"]["current"] = 0;
    role["pet_team_info"]["teams"] = teams;
    return answer;
}

// Loads a record and makes it the manager's current player, which the sorting test needs because
// it sorts through the manager. The load is checked with EXPECT since a gtest ASSERT cannot be
// used in a function that returns a value.
ZyPlayerData* loadedPlayer(const Json::Value& answer) {
    ZyPlayerData* player = ZyPlayerData::create();
    EXPECT_TRUE(player->loadData(answer));
    ZyDataManager::sharedInstance()->setPlayerData(player);
    return player;
}

// Reduces a card list to its configuration ids in list order, so a whole bag can be compared with
// one vector. The cast is unchecked: the array must hold nothing but cards.
std::vector<int> confIds(const engine::Array* cards) {
    std::vector<int> ids;
    for (engine::Object* card : *cards)
        ids.push_back(static_cast<ZyCardData*>(card)->getPetConfId());
    return ids;
}
}  // namespace

TEST(ZyPlayerData, RolePowerKeepsTheMaximumAndRestartsTheDateOnlyFromIt) {
    engine::test::Rig rig;
    // Read once, before the loop, and later compared for equality, so the test relies on the rig's
    // clock not moving on by itself.
    const int now = static_cast<int>(engine::Clock::getInstance()->wallSeconds());
    struct Case {
        int stored, max, value, kept, date;
    };
    // The date must restart only when power drops from exactly the maximum. 50 to 49 sets it to
    // now, while 30 to 29 keeps 7 because regeneration was already running. A value of 80 is cut
    // to the maximum of 50 and leaves the date alone.
    const Case cases[] = {
        {50, 50, 49, 49, now},  // falls from the maximum: regeneration starts now
        {30, 50, 29, 29, 7},
        {30, 50, 80, 50, 7},
        {50, 50, 80, 50, 7},  // already full: nothing changes
    };
    for (const Case& c : cases) {
        ZyPlayerData* player = ZyPlayerData::create();
        // The maximum goes in first because setRolePower caps its value against it.
        player->setRolePowerMax(c.max);
        player->updatePowerTime(7);
        player->setRolePower(c.stored);
        // Storing the starting power may itself move the date, so the marker 7 is put back right
        // before the call under test.
        player->updatePowerTime(7);
        player->setRolePower(c.value);
        EXPECT_EQ(player->getRolePower(), c.kept) << c.stored << "->" << c.value;
        EXPECT_EQ(player->getPowerTime(), c.date) << c.stored << "->" << c.value;
    }
}

TEST(ZyPlayerData, ExperienceToTheNextLevelNeverOverflows) {
    engine::test::Rig rig;
    ZyPlayerData* player = ZyPlayerData::create();
    struct Case {
        int max, now, need;
    };
    // The plain row gives 100 - 30 = 70. In the second, 2147483647 - (-5) would pass the top of
    // int, so the result stays at 2147483647; the third would pass the bottom and stays there. The
    // lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
    // minus sign is applied.
    for (const Case& c : {Case{100, 30, 70}, Case{2147483647, -5, 2147483647},
                          Case{-2147483647 - 1, 1, -2147483647 - 1}}) {
        player->setRoleCurrentLevelMaxExp(c.max);
        player->setRoleCurrentLevelExp(c.now);
        EXPECT_EQ(player->getRoleExpToNextLevel(), c.need) << c.max << " - " << c.now;
    }
}

TEST(ZyPlayerData, SettersNotifyOnlyOnChange) {
    engine::test::Rig rig;
    Observed observed;
    ZyPlayerData* player = ZyPlayerData::create();
    player->setRoleGil(5);
    player->setRoleGil(5);
    // One post for two equal writes, which also shows that creating the record posts nothing.
    EXPECT_EQ(observed.counter->posts, 1);
    player->setRoleMStone(0);  // already 0
    // Null over a nickname that was never set counts as no change.
    player->setNickName(nullptr);
    EXPECT_EQ(observed.counter->posts, 1);
    player->setNickName(engine::String::create("Rune"));
    player->setMonthCardMstoneDaily(3);  // the silent kind
    player->setBigPowerState(true);
    // Only the nickname added a post. The two setters after it change their values without
    // notifying, so a screen that shows them cannot rely on this notification.
    EXPECT_EQ(observed.counter->posts, 2);
    EXPECT_EQ(player->getNickName()->getString(), "Rune");
}

TEST(ZyPlayerData, LoadsTheRoleAndTheTutorialOverride) {
    engine::test::Rig rig;
    ZyDataManager::sharedInstance();  // the game context the record sets the step through
    // The answer mixes types on purpose: the role id is a number but is read as text, and the
    // coins are text but are read as a number. The map step is a plain number while the position
    // step is a pair, which covers both accepted shapes.
    Json::Value answer = testjson::parse(R"({
        "user_role_info": {"role_id": 77, "role_nickname": "Mia", "role_level": 20,
            "role_mstone": 45, "role_power": 30, "max_power_num": 60, "role_coin": "900",
            "role_dung_map_step": 7, "role_dung_position_step": [3, 9],
            "role_map_box": [{"box_map_id": 3, "box_position_id": ["1", "0", 1]}],
            "role_bag_max": 120, "role_bag_max_conf": 400, "role_freshman_step": 700,
            "role_time_limit_dung": [{"map_id": 5}]},
        "role_purchase_act": {"monthCard_deadline": 2000000000, "isFirstBuyMstone": 1,
            "bigPowerBuffer": {"buffer": 1, "deadline": 1767603700},
            "freshman_tips": {"team": 0}}})");
    ZyPlayerData* player = ZyPlayerData::create();
    ASSERT_TRUE(player->loadData(answer));
    EXPECT_EQ(player->getRoleId()->getString(), "77");
    EXPECT_EQ(player->getRoleGil(), 900);
    EXPECT_EQ(player->getPrincipal_LineMapStep(), 7);
    EXPECT_EQ(player->getBranch_LineMapStep(), 0);  // a plain number leaves the branch alone
    // In the pair [3, 9] the first number goes to the principal line and the second to the branch.
    EXPECT_EQ(player->getPrincipal_LinePositionStep(), 3);
    EXPECT_EQ(player->getBranch_LinePositionStep(), 9);
    EXPECT_EQ(player->getRoleBagMax(), 120);
    // The limit is a static member shared by all records, which is why the test puts 1000 back at
    // its end.
    EXPECT_EQ(ZyPlayerData::sm_role_bag_max_conf, 400);
    EXPECT_EQ(player->getActivityProgress()->count(), 1u);
    EXPECT_TRUE(player->getBigPowerState());
    // The rig's clock stands at 1767603600, so a deadline of 1767603700 leaves 100 seconds.
    EXPECT_EQ(player->getBigPowerSecondsLeft(), 1767603700 - 1767603600);
    EXPECT_TRUE(player->hasMonthCard());
    EXPECT_FALSE(player->getFreshmanToTeam());
    // The answer gives no equipment tip, and an absent tip stays on; only the team tip was sent as
    // 0.
    EXPECT_TRUE(player->getFreshmanToEquip());

    // One entry with three flags becomes three boxes on map 3. Positions count from 1, so flag 0
    // belongs to position 1.
    engine::Array* boxes = player->getMapBoxes();
    ASSERT_EQ(boxes->count(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        auto* box = boxes->objectAtIndexAs<ZyTreasureBoxData>(i);
        EXPECT_EQ(box->getMapId(), 3);
        EXPECT_EQ(box->getPositionId(), static_cast<int>(i) + 1);
        EXPECT_EQ(box->isOpened(), i == 0) << i;  // "0" and a bare 1 are closed
    }

    // Step 700: the tutorial's own figures, with its loan pets.
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 700);
    // 2 * 30 / 5 is 12 and replaces the 45 in the answer, just as level 4 replaces 20. At this
    // step the displayed figures are therefore not the ones the server sent.
    EXPECT_EQ(player->getRoleMStone(), 2 * 30 / 5);
    EXPECT_EQ(player->getRoleLevel(), 4);
    EXPECT_EQ(player->getRoleTotoleExp(), 59);

    // A role that is an array instead of an object makes the whole load fail, unlike a single odd
    // field inside the role.
    EXPECT_FALSE(ZyPlayerData::create()->loadData(testjson::parse(R"({"user_role_info": [1]})")));
    // Undoes the 400 loaded above, which would otherwise carry over into later tests in the same
    // process.
    ZyPlayerData::sm_role_bag_max_conf = 1000;
}

TEST(ZyPlayerData, AnEquipmentIdHeldTwiceLinksTheFirstEquipmentCardInBagOrder) {
    engine::test::Rig rig;
    Json::Value bag(Json::arrayValue);
    // The wearer comes before its equipment in the bag, so links can only be settled once the
    // later cards are known.
    Json::Value wearer = pet("p1", 1);
    wearer["equip_info"].append(testjson::parse(R"({"index": 0, "equip_id": "e1"})"));
    wearer["equip_info"].append(testjson::parse(R"({"index": 1, "equip_id": "p2"})"));
    bag.append(wearer);
    bag.append(pet("p2", 2));  // a pet of that id is no equipment
    bag.append(pet("e1", 10030));
    bag.append(pet("e1", 10031));
    ZyPlayerData* player = loadedPlayer(answerWith(bag, Json::Value(Json::arrayValue)));
    // getPetData looks up by configuration id, not by bag position or id text. That is what lets
    // the test tell apart the two cards that share the id "e1".
    auto* linked = static_cast<ZyPetData*>(player->getPetData(1));
    ASSERT_NE(linked->getEquipData(0), nullptr);
    EXPECT_EQ(linked->getEquipData(0)->getPetConfId(), 10030);
    EXPECT_EQ(linked->getEquipData(1), nullptr);
    // The link has two ends: the second "e1" was not chosen, so it must not claim a wearer either.
    EXPECT_EQ(static_cast<ZyEquipData*>(player->getPetData(10031))->getWearer(), nullptr);
}

TEST(ZyPlayerData, TeamsTakeOnlyBagPetsAtValidSlotsAndLinkEquipment) {
    engine::test::Rig rig;
    Json::Value bag(Json::arrayValue);
    bag.append(pet("p1", 1));
    bag.append(pet("p2", 2));
    Json::Value worn = pet("p3", 3, 1, 102);  // its secondary element comes from slot 0
    // Slot 1 is listed before slot 0 to show that the "index" field decides the slot, not the
    // order of the list.
    worn["equip_info"].append(testjson::parse(R"({"index": 1, "equip_id": "e1"})"));
    worn["equip_info"].append(testjson::parse(R"({"index": 0, "equip_id": "e2"})"));
    bag.append(worn);
    bag.append(pet("e1", 10030));
    bag.append(pet("e2", 10031, 1, 4));
    // Team 0 tries the refusals one by one: p1 a second time, p2 at slot 5, an equipment card, and
    // an id that is not in the bag. Only p1 at slot 0 and p3 at slot 4 remain, the latter although
    // its index is sent as text.
    Json::Value teams = testjson::parse(R"([
        [{"pet_id": "p1", "index": 0}, {"pet_id": "p1", "index": 3}, {"pet_id": "p2", "index": 5},
         {"pet_id": "e1", "index": 1}, {"pet_id": "nobody", "index": 2}, {"pet_id": "p3", "index": "4"}],
        [{"pet_id": "p2", "index": 0}]])");
    ZyPlayerData* player = loadedPlayer(answerWith(bag, teams));

    ZyAtkTeam* first = player->getAtkTeam(0);
    EXPECT_EQ(first->getPetDataAtIndex(0)->getPetConfId(), 1);
    // Slot 1 was asked for by equipment, slot 2 by an unknown id and slot 3 by the repeated p1. A
    // refused entry leaves its slot empty and does not stop the entries after it.
    for (int slot : {1, 2, 3}) EXPECT_EQ(first->getPetDataAtIndex(slot), nullptr) << slot;
    EXPECT_EQ(first->getPetDataAtIndex(4)->getPetConfId(), 3);
    EXPECT_EQ(player->getTeamPetByTeamNo(1, 0)->getPetConfId(), 2);
    EXPECT_EQ(player->getAtkTeam(5)->getPetDataAtIndex(0), nullptr);  // six teams always
    EXPECT_EQ(player->getAtkTeam(6), nullptr);

    auto* wearer = static_cast<ZyPetData*>(player->getPetData(3));
    ASSERT_NE(wearer->getEquipData(1), nullptr);
    EXPECT_EQ(wearer->getEquipData(1)->getPetConfId(), 10030);
    // The equipment points back to its wearer, so code that changes a link has to keep both ends
    // in step.
    EXPECT_EQ(wearer->getEquipData(1)->getWearer(), wearer);
    EXPECT_EQ(wearer->getEquipData(0)->getPetConfId(), 10031);
    EXPECT_EQ(wearer->getSubPropertySlot(), 0);  // as read, not as linked
    // The secondary element comes from the card in slot 0, e2, which was built with the packed
    // element 4. The card in slot 1 has no say in it.
    EXPECT_EQ(wearer->getPetSubProperty(), 3);

    // A pet removed from the bag leaves its slot empty; no slot index outside 0..4 is taken.
    ZyCardData* leader = player->getTeamLeader();
    // Only the bag is told of the removal, yet the team's leader slot must read as empty
    // afterwards.
    player->removePet(leader);
    EXPECT_EQ(player->getTeamLeader(), nullptr);
    EXPECT_TRUE(first->setPetDataAtIndex(2, wearer));
    // The same pet in the same slot again is no change, and the call reports false.
    EXPECT_FALSE(first->setPetDataAtIndex(2, wearer));
    // A true return does not mean the pet was placed: slot 5 answers true, stores nothing, and one
    // message box has been shown by the end.
    EXPECT_TRUE(first->setPetDataAtIndex(5, wearer));
    EXPECT_EQ(rig.messageBoxes().size(), 1u);
    EXPECT_EQ(first->getPetDataAtIndex(5), nullptr);
}

TEST(ZyAtkTeam, ElementAttackSumsTruncatedSteps) {
    engine::test::Rig rig;
    Json::Value bag(Json::arrayValue);
    bag.append(pet("a", 1, 4, 22));     // fire with fire secondary: x1.1
    bag.append(pet("b", 2, 6, 12));     // water with fire secondary: x0.3 for fire
    bag.append(pet("c", 3, 5, 33, 7));  // wood: 7 x 0.3 = 2.1 when wood is secondary only
    Json::Value teams = testjson::parse(
        R"([[{"pet_id": "a", "index": 0}, {"pet_id": "b", "index": 1}, {"pet_id": "c", "index": 2}]])");
    ZyPlayerData* player = loadedPlayer(answerWith(bag, teams));
    // Pet a gives 100 x 1.1 = 110 because both its elements are fire, and pet b adds 100 x 0.3 =
    // 30 through its secondary. Pet c has no fire and adds nothing.
    EXPECT_EQ(player->getTeamFireAttackByTeamIndex(0), 110 + 30);
    // Only b is water. Its secondary differs from its main element, so the attack counts once,
    // without the 1.1.
    EXPECT_EQ(player->getTeamWaterAttackByTeamIndex(0), 100);
    EXPECT_EQ(player->getTeamWoodAttackByTeamIndex(0), 7);  // 7 x 1.1 = 7.7 truncates to 7
    EXPECT_EQ(player->getTeamLightAttackByTeamIndex(0), 0);
    // The costs of all three pets: 4 + 6 + 5.
    EXPECT_EQ(player->getTeamCost(), 15);
    EXPECT_EQ(player->petIndexNumInAttackTeam(2), 1);
}

TEST(ZyPlayerData, TipsClearOnceAndReportTheirNumber) {
    engine::test::Rig rig;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    ZyPlayerData* player = ZyPlayerData::create();
    // Turning a tip on reports nothing. The first switch to false reports 4 and the repeated one
    // is silent.
    player->setFreshmanToTeam(true);
    player->setFreshmanToTeam(false);
    player->setFreshmanToTeam(false);
    // Reports 6 without being turned on first, because a new record starts with this tip on.
    player->setFreshmanToEquip(false);
    EXPECT_EQ(manager->askedCalls(),
              (std::vector<std::string>{"reportOpenTutorialTip(4)", "reportOpenTutorialTip(6)"}));
}

TEST(ZyPlayerData, BagSortPutsTeamsAndTutorialPetsFirst) {
    engine::test::Rig rig;
    Json::Value bag(Json::arrayValue);
    const int ids[] = {40, 199, 10015, 30, 253, 20};
    // Id texts run from "1" to "6" and costs from 0 to 5, so configuration id 40 costs 0 and 20
    // costs 5. The temporary string behind c_str() lives until the end of the statement, by which
    // time the card has copied the text.
    for (int i = 0; i < 6; ++i) bag.append(pet(std::to_string(i + 1).c_str(), ids[i], i));
    Json::Value teams = testjson::parse(R"([[{"pet_id": "6", "index": 0}],
                                            [{"pet_id": "4", "index": 0}]])");
    ZyPlayerData* player = loadedPlayer(answerWith(bag, teams));
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    manager->setPlayerAllPetsDataSortType(kDataSortConfId, false, false);
    EXPECT_EQ(confIds(player->getPetsBag()), (std::vector<int>{20, 30, 40, 199, 253, 10015}));
    // The team pets 20 and 30 also have the two lowest ids, so this list looks the same with or
    // without teams first. The sort by cost below is where the difference shows.
    manager->setPlayerAllPetsDataSortType(kDataSortConfId, true, false);
    EXPECT_EQ(confIds(player->getPetsBag()), (std::vector<int>{20, 30, 40, 199, 253, 10015}));
    // Highest cost first. Without the teams 253 would come second, but 30 moves ahead of it as a
    // member of team 1.
    manager->setPlayerAllPetsDataSortType(kDataSortCost, true, true);
    // Cost order is 20, 253, 30, 10015, 199, 40; team 0 holds 20, team 1 holds 30.
    EXPECT_EQ(confIds(player->getPetsBag()), (std::vector<int>{20, 30, 253, 10015, 199, 40}));

    // The step must be set before the pet is added, since the bag is read right after the add with
    // no further sort request.
    ZyTutorialManager::sharedInstance()->setCurrentStep(650);
    player->addNewPet(static_cast<ZyCardData*>(ZyPetData::create()));
    // At this step 199, 253 and 10015 lead even the team pets and do not follow the cost order,
    // which would put 199 last of the three. The new pet, with configuration id 0, falls in among
    // the rest.
    EXPECT_EQ(confIds(player->getPetsBag()), (std::vector<int>{199, 253, 10015, 20, 30, 0, 40}));
}

TEST(ZyPlayerData, TheReinforcementTargetIsHeldAndANewRecordHasNone) {
    engine::test::Rig rig;
    // An empty bag and a null in place of the teams still load, as the helper expects success.
    ZyPlayerData* player = loadedPlayer(answerWith(Json::Value(Json::arrayValue), Json::Value()));
    EXPECT_EQ(player->getReinforceTarget(), nullptr);
    ZyCardData* card = ZyCardData::createWithJson(pet("p1", 10030));
    player->setReinforceTarget(card);
    EXPECT_EQ(player->getReinforceTarget(), card);
    // Held: the card outlives the frame that made it.
    rig.stepFrames(1);
    EXPECT_EQ(player->getReinforceTarget()->getPetConfId(), 10030);
    // Null is a valid argument and clears the target.
    player->setReinforceTarget(nullptr);
    EXPECT_EQ(player->getReinforceTarget(), nullptr);
    EXPECT_EQ(loadedPlayer(answerWith(Json::Value(Json::arrayValue), Json::Value()))
                  ->getReinforceTarget(),
              nullptr);
}
