// The activities and the gift codes against the bundled game server on loopback: a timed
// activity's dungeon at its window's cost through the helper choice into a battle whose exit comes
// back to the activity screen, a gift list's prize and the first-purchase reset, and gift codes
// with their pets and card, each credited alike by the client and the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ServerRoad.h"
#include "../Store/StoreFixture.h"
#include "Activity/ZyActivity.h"
#include "Activity/ZyActivityBattleList.h"
#include "Activity/ZyActivityCell.h"
#include "Activity/ZyActivityList.h"
#include "Activity/ZyActivitySpecial.h"
#include "ActivityRig.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/ZyResultData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "PvE/ZyFightInfo.h"
#include "PvE/ZyFriendListViewCell.h"
#include "PvE/ZyFriendPicker.h"
#include "PvE/ZyLevel.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

namespace {

// Adds a game server on loopback to the activity rig and signs a player in, so each test starts
// with a live session. Tests drive the client through the rig and read the server's own record
// through role(), which lets them compare the two sides.
struct ActivityRoad : testactivity::ActivityRig {
    // Built from the base class's rig, which exists by then because bases are constructed before
    // members.
    serverroad::Loopback loop{rig};
    std::string uid;

    ActivityRoad() {
        teststore::loadNamingDisplayStrings();
        ZyDataManager* data = ZyDataManager::sharedInstance();
        // The order matters: the game's init answer comes first, then the login, then the wait for
        // the player data, and only then can the user id be read. The checks are EXPECT because
        // the ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(loop.ask(ZyDataManager::kEventGameInit, [=] { data->requestGameInitInfo(); }));
        EXPECT_TRUE(loop.ask(ZyDataManager::kEventQiHuLogin,
                             [=] { data->thirdPartyQiHuLogin("code-summoner"); }));
        EXPECT_TRUE(rig.stepUntil([=] { return data->getPlayerData() != nullptr; }, 2000, 10.0));
        EXPECT_TRUE(loop.settle());
        uid = data->getUserInfoData()->getUserId()->getString();
    }
    ZyPlayerData* player() const { return ZyDataManager::sharedInstance()->getPlayerData(); }
    // Read from the server's store at each call, so a value taken before a request has to be
    // fetched again after it. It needs uid, which the constructor fills last.
    Json::Value role() { return loop.server.player(uid)["user_role_info"]; }
    // Steps the rig until the condition holds and gives false when the limit is reached, so
    // callers wrap it in an assertion.
    bool until(const std::function<bool()>& what) { return rig.stepUntil(what, 2000, 10.0); }
    // The activity screen with the server's list in.
    ZyActivity* showServerActivities() {
        // The screen has no table until the server's list has arrived, so the table's presence is
        // what the wait watches.
        ZyActivity* screen = ZyActivity::create();
        show(screen);
        EXPECT_TRUE(until([&] { return screen->getTableView() != nullptr; }));
        return screen;
    }
    // Takes the table as a parameter because the tests use it both for the activity screen and for
    // a gift list. It finds shown rows alone, and null means that none shows the id.
    ZyActivityCell* rowWithId(ZyTableView* table, int id) {
        for (unsigned idx : table->getShownIndices()) {
            auto* row = dynamic_cast<ZyActivityCell*>(table->cellAtIndex(idx));
            if (row && row->getActivityData()->getMapId() == id) return row;
        }
        return nullptr;
    }
    // Returns the first direct child of the navigation layer that is a T, or null; the tests poll
    // it while waiting for an effect or a detail.
    template <class T>
    T* onController() {
        for (engine::Object* o : *navigation()->getChildren())
            if (auto* found = dynamic_cast<T*>(o)) return found;
        return nullptr;
    }
};

}  // namespace

TEST(ZyActivityRoad, ADungeonAtItsWindowsCostThroughTheHelperChoiceAndBackFromItsBattle) {
    ActivityRoad road;
    ZyPlayerData* player = road.player();
    ZyActivity* screen = road.showServerActivities();
    ZyTableView* table = screen->getTableView();
    ASSERT_EQ(table->getCellCount(), 5u);
    // The always-open window halves the stamina and doubles the coins.
    ZyActivityCell* golden = road.rowWithId(table, 5001);
    ASSERT_NE(golden, nullptr);
    EXPECT_TRUE(golden->getStaminaLabel()->isVisible());
    EXPECT_TRUE(golden->getCoinLabel()->isVisible());
    EXPECT_EQ(golden->getStaminaLabel()->getColor(), zyactivity::kYellow);
    road.tapButton(golden->getButton());
    road.settle();
    auto* dungeons = dynamic_cast<ZyActivityBattleList*>(road.topScreen());
    ASSERT_NE(dungeons, nullptr);
    // Index 1 is the second dungeon. It goes to the server as 2, both as battle_id in the helper
    // request and as position_id when the dungeon is created.
    auto* row = dynamic_cast<ZyActivityBattleCell*>(dungeons->getTableView()->cellAtIndex(1));
    ASSERT_NE(row, nullptr);
    // The dungeon costs 16 stamina, and the window halves it to 8.
    EXPECT_EQ(row->getCostLabel()->getString(), "8");
    road.tapButton(row->getButton());
    // The condition yields a pointer, so a null cast counts as false and the wait goes on until
    // the picker is on top.
    ASSERT_TRUE(road.until([&] { return dynamic_cast<ZyFriendPicker*>(road.topScreen()); }));
    road.settle();
    auto* picker = static_cast<ZyFriendPicker*>(road.topScreen());
    // The stage keeps its activity kind through the helper choice; the exit at the end of the test
    // depends on it.
    EXPECT_EQ(picker->getStage()->getStageKind(), ZySecondLevel::kStageOfActivity);
    EXPECT_EQ(road.loop.sent("help.getList").back()["map_id"], 5001);
    EXPECT_EQ(road.loop.sent("help.getList").back()["battle_id"], 2);

    // The friend's row is not the table cell itself but a child of it, found by its tag.
    auto* helper = dynamic_cast<ZyFriendListViewCell*>(
        picker->getTableView()->cellAtIndex(0)->getChildByTag(ZyFriendPicker::kRowTag));
    ASSERT_NE(helper, nullptr);
    road.tapButton(helper->getMainButton());
    road.settle();
    auto* confirmation = dynamic_cast<ZyFightInfo*>(road.topScreen());
    ASSERT_NE(confirmation, nullptr);
    // Both sides are read before the fight button is tapped, and each is later compared with its
    // own earlier value, so the test need not assume that the two start out equal.
    const int stamina = player->getRolePower();
    const int served = road.role()["role_power"].asInt();
    road.tapButton(confirmation->getFightButton());
    SceneManager* scenes = SceneManager::sharedInstance();
    // The battle is looked for as the scene manager's running layer and not through topScreen(),
    // which is for screens in the navigation.
    ASSERT_TRUE(road.until(
        [&] { return dynamic_cast<ZyBattleScene*>(scenes->getCurrentRunningLayer()) != nullptr; }));
    const Json::Value fight = road.loop.sent("dungeon.createDungeon").back();
    EXPECT_EQ(fight["map_id"], 5001);
    EXPECT_EQ(fight["position_id"], 2);
    // The server took the window's cost, 16 halved, as the client did.
    EXPECT_EQ(player->getRolePower(), stamina - 8);
    EXPECT_EQ(road.role()["role_power"].asInt(), served - 8);

    // The win counts the dungeon passed in the activity's progress.
    ASSERT_TRUE(road.loop.ask(ZyDataManager::kEventBattleSuccess,
                              [] { ZyDataManager::sharedInstance()->requestBattleSuccess(); }));
    // The loopback's screen keeps the data of the last answer, so this must be read before another
    // request replaces it.
    auto* won = dynamic_cast<ZyBattleSuccessData*>(road.loop.screen->last.get());
    ASSERT_NE(won, nullptr);
    // Checked before the progress is read, because an answer without that member would leave no
    // entry to look at.
    ASSERT_TRUE(won->carries("role_time_limit_dung"));
    auto* progress = won->getTimeLimitProgress()->objectAtIndexAs<ZyActivityProgressData>(0);
    EXPECT_EQ(progress->getMapId(), 5001);
    // Dungeon 2 alone was fought here, yet dungeon 1 has to read as passed too.
    EXPECT_TRUE(progress->isBattlePassed(1));
    EXPECT_TRUE(progress->isBattlePassed(2));
    // Leaving the battle of an activity stage comes back to the activity screen.
    auto* battle = static_cast<ZyBattleScene*>(scenes->getCurrentRunningLayer());
    battle->exitBattleAndBacktoLevelMap(nullptr);
    road.rig.stepFrames(2);
    EXPECT_NE(dynamic_cast<ZyActivity*>(road.topScreen()), nullptr);
}

TEST(ZyActivityRoad, APrizeAndTheFirstPurchaseResetAreCreditedOnBothSides) {
    ActivityRoad road;
    ZyPlayerData* player = road.player();
    ZyActivity* screen = road.showServerActivities();
    road.tapButton(road.rowWithId(screen->getTableView(), 5002)->getButton());
    road.settle();
    auto* gifts = dynamic_cast<ZyActivityList*>(road.topScreen());
    ASSERT_NE(gifts, nullptr);
    ZyTableView* table = gifts->getTableView();
    ASSERT_EQ(table->getCellCount(), 5u);

    // The server decides what a new player starts with, so the balances are remembered and the
    // prize is checked as a difference: 1000 coins, 5 stones, 20 help points and one pet.
    const int coins = player->getRoleGil(), stones = player->getRoleMStone(),
              helpPoints = player->getRoleHelpPoint();
    const unsigned bag = player->getPetsBag()->count();
    road.tapButton(road.rowWithId(table, 5204)->getButton());
    // The summon effect appears once the answer has been handled, so the balances are compared
    // after this wait and not right after the tap.
    ASSERT_TRUE(road.until([&] { return road.onController<ZySummonPetEffect>() != nullptr; }));
    EXPECT_EQ(player->getRoleGil(), coins + 1000);
    EXPECT_EQ(player->getRoleMStone(), stones + 5);
    EXPECT_EQ(player->getRoleHelpPoint(), helpPoints + 20);
    EXPECT_EQ(player->getPetsBag()->count(), bag + 1);
    // Here the totals are compared, not the differences: client and server must hold the same
    // coins, stones, help points and number of pets after the claim.
    const Json::Value role = road.role();
    EXPECT_EQ(role["role_coin"].asInt(), player->getRoleGil());
    EXPECT_EQ(role["role_mstone"].asInt(), player->getRoleMStone());
    EXPECT_EQ(role["role_help_point"].asInt(), player->getRoleHelpPoint());
    EXPECT_EQ(role["bag_info"].size(), player->getPetsBag()->count());
    ASSERT_TRUE(
        road.rig.stepUntil([&] { return road.onController<ZyPetInfoDetail>() != nullptr; }, 900));
    road.rig.tap(engine::Point(320, 480));
    road.rig.stepFrames(2);
    ZyBattleMenuLayer* reward = teststore::dialogShowing("Ds401");
    ASSERT_NE(reward, nullptr);
    // Taken away directly instead of through its button, so that it does not lie over the list
    // during the next claim.
    reward->removeFromParent(true);
    EXPECT_EQ(road.rowWithId(table, 5204)->getActivityData()->getActivityType(),
              kActivityTypeClaimed);

    // The reset, before any purchase: claimed once, and the flag is raised on both sides.
    ASSERT_EQ(player->getIsFirstBuyMstone(), 0);
    // The reset prize needs the scroll because a row is found only while it is shown.
    table->setContentOffset(table->maxContainerOffset());
    road.tapButton(road.rowWithId(table, 100021)->getButton());
    ASSERT_TRUE(road.until([&] { return teststore::dialogShowing("Ds400") != nullptr; }));
    EXPECT_EQ(player->getIsFirstBuyMstone(), 1);
    EXPECT_EQ(road.loop.server.player(road.uid)["role_purchase_act"]["isFirstBuyMstone"], 1);
    // The server holds the gate too: a second claim is refused, whatever the client shows.
    const int answered = road.loop.screen->calls;
    // Asked through the data manager because the list would no longer send it: with the flag at 1
    // its row only alerts. This way the refusal tested is the server's own.
    ZyDataManager::sharedInstance()->requestGetActivityGiftData(
        ZyActivityList::kFirstPurchaseReset);
    EXPECT_TRUE(road.loop.settle());
    EXPECT_EQ(road.loop.screen->calls, answered);
    EXPECT_EQ(road.loop.server.player(road.uid)["role_purchase_act"]["isFirstBuyMstone"], 1);
}

TEST(ZyActivityRoad, GiftCodesOfUpTo128BytesAndTheirPetsAndCard) {
    ActivityRoad road;
    // Each string is named after its id, so an alert's text tells which strings it was built from.
    // Strings 514, 517 and 518 have a format slot as well: 128 coins give "Ds514 128", and a pet
    // gives "Ds517" with its name.
    std::string xml = "<DisStr>";
    for (int id : {418, 513})
        xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + "\"/>";
    xml +=
        "<Str ID=\"514\" Desp=\"Ds514 %d\"/><Str ID=\"517\" Desp=\"Ds517 %s\"/>"
        "<Str ID=\"518\" Desp=\"Ds518 %d\"/></DisStr>";
    CGameData::sharedInstance()->ParseDisStrData(xml);
    ZyPlayerData* player = road.player();
    ZyActivitySpecial* page = ZyActivitySpecial::create();
    road.show(page);
    // Calls the page's callback directly with an edit box that is on no screen, since the code is
    // read from the sender. The server is then left to settle, and two frames let an alert come
    // up.
    auto confirm = [&](const std::string& code) {
        engine::EditBox* field =
            engine::EditBox::create(engine::Size(100, 40), engine::Scale9Sprite::create());
        field->setText(code);
        page->ConfirmCallback(field);
        EXPECT_TRUE(road.loop.settle());
        road.rig.stepFrames(2);
    };
    // A missing alert is reported with its text and the helper returns, so that the button search
    // never runs on null.
    auto closeAlert = [&](const std::string& text) {
        ZyBattleMenuLayer* alert = teststore::dialogShowing(text);
        EXPECT_NE(alert, nullptr) << text;
        if (!alert) return;
        road.tapButton(teststore::buttonCaptioned(alert, "Ds322"));
        road.rig.stepFrames(2);
    };
    // Sixteen times eight letters make 128 bytes, exactly the limit. One letter more makes 129,
    // which has to be refused.
    std::string longCode;
    for (int i = 0; i < 16; ++i) longCode += "LONGCODE";
    const int coins = player->getRoleGil();
    confirm(longCode + "X");
    closeAlert("Ds418");
    // No request went out, so the code that is too long is stopped by the client and not by the
    // server.
    EXPECT_EQ(road.loop.seen("cdkey.checkWithSendGift"), 0u);
    confirm(longCode);
    closeAlert("Ds513.Ds514 128.");
    EXPECT_EQ(player->getRoleGil(), coins + 128);
    EXPECT_EQ(road.role()["role_coin"].asInt(), coins + 128);

    // Read once, before the pet codes, so the later counts add up from here: two pets from the
    // first code make bag + 2, and the card makes bag + 3.
    const unsigned bag = player->getPetsBag()->count();
    confirm("PETS2026");
    // Each pet has its own Ds517 part, so two names mean two pets, in the bag of the client and in
    // that of the server.
    closeAlert("Ds513.Ds517 Ember.Ds517 Leaf Charm.");
    EXPECT_EQ(player->getPetsBag()->count(), bag + 2);
    EXPECT_EQ(road.role()["bag_info"].size(), bag + 2);

    // The card comes as a pull that was not paid for: summoned, no balance touched.
    const int stones = player->getRoleMStone(), helpPoints = player->getRoleHelpPoint();
    confirm("CARD2026");
    closeAlert("Ds513.Ds518 1.");
    ZySummonPetEffect* summon = road.onController<ZySummonPetEffect>();
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->getStar(), 4);
    EXPECT_EQ(player->getPetsBag()->count(), bag + 3);
    EXPECT_EQ(road.role()["bag_info"].size(), bag + 3);
    EXPECT_EQ(player->getRoleMStone(), stones);
    EXPECT_EQ(player->getRoleHelpPoint(), helpPoints);
    ASSERT_TRUE(
        road.rig.stepUntil([&] { return road.onController<ZyPetInfoDetail>() != nullptr; }, 900));
    // The detail must show the card that the code gave, identified by its conf id.
    EXPECT_EQ(road.onController<ZyPetInfoDetail>()->getCard()->getPetConfId(), 32);
    // A code is good once.
    confirm("CARD2026");
    EXPECT_EQ(player->getPetsBag()->count(), bag + 3);
}
