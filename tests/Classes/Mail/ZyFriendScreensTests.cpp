// The friend screens on the scripted transport: the friend list's order, header and removal, and
// the applications screen's accept and ignore at the friend limit, its requests sent once and its
// empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/UI/ZySprite.h"
#include "Mail/ZyAddFriend.h"
#include "Mail/ZyFriendList.h"
#include "MailScreenRig.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSortPop.h"
#include "PvE/ZyFriendListViewCell.h"
#include "Store/ZyStore.h"

using testmail::MailScreenRig;

namespace {

// One person as the friend answers list them; `attack` is the leader pet's attack.
Json::Value person(const std::string& roleId, const std::string& name, int helpType,
                   int attack = 100) {
    Json::Value p;
    p["role_id"] = roleId;
    p["user_id"] = "u" + roleId;
    p["role_nickname"] = name;
    p["role_level"] = 12;
    p["role_last_login"] = "1767600000";
    // The tests here use 1 for a friend, 2 for someone who is not one yet and -1 for an applicant.
    p["help_type"] = helpType;
    Json::Value& pet = p["pet_leader_info"][0]["pet_basic_info"];
    pet["pet_id"] = "p" + roleId;
    pet["pet_conf_id"] = 157;
    pet["pet_level"] = 10;
    pet["pet_attack"] = attack;
    pet["pet_profer"] = 1;
    p["pet_leader_info"][0]["pet_equip_info"] = Json::Value(Json::arrayValue);
    return p;
}

// The data manager's person array as an answer leaves it.
void answerWith(MailScreenRig& r, const char* action, const char* list,
                const std::vector<Json::Value>& people) {
    Json::Value answer = MailScreenRig::ok();
    // Set even when there are no people, so the answer then holds an empty array instead of
    // lacking the field.
    answer[list] = Json::Value(Json::arrayValue);
    for (const Json::Value& p : people) answer[list].append(p);
    // The request has to go out first, because reply looks for a waiting request of that action
    // and fails the test when there is none. A new action therefore needs its own line here.
    if (std::string(action) == "friend.getList") r.data->requestFriendList();
    if (std::string(action) == "friend.getApply") r.data->requestFriendApply();
    if (std::string(action) == "friend.searchID") r.data->requestSearchID("20009");
    r.reply(action, answer);
}

// Nicknames in the array's current order, with "" for a person without one, so one comparison
// checks both who is left and how they are sorted.
std::vector<std::string> names(engine::Array* people) {
    std::vector<std::string> out;
    for (engine::Object* o : *people) {
        auto* p = static_cast<ZyFriendData*>(o);
        out.push_back(p->getNickName() ? p->getNickName()->getString() : "");
    }
    return out;
}

// Null when the table has no cell at that index or the cell holds no row under the tag, so a test
// must check the result before using it.
ZyFriendListItem* friendRow(ZyFriendList* list, unsigned idx) {
    engine::TableViewCell* cell = list->getTableView()->cellAtIndex(idx);
    return cell ? dynamic_cast<ZyFriendListItem*>(cell->getChildByTag(ZyFriendList::kRowTag))
                : nullptr;
}

// The same lookup for the applications and search screen, whose rows are of another class and
// carry that screen's own tag.
ZyFriendListViewCell* personRow(ZyAddFriend* screen, unsigned idx) {
    engine::TableViewCell* cell = screen->getTableView()->cellAtIndex(idx);
    return cell ? dynamic_cast<ZyFriendListViewCell*>(cell->getChildByTag(ZyAddFriend::kRowTag))
                : nullptr;
}

}  // namespace

TEST(ZyFriendList, OpensByElementAndRemovesAFriendAtItsRow) {
    MailScreenRig r;
    // Matches the three people in the answer below; the header's 3/20 pairs it with the limit of
    // 20 set by the rig.
    r.player->setHasFriendsNum(3);
    answerWith(
        r, "friend.getList", "friend_list",
        {person("20002", "Mira", 1), person("20003", "Tobin", 1), person("20004", "Esk", 1)});
    // An empty layer beneath the list, so that popping the list at the end leaves the controller
    // something to show.
    ZyLayer* hub = ZyLayer::create();
    r.show(hub);
    ZyFriendList* list = ZyFriendList::create();
    r.controller()->pushLayer(list, kZyAnimationNone);
    r.settle();
    EXPECT_EQ(list->getSortType(), 3);
    EXPECT_EQ(list->getFriends(), r.data->getSocialList());  // the shared array, sorted in place
    EXPECT_EQ(list->getHeader()->getBarLabel()->getString(), "Ds204 3/20 Ds206");
    EXPECT_EQ(r.controller()->getBottomBorder()->getTitleLabel()->getString(), "Ds203");
    // The button belongs to the controller's bottom border, not to the list, so it outlives the
    // list. That is why its target is checked again after the pop.
    ZyButton* sort = r.controller()->getBottomBorder()->getFunctionButton();
    EXPECT_EQ(sort->getButtonState(), kZyButtonStateNormal);
    EXPECT_EQ(list->getTableView()->getCellCount(), 3u);

    // Taken from the list itself, since sorting may have changed the order in which the answer
    // named the people. Row 1 is then compared with before[1].
    const std::vector<std::string> before = names(list->getFriends());
    ZyFriendListItem* row = friendRow(list, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getTitleLabel()->getString(), before[1]);
    EXPECT_EQ(row->getLevelLabel()->getString(), "Lv.12");
    EXPECT_FALSE(row->getViewButton()->isVisible());
    EXPECT_FALSE(row->getSystemPicture()->isVisible());
    // Deleting takes two steps: the row's button opens a dialog that names the friend, and the
    // request goes out when that dialog is confirmed.
    r.tapButton(row->getDeleteButton());
    auto* dialog =
        dynamic_cast<ZyBattleMenuLayer*>(list->getChildByTag(ZyFriendList::kRemoveDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(r.rig.textOf(dialog).find("Ds212 " + before[1]), std::string::npos);
    // The count of requests so far; sentFrom(from) then sees just those made from here on, without
    // the one that loaded the list.
    const size_t from = r.jobs();
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(dialog, "Ds325"));
    EXPECT_EQ(list->getChildByTag(ZyFriendList::kRemoveDialogTag), nullptr);
    ASSERT_EQ(r.sentFrom(from).size(), 1u);
    EXPECT_EQ(r.sent(from).action, "friend.del");
    // The friend is still at index 1, because the list drops nobody until the server answers. Read
    // after the reply, this index would give the id of the next friend.
    const std::string removedId =
        list->getFriends()->objectAtIndexAs<ZyFriendData>(1)->getRoleId()->getString();
    EXPECT_EQ(r.sent(from).request["friend_id"], removedId);
    EXPECT_TRUE(r.controller()->haveLoadingLayer());

    // The answer is what changes the state: the loading layer goes, the middle friend leaves the
    // shared array and the table, and the player's count falls from 3 to 2, which the header
    // repeats.
    r.reply("friend.del", MailScreenRig::ok());
    EXPECT_FALSE(r.controller()->haveLoadingLayer());
    EXPECT_EQ(names(list->getFriends()), (std::vector<std::string>{before[0], before[2]}));
    EXPECT_EQ(list->getTableView()->getCellCount(), 2u);
    EXPECT_EQ(r.player->getHasFriendsNum(), 2);
    EXPECT_EQ(list->getHeader()->getBarLabel()->getString(), "Ds204 2/20 Ds206");

    // Gone, the list leaves the bar's sort button bound to nothing.
    EXPECT_EQ(sort->getTarget(), list);
    r.controller()->popLayer(false);
    // The controller slides the list out over several frames, so the checks below wait until that
    // is done.
    r.settle();
    ASSERT_EQ(r.top(), hub);
    EXPECT_EQ(sort->getTarget(), nullptr);
}

TEST(ZyFriendList, ARemovalWhoseFriendIsGoneSendsNothing) {
    MailScreenRig r;
    answerWith(r, "friend.getList", "friend_list", {person("20002", "Mira", 1)});
    ZyFriendList* list = ZyFriendList::create();
    r.show(list);
    // The callback takes the table cell of the row and opens the confirmation for it.
    list->removeFriendCallback(list->getTableView()->cellAtIndex(0));
    auto* dialog = list->getChildByTag(ZyFriendList::kRemoveDialogTag);
    ASSERT_NE(dialog, nullptr);
    // The list changes under the open dialog.
    list->getFriends()->removeAllObjects();
    const size_t from = r.jobs();
    // The friend is looked up again on confirming, and the array is empty by now. The dialog must
    // still close, but no request may go out for a friend who is no longer there.
    list->confirmRemoveFriendCallback(dialog);
    EXPECT_EQ(r.jobs(), from);
    EXPECT_EQ(list->getChildByTag(ZyFriendList::kRemoveDialogTag), nullptr);
}

TEST(ZyFriendList, TheSortPopUpReordersTheFriendsAndNamesTheOrder) {
    MailScreenRig r;
    // Attacks of 10 and 900 put the two in a clear order, strongest first, once the attack order
    // is chosen.
    answerWith(r, "friend.getList", "friend_list",
               {person("20002", "Weak", 1, 10), person("20003", "Strong", 1, 900)});
    ZyFriendList* list = ZyFriendList::create();
    r.show(list);
    list->sortButtonCallback(nullptr);
    auto* pop = dynamic_cast<zypetSortPop*>(list->getChildByTag(zypetSortPop::kPopupTag));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getMode(), kZySortListFriends);
    // Button 3 is the attack order.
    pop->sortSelectButtonCallback(pop->getChildByTag(zypetSortPop::kFirstButtonTag + 3));
    EXPECT_EQ(list->getSortType(), 5);
    EXPECT_EQ(names(list->getFriends()), (std::vector<std::string>{"Strong", "Weak"}));
    // This test never sets the friend count, yet the header shows 2, the number of people in the
    // answer. The last part names the new order: Ds208 here, against Ds206 for the order the list
    // opens with.
    EXPECT_EQ(list->getHeader()->getBarLabel()->getString(), "Ds204 2/20 Ds208");
    EXPECT_EQ(list->getChildByTag(zypetSortPop::kPopupTag), nullptr);

    // A leader's head opens its detail on the navigation controller.
    list->showLeaderCallback(list->getFriends()->objectAtIndexAs<ZyFriendData>(0)->getLeaderPet());
    bool detail = false;
    // The detail screen is searched for by type among the controller's own children, not the
    // list's, and has to stand at z-order 99.
    for (engine::Object* o : *r.controller()->getChildren())
        if (auto* d = dynamic_cast<ZyPetInfoDetail*>(o)) detail = d->getZOrder() == 99;
    EXPECT_TRUE(detail);
}

TEST(ZyAddFriend, AcceptingNeedsRoomAndEmptiesTheListOfItsLastApplicant) {
    MailScreenRig r;
    // One application is waiting; handling it further down must bring this count to 0.
    r.data->setFriendApplyCount(1);
    answerWith(r, "friend.getApply", "role_info", {person("20003", "Tobin", -1)});
    ZyAddFriend* screen = ZyAddFriend::create();
    r.show(screen);
    // The player's own role id, 1001 from the rig, fills the %s of string 194.
    EXPECT_EQ(screen->getHeader()->getBarLabel()->getString(), "Ds194 1001");
    EXPECT_EQ(r.controller()->getBottomBorder()->getTitleLabel()->getString(), "Ds196");
    ASSERT_EQ(screen->getPersons()->count(), 1u);
    EXPECT_NE(screen->getPersons(), r.data->getSocialList());  // its own copy
    // The label for an empty list must be absent while there is an applicant; it is looked for
    // again once the last one is gone.
    EXPECT_EQ(screen->getChildByTag(ZyAddFriend::kEmptyLabelTag), nullptr);
    ZyFriendListViewCell* row = personRow(screen, 0);
    ASSERT_NE(row, nullptr);

    // At the limit: the alert, nothing sent.
    r.player->setHasFriendsNum(20);
    size_t from = r.jobs();
    screen->acceptCallback(row);
    std::vector<ZyBattleMenuLayer*> open = MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(r.rig.textOf(open[0]).find("Ds202"), std::string::npos);
    // Closed by hand, so that the next call to dialogs() returns the confirmation alone.
    open[0]->removeFromParent();
    EXPECT_EQ(r.jobs(), from);

    // One below: a confirmation, then the request.
    r.player->setHasFriendsNum(19);
    r.tapButton(row->getAcceptButton());
    open = MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(r.rig.textOf(open[0]).find("Ds65"), std::string::npos);
    // The confirmation by itself sends nothing; the request follows the tap on its button.
    EXPECT_EQ(r.jobs(), from);
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(open[0], "Ds322"));
    ASSERT_EQ(r.sentFrom(from).size(), 1u);
    EXPECT_EQ(r.sent(from).action, "friend.processRequest");
    EXPECT_EQ(r.sent(from).request["request_id"], "20003");
    // Result 1 accepts the applicant; ignoring one sends 2, as the next test shows.
    EXPECT_EQ(r.sent(from).request["request_result"], 1);

    // The answer repeats the id and the result of the request, besides the plain success flag.
    Json::Value answer = MailScreenRig::ok();
    answer["request_id"] = "20003";
    answer["request_result"] = 1;
    r.reply("friend.processRequest", answer);
    // Accepting raises the friend count from 19 to 20 and lowers the waiting applications from 1
    // to 0. The applicant leaves the list, which is now empty and shows its label.
    EXPECT_EQ(r.player->getHasFriendsNum(), 20);
    EXPECT_EQ(r.data->getFriendApplyCount(), 0);
    EXPECT_EQ(screen->getPersons()->count(), 0u);
    auto* empty = dynamic_cast<ZyLabel*>(screen->getChildByTag(ZyAddFriend::kEmptyLabelTag));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "Ds200");
    EXPECT_TRUE(empty->getPosition().equals(engine::Point(320, 480)));
}

TEST(ZyAddFriend, IgnoringAnApplicantSendsTheSecondResult) {
    MailScreenRig r;
    answerWith(r, "friend.getApply", "role_info",
               {person("20003", "Tobin", -1), person("20005", "Ada", -1)});
    ZyAddFriend* screen = ZyAddFriend::create();
    r.show(screen);
    const size_t from = r.jobs();
    // The second row is used, so the id sent, 20005, proves that the request follows the row
    // tapped and not the first applicant.
    r.tapButton(personRow(screen, 1)->getRefuseButton());
    std::vector<ZyBattleMenuLayer*> open = MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(r.rig.textOf(open[0]).find("Ds330"), std::string::npos);
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(open[0], "Ds322"));
    ASSERT_EQ(r.sentFrom(from).size(), 1u);
    EXPECT_EQ(r.sent(from).request["request_id"], "20005");
    EXPECT_EQ(r.sent(from).request["request_result"], 2);
    Json::Value answer = MailScreenRig::ok();
    answer["request_id"] = "20005";
    answer["request_result"] = 2;
    r.reply("friend.processRequest", answer);
    EXPECT_EQ(names(screen->getPersons()), std::vector<std::string>{"Tobin"});
    // Ignoring adds no friend, so the count stays at 0, while accepting raises it by one.
    EXPECT_EQ(r.player->getHasFriendsNum(), 0);
}

TEST(ZyAddFriend, AFriendRequestGoesOutOnce) {
    MailScreenRig r;
    // One person who is already a friend (1) and one who is not (2), so that both branches of the
    // request button are met in one list.
    answerWith(r, "friend.searchID", "role_info",
               {person("20002", "Mira", 1), person("20009", "Noor", 2)});
    ZyAddFriend* screen = ZyAddFriend::create();
    r.show(screen);
    ASSERT_EQ(screen->getPersons()->count(), 2u);
    const size_t from = r.jobs();

    // Already a friend: the row says so, nothing is sent.
    ZyFriendListViewCell* known = personRow(screen, 0);
    screen->requestCallback(known);
    EXPECT_NE(known->getFriendLabel(), nullptr);
    EXPECT_EQ(r.jobs(), from);

    ZyFriendListViewCell* stranger = personRow(screen, 1);
    r.tapButton(stranger->getMainButton());
    ASSERT_EQ(r.sentFrom(from).size(), 1u);
    EXPECT_EQ(r.sent(from).action, "friend.sendRequest");
    EXPECT_EQ(r.sent(from).request["friend_id"], "20009");
    // The loading layer stays up from the request until its answer arrives.
    EXPECT_TRUE(r.controller()->haveLoadingLayer());
    r.reply("friend.sendRequest", MailScreenRig::ok());
    EXPECT_FALSE(r.controller()->haveLoadingLayer());
    // The store's notice that the request went out.
    std::vector<ZyBattleMenuLayer*> notice = MailScreenRig::dialogs();
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_NE(r.rig.textOf(notice[0]).find("Ds52"), std::string::npos);
    // Removed so that the limit alert at the end is the one dialog left to find.
    notice[0]->removeFromParent();
    // Two marks stay after the answer: the row remembers that it has asked, and the person's help
    // type goes from 2 to 1.
    EXPECT_TRUE(stranger->hasSentRequest());
    EXPECT_EQ(stranger->getFriendData()->getHelpType(), 1);
    // A second press on the same row sends nothing, so the count stays at from + 1. It shows no
    // friend label either, although the help type is now 1 as for a friend: having asked is told
    // apart from being friends.
    screen->requestCallback(stranger);
    EXPECT_EQ(stranger->getFriendLabel(), nullptr);
    EXPECT_EQ(r.jobs(), from + 1);

    // At the limit a request is refused here.
    answerWith(r, "friend.searchID", "role_info", {person("20010", "Ivo", 2)});
    // Takes the new search answer into the screen; the row is then fetched afresh instead of using
    // the earlier pointers.
    screen->showList();
    r.player->setHasFriendsNum(20);
    // Counted after answerWith, which sends a search request of its own that must not be mistaken
    // for a friend request.
    const size_t later = r.jobs();
    screen->requestCallback(personRow(screen, 0));
    EXPECT_EQ(r.jobs(), later);
    std::vector<ZyBattleMenuLayer*> open = MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(r.rig.textOf(open[0]).find("Ds202"), std::string::npos);
}
