// The mail and friend screens against the bundled game server on loopback, over the real
// transport: mail-list answers merged into the store as the server's box changes, the hub's
// badges, an opened mail credited once and the only mail deleted, the search texts the server
// sees, friends sorted and removed, applications accepted at and below the friend limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DevServer.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyListHeader.h"
#include "Global/Utils/CommonFunctions.h"
#include "Mail/ZyAddFriend.h"
#include "Mail/ZyFriendList.h"
#include "Mail/ZyMail.h"
#include "Mail/ZyMailBox.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailHelper.h"
#include "Mail/ZyMailItem.h"
#include "MailScreenRig.h"
#include "Pets/ZyPetSortPop.h"
#include "PvE/ZyFriendListViewCell.h"
#include "engine/network/HttpClient.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

namespace {

// The role id that the "starter" login plays as on the bundled server. Mails put into this box are
// the ones the polls bring back.
const char* const kUid = "10001";

// A rig logged in to a server of its own. Construction starts the server, points the client at it,
// then asks for the game init and the login in that order, so a test begins with a loaded player
// and no timed polling. Answers arrive only while frames are stepped, so every request is followed
// by a wait such as ask(), answered() or until().
struct MailRoad : testmail::MailScreenRig {
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    engine::RefPtr<actionroad::Screen> screen = new actionroad::Screen();

    MailRoad() {
        // Drops the reference that came with new, so the RefPtr alone keeps the screen alive.
        screen->release();
        std::string error;
        EXPECT_TRUE(server.start(&error)) << error;
        rig.useCurlTransport();
        // The port is known only once the server has started, so the address cannot be set
        // earlier.
        data->setServerIP("127.0.0.1:" + std::to_string(server.port()));
        // Cleared so that the wait after the login can end only on a player the login itself
        // brought.
        data->setPlayerData(nullptr);
        EXPECT_TRUE(ask(ZyDataManager::kEventGameInit, [this] { data->requestGameInitInfo(); }));
        engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
        EXPECT_TRUE(ask(ZyDataManager::kEventLogin,
                        [&] { data->requestUserInfoData(1, "starter", pwd->getString(), 0); }));
        EXPECT_TRUE(until([this] { return data->getPlayerData() != nullptr; }));
        player = data->getPlayerData();
        // The screens ask for what they show; the poll would answer on its own time.
        data->clearRepeatActionAndSchedule();
    }
    // The screen is taken off the callback list and the HTTP client purged before the server
    // stops; the members themselves go only after this body, so no answer may still reach the
    // screen by then.
    ~MailRoad() {
        data->forgetTarget(screen);
        engine::HttpClient::purge();
        server.stop();
    }
    bool until(const std::function<bool()>& done) { return rig.stepUntil(done, 3000, 10.0); }
    // Sends one request and waits for its answer at the test's own screen. The wait ends on a rise
    // of the screen's call counter, so only one request should be under way at a time.
    bool ask(int caller, const std::function<void()>& send) {
        // Taken before sending, so an answer to an earlier request is not mistaken for this one.
        const int before = screen->calls;
        // Registered before send() runs, so the answer finds the screen already listening.
        data->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&actionroad::Screen::onAnswer),
            caller);
        send();
        return until([&] { return screen->calls > before; });
    }
    // The requests of an action the server has served, oldest first.
    std::vector<Json::Value> servedOf(const std::string& action) const {
        std::vector<Json::Value> out;
        for (const devserver::ServedRequest& r : server.served())
            if (r.action == action) out.push_back(r.request);
        return out;
    }
    // Waits until the navigation controller's wait is gone and its slides are over.
    bool answered() {
        // The comma expression settles the slides and then yields true. When the loading layer
        // never goes, && stops early and the result is false without settling.
        return until([] { return !controller()->haveLoadingLayer(); }) && (settle(), true);
    }
    // The server's box holds just these mails.
    void serverBox(const Json::Value& mails) {
        // Only the ids 1 to 40 are cleared, so a test that delivers a higher id must withdraw it
        // itself. The largest list here is 12 unread and 1 read mail, ids 1 to 13. An empty object
        // leaves the box empty.
        for (int id = 1; id <= 40; ++id) server.withdrawMail(kUid, std::to_string(id));
        for (const std::string& id : mails.getMemberNames()) server.deliverMail(kUid, mails[id]);
    }
    bool poll() {
        return ask(ZyDataManager::kEventMailBox, [this] { data->requestMailBox(); });
    }
    // Reads the role's mail file again on each call, so the tests compare what was written rather
    // than a list held in memory. The value starts as null, and an emptied store is expected to
    // leave it so.
    static Json::Value stored() {
        Json::Value value;
        ZyMailHelper::sharedInstance()->initLastJsonValue(
            ZyMailHelper::sharedInstance()->getMailFile(), value);
        return value;
    }
    // Opens the hub's search dialog, fills in the text and confirms. It returns void because the
    // ASSERT macros need that; a failure in here ends the helper only, not the calling test.
    void typeSearch(ZyMail* hub, const std::string& text) {
        hub->addFriendCallback(nullptr);
        std::vector<ZyBattleMenuLayer*> open = dialogs();
        // A dialog left over from an earlier search would make this fail, so callers remove theirs
        // first.
        ASSERT_EQ(open.size(), 1u);
        engine::EditBox* box = nullptr;
        // Walks the whole node tree, since the edit box may sit at any depth; with several, the
        // last one visited wins.
        std::function<void(engine::Node*)> find = [&](engine::Node* n) {
            if (auto* b = dynamic_cast<engine::EditBox*>(n)) box = b;
            for (engine::Object* o : *n->getChildren()) find(static_cast<engine::Node*>(o));
        };
        find(open[0]);
        ASSERT_NE(box, nullptr);
        box->setText(text);
        rig.stepFrames(15);
        ASSERT_TRUE(tapCaption(open[0], "Ds224"));
    }
};

// Gives null when the table has no cell at the index or the cell holds no mail row. Fetch the row
// anew after each reload instead of keeping the pointer, as cells may be recycled.
ZyMailItem* mailRow(ZyMailBox* box, unsigned idx) {
    engine::TableViewCell* cell = box->getTableView()->cellAtIndex(idx);
    return cell ? dynamic_cast<ZyMailItem*>(cell->getChildByTag(ZyMailBox::kRowTag)) : nullptr;
}

// Keeps the array's order, so comparing the result also checks the sorting.
std::vector<std::string> nicknames(engine::Array* people) {
    std::vector<std::string> out;
    for (engine::Object* o : *people)
        out.push_back(static_cast<ZyFriendData*>(o)->getNickName()->getString());
    return out;
}

}  // namespace

// The role's box starts with three unread mails, 1 to 3. Each poll's result is checked in the
// file, in the unread count and in the list built from the store.
TEST(ZyMailRoad, MailListAnswersMergeIntoTheStoreAsTheServersBoxChanges) {
    MailRoad r;
    ZyMailHelper* store = ZyMailHelper::sharedInstance();
    ASSERT_TRUE(r.poll());
    EXPECT_EQ(MailRoad::stored().size(), 3u);
    EXPECT_EQ(store->initNewMailCounts(), 3);

    // The same list again: the mark made here stays.
    ASSERT_TRUE(store->updataMailReaded(1));
    ASSERT_TRUE(r.poll());
    // The server still lists mail 1 as unread, because only the store was marked. The mark
    // survives the merge, and the unread count goes from 3 to 2.
    EXPECT_EQ(MailRoad::stored()["1"]["is_read"], 1);
    EXPECT_EQ(store->initNewMailCounts(), 2);

    struct Step {
        const char* name;
        std::function<void()> change;
        unsigned stored;
        int unread;
    };
    // The same mail object, but with its id as the text "5" instead of a number, which must be
    // stored and counted like the others.
    Json::Value textId = testmail::mail(5, false);
    textId["mail_id"] = "5";
    // The steps build on each other and must keep their order. Withdrawing mail 3 leaves 1 and 2,
    // and the mark on 1 is lost, so 2 are unread and not 1. Mail 4 makes 3, mail "5" makes 4, and
    // the emptied box brings both numbers to 0.
    const Step steps[] = {
        // One fewer: the server's list, read marks and all, replaces the store.
        {"one fewer", [&] { r.server.withdrawMail(kUid, "3"); }, 2, 2},
        {"a new id", [&] { r.server.deliverMail(kUid, testmail::mail(4, false)); }, 3, 3},
        {"a numeric-text id", [&] { r.server.deliverMail(kUid, textId); }, 4, 4},
        {"no email_list", [&] { r.serverBox(Json::Value(Json::objectValue)); }, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        ASSERT_TRUE(r.poll());
        EXPECT_EQ(MailRoad::stored().size(), s.stored);
        EXPECT_EQ(store->initNewMailCounts(), s.unread);
        EXPECT_EQ(store->getMailData()->count(), s.stored);
    }
    // The emptied store reads back as null, not as an empty object.
    EXPECT_TRUE(MailRoad::stored().isNull());
    EXPECT_EQ(r.port.alerts, std::vector<std::string>{});
}

// Each round gives the box that many unread mails plus a read one, so a badge counting all mails
// would show 6 instead of 5 in the first round.
TEST(ZyMailRoad, TheHubsMailBadgeFollowsThePolls) {
    MailRoad r;
    ZyMail* hub = ZyMail::create();
    r.show(hub);
    struct Step {
        int unread;
        bool sameNode;
    };
    engine::Node* before = nullptr;
    // The badge node is kept from 5 to 7 to 9 and only its text changes, while 12 gets a new node.
    // At 0 the read mail is still in the box, yet the badge must be gone.
    for (const Step& s :
         {Step{5, false}, Step{7, true}, Step{9, true}, Step{12, false}, Step{0, false}}) {
        SCOPED_TRACE(s.unread);
        r.serverBox(testmail::mailList(s.unread, 1));
        ASSERT_TRUE(r.poll());
        // Called by hand, so the badge is brought up to date before it is looked up.
        hub->updateNotification();
        engine::Node* badge = hub->getMailButton()->getChildByTag(ZyMail::kMailBadgeTag);
        if (s.unread == 0) {
            EXPECT_EQ(badge, nullptr);
            continue;
        }
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(r.rig.textOf(badge), std::to_string(s.unread));
        EXPECT_EQ(badge == before, s.sameNode);
        // Kept for the next round's comparison; it starts as null, so the first badge always
        // counts as new.
        before = badge;
    }
}

// Follows mail 3, the only one left, through opening, opening again and deletion. The pop-up left
// open by one part is the starting point of the next, so the parts cannot be reordered.
TEST(ZyMailRoad, AnOpenedMailIsCreditedOnceAndTheOnlyMailDeleted) {
    MailRoad r;
    r.server.withdrawMail(kUid, "1");
    r.server.withdrawMail(kUid, "2");
    ZyMail* hub = ZyMail::create();
    r.show(hub);
    r.tapButton(hub->getMailButton()->getButton());
    // The box is on top only after the hub has gone there, and its table may come later still, so
    // both are waited for.
    ASSERT_TRUE(r.until([&] {
        auto* box = dynamic_cast<ZyMailBox*>(r.top());
        return box && box->getTableView();
    }));
    r.settle();
    auto* box = dynamic_cast<ZyMailBox*>(r.top());
    ASSERT_EQ(box->getMails()->count(), 1u);
    // The bag size and the table's height are noted before the mail is opened, as the later checks
    // measure against them.
    const unsigned bag = r.player->getPetsBag()->count();
    const float y = box->getTableView()->getPositionY();

    // Mail 3 brings a pet (level 1) and an equipment card (level 4) by their ids.
    r.tapButton(mailRow(box, 0)->getViewButton());
    ASSERT_TRUE(r.answered());
    // Both attachments land in the pets bag, the equipment card included, hence two more.
    EXPECT_EQ(r.player->getPetsBag()->count(), bag + 2);
    ZyCardData* pet = r.player->getPetData(engine::String::create("502"));
    ZyCardData* charm = r.player->getPetData(engine::String::create("503"));
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(charm, nullptr);
    EXPECT_EQ(pet->getPetLevel(), 1);
    EXPECT_TRUE(charm->isEquipCard());
    EXPECT_EQ(charm->getPetLevel(), 4);
    EXPECT_TRUE(mailRow(box, 0)->isReaded());

    // Shown from the store a second time; the server, asked again, says it was read.
    auto popup = [] {
        // Looked up on each call, so it gives null once the pop-up has closed.
        return SceneManager::sharedInstance()->getCurrentRunningLayer()->getChildByTag(
            ZyMailBox::kPopupTag);
    };
    ASSERT_NE(popup(), nullptr);
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(popup(), "Ds224"));
    EXPECT_EQ(popup(), nullptr);
    // The number of mail openings served so far; it must not grow when the row is tapped again.
    const size_t opened = r.servedOf("email.getListReturn").size();
    r.tapButton(mailRow(box, 0)->getViewButton());
    r.settle();
    EXPECT_EQ(r.servedOf("email.getListReturn").size(), opened);
    // Showing the mail from the store must not credit its attachments a second time.
    EXPECT_EQ(r.player->getPetsBag()->count(), bag + 2);
    // Goes past the screen and its store straight to the server, whose answer carries the flag
    // that the mail had been read before.
    ASSERT_TRUE(r.ask(ZyDataManager::kEventReceiveMail, [&] { r.data->requestReceiveMails(3); }));
    auto* again = dynamic_cast<ZyMailDataIndex*>(r.screen->last.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getReadBefore(), 1);

    // Deleting it: the server's answer leaves the empty box out.
    ASSERT_NE(popup(), nullptr);
    r.rig.stepFrames(15);
    // The delete button only opens a question; the request goes out after that dialog is
    // confirmed.
    ASSERT_TRUE(r.tapCaption(popup(), "Ds213"));
    std::vector<ZyBattleMenuLayer*> open = testmail::MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(open[0], "Ds322"));
    ASSERT_TRUE(r.answered());
    // The id is compared as text, so a number 3 in the request would fail here.
    EXPECT_EQ(r.servedOf("email.email_Delete").back()["email_id"], "3");
    EXPECT_EQ(box->getTableView()->getCellCount(), 0u);
    // With the last mail gone the table sits 130 higher than before, and no empty label is added.
    EXPECT_FLOAT_EQ(box->getTableView()->getPositionY(), y + 130);
    EXPECT_EQ(box->getChildByTag(ZyMailBox::kEmptyLabelTag), nullptr);
    EXPECT_TRUE(MailRoad::stored().isNull());
}

// First the length rule of the search box, then a friend request kept to one by the row's own flag
// and, past it, by the server's refusal.
TEST(ZyMailRoad, SearchTextsReachTheServerWithinTheirBytesAndARequestGoesOnce) {
    MailRoad r;
    ZyMail* hub = ZyMail::create();
    r.show(hub);
    // 127 digits and a two-byte "é" make 128 characters but 129 bytes, so this text passes a limit
    // of 128 characters and fails one of 128 bytes.
    std::string tooLong(127, '2');
    tooLong += "\xc3\xa9";
    for (const std::string& text : {std::string(), tooLong, std::string(128, '2')}) {
        r.typeSearch(hub, text);
        r.rig.stepFrames(2);
        // The dialogs of the refused texts stay open, and typeSearch() accepts exactly one, so
        // they are cleared before the next round.
        for (ZyBattleMenuLayer* d : testmail::MailScreenRig::dialogs()) d->removeFromParent();
    }
    ASSERT_TRUE(r.answered());
    const std::vector<Json::Value> searches = r.servedOf("friend.searchID");
    // Of the three texts only the one of exactly 128 bytes was sent; the empty one and the one of
    // 129 bytes never left the client.
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0]["search_id"], std::string(128, '2'));
    auto* found = dynamic_cast<ZyAddFriend*>(r.top());
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->getChildByTag(ZyAddFriend::kEmptyLabelTag), nullptr);
    // Back to the hub, from which the next search starts.
    r.controller()->popLayer(false);
    r.settle();

    // A player found by role id is asked once; the server refuses a second request.
    r.typeSearch(hub, "20007");
    ASSERT_TRUE(r.answered());
    found = dynamic_cast<ZyAddFriend*>(r.top());
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->getPersons()->count(), 1u);
    engine::TableViewCell* cell = found->getTableView()->cellAtIndex(0);
    auto* row = dynamic_cast<ZyFriendListViewCell*>(cell->getChildByTag(ZyAddFriend::kRowTag));
    ASSERT_NE(row, nullptr);
    r.tapButton(row->getMainButton());
    ASSERT_TRUE(r.answered());
    EXPECT_TRUE(row->hasSentRequest());
    // Calls the handler directly with a row already marked as sent; the served count below must
    // stay at 1.
    found->requestCallback(row);
    r.settle();
    ASSERT_EQ(r.servedOf("friend.sendRequest").size(), 1u);
    EXPECT_EQ(r.servedOf("friend.sendRequest")[0]["friend_id"], "20007");
    const std::string noor = "20007";
    // Skips the row and its mark, so the second request does reach the server and its refusal
    // shows as an alert.
    r.data->requestAddFriend(&noor);
    ASSERT_TRUE(r.until([&] { return !r.port.alerts.empty(); }));
    EXPECT_EQ(r.port.alerts.back(), "a request was sent already");
}

// One friend is removed before the applications are handled, so the last check expects one old
// friend and one new one.
TEST(ZyMailRoad, FriendsAreSortedAndRemovedAndApplicationsAcceptedWithinTheLimit) {
    MailRoad r;
    ZyMail* hub = ZyMail::create();
    r.show(hub);
    r.tapButton(hub->getButton(1)->getButton());
    ASSERT_TRUE(r.answered());
    auto* list = dynamic_cast<ZyFriendList*>(r.top());
    ASSERT_NE(list, nullptr);
    // Two friends of at most 20, followed by the name of the current sort order, which changes
    // from Ds206 to Ds208 once another order is picked.
    EXPECT_EQ(list->getHeader()->getBarLabel()->getString(), "Ds204 2/20 Ds206");
    list->sortButtonCallback(nullptr);
    auto* pop = dynamic_cast<zypetSortPop*>(list->getChildByTag(zypetSortPop::kPopupTag));
    ASSERT_NE(pop, nullptr);
    // The buttons' tags run on from the first one, so + 3 picks the fourth order, which puts Rook
    // before Mira.
    pop->sortSelectButtonCallback(pop->getChildByTag(zypetSortPop::kFirstButtonTag + 3));
    EXPECT_EQ(nicknames(list->getFriends()), (std::vector<std::string>{"Rook", "Mira"}));

    // The first cell is Rook's after the sort, so the request must name 20005.
    list->removeFriendCallback(list->getTableView()->cellAtIndex(0));
    engine::Node* dialog = list->getChildByTag(ZyFriendList::kRemoveDialogTag);
    ASSERT_NE(dialog, nullptr);
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(dialog, "Ds325"));
    ASSERT_TRUE(r.answered());
    EXPECT_EQ(r.servedOf("friend.del").back()["friend_id"], "20005");
    EXPECT_EQ(nicknames(list->getFriends()), std::vector<std::string>{"Mira"});
    // The player's own friend count follows the removal, from 2 to 1, along with the list.
    EXPECT_EQ(r.player->getHasFriendsNum(), 1);
    EXPECT_EQ(list->getHeader()->getBarLabel()->getString(), "Ds204 1/20 Ds208");

    // The applications: none accepted at the limit, one just below it.
    r.controller()->popLayer(false);
    r.settle();
    r.tapButton(hub->getApplyButton()->getButton());
    ASSERT_TRUE(r.answered());
    auto* applications = dynamic_cast<ZyAddFriend*>(r.top());
    ASSERT_NE(applications, nullptr);
    ASSERT_EQ(applications->getPersons()->count(), 2u);
    // Looks the row up again for each use, since accepting an application changes the table.
    auto rowAt = [&](unsigned i) {
        return dynamic_cast<ZyFriendListViewCell*>(
            applications->getTableView()->cellAtIndex(i)->getChildByTag(ZyAddFriend::kRowTag));
    };
    // Set on the client only, to reach the limit of 20 without adding friends; the server still
    // counts one.
    r.player->setHasFriendsNum(20);
    r.tapButton(rowAt(0)->getAcceptButton());
    ASSERT_EQ(testmail::MailScreenRig::dialogs().size(), 1u);
    EXPECT_NE(r.rig.textOf(testmail::MailScreenRig::dialogs()[0]).find("Ds202"), std::string::npos);
    testmail::MailScreenRig::dialogs()[0]->removeFromParent();
    r.player->setHasFriendsNum(19);
    // Read before accepting, because the applicant leaves the list afterwards.
    const std::string accepted = rowAt(0)->getFriendData()->getRoleId()->getString();
    r.tapButton(rowAt(0)->getAcceptButton());
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(testmail::MailScreenRig::dialogs()[0], "Ds322"));
    ASSERT_TRUE(r.answered());
    // Exactly one request in total also shows that the tap at the limit sent nothing.
    ASSERT_EQ(r.servedOf("friend.processRequest").size(), 1u);
    EXPECT_EQ(r.servedOf("friend.processRequest")[0]["request_id"], accepted);
    EXPECT_EQ(applications->getPersons()->count(), 1u);
    // The count rises from the 19 set above, not from the server's real number.
    EXPECT_EQ(r.player->getHasFriendsNum(), 20);

    // The accepted applicant is a friend on the server now.
    ASSERT_TRUE(r.ask(ZyDataManager::kEventFriendList, [&] { r.data->requestFriendList(); }));
    std::vector<std::string> roleIds;
    for (engine::Object* o : *r.data->getSocialList())
        roleIds.push_back(static_cast<ZyFriendData*>(o)->getRoleId()->getString());
    // 20002 is the friend left after the removal, and the accepted applicant follows in the fresh
    // list.
    EXPECT_EQ(roleIds, (std::vector<std::string>{"20002", accepted}));
}
