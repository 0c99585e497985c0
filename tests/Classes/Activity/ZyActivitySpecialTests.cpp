// The welfare page: its five buttons and the gifts they claim, the four badges, the gift code's
// length check, the reward's lines and credit, the reward card summoned unpaid, and the data
// manager's network-error cancel action set for a check and cleared after it.
#include "Activity/ZyActivitySpecial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../TreasureBox/TreasureBoxRig.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/test/Fixtures.h"
#include "engine/ui/EditBox.h"

namespace {

// A rig whose display strings read "Ds" and their id, so an expected text names the very string
// the page must use. Those with a placeholder also show the value that was put in: string 514 with
// 100 becomes "Ds514 100".
struct WelfareRig : testbox::TreasureBoxRig {
    WelfareRig() {
        std::string xml = "<DisStr>";
        for (int id : {418, 469, 472, 475, 481, 511, 512, 513, 608, 812})
            xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + "\"/>";
        // These strings take a number, and 517 below takes a name. The placeholder has to match
        // the argument the page formats it with.
        for (int id : {514, 515, 516, 518})
            xml +=
                "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + " %d\"/>";
        xml +=
            "<Str ID=\"517\" Desp=\"Ds517 %s\"/><Str ID=\"320\" Desp=\"Ds320\"/>"
            "<Str ID=\"321\" Desp=\"Ds321\"/></DisStr>";
        CGameData::sharedInstance()->ParseDisStrData(xml);
        rig.addFile("com_redcircle.png", engine::test::pngHeader(60, 40));
    }
    // Builds the page and puts it on the screen. Tests set the player's values before this call,
    // since the badges are expected to be right as soon as the page is shown.
    ZyActivitySpecial* showPage() {
        ZyActivitySpecial* page = ZyActivitySpecial::create();
        show(page);
        return page;
    }
    // The code typed into the input box and confirmed.
    void confirmCode(ZyActivitySpecial* page, const std::string& code) {
        // A field made here stands in for the one in the input dialog. The confirm callback reads
        // the code from the field it is given, so the dialog need not be opened.
        engine::EditBox* field =
            engine::EditBox::create(engine::Size(100, 40), engine::Scale9Sprite::create());
        field->setText(code);
        page->ConfirmCallback(field);
        // One frame passes before a test looks at the result, which is either a request or an
        // alert.
        rig.stepFrames(1);
    }
    template <class T>
    T* onController() {
        // Looks through the controller's direct children and gives the first of the wanted type,
        // or null if there is none. The tests use the null to prove that a screen did not appear.
        for (engine::Object* o : *navigation()->getChildren())
            if (auto* found = dynamic_cast<T*>(o)) return found;
        return nullptr;
    }
};

// The badge on the button and the label inside the badge carry the same tag, so one tag leads
// through both levels. A missing badge gives an empty string, which the tests read as nothing left
// to take.
std::string badgeText(ZyStoreButton* button, int tag) {
    engine::Node* badge = button->getChildByTag(tag);
    auto* label = badge ? dynamic_cast<ZyLabel*>(badge->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : std::string();
}

ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
}  // namespace

TEST(ZyActivitySpecial, FiveButtonsOneAboveTheOtherEachClaimingItsGift) {
    WelfareRig r;
    r.placePlayer(0, 0);
    ZyActivitySpecial* page = r.showPage();
    EXPECT_EQ(r.navigation()->getBottomBorder()->getTitleLabel()->getString(), "Ds475");
    // The expected state of one button, top to bottom in the table. A null activity id marks the
    // button that opens a dialog instead of sending a request.
    struct Row {
        ZyStoreButton* button;
        const char* caption;
        float top;               // the bottom edge's distance from the window's top
        const char* activityId;  // sent by a press; none for the gift code
    };
    const Row rows[] = {
        {page->getHelpPointButton(), "Ds481", 400, "20140324"},
        {page->getMStoneButton(), "Ds469", 512, "20140325"},
        {page->getMonthCardButton(), "Ds608", 624, "20140601"},
        {page->getEquipButton(), "Ds472", 736, "20140326"},
        {page->getCodeButton(), "Ds511", 848, nullptr},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.button, nullptr) << row.caption;
        EXPECT_NE(teststore::buttonCaptioned(row.button, row.caption), nullptr);
        const engine::Size size = row.button->getContentSize();
        // Centred in a window 640 wide, whatever the width of the button.
        EXPECT_FLOAT_EQ(row.button->getPosition().x, (640 - size.width) / 2);
        // Heights count from the bottom of the window, so a top distance of 400 is y 560. The
        // buttons follow each other at steps of 112, down to 848.
        EXPECT_FLOAT_EQ(row.button->getPosition().y, 960 - row.top);
        const size_t before = r.sentCount();
        r.tapButton(row.button->getButton());
        if (!row.activityId) {
            // The gift code's input box.
            EXPECT_EQ(r.sentCount(), before);
            EXPECT_NE(teststore::dialogShowing("Ds512"), nullptr);
            // The input dialog is left open here, which is harmless because the gift code is the
            // last row.
            continue;
        }
        ASSERT_EQ(r.sentCount(), before + 1) << row.caption;
        EXPECT_EQ(r.sent(before).action, "activity.getActivityGift");
        EXPECT_EQ(r.sent(before).request["activity_id"], row.activityId);
        EXPECT_TRUE(SceneManager::sharedInstance()->getCurrentRunningLayer()->haveLoadingLayer());
        // A refusal is enough for this test, as it is concerned with the request. The answer has
        // to come before the next button is tried.
        r.reply("activity.getActivityGift", R"({"result": false, "msg": "Taken"})");
        // Dialogs left by the refusal are removed so that the next button is tapped on a clear
        // page.
        for (ZyBattleMenuLayer* dialog : teststore::dialogsOnScreen())
            dialog->removeFromParent(true);
    }
}

// A badge shows 1 minus the count already taken: 0 gives "1", 1 gives no badge, and -1 gives "2".
// The month card's badge also needs a card that is still running, so the first case shows none
// although nothing was taken that day.
TEST(ZyActivitySpecial, EachBadgeShowsTheGiftsStillToTake) {
    struct Case {
        int helpPoints, stones, equipment, monthDaily;
        bool monthCard;
        // The badges' texts on help points, stones, equipment and the month card ("" none).
        std::vector<std::string> badges;
    };
    const Case cases[] = {
        {0, 1, 0, 0, false, {"1", "", "1", ""}},
        {1, 1, 1, 1, true, {"", "", "", ""}},
        {0, 0, 0, 0, true, {"1", "1", "1", "1"}},
        {1, 0, 1, 1, true, {"", "1", "", ""}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so that no badge or player value is carried over.
        WelfareRig r;
        ZyPlayerData* player = r.placePlayer(0, 0);
        player->setActivity_HelpPoint(c.helpPoints);
        player->setActivity_Mstone(c.stones);
        player->setActivity_Equip(c.equipment);
        player->setMonthCardMstoneDaily(c.monthDaily);
        // Despite its name the value is a point in server time, here one day (86400 seconds)
        // ahead. 0 stands for no card.
        player->setMonthCardRemainTime(c.monthCard ? data()->getServerTime() + 86400 : 0);
        ZyActivitySpecial* page = r.showPage();
        // Read in the order of the expected texts, which differs from the order of the buttons on
        // the page: equipment comes before the month card.
        const std::vector<std::string> shown = {
            badgeText(page->getHelpPointButton(), ZyActivitySpecial::kHelpPointBadgeTag),
            badgeText(page->getMStoneButton(), ZyActivitySpecial::kMStoneBadgeTag),
            badgeText(page->getEquipButton(), ZyActivitySpecial::kEquipBadgeTag),
            badgeText(page->getMonthCardButton(), ZyActivitySpecial::kMonthCardBadgeTag)};
        EXPECT_EQ(shown, c.badges) << c.helpPoints << c.stones << c.equipment << c.monthDaily;
    }
    // A count that keeps its length is rewritten on the badge already there.
    WelfareRig r;
    ZyPlayerData* player = r.placePlayer(0, 0);
    ZyActivitySpecial* page = r.showPage();
    // The node is kept to compare it later. "1" and "2" have the same length, so the update must
    // write into this badge and not replace it.
    engine::Node* badge = page->getEquipButton()->getChildByTag(ZyActivitySpecial::kEquipBadgeTag);
    ASSERT_NE(badge, nullptr);
    player->setActivity_Equip(-1);
    // The new count reaches the badge through this call; the test does not rebuild the page.
    page->updateNotification();
    EXPECT_EQ(page->getEquipButton()->getChildByTag(ZyActivitySpecial::kEquipBadgeTag), badge);
    EXPECT_EQ(badgeText(page->getEquipButton(), ZyActivitySpecial::kEquipBadgeTag), "2");
}

// The limit counts bytes, not characters, and both ends are tried: 128 passes while 129 and an
// empty code are refused. Spaces at either end are sent along, because the code is not trimmed.
TEST(ZyActivitySpecial, ACodeOfOneTo128BytesIsSentAsTyped) {
    struct Case {
        std::string code;
        bool sent;
    };
    const Case cases[] = {{std::string(128, 'a'), true},
                          {std::string(129, 'a'), false},
                          {"", false},
                          {" spring 2026 ", true},
                          // 43 characters of three bytes are 129 bytes.
                          {[] {
                               // One character of three UTF-8 bytes, repeated: few enough
                               // characters to pass a limit of 128 characters, but one byte too
                               // many.
                               std::string s;
                               for (int i = 0; i < 43; ++i) s += "\xe6\x98\xa5";
                               return s;
                           }(),
                           false}};
    for (const Case& c : cases) {
        WelfareRig r;
        r.placePlayer(0, 0);
        ZyActivitySpecial* page = r.showPage();
        const size_t before = r.sentCount();
        r.confirmCode(page, c.code);
        // A refused code must not reach the server at all, so the number of requests stays the
        // same.
        EXPECT_EQ(r.sentCount(), before + (c.sent ? 1 : 0)) << c.code.size();
        if (c.sent) {
            EXPECT_EQ(r.sent(before).action, "cdkey.checkWithSendGift");
            EXPECT_EQ(r.sent(before).request["cdkey"].asString(), c.code);
            EXPECT_TRUE(r.navigation()->haveLoadingLayer());
            // While the check is under way, a network error's cancel button has to lead back to
            // this page.
            EXPECT_EQ(data()->netErrorCancelAction.target, page);
        } else {
            // An empty code and one that is too long get the same alert, and neither sets the
            // cancel action, since no request was made.
            ZyBattleMenuLayer* alert = teststore::dialogShowing("Ds418");
            ASSERT_NE(alert, nullptr) << c.code.size();
            EXPECT_FALSE(data()->netErrorCancelAction.isSet());
        }
    }
}

// A reward above zero is added to the player and gets its own line after the heading Ds513. Zero,
// negative and absent rewards do neither, so an answer with -5 coins leaves the player at 100 and
// the message at its heading.
TEST(ZyActivitySpecial, TheRewardIsCreditedAndListedLineByLine) {
    struct Case {
        const char* rewards;
        const char* message;
        int coins, stones, helpPoints;  // from 100, 10 and 5
        unsigned cards;                 // from 1
    };
    // In the second case the stones go from 10 to 13 and the two pets raise the bag from 1 card to
    // 3. They are listed by the names that pet_info holds under their ids, in the order of the pet
    // array.
    const Case cases[] = {
        {R"({"coin": 100, "mstone": 0, "helppoint": 5, "card": 0})", "Ds513.Ds514 100.Ds516 5.",
         200, 10, 10, 1},
        {R"({"coin": 0, "mstone": 3, "helppoint": 0, "card": 0, "pet": [158, 10030],
             "pet_info": {"158": {"pet_conf_id": 158, "pet_name": "Ember"},
                          "10030": {"pet_conf_id": 10030, "pet_name": "Charm"}},
             "petlevel": [4, 0]})",
         "Ds513.Ds515 3.Ds517 Ember.Ds517 Charm.", 100, 13, 5, 3},
        {R"({"coin": -5, "card": 0})", "Ds513.", 100, 10, 5, 1},
    };
    for (const Case& c : cases) {
        WelfareRig r;
        ZyPlayerData* player = r.placePlayer(0, 0);
        // Starting values that differ from each other, so a credit that went to the wrong one
        // would show.
        player->setRoleGil(100);
        player->setRoleMStone(10);
        player->setRoleHelpPoint(5);
        ZyActivitySpecial* page = r.showPage();
        r.confirmCode(page, "SPRING");
        r.reply("cdkey.checkWithSendGift",
                std::string(R"({"result": true, "rewards": )") + c.rewards + "}");
        // A readable answer ends the check: the loading layer goes, and so does the cancel action
        // that pointed at the page.
        EXPECT_FALSE(r.navigation()->haveLoadingLayer());
        EXPECT_FALSE(data()->netErrorCancelAction.isSet());
        EXPECT_EQ(player->getRoleGil(), c.coins);
        EXPECT_EQ(player->getRoleMStone(), c.stones);
        EXPECT_EQ(player->getRoleHelpPoint(), c.helpPoints);
        EXPECT_EQ(player->getPetsBag()->count(), c.cards);
        ZyBattleMenuLayer* alert = teststore::dialogShowing(c.message);
        ASSERT_NE(alert, nullptr) << c.message;
        // Confirming closes the message. With no card reported, nothing further may open.
        r.tapButton(teststore::buttonCaptioned(alert, "Ds322"));
        r.rig.stepFrames(2);
        EXPECT_EQ(teststore::dialogShowing(c.message), nullptr);
        EXPECT_EQ(r.onController<ZySummonPetEffect>(), nullptr);
    }
}

// Follows one card from the answer through the message and the summoning effect to its detail
// page. The player has 300 help points and 40 stones, so a price taken on the way would show.
TEST(ZyActivitySpecial, AReportedCardIsSummonedAsAnUnpaidPull) {
    WelfareRig r;
    ZyPlayerData* player = r.placePlayer(300, 40);
    ZyActivitySpecial* page = r.showPage();
    r.confirmCode(page, "CARD");
    r.reply("cdkey.checkWithSendGift", R"({"result": true, "rewards": {"card": 1,
        "card_petInfo": {"pet_id": "77", "pet_conf_id": 32, "pet_start_lev": 5}}})");
    ZyBattleMenuLayer* alert = teststore::dialogShowing("Ds513.Ds518 1.");
    ASSERT_NE(alert, nullptr);
    // The card is not in the bag while the message is still up. It joins when the message is
    // confirmed, which takes the count from 1 to 2.
    EXPECT_EQ(player->getPetsBag()->count(), 1u);
    r.tapButton(teststore::buttonCaptioned(alert, "Ds322"));
    r.rig.stepFrames(2);
    ZySummonPetEffect* summon = r.onController<ZySummonPetEffect>();
    ASSERT_NE(summon, nullptr);
    EXPECT_FALSE(summon->isManyCards());
    // The star comes from the pet_start_lev of 5 in the answer.
    EXPECT_EQ(summon->getStar(), 5);
    EXPECT_EQ(player->getPetsBag()->count(), 2u);
    // Both balances are as they were at the start: the card takes the way of a pull but costs
    // nothing.
    EXPECT_EQ(player->getRoleHelpPoint(), 300);
    EXPECT_EQ(player->getRoleMStone(), 40);
    // The detail page opens by itself once the effect has run, so the rig steps on until it is
    // there, within a limit of 900.
    ASSERT_TRUE(r.rig.stepUntil([&] { return r.onController<ZyPetInfoDetail>() != nullptr; }, 900));
    EXPECT_EQ(r.onController<ZyPetInfoDetail>()->getCard()->getPetConfId(), 32);
}

// The cancel action is the page's only while a check may still fail: the network-error menu's
// cancel clears it and closes the menu, and a page that leaves takes it away.
TEST(ZyActivitySpecial, TheNetworkErrorCancelActionIsSetForACheckAndClearedAfter) {
    WelfareRig r;
    r.placePlayer(0, 0);
    ZyActivitySpecial* page = r.showPage();
    r.confirmCode(page, "LOST");
    ASSERT_EQ(data()->netErrorCancelAction.target, page);
    // The check's answer cannot be read: the retry dialog.
    for (size_t i = r.sentCount(); i-- > 0;)
        if (r.sent(i).action == "cdkey.checkWithSendGift") r.rig.http()->reply(i, 200, "not json");
    r.rig.stepFrames(2);
    ZyBattleMenuLayer* menu = teststore::dialogShowing("Ds320");
    ASSERT_NE(menu, nullptr);
    // Cancel, not retry: the button runs the page's action, which must also clear itself.
    r.tapButton(teststore::buttonCaptioned(menu, "Ds326"));
    r.rig.stepFrames(2);
    EXPECT_EQ(teststore::dialogShowing("Ds320"), nullptr);
    EXPECT_FALSE(data()->netErrorCancelAction.isSet());
    // The data manager keeps its own note that the menu is up, which has to be reset along with
    // the dialog.
    EXPECT_FALSE(data()->isNetWorkErrorDialogShown());

    // Set again, then the page goes: nothing is left for a later menu to call.
    r.confirmCode(page, "AGAIN");
    // Cancelling does not disable the page: a new code starts a new check and sets the action
    // again.
    ASSERT_EQ(data()->netErrorCancelAction.target, page);
    SceneManager::sharedInstance()->goHomeMap(nullptr);
    r.rig.stepFrames(2);
    EXPECT_FALSE(data()->netErrorCancelAction.isSet());
    // The page's callback for the gift code event has to go as well, or a late answer would be
    // handed to a page that has left.
    EXPECT_FALSE(data()->hasCallback(ZyDataManager::kEventGiftCode));
}
