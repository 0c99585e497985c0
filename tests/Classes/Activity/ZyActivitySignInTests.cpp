// The monthly sign-in board: the roles of its cells, their pictures and amounts, the explanation
// of a held cell, and the sign-in that credits the reward and moves the highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../Entry/HomeFixture.h"
#include "Activity/ZyActivitySignIn.h"
#include "Activity/ZyActivitySignInData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyScrollView.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

using testhome::Road;

namespace {
// A calendar of `days` days: coins of 100 x the day, a day of unknown kind at 6 and a pet card
// the handbook does not know at 7.
ZyActivitySignInDataList* calendarOf(int days, int signedDays) {
    Json::Value answer;
    answer["count"] = signedDays;
    for (int d = 1; d <= days; ++d) {
        // The days are keyed by their number as text, from "1" up. JsonCpp orders object keys as
        // strings, so "10" comes before "2"; the tests rely on the board placing a day by its
        // number.
        Json::Value& day = answer["SignInConf"][std::to_string(d)];
        // Two days differ from the rest: 6 has a kind that gives no cell, and 7 is a card with an
        // unknown pet. Tests that press cells must stay clear of both.
        day["Reward_Type"] = d == 6 ? "Gems" : d == 7 ? "PetCard" : "Coins";
        // The amount follows from the day, so a text such as x200 proves that the explanation
        // belongs to day 2 and not to a neighbour.
        day["Num"] = d * 100;
        if (d == 7) day["PetId"].append(777);
    }
    ZyActivitySignInDataList* calendar = ZyActivitySignInDataList::create();
    calendar->loadData(answer);
    return calendar;
}

// A logged-in home with the sign-in board open in the middle of the window. The helpers reach
// cells by their position, counted from 1, and touch them through the rig as a finger would, so
// clipping and touch priorities take part in the tests.
struct BoardRoad : Road {
    ZyActivitySignIn* board = nullptr;
    BoardRoad(int days, int signedDays) {
        Json::Value role;
        // The starting coins: a later test expects 1400 after a reward of 400.
        role["role_coin"] = 1000;
        login(role);
        board = ZyActivitySignIn::create(calendarOf(days, signedDays));
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        board->setPosition(engine::Point(win.width / 2, win.height / 2));
        // The tag 304 is how the last test looks the board up again, to see that closing removed
        // it. Change both together.
        screen0->addChild(board, 20, 304);
        rig.stepFrames(1);
    }
    engine::Node* grid() const { return board->getGrid(); }
    engine::Node* mark(int tag) const { return grid()->getChildByTag(tag); }
    unsigned signedMarks() const {
        // The signed marks are the grid's only children at z 8.
        unsigned n = 0;
        for (engine::Object* o : *grid()->getChildren())
            n += static_cast<engine::Node*>(o)->getZOrder() == 8;
        return n;
    }
    // The cell is used without a null check, so this is only for positions that have one. Days 6
    // and 7 of the calendar have none.
    engine::Point centreOf(unsigned position) const {
        return engine::test::Rig::centerOf(board->getCell(position)->getCurrentImage());
    }
    // Press and lift are separate steps because an explanation lasts only while the finger is
    // down; a test has to look at it between the two.
    void press(unsigned position) { rig.touchDown(0, centreOf(position)); }
    void lift(unsigned position) { rig.touchUp(0, centreOf(position)); }
    // The explanation is a child of the running layer and not of the board, so it is searched for
    // there. Null means that no cell is being explained.
    engine::Node* explanation() const { return running()->getChildByTag(101); }
};
}  // namespace

// Walks the whole month for several signed counts. With 3 days signed, 1 to 3 carry marks, 4 is
// the current cell and 5 the next. With 4 signed the next would be day 6, which has no cell, and
// the role is not passed on to day 8.
TEST(ZyActivitySignIn, CellsAreSignedCurrentOrLaterByTheSignedCount) {
    struct Case {
        int signedDays;
        unsigned current;  // 0: none
        unsigned next;
        unsigned marks;
    };
    // Days 6 and 7 have no picture: their places stay empty.
    const Case cases[] = {{0, 1, 2, 0}, {3, 4, 5, 3}, {4, 5, 0, 4}, {8, 9, 10, 6}, {31, 0, 0, 29}};
    // The marks count signed cells, not signed days: 8 signed days give 6 marks and 31 give 29,
    // because days 6 and 7 have no cell to mark.
    for (const Case& c : cases) {
        BoardRoad road(31, c.signedDays);
        EXPECT_EQ(road.board->getCell(6), nullptr);
        EXPECT_EQ(road.board->getCell(7), nullptr);
        for (unsigned p = 1; p <= 31; ++p) {
            ZyDoubleCallBackButton* cell = road.board->getCell(p);
            if (!cell) continue;
            // A cell that is neither current nor next must have the tag -1, whether it is signed
            // already or still to come.
            const int tag = p == c.current ? ZyActivitySignIn::kCurrentCellTag
                            : p == c.next  ? ZyActivitySignIn::kNextCellTag
                                           : -1;
            EXPECT_EQ(cell->getTag(), tag) << c.signedDays << " at " << p;
            // Corners depend on the grid's height, so the 790 here has to be the height of the
            // 31-day grid; the 30-day grid is lower.
            const engine::Point corner = ZyActivitySignIn::cellCorner(p, 790);
            EXPECT_TRUE(cell->getPosition().equals(corner)) << p;
        }
        engine::Node* highlight = road.mark(ZyActivitySignIn::kHighlightTag);
        // The highlight exists exactly when there is a current cell, so a month signed to its end
        // has none.
        EXPECT_EQ(highlight != nullptr, c.current != 0) << c.signedDays;
        EXPECT_EQ(road.signedMarks(), c.marks) << c.signedDays;
        // The label gives the signed days themselves: it says 8 where only 6 marks are on the
        // grid.
        EXPECT_EQ(road.rig.textOf(road.board->getChildByTag(ZyActivitySignIn::kCountLabelTag)),
                  "Days signed this month: " + std::to_string(c.signedDays));
    }
}

TEST(ZyActivitySignIn, TheShortGridHoldsThirtyDays) {
    BoardRoad road(30, 0);
    // One day fewer than the 31-day month makes the content 110 lower, 680 against 790.
    EXPECT_FLOAT_EQ(road.board->getScrollView()->getContentSize().height, 680);
}

// Checks the geometry of the scrolled grid first, and then with a real touch that a cell lying
// outside the visible part does not react.
TEST(ZyActivitySignIn, TheGridShowsItsTopRowAndTakesTouchesOnlyThere) {
    BoardRoad road(31, 0);
    ZyScrollView* view = road.board->getScrollView();
    EXPECT_FLOAT_EQ(view->getViewSize().height, 350);
    EXPECT_FLOAT_EQ(view->getContentSize().height, 790);  // the long grid for 31 days
    // The offset is -440, which puts the content's top edge at -440 + 790 = 350, level with the
    // top of the view. At offset 0 the view would show the bottom of the grid instead.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 350 - 790);
    // The cells take no touch outside the visible part of the grid.
    const engine::Rect clip = road.board->getClipRect();
    // The board is centred in a window 960 high, at 480, and the visible part begins 215 below
    // that. It therefore spans 265 to 615 in window coordinates.
    EXPECT_FLOAT_EQ(clip.origin.y, 480 - 215);
    EXPECT_FLOAT_EQ(clip.size.height, 350);
    // Day 31 is a later day and would explain itself if it could be touched, as day 5 does in
    // another test. The missing explanation is thus due to the clipping.
    road.press(31);
    EXPECT_EQ(road.explanation(), nullptr);
    road.lift(31);
    // Cells are more urgent than the scroll view, which is more urgent than the board.
    EXPECT_LT(road.board->getCell(2)->getTouchPriority(), view->getRegisteredPriority());
    // A smaller number is the more urgent one, so the order is cell, scroll view, board.
    EXPECT_LT(view->getRegisteredPriority(), ZyActivitySignIn::kBoardPriority);
}

// Coins from 10000 up are cut to whole ten thousands: 25000 / 10000 gives 2 and the rest is
// dropped, while 9999 is written out. The largest int, 2147483647, gives 214748. Other kinds are
// not shortened, so 25000 stones stay x25000.
TEST(ZyActivitySignIn, AmountsAreWholeOrTenThousands) {
    engine::test::Rig rig;
    struct Case {
        int type, amount;
        const char* text;
    };
    const Case cases[] = {
        {kZySignInRewardCoins, 25000, "x2w"},     {kZySignInRewardCoins, 9999, "x9999"},
        {kZySignInRewardCoins, 10000, "x1w"},     {kZySignInRewardCoins, 2147483647, "x214748w"},
        {kZySignInRewardMStone, 25000, "x25000"}, {kZySignInRewardHelpPoint, 20, "x20"}};
    for (const Case& c : cases) {
        ZyActivitySignInData* day = ZyActivitySignInData::create();
        day->setSignInRewardType(c.type);
        // The same number goes into all three amounts, so within a case the reward type alone
        // decides how the text is formed.
        day->setSignInRewardCoinNum(c.amount);
        day->setSignInRewardMStoneNum(c.amount);
        day->setSignInRewardHelpPointNum(c.amount);
        EXPECT_EQ(ZyActivitySignIn::amountText(day), c.text) << c.amount;
    }
}

// With 3 days signed, day 2 is a signed cell, 5 a later one and 4 the current one. The first two
// answer a press with an explanation, the last with a sign-in.
TEST(ZyActivitySignIn, HoldingACellExplainsItsDay) {
    BoardRoad road(31, 3);
    road.press(2);
    engine::Node* shown = road.explanation();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(testhome::showsText(shown, "Day 2 reward"));
    EXPECT_TRUE(testhome::showsText(shown, "x200"));
    EXPECT_TRUE(testhome::showsText(shown, Road::disStr(576)));
    road.rig.touchMove(0, road.centreOf(2) + engine::Point(0, 25));  // moved away: gone
    EXPECT_EQ(road.explanation(), nullptr);
    road.rig.touchUp(0, road.centreOf(2));
    // A later cell explains too; the current one does not.
    road.press(5);
    EXPECT_NE(road.explanation(), nullptr);
    road.lift(5);
    EXPECT_EQ(road.explanation(), nullptr);
    // Remembers how many requests have gone out so far, so that the check below sees just what the
    // press adds.
    const size_t before = road.jobs();
    road.press(4);
    EXPECT_EQ(road.explanation(), nullptr);
    // The finger has not been lifted yet: the request for the current cell leaves on the touch
    // down.
    EXPECT_EQ(road.actionsFrom(before), std::vector<std::string>{"signin.getSignInReward"});
}

// Builds days by hand and calls the explanation callback directly, which allows any number of
// cards without a calendar that holds them. The layout is then read back from the dialog's
// children.
TEST(ZyActivitySignIn, PetCardExplanationsHoldAllTheirHeads) {
    Road road;
    road.login();
    ZyActivitySignIn* board = ZyActivitySignIn::create(calendarOf(5, 0));
    road.screen0->addChild(board);
    struct Case {
        unsigned cards;
        float height;
        unsigned rows;
    };
    // Four heads fit in a row: 8 cards fill two rows in a frame 300 high, and the ninth opens a
    // third row and raises the frame to 400.
    for (const Case& c : {Case{3, 300, 1}, Case{9, 400, 3}, Case{8, 300, 2}}) {
        ZyActivitySignInData* day = ZyActivitySignInData::create();
        day->setKey(12);
        day->setSignInRewardType(kZySignInRewardPetCard);
        for (unsigned i = 0; i < c.cards; ++i) day->getPets()->addObject(ZyPetData::create());
        board->SignInRewardExplainCallback(day);
        // The newest dialog is the last in the list. Its frame is found by type among the children
        // of its inner layer.
        ZyBoard* frame = nullptr;
        for (engine::Object* o :
             *testhome::dialogsOn(road.running()).back()->getInnerLayer()->getChildren())
            if (auto* b = dynamic_cast<ZyBoard*>(o)) frame = b;
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->getBackground()->getContentSize().height, c.height) << c.cards;
        std::vector<float> ys, xs;
        for (engine::Object* o : *frame->getChildren()) {
            auto* head = dynamic_cast<ZySprite*>(o);
            // Heads are told from the frame's other sprites by their scale alone. The exact
            // comparison holds only while the board scales them with the same float value, 0.9f.
            if (!head || head->getScale() != 0.9f) continue;
            xs.push_back(head->getPosition().x);
            // A height is added once, so the list ends with one entry for each row. Heads of one
            // row must share exactly the same y.
            if (std::find(ys.begin(), ys.end(), head->getPosition().y) == ys.end())
                ys.push_back(head->getPosition().y);
        }
        EXPECT_EQ(xs.size(), c.cards);
        EXPECT_EQ(ys.size(), c.rows) << c.cards;
        if (c.cards == 3) {
            // With three heads in one row, the midpoint of the first and the third has to fall on
            // the middle of the frame, at 250.
            EXPECT_FLOAT_EQ((xs[0] + xs[2]) / 2, 250);  // centred
        }
        // The dialog is taken down so that the next case begins without it.
        board->removeSignInRewardExplain(nullptr);
    }
}

// One complete sign-in by touch, then a refused one on the same board. The calendar promises 100
// coins for day 1 but the answer gives 400, which shows that the credit and the later explanation
// follow the answer.
TEST(ZyActivitySignIn, ASignInCreditsMarksAndMovesTheHighlight) {
    BoardRoad road(31, 0);
    road.press(1);
    road.lift(1);
    // The loading layer stands from the request until the answer, whether that answer grants the
    // reward or refuses it.
    EXPECT_TRUE(road.running()->haveLoadingLayer());
    road.reply("signin.getSignInReward",
               R"({"result": true, "RewardType": "Coins", "RewardNum": 400})");
    EXPECT_FALSE(road.running()->haveLoadingLayer());
    // 1000 coins from the login plus the 400 of the answer.
    EXPECT_EQ(road.data->getPlayerData()->getRoleGil(), 1400);
    std::vector<ZyBattleMenuLayer*> dialogs = testhome::dialogsOn(road.running());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(testhome::showsText(dialogs[0], Road::disStr(560)));
    dialogs[0]->removeFromParent();
    EXPECT_EQ(road.rig.textOf(road.board->getChildByTag(ZyActivitySignIn::kCountLabelTag)),
              "Days signed this month: 1");
    road.rig.stepFrames(15);  // the mark fades in
    EXPECT_EQ(road.signedMarks(), 1u);
    // The highlight and the sign-in move on to the next cell.
    EXPECT_EQ(road.board->getCell(1)->getTag(), -1);
    EXPECT_EQ(road.board->getCell(2)->getTag(), ZyActivitySignIn::kCurrentCellTag);
    EXPECT_EQ(road.board->getCell(3)->getTag(), ZyActivitySignIn::kNextCellTag);
    engine::Node* highlight = road.mark(ZyActivitySignIn::kHighlightTag);
    const engine::Point corner = ZyActivitySignIn::cellCorner(2, 790);
    // The highlight stands 16 to the left of the cell's corner and 4 below it, so its position has
    // to be worked out from the new cell's corner after a move.
    EXPECT_TRUE(highlight->getPosition().equals(corner + engine::Point(-16, -4)));
    // The signed cell explains what the answer gave, under its own day number.
    road.press(1);
    ASSERT_NE(road.explanation(), nullptr);
    EXPECT_TRUE(testhome::showsText(road.explanation(), "Day 1 reward"));
    EXPECT_TRUE(testhome::showsText(road.explanation(), "x400"));
    road.lift(1);

    // A second sign-in is the server's to refuse; the board stays as it was.
    road.press(2);
    road.lift(2);
    road.reply("signin.getSignInReward", R"({"result": false, "msg": "already signed in"})");
    EXPECT_FALSE(road.running()->haveLoadingLayer());
    EXPECT_EQ(road.board->getCell(2)->getTag(), ZyActivitySignIn::kCurrentCellTag);
    EXPECT_EQ(road.data->getPlayerData()->getRoleGil(), 1400);
}

TEST(ZyActivitySignIn, CardsOfTheAnswerJoinTheBag) {
    BoardRoad road(31, 0);
    // The bag is counted beforehand, so the check does not depend on what the login put into it.
    const unsigned bag = road.data->getPlayerData()->getPetsBag()->count();
    // The request is made directly, without a touch. Day 1 of the calendar is a coin day, yet the
    // answer brings cards: the kind of reward is taken from the answer.
    road.board->getSignInRewardRequest(nullptr);
    road.reply("signin.getSignInReward", R"({"result": true, "RewardType": "PetCard",
        "RewardPet": [{"pet_id": "51", "pet_conf_id": 158}, {"pet_id": "52", "pet_conf_id": 10030}]})");
    // Both cards of the answer have to arrive, though their pet_id comes as text and their
    // pet_conf_id as a number.
    EXPECT_EQ(road.data->getPlayerData()->getPetsBag()->count(), bag + 2);
}

TEST(ZyActivitySignIn, WithoutACalendarThereIsNoBoardAndTheCloseButtonRemovesIt) {
    BoardRoad road(4, 1);
    EXPECT_EQ(ZyActivitySignIn::create(nullptr), nullptr);
    // Calls the close button's callback itself; no touch is involved.
    road.board->removeZyActivitySignIn(nullptr);
    EXPECT_EQ(road.screen0->getChildByTag(304), nullptr);
}
