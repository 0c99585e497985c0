// The social hub and the mail box on the scripted transport: the badges, the hub's buttons and
// the search text, the mail list, an opened mail credited once, a deletion, and leaving early.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Entry/ZyHomeMap.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Mail/ZyAddFriend.h"
#include "Mail/ZyFriendList.h"
#include "Mail/ZyMail.h"
#include "Mail/ZyMailBox.h"
#include "Mail/ZyMailContent.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailHelper.h"
#include "Mail/ZyMailItem.h"
#include "MailScreenRig.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

using testmail::MailScreenRig;

namespace {

// The hub as the root of a navigation controller.
struct HubRig : MailScreenRig {
    // Not reference-counted here. The tests compare this pointer with top() after popping layers,
    // so it relies on the hub staying in the controller's stack.
    ZyMail* hub = nullptr;
    HubRig() {
        hub = ZyMail::create();
        show(hub);
    }
    // Taps one of the hub's four buttons.
    void press(int button) {
        // The hub's button wraps the control that takes the tap, hence getButton twice. In these
        // tests 0 opens the applications, 1 the friends, 2 the search dialog and 3 the mail box.
        tapButton(hub->getButton(button)->getButton());
        rig.stepFrames(1);
    }
    // The mail box over the hub once its list came (the store's mails as the server's list).
    ZyMailBox* openMailBox(const Json::Value& list) {
        // The store is filled before the press, and the answer below repeats the same list.
        // Merging an equal list leaves the file as it is, so a test starts from exactly the mails
        // it passed in.
        storeMails(list);
        press(3);
        settle();
        auto* box = dynamic_cast<ZyMailBox*>(top());
        // Null means that the press did not bring a mail box to the top. Callers assert on the
        // result before using it.
        if (!box) return nullptr;
        // The answer can only be given once the box is up and has asked. Until then it has no
        // table view, so a returned box is ready for row().
        Json::Value answer = ok();
        answer["email_list"] = list;
        reply("email.getList", answer);
        return box;
    }
    // Gives null when the table has no cell at that index or the cell carries no mail row. Look a
    // row up again after an answer, since a table reload may put another cell in its place.
    static ZyMailItem* row(ZyMailBox* box, unsigned idx) {
        engine::TableViewCell* cell = box->getTableView()->cellAtIndex(idx);
        return cell ? dynamic_cast<ZyMailItem*>(cell->getChildByTag(ZyMailBox::kRowTag)) : nullptr;
    }
    // The popup hangs on the running layer and not on the box, so top() still gives the box while
    // a mail is open.
    static ZyBattleMenuLayer* mailPopup() {
        return dynamic_cast<ZyBattleMenuLayer*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer()->getChildByTag(
                ZyMailBox::kPopupTag));
    }
    // Looks through the popup's direct children only. Null stands both for no popup and for a
    // popup without mail content.
    static ZyMailContent* popupContent() {
        ZyBattleMenuLayer* popup = mailPopup();
        if (!popup) return nullptr;
        for (engine::Object* o : *popup->getChildren())
            if (auto* content = dynamic_cast<ZyMailContent*>(o)) return content;
        return nullptr;
    }
    bool waiting() const { return controller()->haveLoadingLayer(); }
};

// Searches depth first, the node itself included, and gives the first edit box found or null. The
// cast relies on children being nodes.
engine::EditBox* editBoxIn(engine::Node* node) {
    if (auto* box = dynamic_cast<engine::EditBox*>(node)) return box;
    for (engine::Object* o : *node->getChildren())
        if (engine::EditBox* box = editBoxIn(static_cast<engine::Node*>(o))) return box;
    return nullptr;
}

// A mail of `id` bringing 100 coins, 5 magic stones and two cards, as the server lists it.
Json::Value giftMail(int id, bool read) {
    // The amounts are small and distinct so that a balance shows how often the mail was credited:
    // with 1000 coins before, one credit gives 1100 and a second would give 1200.
    Json::Value mail = testmail::mail(id, read, "Gift", "For you");
    Json::Value& attach = mail["mail_attach_list"];
    attach["coins"] = 100;
    // Zero help points, so a credit has to leave that balance alone.
    attach["helppoint"] = 0;
    attach["mstones"] = 5;
    attach["pets"].append(157);
    attach["pets"].append(10030);
    // Levels go with "pets" by position: card 157 gets 3 and card 10030 gets 0.
    attach["petlevel"].append(3);
    attach["petlevel"].append(0);
    // The records are keyed by the configuration id as text, while "pet_id" is the id under which
    // the player's card is looked up afterwards.
    attach["petinfo"]["157"]["pet_id"] = "901";
    attach["petinfo"]["157"]["pet_conf_id"] = 157;
    attach["petinfo"]["10030"]["pet_id"] = "902";
    attach["petinfo"]["10030"]["pet_conf_id"] = 10030;
    return mail;
}

}  // namespace

// A badge node is reused while the new text is as long as the old one, made anew when the length
// changes, and removed at zero. Node identity is compared between steps, so their order matters.
TEST(ZyMail, BadgesKeepTheirNodeWhileTheTextKeepsItsLength) {
    HubRig r;
    struct Step {
        int count;
        bool sameNode;  // as the step before
        const char* text;
    };
    // 5, 7 and 9 are one character each and share a node. 12 has two characters and needs a new
    // one, and 0 leaves no badge at all.
    const Step steps[] = {
        {5, false, "5"}, {7, true, "7"}, {9, true, "9"}, {12, false, "12"}, {0, false, nullptr}};
    struct Badge {
        ZyStoreButton* button;
        int tag;
        // A std::function because the setters capture the rig, which a plain function pointer
        // cannot do.
        std::function<void(int)> set;
    };
    // The two counts come from different places: applications from a number in the data manager,
    // mails from a recount of the store. The mail list also holds three read mails, which must not
    // be counted.
    const Badge badges[] = {
        {r.hub->getApplyButton(), ZyMail::kApplyBadgeTag,
         [&](int n) { r.data->setFriendApplyCount(n); }},
        {r.hub->getMailButton(), ZyMail::kMailBadgeTag,
         [&](int n) { r.storeMails(testmail::mailList(n, 3)); }},
    };
    for (const Badge& b : badges) {
        // Starts at null for each badge, so the first step, which expects a different node, holds
        // for any badge that exists.
        engine::Node* before = nullptr;
        for (const Step& s : steps) {
            SCOPED_TRACE(std::to_string(b.tag) + ": " + std::to_string(s.count));
            b.set(s.count);
            r.hub->updateNotification();
            engine::Node* badge = b.button->getChildByTag(b.tag);
            if (!s.text) {
                EXPECT_EQ(badge, nullptr);
                continue;
            }
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(r.rig.textOf(badge), s.text);
            EXPECT_EQ(badge == before, s.sameNode);
            before = badge;
        }
    }
}

TEST(ZyMail, TheFriendButtonOpensTheHubOnlyAfterTheTutorial) {
    MailScreenRig r;
    ZyLayer* first = ZyLayer::create();
    r.show(first);
    ZyGameMenu* menu = r.controller()->getGameMenu();
    ASSERT_NE(menu, nullptr);
    // At step 500 the tutorial is still running, so the press must leave the first layer on top.
    // The frames are run before the check so that a delayed change of layer would show.
    ZyTutorialManager::sharedInstance()->setCurrentStep(500);
    menu->gameMenuButtonCallBack(menu->getButton(kGameMenuFriend));
    r.settle();
    EXPECT_EQ(r.top(), first);
    ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    menu->gameMenuButtonCallBack(menu->getButton(kGameMenuFriend));
    r.settle();
    auto* hub = dynamic_cast<ZyMail*>(r.top());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(r.controller()->getBottomBorder()->getTitleLabel()->getString(), "Ds221");
    EXPECT_EQ(r.controller()->getBottomBorder()->getFunctionButton()->getButtonState(),
              kZyButtonStateDisabled);
}

TEST(ZyMail, ApplicationsAndFriendsOpenOnceTheirListsCame) {
    HubRig r;
    struct Case {
        int button;
        const char* action;
        const char* list;
        // The lambdas capture nothing and so convert to plain function pointers.
        bool (*opened)(ZyLayer*);
    };
    const Case cases[] = {
        {0, "friend.getApply", "role_info",
         [](ZyLayer* l) { return dynamic_cast<ZyAddFriend*>(l) != nullptr; }},
        {1, "friend.getList", "friend_list",
         [](ZyLayer* l) { return dynamic_cast<ZyFriendList*>(l) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Taken before the press, so actionsFrom(from) lists only what this press sent.
        const size_t from = r.jobs();
        r.press(c.button);
        EXPECT_EQ(r.actionsFrom(from), std::vector<std::string>{c.action});
        EXPECT_TRUE(r.waiting());
        // These two screens open only after their answer: until then the hub stays on top under
        // the loading layer. The mail box, by contrast, opens at once and asks without a wait.
        EXPECT_EQ(r.top(), r.hub);
        Json::Value answer = MailScreenRig::ok();
        answer[c.list] = Json::Value(Json::arrayValue);
        r.reply(c.action, answer);
        r.settle();
        EXPECT_TRUE(c.opened(r.top()));
        EXPECT_FALSE(r.waiting());
        // Back to the hub for the next case. The assertion below stops the test if that fails,
        // because the next press needs the hub's buttons.
        r.controller()->popLayer(false);
        r.settle();
        ASSERT_EQ(r.top(), r.hub);
    }
}

// The limit counts bytes, not characters: 128 digits are sent, while 127 digits and one two-byte
// letter make 129 bytes and are refused.
TEST(ZyMail, SearchTextsLongerThan128BytesOrEmptyAreRefused) {
    HubRig r;
    std::string tooLong(127, '7');
    tooLong += "\xc3\xa9";  // 128 characters, 129 bytes
    struct Case {
        std::string text;
        bool sent;
    };
    const Case cases[] = {{"", false}, {std::string(128, '7'), true}, {tooLong, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        // A cancel action left behind, which a refused search clears.
        r.data->netErrorCancelAction.target = r.hub;
        r.data->netErrorCancelAction.selector =
            engine::selector<engine::ObjectSelector>(&ZyMail::clearCancelAction);
        r.press(2);
        std::vector<ZyBattleMenuLayer*> open = MailScreenRig::dialogs();
        ASSERT_EQ(open.size(), 1u);
        engine::EditBox* box = editBoxIn(open[0]);
        ASSERT_NE(box, nullptr);
        box->setText(c.text);
        // Confirms that the edit box did not shorten the text itself, so a refusal can only come
        // from the hub's own check.
        EXPECT_EQ(box->getText(), c.text);
        const size_t from = r.jobs();
        r.rig.stepFrames(15);  // the dialog has popped in
        ASSERT_TRUE(r.tapCaption(open[0], "Ds224"));
        r.rig.stepFrames(2);
        const std::vector<actionroad::Sent> sent = r.sentFrom(from);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            // Read again because the dialogs have changed: the refusal notice is now the only one
            // open, and the search dialog is gone.
            open = MailScreenRig::dialogs();
            ASSERT_EQ(open.size(), 1u);
            EXPECT_NE(r.rig.textOf(open[0]).find("Ds418"), std::string::npos);
            r.rig.stepFrames(15);
            ASSERT_TRUE(r.tapCaption(open[0], "Ds322"));
            EXPECT_FALSE(r.data->netErrorCancelAction.isSet());
            EXPECT_TRUE(MailScreenRig::dialogs().empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, "friend.searchID");
        EXPECT_EQ(sent[0].request["search_id"], c.text);
        // A search that was sent leaves its cancel action set, with the hub as target, until the
        // answer clears it. A network error in between would run it.
        EXPECT_EQ(r.data->netErrorCancelAction.target, r.hub);
        Json::Value answer = MailScreenRig::ok();
        answer["role_info"] = Json::Value(Json::arrayValue);
        r.reply("friend.searchID", answer);
        r.settle();
        EXPECT_NE(dynamic_cast<ZyAddFriend*>(r.top()), nullptr);
        EXPECT_FALSE(r.data->netErrorCancelAction.isSet());
        r.controller()->popLayer(false);
        r.settle();
    }
}

TEST(ZyMail, TheSearchsNetworkErrorCancelClosesTheDialogAndClearsItself) {
    HubRig r;
    // Held by a RefPtr because no dialog owns this edit box. The confirm callback is called
    // directly, without opening the search dialog.
    engine::RefPtr<engine::EditBox> box(
        engine::EditBox::create(engine::Size(100, 40), engine::Scale9Sprite::create()));
    box->setText("20002");
    r.hub->searchConfirmCallback(box);
    // pending() gives the job's index, or a negative number when there is none, so it is checked
    // before the cast to an unsigned index.
    ASSERT_GE(r.pending("friend.searchID"), 0);
    r.rig.http()->fail(static_cast<size_t>(r.pending("friend.searchID")));
    r.rig.stepFrames(2);
    ASSERT_TRUE(r.data->isNetWorkErrorDialogShown());
    std::vector<ZyBattleMenuLayer*> open = MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    r.rig.stepFrames(15);
    // This button runs the cancel action. One tap must clear the action, the error flag, the
    // dialog and the loading layer, and leave the hub on top.
    ASSERT_TRUE(r.tapCaption(open[0], "Ds326"));
    EXPECT_FALSE(r.data->netErrorCancelAction.isSet());
    EXPECT_FALSE(r.data->isNetWorkErrorDialogShown());
    EXPECT_TRUE(MailScreenRig::dialogs().empty());
    EXPECT_FALSE(r.waiting());
    EXPECT_EQ(r.top(), r.hub);
}

TEST(ZyMailBox, ListsTheStoredMailsHighestIdFirstWithoutAWait) {
    HubRig r;
    r.storeMails(Json::Value(Json::objectValue));
    r.press(3);
    r.settle();
    auto* box = dynamic_cast<ZyMailBox*>(r.top());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ZyMailHelper::getDataFileName(), "normalMail");
    // The index of the pending request is that of the last job, so opening the box sent the list
    // request and nothing after it.
    EXPECT_EQ(r.pending("email.getList"), static_cast<long>(r.jobs()) - 1);
    EXPECT_FALSE(r.waiting());
    // The table is made when the list answer arrives, not when the box opens.
    EXPECT_EQ(box->getTableView(), nullptr);
    EXPECT_EQ(r.controller()->getBottomBorder()->getTitleLabel()->getString(), "Ds229");

    // The list answer is merged into the store before the box reads it.
    Json::Value answer = MailScreenRig::ok();
    answer["email_list"] = testmail::mailList(2, 1, 8);  // 8, 9 unread, 10 read
    r.reply("email.getList", answer);
    ASSERT_NE(box->getTableView(), nullptr);
    std::vector<int> ids;
    for (engine::Object* o : *box->getMails())
        ids.push_back(static_cast<ZyMailDataIndex*>(o)->getMailId());
    // Not the numeric order: 10 comes last, which is where comparing the ids as texts from high to
    // low puts it, as "10" sorts below "8".
    EXPECT_EQ(ids, (std::vector<int>{9, 8, 10}));
    EXPECT_EQ(box->getTableView()->getCellCount(), 3u);
    EXPECT_EQ(box->getChildByTag(ZyMailBox::kEmptyLabelTag), nullptr);
    ZyMailItem* first = HubRig::row(box, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMail()->getMailId(), 9);
    EXPECT_FALSE(first->isReaded());
    EXPECT_TRUE(HubRig::row(box, 2)->isReaded());
    // The menu's badge counts the two unread; the hub's, once it shows again.
    ZyButton* friendButton = r.controller()->getGameMenu()->getButton(kGameMenuFriend);
    EXPECT_EQ(r.rig.textOf(friendButton->getChildByTag(ZyGameMenu::kBadgeTag)), "2");
    r.controller()->popLayer(false);
    r.settle();
    EXPECT_EQ(r.rig.textOf(r.hub->getMailButton()->getChildByTag(ZyMail::kMailBadgeTag)), "2");
}

TEST(ZyMailBox, AnEmptyListShowsItsLabel) {
    HubRig r;
    ZyMailBox* box = r.openMailBox(Json::Value(Json::objectValue));
    ASSERT_NE(box, nullptr);
    // An empty answer still makes a table, with no cells, and the label is added to the box beside
    // it.
    ASSERT_NE(box->getTableView(), nullptr);
    EXPECT_EQ(box->getTableView()->getCellCount(), 0u);
    auto* empty = dynamic_cast<ZyLabel*>(box->getChildByTag(ZyMailBox::kEmptyLabelTag));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "Ds232");
    EXPECT_TRUE(empty->getPosition().equals(engine::Point(320, 480)));
}

TEST(ZyMailBox, AnUnreadMailIsCreditedOnceWhenTheServerHadItUnread) {
    HubRig r;
    r.player->setRoleGil(1000);
    r.player->setRoleMStone(10);
    r.player->setRoleHelpPoint(50);
    Json::Value list(Json::objectValue);
    // Both mails bring the same gift, and 6 is listed before 5, so row 0 is mail 6.
    list["5"] = giftMail(5, false);
    list["6"] = giftMail(6, false);
    ZyMailBox* box = r.openMailBox(list);
    ASSERT_NE(box, nullptr);
    // Counted once the box is open and before any mail is viewed, as the base for the card counts
    // below.
    const unsigned bag = r.player->getPetsBag()->count();

    struct Case {
        unsigned row;
        int id;
        int readBefore;  // the answer's "is_read"
        int coins, stones;
        unsigned cards;
    };
    // Mail 6 was unread on the server: 1000 + 100 coins, 10 + 5 stones and two cards. Mail 5 was
    // already read there, so the same totals must still hold after it.
    const Case cases[] = {{0, 6, 0, 1100, 15, 2}, {1, 5, 1, 1100, 15, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ZyMailItem* row = HubRig::row(box, c.row);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getMail()->getMailId(), c.id);
        const size_t from = r.jobs();
        r.tapButton(row->getViewButton());
        ASSERT_EQ(r.sentFrom(from).size(), 1u);
        EXPECT_EQ(r.sent(from).action, "email.getListReturn");
        EXPECT_EQ(r.sent(from).request["email_id"], c.id);  // an integer
        EXPECT_TRUE(r.waiting());
        Json::Value answer = MailScreenRig::ok();
        answer["is_read"] = c.readBefore;
        // The mail inside the answer says unread in both cases, so only the answer's own "is_read"
        // can decide whether the gift is credited.
        answer["email_list"][std::to_string(c.id)] = giftMail(c.id, false);
        r.reply("email.getListReturn", answer);
        EXPECT_FALSE(r.waiting());
        ASSERT_NE(HubRig::popupContent(), nullptr);
        EXPECT_EQ(HubRig::popupContent()->getTitleLabel()->getString(), "Gift");
        EXPECT_EQ(r.player->getRoleGil(), c.coins);
        EXPECT_EQ(r.player->getRoleMStone(), c.stones);
        EXPECT_EQ(r.player->getRoleHelpPoint(), 50);
        EXPECT_EQ(r.player->getPetsBag()->count(), bag + c.cards);
        // Marked read in the store and shown so once the table reloaded.
        EXPECT_TRUE(HubRig::row(box, c.row)->isReaded());
        // Closed before the next row is opened, so that the next popup found is the new mail's and
        // not this one.
        r.tapCaption(HubRig::mailPopup(), "Ds224");
        EXPECT_EQ(HubRig::mailPopup(), nullptr);
    }
    // The cards came with their levels and kinds.
    ZyCardData* pet = r.player->getPetData(engine::String::create("901"));
    ZyCardData* equip = r.player->getPetData(engine::String::create("902"));
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(pet->getPetLevel(), 3);
    EXPECT_TRUE(equip->isEquipCard());
    // The game menu's coin label has to follow the credit as well, not just the player's data.
    EXPECT_EQ(r.controller()->getGameMenu()->getHeadLabel(12)->getString(), "1100");
    // Recounted from the stored file, so both read marks were written there and not only shown in
    // the rows.
    EXPECT_EQ(ZyMailHelper::sharedInstance()->initNewMailCounts(), 0);

    // Opened again: shown from the store, nothing asked or credited.
    const size_t from = r.jobs();
    r.tapButton(HubRig::row(box, 0)->getViewButton());
    // No new job means no request: a mail marked read in the store opens without the server, which
    // also leaves no answer to credit.
    EXPECT_EQ(r.jobs(), from);
    EXPECT_NE(HubRig::popupContent(), nullptr);
    EXPECT_EQ(r.player->getRoleGil(), 1100);
    EXPECT_EQ(r.player->getPetsBag()->count(), bag + 2);
}

TEST(ZyMailBox, DeletingTheOnlyMailRaisesTheTableByARow) {
    HubRig r;
    Json::Value list(Json::objectValue);
    list["4"] = testmail::mail(4, true);
    ZyMailBox* box = r.openMailBox(list);
    ASSERT_NE(box, nullptr);
    const float y = box->getTableView()->getPositionY();
    // The mail is already read, so its popup opens from the store without a request to answer
    // first.
    r.tapButton(HubRig::row(box, 0)->getViewButton());
    ASSERT_NE(HubRig::mailPopup(), nullptr);
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(HubRig::mailPopup(), "Ds213"));
    EXPECT_EQ(HubRig::mailPopup(), nullptr);
    // Deleting closes the popup and asks for confirmation. The request goes out only when that
    // dialog is confirmed, so the jobs are noted after it has opened.
    std::vector<ZyBattleMenuLayer*> open = MailScreenRig::dialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(r.rig.textOf(open[0]).find("Ds237"), std::string::npos);
    const size_t from = r.jobs();
    r.rig.stepFrames(15);
    ASSERT_TRUE(r.tapCaption(open[0], "Ds322"));
    ASSERT_EQ(r.sentFrom(from).size(), 1u);
    const actionroad::Sent sent = r.sent(from);
    EXPECT_EQ(sent.action, "email.email_Delete");
    EXPECT_EQ(sent.request["email_id"], "4");  // a text
    EXPECT_EQ(sent.request["isAllDelete"], 0);
    EXPECT_TRUE(r.waiting());

    Json::Value answer = MailScreenRig::ok();
    // The answer's list replaces the stored one, and an empty list therefore removes the last
    // mail.
    answer["email_list"] = Json::Value(Json::objectValue);
    r.reply("email.email_Delete", answer);
    EXPECT_FALSE(r.waiting());
    EXPECT_EQ(box->getMails()->count(), 0u);
    EXPECT_EQ(box->getTableView()->getCellCount(), 0u);
    // The table moves up by 130 from where it stood before the deletion, while its width stays
    // 600.
    EXPECT_FLOAT_EQ(box->getTableView()->getPositionY(), y + 130);
    EXPECT_FLOAT_EQ(box->getTableView()->getViewSize().width, 600);
    // Unlike an empty list answer, a deletion that empties the box puts up no label.
    EXPECT_EQ(box->getChildByTag(ZyMailBox::kEmptyLabelTag), nullptr);
}

TEST(ZyMailBox, AMailBoxThatWentIsNotCalledBack) {
    HubRig r;
    r.storeMails(Json::Value(Json::objectValue));
    // Taken before the box exists, so a box still alive after it was popped adds to the later
    // count.
    const long live = r.rig.liveObjects();
    r.press(3);
    r.settle();
    ASSERT_NE(dynamic_cast<ZyMailBox*>(r.top()), nullptr);
    r.controller()->popLayer(false);
    r.settle();
    EXPECT_EQ(r.top(), r.hub);
    // Leaving must take the box's callback out of the data manager. The request itself stays
    // pending, and its answer arrives below with no box to receive it.
    EXPECT_FALSE(r.data->hasCallback(ZyDataManager::kEventMailBox));
    Json::Value answer = MailScreenRig::ok();
    answer["email_list"] = testmail::mailList(1);
    r.reply("email.getList", answer);
    EXPECT_EQ(ZyMailHelper::sharedInstance()->initNewMailCounts(), 1);  // merged all the same
    if (engine::test::Rig::countsLiveObjects()) {
        // An upper bound with some room, not an exact count, and checked only where the rig counts
        // live objects.
        EXPECT_LE(r.rig.liveObjects(), live + 40);
    }
}

TEST(ZyMailBox, BackAloneInItsStackOpensAHubAndTheHubTheHome) {
    MailScreenRig r;
    r.storeMails(Json::Value(Json::objectValue));
    // Created directly and shown as the root, so there is no hub beneath it to return to.
    ZyMailBox* box = ZyMailBox::create(kZyMailBoxNormal);
    EXPECT_EQ(box->getType(), kZyMailBoxNormal);
    r.show(box);
    box->popOperationInRootLayerNotify();
    r.settle();
    auto* hub = dynamic_cast<ZyMail*>(r.top());
    ASSERT_NE(hub, nullptr);
    // The hub is now alone in its stack too. Going back from it changes the running layer itself,
    // so the result is read from the scene manager and not from top().
    hub->popOperationInRootLayerNotify();
    r.settle();
    EXPECT_NE(dynamic_cast<ZyHomeMap*>(SceneManager::sharedInstance()->getCurrentRunningLayer()),
              nullptr);
}
