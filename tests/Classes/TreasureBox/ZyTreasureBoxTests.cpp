// The summoning box: its boxes and pages, the description that follows the page, the checks and
// dialogs of a press, the answer of a pull (cards, price, ownership, summon, detail, bag check),
// the badge of help-point pulls and the tutorial's summoning steps.
#include "TreasureBox/ZyTreasureBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/Data/ZyRewardData.h"
#include "Global/Data/ZyStonePrices.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyScrollView.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZySummonPetEffect.h"
#include "TreasureBox/ZyTreasureBoxList.h"
#include "TreasureBox/ZyTreasurePull.h"
#include "TreasureBoxRig.h"
#include "engine/scene/ColorLayer.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {
using testbox::TreasureBoxRig;

// A "box.open" answer: `cards` cards of star 3 (the last of star `lastStar`).
std::string openAnswer(int cards, int times, int dropIndex, int lastStar = 3) {
    Json::Value answer;
    answer["result"] = true;
    answer["times"] = times;
    answer["card_drop_index"] = dropIndex;
    // Set to an empty array first, so that an answer of no cards still carries a list and not a
    // missing value.
    answer["pet_info"] = Json::Value(Json::arrayValue);
    // The ids count up from 800 and stay distinct, and the kinds alternate between 31 and 32:
    // three cards are 800, 801 and 802 of kinds 31, 32 and 31. The last one alone takes lastStar.
    for (int i = 0; i < cards; ++i) {
        Json::Value card;
        card["pet_id"] = std::to_string(800 + i);
        card["pet_conf_id"] = i % 2 ? 32 : 31;
        card["pet_start_lev"] = i == cards - 1 ? lastStar : 3;
        answer["pet_info"].append(card);
    }
    return answer.toStyledString();
}

// Turns an answer's text into the bundle that openTreasureBoxSuccess takes, so a test can hand an
// answer to the box without a request. The count and the drop index go in as they stand, including
// a count of 0.
ZyTreasureData* bundleOf(const std::string& answer) {
    Json::Value json = testjson::parse(answer);
    ZyTreasureData* bundle = ZyTreasureData::create();
    bundle->setTimes(json["times"].asInt());
    bundle->setCardDropIndex(json["card_drop_index"].asInt());
    engine::Array* cards = engine::Array::create();
    for (const Json::Value& card : json["pet_info"])
        cards->addObject(ZyCardData::createWithJson(card));
    bundle->setPets(cards);
    return bundle;
}

// Finds a box by its pay type, because the carousel's order (2, 1, then 3) is not the order of the
// types. Null when there is no such box, as for type 3 without an activity text.
ZyTreasureBoxListCellData* boxOf(ZyTreasureBox* box, int payType) {
    for (engine::Object* o : *box->getCarousel()->getBoxes()) {
        auto* data = static_cast<ZyTreasureBoxListCellData*>(o);
        if (data->getPayType() == payType) return data;
    }
    return nullptr;
}

// The first child of the navigation controller that is of the given type, or null. The summon,
// like the card's detail, is put there and not on the box.
template <class T>
T* onController(TreasureBoxRig& r) {
    for (engine::Object* o : *r.navigation()->getChildren())
        if (auto* found = dynamic_cast<T*>(o)) return found;
    return nullptr;
}

// Null once a choice has closed the dialog, which the tests use to see that it is gone.
ZyBattleMenuLayer* payDialog(ZyTreasureBox* box) {
    return dynamic_cast<ZyBattleMenuLayer*>(box->getChildByTag(ZyTreasureBox::kPayDialogTag));
}

float xOf(ZyTreasureBoxList* carousel, unsigned i) {
    return carousel->getTreasureButtonAtIndex(i)->getPosition().x;
}
}  // namespace

TEST(ZyTreasureBox, TheBoxesAndTheDescriptionOfEachPage) {
    struct Case {
        std::string activity;
        std::vector<int> payTypes;
        // The text after a page turn to the left from each page, in turn.
        std::vector<std::string> texts;
    };
    // Each case turns once per box, one turn more than there are pages to go to. The last turn
    // therefore meets the end, and the text of the last box has to stay.
    const Case cases[] = {
        {"", {2, 1}, {"Help text", "Help text"}},
        {"Feast box", {2, 1, 3}, {"Help text", "Feast box", "Feast box"}},
    };
    for (const Case& c : cases) {
        TreasureBoxRig r;
        r.placePlayer(0, 0);
        r.boxTexts(c.activity);
        ZyTreasureBox* box = r.showBox();
        ZyTreasureBoxList* carousel = box->getCarousel();
        std::vector<int> types;
        for (engine::Object* o : *carousel->getBoxes())
            types.push_back(static_cast<ZyTreasureBoxListCellData*>(o)->getPayType());
        EXPECT_EQ(types, c.payTypes);
        EXPECT_EQ(boxOf(box, 2)->getPrice(), g_zyStoneNumToOpenBox);
        EXPECT_EQ(boxOf(box, 1)->getPrice(), 200);
        EXPECT_EQ(box->getDescriptionLabel()->getString(), "Stone text");
        for (const std::string& expected : c.texts) {
            carousel->TreasureGlideLogic(-1);
            EXPECT_EQ(box->getDescriptionLabel()->getString(), expected) << c.activity;
        }
        // The page index runs downwards from 0, so three boxes end at 1 - 3 = -2.
        EXPECT_EQ(carousel->getPageIndex(), 1 - static_cast<int>(c.payTypes.size()));
        // Back to the first page: the magic stones' text again.
        for (size_t i = 0; i < c.payTypes.size(); ++i) carousel->TreasureGlideLogic(1);
        EXPECT_EQ(carousel->getPageIndex(), 0);
        EXPECT_EQ(box->getDescriptionLabel()->getString(), "Stone text");
        // A long text scrolls with its bar; a short one has none.
        EXPECT_FALSE(box->getScrollBar()->getThumb()->isVisible());
        // Seven lines make a content height of 7 * 24 + 72 = 240, more than the view shows, so the
        // bar appears. The offset is then 180 - 240 = -60, which has the text begin at its top.
        box->setStingResettingScrollView("1\n2\n3\n4\n5\n6\n7");
        EXPECT_TRUE(box->getScrollBar()->getThumb()->isVisible());
        EXPECT_EQ(box->getScrollView()->getContentSize().height, 7 * 24 + 72);
        EXPECT_EQ(box->getScrollView()->getContentOffset().y, 180 - (7 * 24 + 72));
    }
}

TEST(ZyTreasureBox, ADragOverAHundredPointsTurnsAPagePastTheEndsByAThird) {
    TreasureBoxRig r;
    r.placePlayer(0, 0);
    r.boxTexts("Feast box");
    ZyTreasureBox* box = r.showBox();
    ZyTreasureBoxList* carousel = box->getCarousel();
    const float w = 640;
    const float y = carousel->getPosition().y;
    struct Case {
        float dx;
        int page;  // the page after the drag
    };
    // The drags run one after another on the same carousel, so each row starts from the page the
    // row before it left, and their order matters: the two drags of -101 lead to -1 and then to
    // -2.
    const Case cases[] = {
        {-100, 0},                         // exactly 100 snaps back
        {-101, -1},                        // one more turns the page
        {-101, -2}, {-300, -2},            // past the last page it stays there
        {150, -1},  {101, 0},   {300, 0},  // past the first page
    };
    for (const Case& c : cases) {
        r.rig.drag(engine::Point(320, y), engine::Point(320 + c.dx, y), 5);
        r.rig.advance(0.3);
        EXPECT_EQ(carousel->getPageIndex(), c.page) << c.dx;
        // Box i rests at (i + page) * 640. On page -1 the three stand at -640, 0 and 640, so the
        // second is the one in view.
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(xOf(carousel, i), (static_cast<float>(i) + c.page) * w) << c.dx;
    }
    // Held past the first page, the row has followed a third of the finger's way.
    r.rig.touchDown(1, engine::Point(300, y));
    r.rig.touchMove(1, engine::Point(330, y));
    r.rig.touchMove(1, engine::Point(450, y));
    // The finger went from 300 to 450, and a third of 150 is 50. The other boxes move by the same
    // amount, which keeps them a page apart.
    EXPECT_FLOAT_EQ(xOf(carousel, 0), 150 / 3);
    EXPECT_FLOAT_EQ(xOf(carousel, 1), 150 / 3 + w);
    r.rig.touchUp(1, engine::Point(450, y));
    r.rig.advance(0.3);
    // 150 points would turn a page elsewhere, but before the first there is none, so the row comes
    // back to 0.
    EXPECT_FLOAT_EQ(xOf(carousel, 0), 0);
    // Outside its band the carousel takes no touch.
    r.rig.drag(engine::Point(320, 300), engine::Point(100, 300), 5);
    r.rig.advance(0.3);
    EXPECT_EQ(carousel->getPageIndex(), 0);
}

TEST(ZyTreasureBox, APressIsCheckedThenAsksHowManyWithTenOnlyForTenTimesThePrice) {
    struct Case {
        int payType;
        int helpPoints, stones;
        int cards, capacity;
        const char* opened;  // the dialog's text
        bool tenEnabled;
    };
    const int g = g_zyStoneNumToOpenBox;
    // One pull of box 1 costs 200, so 2000 help points enable the ten and 1999 leave the single
    // pull alone; 199 pay for neither and open "Ds11". Box 2 has the same edges in stones. Box 3
    // skips the question of how many and goes straight to its confirmation. tenEnabled is read
    // only in the rows that open "Ds483".
    const Case cases[] = {
        {1, 2000, 0, 20, 20, "Ds483", true},  // a bag exactly full may still summon
        {1, 1999, 0, 1, 20, "Ds483", false},  {1, 199, 0, 1, 20, "Ds11", false},
        {1, 2000, 0, 21, 20, "Ds45", false},  // one card too many
        {2, 0, 10 * g, 1, 20, "Ds483", true}, {2, 0, 10 * g - 1, 1, 20, "Ds483", false},
        {2, 0, g - 1, 1, 20, "Ds53", false},  {3, 0, 10 * g, 1, 20, "Ds426 30", false},
        {3, 0, g - 1, 1, 20, "Ds53", false},
    };
    for (const Case& c : cases) {
        TreasureBoxRig r;
        r.placePlayer(c.helpPoints, c.stones, c.cards, c.capacity);
        r.boxTexts("Feast box");
        ZyTreasureBox* box = r.showBox();
        const std::string what = std::to_string(c.payType) + " " + c.opened;
        box->buttonCallback(boxOf(box, c.payType));
        ZyBattleMenuLayer* dialog = teststore::dialogShowing(c.opened);
        // The choice of one or ten hangs on the box itself, so it is looked for there when the
        // search for dialogs by text finds nothing.
        if (!dialog && payDialog(box) && teststore::shows(payDialog(box), c.opened))
            dialog = payDialog(box);
        ASSERT_NE(dialog, nullptr) << what;
        if (std::string(c.opened) != "Ds483") {
            // Refusals and the activity box's question alike must send nothing yet. The one
            // request counted is the "box.getData" that boxTexts made.
            EXPECT_EQ(r.sentCount(), 1u) << what;  // only the box texts
            continue;
        }
        ASSERT_EQ(dialog, payDialog(box)) << what;
        EXPECT_EQ(dialog->getZOrder(), ZyTreasureBox::kDialogZOrder);
        ZyButton* ten = teststore::buttonCaptioned(dialog, "Ds484");
        ASSERT_NE(ten, nullptr);
        // The ten-pull's button is there even when it cannot be paid for; it is disabled and not
        // left out.
        EXPECT_EQ(ten->getButtonState() != kZyButtonStateDisabled, c.tenEnabled) << what;
        EXPECT_NE(teststore::buttonCaptioned(dialog, "Ds485"), nullptr);
    }
}

TEST(ZyTreasureBox, EachPullIsConfirmedAndSentWithItsBoxAndCount) {
    struct Case {
        int payType;
        engine::ObjectSelector choice;  // none: the activity box's confirm straight away
        const char* confirm;
        int times;
    };
    using B = ZyTreasureBox;
    // Converts a handler of the box to the engine's general selector type, so handlers can be kept
    // in the table and called on the box through a pointer to member.
    auto s = [](void (B::*f)(engine::Object*)) {
        return engine::selector<engine::ObjectSelector>(f);
    };
    const Case cases[] = {
        {1, s(&B::onceGacha), "Ds423", 1},
        {1, s(&B::ContinuityGacha), "Ds486", 10},
        {2, s(&B::MagiconceGacha), "Ds424 30", 1},
        {2, s(&B::MagicContinuityGacha), "Ds557 300", 10},
        {3, nullptr, "Ds426 30", 1},
    };
    for (const Case& c : cases) {
        TreasureBoxRig r;
        // These balances cover the dearest pulls, 2000 help points and 300 stones, so no row is
        // stopped by the price check.
        r.placePlayer(5000, 1000);
        r.boxTexts("Feast box");
        ZyTreasureBox* box = r.showBox();
        box->buttonCallback(boxOf(box, c.payType));
        // Calling the handler stands in for pressing one or ten in the pay dialog. It closes that
        // dialog and opens the confirmation, whose text gives the price in stones: 30 for one and
        // 300 for ten.
        if (c.choice) {
            (box->*c.choice)(nullptr);
            EXPECT_EQ(payDialog(box), nullptr);
        }
        ZyBattleMenuLayer* confirm = teststore::dialogShowing(c.confirm);
        ASSERT_NE(confirm, nullptr) << c.confirm;
        r.tapButton(teststore::buttonCaptioned(confirm, "Ds322"));
        r.rig.stepFrames(2);
        // The first request is the box texts and the second the pull. Nothing was sent before the
        // confirmation, or there would be more than two.
        ASSERT_EQ(r.sentCount(), 2u) << c.confirm;
        const actionroad::Sent sent = r.sent(1);
        EXPECT_EQ(sent.action, "box.open");
        EXPECT_EQ(sent.request["pay_type"], c.payType);
        EXPECT_EQ(sent.request["times"], c.times);
        EXPECT_FALSE(sent.request.isMember("step"));
        // The loading layer stays up because the test gives no answer to the request.
        EXPECT_TRUE(r.navigation()->haveLoadingLayer());
    }
}

TEST(ZyTreasureBox, TheAnswerAddsTheCardsAndTakesThePriceUnlessUnpaid) {
    struct Case {
        int payType;
        bool askedTen;
        int times, dropIndex, cards;
        int helpPoints, stones;  // after the answer, from 3000 and 1000
        bool tenPull;
    };
    const int g = g_zyStoneNumToOpenBox;
    // The price comes off per pull: 3000 - 10 * 200 = 1000 help points for a paid ten. With a drop
    // index of 1000 the cards still arrive but the balances do not change.
    const Case cases[] = {
        {1, false, 1, 0, 1, 2800, 1000, false},
        {1, true, 10, 0, 10, 1000, 1000, true},
        {1, true, 10, 1000, 10, 3000, 1000, true},
        {2, false, 1, 0, 1, 3000, 1000 - g, false},
        {2, true, 10, 0, 10, 3000, 1000 - 10 * g, true},
        {2, false, 1, 1000, 1, 3000, 1000, false},
        {3, false, 1, 0, 1, 3000, 1000 - g, false},
        // A count the answer does not give keeps what was asked for.
        {2, true, 0, 0, 10, 3000, 1000 - 10 * g, true},
        // An answer of one pull to a ten-pull's request is a single pull.
        {2, true, 1, 0, 1, 3000, 1000 - g, false},
    };
    for (const Case& c : cases) {
        TreasureBoxRig r;
        ZyPlayerData* player = r.placePlayer(3000, 1000);
        r.boxTexts("Feast box");
        ZyTreasureBox* box = r.showBox();
        box->setCurrentBoxData(boxOf(box, c.payType));
        // The handlers are called for what they note, one pull or ten. That is what the box falls
        // back on when the answer's count is 0.
        if (c.askedTen)
            box->ContinuityGacha(nullptr);
        else
            box->onceGacha(nullptr);
        // The bundle goes straight to the handler of a successful answer, so no confirmation or
        // request is needed. In a ten-pull only the last card has star 5 and the rest have 3, so
        // the star check below fails if the summon goes by the first card.
        box->openTreasureBoxSuccess(bundleOf(openAnswer(c.cards, c.times, c.dropIndex, 5)));
        const std::string what = std::to_string(c.payType) + "/" + std::to_string(c.times) + "/" +
                                 std::to_string(c.dropIndex);
        // The bag starts with one card, so a ten-pull must leave eleven.
        EXPECT_EQ(player->getPetsBag()->count(), 1u + c.cards) << what;
        EXPECT_EQ(player->getRoleHelpPoint(), c.helpPoints) << what;
        EXPECT_EQ(player->getRoleMStone(), c.stones) << what;
        EXPECT_EQ(box->isTengacha(), c.tenPull) << what;
        EXPECT_EQ(box->getHelpPointLabel()->getString(), std::to_string(c.helpPoints));
        EXPECT_EQ(box->getMagicStoneLabel()->getString(), std::to_string(c.stones));
        ZySummonPetEffect* summon = onController<ZySummonPetEffect>(r);
        ASSERT_NE(summon, nullptr) << what;
        EXPECT_EQ(summon->getZOrder(), zytreasure::kSummonZOrder);
        EXPECT_EQ(summon->getStar(), 5);
        EXPECT_EQ(summon->isManyCards(), c.tenPull) << what;
    }
}

// An answer without cards ends the pull: the check is reported, and nothing plays or is taken.
TEST(ZyTreasureBox, AnAnswerWithoutCardsEndsThePullCleanly) {
    TreasureBoxRig r;
    ZyPlayerData* player = r.placePlayer(3000, 1000);
    r.boxTexts("");
    ZyTreasureBox* box = r.showBox();
    box->buttonCallback(boxOf(box, 2));
    box->MagiconceGacha(nullptr);
    box->requestTeasure(nullptr);
    ASSERT_TRUE(r.navigation()->haveLoadingLayer());
    // The count is taken before the answer and compared as a difference, so that the check which
    // the empty list sets off is the one measured.
    const size_t boxes = r.assertBoxes();
    r.reply("box.open", openAnswer(0, 1, 0));
    EXPECT_EQ(r.assertBoxes(), boxes + 1);
    // The loading layer has to go even though the pull failed, or the player would be left behind
    // it with no way on.
    EXPECT_FALSE(r.navigation()->haveLoadingLayer());
    EXPECT_EQ(onController<ZySummonPetEffect>(r), nullptr);
    EXPECT_EQ(player->getRoleMStone(), 1000);
    EXPECT_EQ(player->getPetsBag()->count(), 1u);
}

TEST(ZyTreasureBox, ASinglePullShowsItsCardAndThenTheFullBagOffer) {
    TreasureBoxRig r;
    // The bag is exactly full, so the pull goes out and leaves it one over.
    ZyPlayerData* player = r.placePlayer(3000, 1000, 20, 20);
    // The handbook must hold the entry before the pull, since the answer marks an existing one as
    // owned. openAnswer's first card is of kind 31, so a single pull changes "Puff".
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(
        R"({"version": 1, "pet_conf": [{"pet_conf_id": 31, "pet_name": "Puff", "is_own": "0"},
                                       {"pet_conf_id": 32, "pet_name": "Tuft", "is_own": "0"}]})")));
    ASSERT_NE(ZyPetHandBookHelper::sharedInstance()->getPetHandBook(31), nullptr);
    r.boxTexts("");
    ZyTreasureBox* box = r.showBox();
    box->buttonCallback(boxOf(box, 1));
    ASSERT_NE(payDialog(box), nullptr);
    box->onceGacha(nullptr);
    box->requestTeasure(nullptr);
    r.reply("box.open", openAnswer(1, 1, 0, 4));
    EXPECT_EQ(player->getPetsBag()->count(), 21u);
    // The card drawn reads as owned in the handbook.
    EXPECT_EQ((*ZyPetHandBookHelper::sharedInstance()->getPetHandBook(31))["is_own"], "1");
    // The bag is over its capacity by now, but the offer of room waits until the summon has
    // played, so that it does not cover it.
    EXPECT_EQ(teststore::dialogShowing("Ds45"), nullptr);
    // The summon plays over many frames, so the test steps until the detail appears and gives up
    // after 900.
    ASSERT_TRUE(r.rig.stepUntil([&] { return onController<ZyPetInfoDetail>(r) != nullptr; }, 900));
    ZyPetInfoDetail* detail = onController<ZyPetInfoDetail>(r);
    EXPECT_EQ(detail->getZOrder(), zytreasure::kDetailZOrder);
    EXPECT_EQ(detail->getCard()->getPetConfId(), 31);
    EXPECT_NE(teststore::dialogShowing("Ds45"), nullptr);
}

TEST(ZyTreasureBox, TheBadgeCountsTheHelpPointPullsAndKeepsItsLengthInPlace) {
    TreasureBoxRig r;
    // The picture is only a header that gives a size of 60 by 40, enough for the badge to be built
    // without a real image.
    r.rig.addFile("com_redcircle.png", engine::test::pngHeader(60, 40));
    ZyPlayerData* player = r.placePlayer(199, 0);
    r.boxTexts("");
    ZyTreasureBox* box = r.showBox();
    engine::Node* carousel = box->getCarousel();
    // Looked up anew each time, because an update may keep the badge, replace it or take it away.
    auto badge = [&] { return carousel->getChildByTag(ZyTreasureBox::kBadgeTag); };
    auto count = [&] {
        // The label inside the badge carries the same tag as the badge itself, one level further
        // down.
        auto* label = dynamic_cast<ZyLabel*>(badge()->getChildByTag(ZyTreasureBox::kBadgeTag));
        return label ? label->getString() : std::string();
    };
    // The count is the help points divided by the price of 200, rounded down. 199 gives 0, and
    // then there is no badge at all instead of one that reads 0.
    EXPECT_EQ(badge(), nullptr);
    player->setRoleHelpPoint(400);
    box->updateNotification();
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(count(), "2");
    EXPECT_FLOAT_EQ(badge()->getScaleX(), 0.8f);
    engine::Node* first = badge();
    player->setRoleHelpPoint(1800);
    box->updateNotification();
    EXPECT_EQ(badge(), first);  // one digit to one digit: the same badge
    EXPECT_EQ(count(), "9");
    player->setRoleHelpPoint(2000);
    box->updateNotification();
    // From "9" to "10" the text grows by a digit, so the badge is built again and the old one is
    // not reused.
    EXPECT_NE(badge(), first);
    EXPECT_EQ(count(), "10");
    player->setRoleHelpPoint(0);
    box->updateNotification();
    EXPECT_EQ(badge(), nullptr);
}

TEST(ZyTreasureBox, TheTutorialsSummonGoesThroughItsStepsWithASinglePull) {
    TreasureBoxRig r;
    ZyPlayerData* player = r.placePlayer(0, 1000);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // The step has to be set before the box is shown, because entering the screen is what
    // completes 902.
    tutorial->setCurrentStep(902);
    r.boxTexts("");
    ZyTreasureBox* box = r.showBox();
    auto mask = [&] {
        // The mask is a child of the navigation controller and not of the box, so that it covers
        // the controller's bars as well.
        return dynamic_cast<ZyGuideMaskLayer*>(
            r.navigation()->getChildByTag(ZyTreasureBox::kGuideMaskTag));
    };
    // Entering completes 902; the queued guide shows 903's mask over the box.
    EXPECT_EQ(tutorial->getCurrentStep(), 903);
    ASSERT_NE(mask(), nullptr);
    EXPECT_EQ(mask()->getZOrder(), ZyTreasureBox::kGuideMaskZOrder);

    // The press completes 903 and sends a single pull at once, with the tutorial's step.
    box->buttonCallback(boxOf(box, 2));
    EXPECT_EQ(tutorial->getCurrentStep(), 904);
    EXPECT_EQ(mask(), nullptr);
    EXPECT_EQ(payDialog(box), nullptr);
    // No dialog is confirmed here: the press alone has already sent the request, so the last one
    // on record is the pull.
    ASSERT_EQ(r.sent(r.sentCount() - 1).action, "box.open");
    const Json::Value request = r.sent(r.sentCount() - 1).request;
    EXPECT_EQ(request["times"], 1);
    EXPECT_EQ(request["step"], tutorial->getNetWorkStep());
    r.reply("box.open", openAnswer(1, 1, 0));
    EXPECT_FALSE(box->isTengacha());
    // The tutorial's pull is paid for like any other.
    EXPECT_EQ(player->getRoleMStone(), 1000 - g_zyStoneNumToOpenBox);

    // The detail's dismissal completes 904; 905's mask lets its hole complete the step.
    ASSERT_TRUE(r.rig.stepUntil([&] { return onController<ZyPetInfoDetail>(r) != nullptr; }, 900));
    r.rig.tap(engine::Point(320, 480));
    r.rig.stepFrames(2);
    EXPECT_EQ(onController<ZyPetInfoDetail>(r), nullptr);
    EXPECT_EQ(tutorial->getCurrentStep(), 905);
    ASSERT_NE(mask(), nullptr);
    // The point is x = 320 - 315 + 50 = 55 and y = 50, near the left end of the bottom bar, where
    // step 905 has its hole.
    r.rig.tap(engine::Point(640 / 2 - 315 + 50, 50));
    EXPECT_EQ(tutorial->getCurrentStep(), 1000);
}

// What the guide shows on the box at each step of the tutorial's summon, whatever came before.
TEST(ZyTreasureBox, EachTutorialStepShowsItsOwnGuide) {
    TreasureBoxRig r;
    r.placePlayer(0, 1000);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    tutorial->setCurrentStep(901);
    r.boxTexts("");
    ZyTreasureBox* box = r.showBox();
    struct Step {
        int step;
        bool mask;
        float holeWidth;
    };
    // The order of the rows matters, because they share one box. 904 must take away the mask of
    // 903, the second 903 must replace the narrow hole of 905, and 9999 must leave that last mask
    // as it is, which is why it expects 500 again.
    const Step steps[] = {
        {903, true, 500}, {904, false, 0}, {905, true, 100}, {903, true, 500}, {9999, true, 500},
    };
    for (const Step& s : steps) {
        tutorial->setCurrentStep(s.step);
        box->updateTutorialShow(nullptr);
        auto* mask = dynamic_cast<ZyGuideMaskLayer*>(
            r.navigation()->getChildByTag(ZyTreasureBox::kGuideMaskTag));
        // After the tutorial nothing changes: the last mask stays until its step removes it.
        EXPECT_EQ(mask != nullptr, s.mask) << s.step;
        if (mask) {
            // Asserted before use, since the width is read through this pointer.
            ASSERT_NE(mask->getHoleLayer(), nullptr) << s.step;
            EXPECT_FLOAT_EQ(mask->getHoleLayer()->getContentSize().width, s.holeWidth) << s.step;
        }
    }
}

// A player who taps where the guide points gets through the summon, every tap through the
// dispatcher: 903's hole over the box (behind it the screen's controller claims every touch),
// the detail, then 905's hole, which lies over the bottom bar's home button.
TEST(ZyTreasureBox, TappingInsideEachGuidesHoleTakesThePlayerThroughTheSummon) {
    TreasureBoxRig r;
    r.placePlayer(0, 1000);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    tutorial->setCurrentStep(902);
    r.boxTexts("");
    r.showBox();
    auto mask = [&] {
        return dynamic_cast<ZyGuideMaskLayer*>(
            r.navigation()->getChildByTag(ZyTreasureBox::kGuideMaskTag));
    };
    // The mask is read anew for each call, because 903 and 905 have different holes. There must be
    // a mask when this is called, so the test asserts one before each use.
    auto hole = [&] {
        engine::ColorLayer* layer = mask()->getHoleLayer();
        return engine::Rect(layer->getPosition(), layer->getContentSize());
    };
    auto centre = [](const engine::Rect& box) {
        return engine::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    };
    ASSERT_EQ(tutorial->getCurrentStep(), 903);
    ASSERT_NE(mask(), nullptr);
    // The box texts have already been sent. The count taken here lets the test show that the tap
    // adds exactly one request, the pull.
    const size_t before = r.sentCount();
    // The touch goes through the hole to the box beneath, which takes it as a press: the step
    // completes, the mask goes and the pull is sent with no dialog between.
    r.rig.tap(centre(hole()));
    EXPECT_EQ(tutorial->getCurrentStep(), 904);
    EXPECT_EQ(mask(), nullptr);
    ASSERT_EQ(r.sentCount(), before + 1);
    EXPECT_EQ(r.sent(before).action, "box.open");
    EXPECT_EQ(r.sent(before).request["pay_type"], kZyTreasureBoxPayMStone);
    r.reply("box.open", openAnswer(1, 1, 0));
    ASSERT_TRUE(r.rig.stepUntil([&] { return onController<ZyPetInfoDetail>(r) != nullptr; }, 900));
    r.rig.tap(engine::Point(320, 480));
    r.rig.stepFrames(2);
    ASSERT_EQ(tutorial->getCurrentStep(), 905);
    ASSERT_NE(mask(), nullptr);
    // The hole of 905 is checked against the real home button and not against fixed numbers, so
    // moving the button without the hole fails here.
    ZyButton* home = r.navigation()->getGameMenu()->getButton(kGameMenuHome);
    // Its foot (the picture stands on it), where the rig has no sprite frames to show.
    EXPECT_TRUE(hole().containsPoint(home->getParent()->convertToWorldSpace(home->getPosition())));
    r.rig.tap(centre(hole()));
    EXPECT_EQ(tutorial->getCurrentStep(), 1000);
}
