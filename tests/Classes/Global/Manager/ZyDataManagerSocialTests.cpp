// The social, mail and notice actions against the scripted transport.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "../../ScreenFixture.h"
#include "ActionRoad.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailHelper.h"
#include "ZyShell.h"

using actionroad::Road;

namespace {
// Writes each entry as "kind:id", for example "2:1", so one comparison checks order, list kind and
// role id. An entry without a role id ends after the colon. The cast is unchecked, so the list may
// hold only ZyFriendData.
std::vector<std::string> roleIds(engine::Array* list) {
    std::vector<std::string> out;
    for (engine::Object* o : *list) {
        auto* person = static_cast<ZyFriendData*>(o);
        out.push_back(std::to_string(person->getListKind()) + ":" +
                      (person->getRoleId() ? person->getRoleId()->getString() : ""));
    }
    return out;
}
}  // namespace

// Sends each request without answering it, then compares the action, part of the url and the exact
// set of field names. The value types, which a set of names can't show, are checked after the
// loop.
TEST(ZyDataManagerSocial, RequestsSendTheirFields) {
    Road road;
    road.login();
    // urlPart is searched for anywhere in the url. It tells the requests with a slash right before
    // the query from those with a 0 there.
    struct Case {
        std::function<void(ZyDataManager*)> send;
        const char* action;
        const char* urlPart;
        std::set<std::string> extra;
    };
    // requestAddFriend() takes the id by pointer and the lambda captures this string by reference,
    // so it has to outlive the table.
    const std::string addId = "77";
    const Case cases[] = {
        {[](ZyDataManager* d) { d->requestFriendList(); }, "friend.getList", "/?do=", {}},
        {[](ZyDataManager* d) { d->requestFriendApply(); }, "friend.getApply", "0?do=", {}},
        {[](ZyDataManager* d) { d->requestRecommendFriend(); }, "friend.recommend", "/?do=", {}},
        {[&addId](ZyDataManager* d) { d->requestAddFriend(&addId); },
         "friend.sendRequest",
         "/?do=",
         {"friend_id"}},
        {[](ZyDataManager* d) { d->acceptOrIgnoreFriendRequest("5", 2); },
         "friend.processRequest",
         "/?do=",
         {"request_id", "request_result"}},
        {[](ZyDataManager* d) { d->deleteFriendRequest("5"); },
         "friend.del",
         "/?do=",
         {"friend_id"}},
        {[](ZyDataManager* d) { d->requestSearchID("12"); },
         "friend.searchID",
         "/?do=",
         {"search_id"}},
        {[](ZyDataManager* d) { d->requestSearchRole("1", "mia"); },
         "user.search",
         "/?do=",
         {"search_type", "keyword"}},
        {[](ZyDataManager* d) { d->requestReceiveMails(9); },
         "email.getListReturn",
         "/?do=",
         {"email_id"}},
        {[](ZyDataManager* d) { d->getMailDeleteRequest(9, 1); },
         "email.email_Delete",
         "/?do=",
         {"email_id", "isAllDelete"}},
        {[](ZyDataManager* d) { d->requestNotification(); }, "user.getNotification", "0?do=", {}},
    };
    for (const Case& c : cases) {
        c.send(road.data);
        const actionroad::Sent sent = road.last();
        EXPECT_EQ(sent.action, c.action);
        EXPECT_NE(sent.url.find(c.urlPart), std::string::npos) << sent.url;
        // The five common fields are expected in every row. A row with no extra fields, such as
        // friend.getList, must therefore send exactly these.
        std::set<std::string> keys = {"time", "uid", "platform", "role_id", "token"};
        keys.insert(c.extra.begin(), c.extra.end());
        const std::vector<std::string> names = sent.request.getMemberNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), keys) << c.action;
    }
    // email_id has a different type in the two mail actions: a number when a mail is opened, the
    // text "9" when it is deleted. Treating both alike would break one of them.
    road.data->requestReceiveMails(9);
    EXPECT_TRUE(road.last().request["email_id"].isInt());
    road.data->getMailDeleteRequest(9, 1);
    EXPECT_EQ(road.last().request["email_id"], "9");
    EXPECT_TRUE(road.last().request["isAllDelete"].isInt());
    road.data->acceptOrIgnoreFriendRequest("5", 1);
    EXPECT_TRUE(road.last().request["request_result"].isInt());
}

// The five list actions share one social list, so each answer must replace what the previous one
// left. The rows run in order on the same login, which makes leftovers visible.
TEST(ZyDataManagerSocial, EachListAnswerRefillsTheSocialListWithItsKind) {
    Road road;
    road.login();
    // caller is the event the screen waits for, and list is the expected content in the form that
    // roleIds() writes. Friends have kind 2, applicants 3, and recommended or searched players 1.
    struct Case {
        std::function<void(ZyDataManager*)> send;
        const char* action;
        int caller;
        const char* answer;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {[](ZyDataManager* d) { d->requestFriendList(); },
         "friend.getList",
         ZyDataManager::kEventFriendList,
         R"({"result": true, "friend_list": [{"role_id": "1"}, {"role_id": "2"}]})",
         {"2:1", "2:2"}},
        {[](ZyDataManager* d) { d->requestFriendApply(); },
         "friend.getApply",
         ZyDataManager::kEventFriendApply,
         R"({"result": true, "role_info": [{"role_id": "3"}]})",
         {"3:3"}},
        // An object in place of the array empties the list.
        {[](ZyDataManager* d) { d->requestSearchID("4"); },
         "friend.searchID",
         ZyDataManager::kEventSearchID,
         R"({"result": true, "role_info": {"role_id": "4"}})",
         {}},
        {[](ZyDataManager* d) { d->requestRecommendFriend(); },
         "friend.recommend",
         ZyDataManager::kEventRecommendFriend,
         R"({"result": true, "recommend_list": [{"role_id": 5}]})",
         {"1:5"}},
        {[](ZyDataManager* d) { d->requestSearchRole("2", "m"); },
         "user.search",
         ZyDataManager::kEventSearchRole,
         R"({"result": true, "search_list": [{"role_id": "6"}]})",
         {"1:6"}},
    };
    for (const Case& c : cases) {
        // The screen counts its calls over the whole test, so the count is taken before each
        // round. The callback must run exactly once per answer.
        const int calls = road.screen->calls;
        road.wait(c.caller);
        c.send(road.data);
        road.reply(c.action, c.answer);
        // The id search must give an empty list although the round before left "3:3" in it. The
        // recommended player's id comes as the number 5 and still reads "1:5".
        EXPECT_EQ(roleIds(road.data->getSocialList()), c.list) << c.action;
        EXPECT_EQ(road.screen->calls, calls + 1) << c.action;
        EXPECT_EQ(road.screen->got, "1");
    }
    // A refusal drops the callback and keeps the list.
    road.wait(ZyDataManager::kEventFriendList);
    road.data->requestFriendList();
    road.reply("friend.getList", R"({"result": false, "msg": "busy"})");
    EXPECT_FALSE(road.data->hasCallback(ZyDataManager::kEventFriendList));
    // The list is still the one from the last row of the table, not empty and not partly refilled.
    EXPECT_EQ(roleIds(road.data->getSocialList()), std::vector<std::string>{"1:6"});
}

// Starts from a count of 3 and the applicants 8, 9 and 8. The double id shows that an answer
// removes one entry and not all that match.
TEST(ZyDataManagerSocial, ProcessingRemovesTheFirstApplicantAndCountsAFriend) {
    Road road;
    road.login();
    road.data->requestNotification();
    road.reply("user.getNotification", R"({"result": true, "apply_count": "3"})");
    EXPECT_EQ(road.data->getFriendApplyCount(), 3);
    road.data->requestFriendApply();
    road.reply("friend.getApply", R"({"result": true, "role_info": [
        {"role_id": "8", "role_nickname": "a"}, {"role_id": "9"}, {"role_id": "8"}]})");
    // Taken before the answers, since the check below is about the change and not the total.
    const int friends = road.data->getPlayerData()->getHasFriendsNum();
    // Each result takes away the first entry with id 8, so the list goes from 8, 9, 8 to 9, 8 and
    // then to 9, and the apply count from 3 to 2 to 1. Only one of the two results adds a friend.
    for (int result : {2, 1}) {
        road.wait(ZyDataManager::kEventProcessFriendRequest);
        road.data->acceptOrIgnoreFriendRequest("8", result);
        road.replyJson("friend.processRequest", [result] {
            Json::Value a;
            a["result"] = true;
            // The answer names the applicant by the number 8 while the list got its ids as text,
            // so the match must work across both types.
            a["request_id"] = 8;
            a["request_result"] = result;
            return a;
        }());
        EXPECT_EQ(road.screen->got, "1");
    }
    EXPECT_EQ(roleIds(road.data->getSocialList()), std::vector<std::string>{"3:9"});
    EXPECT_EQ(road.data->getPlayerData()->getHasFriendsNum(), friends + 1);
    EXPECT_EQ(road.data->getFriendApplyCount(), 1);
    // A refused notification leaves the count.
    road.data->requestNotification();
    // The answer carries a count of 7, but with result false it must not be taken over.
    road.reply("user.getNotification", R"({"result": false, "apply_count": 7})");
    EXPECT_EQ(road.data->getFriendApplyCount(), 1);
    // Absurd counts from the server stop at the int range.
    road.data->getPlayerData()->setHasFriendsNum(2147483647);
    road.data->requestNotification();
    // Puts the apply count at the lowest int while the friend count sits at the highest. The
    // answer below would push both one step beyond the range, so both must stay where they are.
    road.reply("user.getNotification", R"({"result": true, "apply_count": -2147483648})");
    road.data->acceptOrIgnoreFriendRequest("9", 1);
    road.reply("friend.processRequest",
               R"({"result": true, "request_id": 9, "request_result": 1})");
    EXPECT_EQ(road.data->getPlayerData()->getHasFriendsNum(), 2147483647);
    EXPECT_EQ(road.data->getFriendApplyCount(), -2147483648);
}

// Searching again for the id already held must not go to the server: the waiting screen is called
// directly, before any reply is given.
TEST(ZyDataManagerSocial, SearchingTheLastIdAnswersAtOnce) {
    Road road;
    road.login();
    // The number of jobs is noted first, so the check can prove that the search queued nothing.
    const size_t before = road.jobs();
    road.wait(ZyDataManager::kEventSearchID);
    road.data->requestSearchID("");
    EXPECT_EQ(road.screen->calls, 1);
    EXPECT_EQ(road.screen->got, "1");
    EXPECT_EQ(road.jobs(), before);
    // Without an id, the friend request carries the last searched id.
    road.data->requestAddFriend();
    EXPECT_EQ(road.last().request["friend_id"], "");
}

// Walks the mail store through its three answers: the full list, a single opened mail, and the
// list left after a deletion. The store is a shared instance, so the steps build on each other and
// their order matters.
TEST(ZyDataManagerSocial, MailAnswersMergeIntoTheStoreAndReturnTheMail) {
    Road road;
    road.login();
    ZyMailHelper* store = ZyMailHelper::sharedInstance();
    road.wait(ZyDataManager::kEventMailBox);
    road.data->requestMailBox();
    // The mails come as an object keyed by id. Mail 1 is marked unread, mail 2 read, and mail 3
    // has a text id and no mark, which counts as unread, so the unread count below is 2.
    road.reply("email.getList", R"({"result": true, "email_list": {
        "1": {"mail_id": 1, "is_read": 0}, "2": {"mail_id": 2, "is_read": 1},
        "3": {"mail_id": "3"}}})");
    EXPECT_EQ(road.screen->got, "1");
    EXPECT_EQ(ZyMailHelper::getDataFileName(), "normalMail");
    EXPECT_EQ(store->getMailData()->count(), 3u);
    EXPECT_EQ(store->initNewMailCounts(), 2);  // the text id is stored, and unread

    // The opened mail keeps its own read mark; the answer's says whether it was unread.
    road.wait(ZyDataManager::kEventReceiveMail);
    // read is the mark expected on the mail itself. readBefore comes from the is_read beside
    // email_list, a separate field that says how the mail stood before it was opened.
    struct Case {
        const char* answer;
        bool read;
        int readBefore;
    };
    // The mail may sit under its id or directly in email_list; the second row covers the direct
    // form. The third row has neither mark: the mail must then be unread, even after the round
    // that marked it read, and the earlier state unknown.
    const Case cases[] = {
        {R"({"result": true, "is_read": 0, "email_list": {"4": {"mail_id": 4, "mail_title": "gift",
            "is_read": 0}}})",
         false, 0},
        {R"({"result": true, "is_read": 1, "email_list": {"mail_id": 4, "is_read": 1}})", true, 1},
        {R"({"result": true, "email_list": {"4": {"mail_id": 4}}})", false,
         ZyMailDataIndex::kReadBeforeUnknown},
    };
    for (const Case& c : cases) {
        // Adds the answer to any failure message, since all rows open the same mail 4 and would
        // look alike.
        SCOPED_TRACE(c.answer);
        road.wait(ZyDataManager::kEventReceiveMail);
        road.data->requestReceiveMails(4);
        road.reply("email.getListReturn", c.answer);
        // The callback must receive the mail itself, so the screen can show it without looking it
        // up in the store.
        auto* mail = dynamic_cast<ZyMailDataIndex*>(road.screen->last.get());
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(mail->getMailId(), 4);
        EXPECT_EQ(mail->isRead(), c.read);
        EXPECT_EQ(mail->getReadBefore(), c.readBefore);
    }

    // The remaining list of a deletion replaces the store.
    road.wait(ZyDataManager::kEventDeleteMail);
    // Only mail 1 is named for deletion, but the answer lists just mail 2, so the others leave the
    // store too. Mail 2 is read, which brings the unread count to 0.
    road.data->getMailDeleteRequest(1, 0);
    road.reply("email.email_Delete", R"({"result": true, "email_list": {"2": {"mail_id": 2,
        "is_read": 1}}})");
    EXPECT_EQ(road.screen->got, "1");
    EXPECT_EQ(store->getMailData()->count(), 1u);
    EXPECT_EQ(store->initNewMailCounts(), 0);
}

// Follows the strip through a client message, a server notice that replaces it, its removal, and a
// new strip over the battle screen. Server notices have priority for as long as they are held.
TEST(ZyDataManagerSocial, NoticeStripTakesServerNoticesFirst) {
    Road road;
    ZyShell::install();
    testscreen::useDesignSize();
    SceneManager* scenes = SceneManager::sharedInstance();
    scenes->pushLayer(testscreen::HookScreen::create());
    // The pushed screen gets a frame before it is fetched below, so the parent check compares
    // against the screen that is really running.
    road.rig.stepFrames(1);
    road.login();
    ZyLayer* screen = scenes->getCurrentRunningLayer();

    road.data->setClientNoticeData("hello");
    // The reference keeps this strip alive after the scene manager lets go of it. Without it,
    // asking for its parent once it is replaced could touch a freed object.
    engine::RefPtr<engine::Layer> strip = scenes->getNoticeStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getParent(), screen);
    EXPECT_EQ(strip->getZOrder(), SceneManager::kNoticeStripZOrder);
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "hello");

    road.data->requestGetNotice();
    road.reply("activity.getNotice", R"({"result": true, "notices": [{"notice_detail": "up"}]})");
    engine::RefPtr<engine::Layer> serverStrip = scenes->getNoticeStrip();
    // The server notice must build a new strip and detach the old one, not change its text. The
    // client message is cleared at the same time, so only the server's text remains.
    EXPECT_NE(serverStrip.get(), strip.get());
    EXPECT_EQ(strip->getParent(), nullptr);
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "");
    EXPECT_EQ(road.data->getNoticeData()->getNotices(), std::vector<std::string>{"up"});
    // While server notices wait, a client message is dropped and an empty one removes nothing.
    road.data->setClientNoticeData("later");
    road.data->setClientNoticeData("");
    // Neither call may touch the strip: it must be the same object with the same parent.
    EXPECT_EQ(scenes->getNoticeStrip(), serverStrip.get());
    EXPECT_EQ(serverStrip->getParent(), screen);
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "");
    // With the server notices gone, the same empty message that had no effect before now takes the
    // strip off the screen. Only the order of these two calls makes the difference.
    road.data->getNoticeData()->clearNotices();
    road.data->setClientNoticeData("");
    EXPECT_EQ(scenes->getNoticeStrip(), nullptr);
    EXPECT_EQ(serverStrip->getParent(), nullptr);

    // Over the battle screen, in its navigation controller, 50 points lower.
    scenes->addNavigationLayer(ZyBattleScene::create(), false, kZyAnimationNone);
    // The battle scene needs a frame to become the running one before the strip is placed, since
    // parent and height depend on the screen below it.
    road.rig.stepFrames(1);
    road.data->setClientNoticeData("battle");
    strip = scenes->getNoticeStrip();
    EXPECT_NE(dynamic_cast<ZyNavigationController*>(strip->getParent()), nullptr);
    EXPECT_FLOAT_EQ(strip->getPosition().y, SceneManager::kNoticeStripBattleY);
    // An answer without notices changes nothing.
    road.data->requestGetNotice();
    road.reply("activity.getNotice", R"({"result": true, "notices": []})");
    // The strip must be the very same object, so an empty list neither rebuilds it nor clears the
    // client message.
    EXPECT_EQ(scenes->getNoticeStrip(), strip.get());
    EXPECT_EQ(road.data->getNoticeData()->getClientMessage(), "battle");
}

// Asks twice in one login, first during the tutorial and then after it, so the tutorial step is
// the only thing that differs between the two calls.
TEST(ZyDataManagerSocial, NoticesAreNotAskedDuringTheTutorialAndSendTimeOnly) {
    Road road;
    Json::Value role;
    // The step is given with the login data, which leaves the player in the middle of the
    // tutorial.
    role["role_freshman_step"] = 400;
    road.login(role);
    const size_t before = road.jobs();
    road.data->requestGetNotice();
    // The request must be dropped without queueing a job, not held back for later; the exact count
    // after the second call confirms it.
    EXPECT_EQ(road.jobs(), before);
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    road.data->requestGetNotice();
    // Stops the test if no job was added, because last() would then describe some older request
    // and the field checks would mean nothing.
    ASSERT_EQ(road.jobs(), before + 1);
    // Although the player is logged in, the uid, platform, role_id and token of the other requests
    // must be absent here. The time is sent as text.
    EXPECT_EQ(road.last().request.getMemberNames(), std::vector<std::string>{"time"});
    EXPECT_TRUE(road.last().request["time"].isString());
}
