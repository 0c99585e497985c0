// The board's clear cycle on the virtual clock: chains, drops, cascades, combo sounds and labels,
// the observer's calls, board skills and the tutorial's lock error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../Model/BattleFixtures.h"
#include "Battle/Board/ZyStoneBoardController.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

namespace {

// Turns the observer's calls into lines of text, so a test can compare a whole clear cycle, order
// included, with a list of strings. A chain line carries the type, the number of stones, the plus
// value and the duration cut to three characters: type 1, three stones, no plus and 0.5 s give
// "chain 1 x3 +0 0.5". The rig must be set before the first chain is cleared, because at() reads
// the frame number through it.
struct RecordingControllerObserver : ZyStoneBoardControllerObserver {
    engine::test::Rig* rig = nullptr;
    std::vector<std::string> events;
    std::vector<double> chainTimes;
    // Called inside the string that clearOneChain builds: it adds no text and stores the time
    // instead, in seconds at 60 frames each. chainTimes therefore gains one entry for each chain
    // line, in the same order.
    std::string at() {
        chainTimes.push_back(static_cast<double>(rig->frame()) / 60.0);
        return "";
    }
    void StoneBoardController_beginClear() override { events.push_back("begin"); }
    void StoneBoardController_clearOneChain(const std::vector<engine::Point>& centres, int plus,
                                            int type, float duration) override {
        events.push_back("chain " + std::to_string(type) + " x" + std::to_string(centres.size()) +
                         " +" + std::to_string(plus) + " " + std::to_string(duration).substr(0, 3) +
                         at());
    }
    void StoneBoardController_calculateOneCombo(float) override { events.push_back("combo"); }
    void StoneBoardController_finishClear(float) override { events.push_back("finish"); }
};

// Runs a controller with its model and view in a scene on the rig's virtual clock, while the tests
// call the StoneBoardView_ methods directly in place of a drag. Timed steps wait for the rig to
// advance, so a check placed right after a call sees the board before any animation has moved on.
class ZyStoneBoardControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
        scene = rig.runScene();
        seen.rig = &rig;
        controller = ZyStoneBoardController::create();
        controller->setObserver(&seen);
        scene->addChild(controller);
        scene->addChild(controller->getView());
        rig.stepFrames(1);
    }
    // Sets the whole board, model and sprites; '.' keeps the background (column + 2 row) % 6.
    void setBoard(const std::vector<std::string>& rows) {
        ZyStoneBoardModel* model = controller->getModel();
        for (int row = 0; row < kBoardRows; ++row)
            for (int column = 0; column < kBoardColumns; ++column) {
                char c = rows[row][column];
                // The background holds no run: neighbours in a row differ by 1 and neighbours in a
                // column by 2, modulo 6, so no two touching cells match. Column 3 of row 8 gives
                // (3 + 16) % 6 = 1. A run on a fresh board therefore needs at least one digit
                // written by the test.
                int type = c == '.' ? (column + 2 * row) % 6 : c - '0';
                model->setStone(column, row, type);
                // The matrix is set cell by cell beside the model, so types and sprites agree
                // before a test acts. The 0.6 s after the loops give the sprite changes time to
                // play out.
                controller->getBoardView()->getMatrix()->changeStone(ZySearchUnitMake(column, row),
                                                                     type);
            }
        rig.advance(0.6);
    }
    // The sound effects played, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> names;
        for (const engine::AudioEvent& e :
             rig.audio()->eventsOf(engine::AudioEventKind::PlayEffect))
            names.push_back(e.file);
        return names;
    }
    // A running total since the rig started, not since the last call, so a later check in the same
    // test has to include the sounds already counted.
    int played(const std::string& file) const {
        std::vector<std::string> all = effects();
        return static_cast<int>(std::count(all.begin(), all.end(), file));
    }

    engine::test::Rig rig;
    engine::Scene* scene = nullptr;
    RecordingControllerObserver seen;
    ZyStoneBoardController* controller = nullptr;
};

}  // namespace

TEST_F(ZyStoneBoardControllerTest, TwoChainsAndACascade) {
    // Fire down column 0 and water along row 9; the fall brings the heart of row 4 beside the two
    // of row 7.
    setBoard({"......", "......", "......", "......", "0.....", "......", "......", "100...",
              "1.....", "1.5222"});
    // Only the two written runs exist at the start, so a third chain can come only from the fall.
    ASSERT_EQ(controller->getModel()->findAllChains(false)->count(), 2u);
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    // The helper is a shared instance and may already hold records, so the test compares the
    // growth and not the count itself.
    int records = snapshot->getStoneMatrixRecordCount();
    controller->StoneBoardView_finishMovement();
    EXPECT_TRUE(controller->isClearing());
    // Counted from the first chain, the second starts at 0.38 s and the cascade at about 1.16 s,
    // so both labels are up by now. The first chain of a cycle gets no label; the later ones show
    // 25% for each chain before them: (2 - 1) * 25 = 25 and (3 - 1) * 25 = 50.
    rig.advance(1.5);
    ZyStoneBoardView* view = controller->getBoardView();
    ASSERT_EQ(view->getComboLabels()->count(), 2u);
    EXPECT_EQ(rig.textOf(view->getComboLabels()->objectAtIndexAs<engine::Node>(0)),
              "Combo2\n   +25%");
    EXPECT_EQ(rig.textOf(view->getComboLabels()->objectAtIndexAs<engine::Node>(1)),
              "Combo3\n   +50%");
    rig.advance(2.0);
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"begin", "chain 1 x3 +0 0.5", "chain 2 x3 +0 0.5",
                                        "chain 0 x3 +0 0.5", "combo", "combo", "finish"}));
    ASSERT_EQ(seen.chainTimes.size(), 3u);
    // Times are whole frames of about 0.017 s, so the tolerance allows a slip of one frame.
    EXPECT_NEAR(seen.chainTimes[1] - seen.chainTimes[0], 0.38, 0.02);
    // All chains done at 0.76, the fall's 0.4 s wait, then the cascade.
    EXPECT_NEAR(seen.chainTimes[2] - seen.chainTimes[0], 0.76 + 0.4, 0.04);
    std::vector<std::string> combos;
    for (const std::string& f : effects())
        if (f.rfind("Combo", 0) == 0) combos.push_back(f);
    EXPECT_EQ(combos, (std::vector<std::string>{"Combo1.wav", "Combo2.wav", "Combo3.wav"}));
    EXPECT_EQ(played("NumJump.wav"), 2);
    EXPECT_EQ(controller->getComboCount(), 3);
    EXPECT_EQ(view->getLastComboCount(), 3);
    EXPECT_TRUE(view->isBoardDark());
    EXPECT_TRUE(view->getChildByTag(ZyStoneBoardView::kDarkCoverTag) != nullptr);
    // The cascade belongs to the same cycle: two rounds of clearing add a single record.
    EXPECT_EQ(snapshot->getStoneMatrixRecordCount(), records + 1);
    EXPECT_FALSE(controller->isClearing());
    // The board stays dark after the cycle has finished, until this call lights it again.
    controller->setStoneBoardReady();
    EXPECT_FALSE(view->isBoardDark());
}

TEST_F(ZyStoneBoardControllerTest, ComboSoundsRunOneToFourteen) {
    // The number wraps after 14 and never becomes 0: (15 - 1) % 14 + 1 = 1 and (28 - 1) % 14 + 1 =
    // 14. A plain remainder would give 0 for both 14 and 28.
    for (int combo : {1, 13, 14, 15, 28}) controller->playClearSoundEffect(combo);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Combo1.wav", "Combo13.wav", "Combo14.wav",
                                                   "Combo1.wav", "Combo14.wav"}));
}

TEST_F(ZyStoneBoardControllerTest, OneChainOrNoneStillBeginsAndFinishes) {
    setBoard({"......", "......", "......", "......", "......", "......", "......", "......",
              "......", "111..."});
    controller->StoneBoardView_finishMovement();
    rig.advance(1.0);
    EXPECT_TRUE(controller->getBoardView()->getComboLabels()->count() == 0);
    rig.advance(2.0);
    ASSERT_GE(seen.events.size(), 3u);
    EXPECT_EQ(seen.events.front(), "begin");
    EXPECT_EQ(seen.events.back(), "finish");
    EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "combo"), 0);

    seen.events.clear();
    setBoard(std::vector<std::string>(10, "......"));
    // With no chain to clear, finish follows begin within 0.2 s, and no chain or combo call comes
    // between them.
    controller->StoneBoardView_finishMovement();
    rig.advance(0.2);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"begin", "finish"}));
}

TEST_F(ZyStoneBoardControllerTest, AMoveEndDuringTheCycleStartsNothing) {
    setBoard({"......", "......", "......", "......", "......", "......", "......", "......",
              "......", "111..."});
    controller->StoneBoardView_finishMovement();
    // The run lies in row 9, so this is the stone right above it. It is still in its cell, which
    // shows that nothing has fallen when the second call arrives.
    EXPECT_TRUE(controller->getBoardView()->getMatrix()->getStone(0, 8) != nullptr);
    controller->StoneBoardView_finishMovement();  // a time stop's end racing the release
    rig.advance(3.0);
    EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "begin"), 1);
    EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "finish"), 1);
}

TEST_F(ZyStoneBoardControllerTest, ComboLabelsShowTheMultipliersInForce) {
    engine::RefPtr<ZySkillEffects> effects = ZySkillEffects::create();
    engine::RefPtr<ZyAttackForceModel> team = ZyAttackForceModel::create();
    engine::RefPtr<battletest::FakeEffect> combo = battletest::FakeEffect::create(43);
    // With these values the multiplier line is absent at 2 combos, reads x1.50 at 3 and x2.50 at
    // 5, which comes to 0.5 for each combo in between. The percentage line does not depend on the
    // effect.
    combo->value = 3.0f;
    combo->value2 = 6.0f;
    combo->comboMulti = 1.5f;
    effects->addSkillEffect(combo);
    EXPECT_EQ(ZyStoneBoardView::comboText(2, effects, team), "Combo2\n   +25%");
    EXPECT_EQ(ZyStoneBoardView::comboText(3, effects, team), "Combo3\n   +50%\n    x1.50");
    EXPECT_EQ(ZyStoneBoardView::comboText(5, effects, team), "Combo5\n   +100%\n    x2.50");
    // Null effects are accepted and simply leave the multiplier line out.
    EXPECT_EQ(ZyStoneBoardView::comboText(3, nullptr, team), "Combo3\n   +50%");
}

TEST_F(ZyStoneBoardControllerTest, ReadySoundOnlyWhenMoreChainsShow) {
    setBoard({"......", "......", "......", "......", "......", "......", "......", "......",
              "11.0..", "0.4..."});
    // Both cells hold hearts: (2,8) is background, (2 + 16) % 6 = 0, and (3,8) is written as 0.
    // The swap leaves the types as they were.
    controller->StoneBoardView_swapStone(ZySearchUnitMake(3, 8), ZySearchUnitMake(2, 8));  // no run
    EXPECT_EQ(played("StoneReady.wav"), 0);
    controller->StoneBoardView_swapStone(ZySearchUnitMake(2, 8), ZySearchUnitMake(2, 9));
    EXPECT_EQ(played("StoneReady.wav"), 0) << "(2,8) now holds the light stone";
    // Undoes the swap before, so that (2,8) holds a heart again. The next swap then trades it for
    // the heart of (0,9), which again changes no type.
    controller->StoneBoardView_swapStone(ZySearchUnitMake(2, 8), ZySearchUnitMake(2, 9));
    controller->StoneBoardView_swapStone(ZySearchUnitMake(0, 9), ZySearchUnitMake(2, 8));
    EXPECT_EQ(controller->getReadyChainCount(), 0);
    setBoard({"......", "......", "......", "......", "......", "......", "......", "......",
              "11.3..", "341..."});
    // Brings the fire stone of (2,9) up beside the two in row 8, which makes a run of three in
    // columns 0 to 2.
    controller->StoneBoardView_swapStone(ZySearchUnitMake(2, 8), ZySearchUnitMake(2, 9));
    EXPECT_EQ(controller->getReadyChainCount(), 1);
    EXPECT_EQ(played("StoneReady.wav"), 1);
    // This stone took no part in the swap: the highlight covers the whole run and not just the
    // stones that moved.
    EXPECT_TRUE(controller->getBoardView()->getMatrix()->getStone(0, 8)->isHighlighted());
    // Trades types 2 and 3. That puts a second 3 beside the one in (3,8), but two are no run, so
    // the count stays at 1.
    controller->StoneBoardView_swapStone(ZySearchUnitMake(4, 8), ZySearchUnitMake(5, 8));
    EXPECT_EQ(played("StoneReady.wav"), 1) << "the same count plays nothing";
}

TEST_F(ZyStoneBoardControllerTest, BoardChangesByKind) {
    struct Case {
        int from, to;
        int changedTo;  // -1: drawn
    };
    const Case cases[] = {{kStoneTypeFire, kStoneTypeHeart, kStoneTypeHeart},
                          {kStoneTypeAll, kStoneTypeLight, kStoneTypeLight},
                          {kStoneTypeWater, kStoneTypeEmpty, -1}};
    for (const Case& c : cases) {
        setBoard(std::vector<std::string>(10, "......"));
        ZyStoneBoardModel* model = controller->getModel();
        // Taken before the change, because afterwards the old type no longer picks these cells
        // out. Each background row holds the six types once, so a single type gives five cells in
        // the visible rows.
        std::vector<ZySearchUnit> before = model->findStones(c.from, false);
        controller->changeStoneBoard(c.from, c.to);
        for (const ZySearchUnit& cell : before) {
            int type = model->getStoneType(cell.column, cell.row);
            if (c.changedTo >= 0) {
                EXPECT_EQ(type, c.changedTo) << c.from << ">" << c.to;
            }
            // Covers the drawn case too, where the new type is random and only has to be a real
            // one.
            EXPECT_GE(type, 0);
        }
        // Six columns by five visible rows: no cell may be left empty by the change.
        EXPECT_EQ(model->findStones(kStoneTypeAll, false).size(), 30u);
        // Neither a change to a fixed type nor a redraw of one type raises this flag; a redraw of
        // the whole board does.
        EXPECT_FALSE(controller->isBoardRefresh());
    }
    EXPECT_TRUE(controller->haveStone(kStoneTypeLight) || controller->haveStone(kStoneTypeHeart));
    // The hearts are looked up again after the marking, so any that the water redraw produced are
    // checked as well.
    controller->markStonePlus(kStoneTypeHeart);
    for (const ZySearchUnit& cell : controller->getModel()->findStones(kStoneTypeHeart, false))
        EXPECT_TRUE(
            controller->getBoardView()->getMatrix()->getStone(cell.column, cell.row)->isPlus());
}

TEST_F(ZyStoneBoardControllerTest, ATargetNamingNoKindChangesNothing) {
    setBoard(std::vector<std::string>(10, "......"));
    ZyStoneBoardModel* model = controller->getModel();
    ZyStoneBoardSnapshot before;
    model->copyStoneBoard(before);
    for (int to : {-2, -5, 9, 100}) controller->changeStoneBoard(kStoneTypeFire, to);
    rig.advance(0.6);
    ZyStoneMatrix* matrix = controller->getBoardView()->getMatrix();
    for (int row = kBoardFirstVisibleRow; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            // The snapshot is indexed by row first, while the model takes the column first.
            EXPECT_EQ(model->getStoneType(column, row), before[row][column]);
            ASSERT_NE(matrix->getStone(column, row), nullptr);
        }
    // The kind no chain matches is a target the skills use.
    controller->changeStoneBoard(kStoneTypeFire, kStoneTypeUnmatched);
    EXPECT_TRUE(model->findStones(kStoneTypeFire, false).empty());
}

// Odds that add up to half leave every other draw beyond the last band.
TEST_F(ZyStoneBoardControllerTest, ARedrawLeavesNoCellEmptyWhenTheRatesFallShort) {
    ZyDungeonData* dungeon = ZyDungeonData::create();
    ZyStoneRates half;
    half.fire = half.water = 0.25f;
    dungeon->setStoneRates(half);
    // Must be in place before the redraws below, which draw their stones by these rates.
    ZyDataManager::sharedInstance()->setDungeonData(dungeon);
    setBoard(std::vector<std::string>(10, "......"));
    // A fixed seed makes the random draws repeat from run to run.
    srand48(7);
    controller->changeStoneBoard(kStoneTypeHeart, kStoneTypeEmpty);
    controller->changeStoneBoard(kStoneTypeAll, kStoneTypeEmpty);
    // Long enough for the full redraw to clear the chains it happens to make and to refill the
    // board before the cells are checked.
    rig.advance(8.0);
    ZyStoneMatrix* matrix = controller->getBoardView()->getMatrix();
    for (int row = kBoardFirstVisibleRow; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            EXPECT_NE(controller->getModel()->getStoneType(column, row), kStoneTypeEmpty);
            EXPECT_NE(matrix->getStone(column, row), nullptr);
        }
}

TEST_F(ZyStoneBoardControllerTest, AFullRedrawClearsItselfWithTheBoardBlocked) {
    // The seeds decide whether the new board holds chains, and the checks follow whichever outcome
    // each one gives.
    for (long seed : {3L, 4L, 5L, 6L}) {
        setBoard(std::vector<std::string>(10, "......"));
        seen.events.clear();
        // The same controller serves all the seeds, so the flag and the search count of the last
        // round are reset first.
        controller->setBoardRefresh(false);
        controller->setRefreshSearchCount(0);
        srand48(seed);
        controller->changeStoneBoard(kStoneTypeAll, kStoneTypeEmpty);
        bool heldChains = controller->getModel()->findAllChains(false)->count() > 0;
        EXPECT_TRUE(controller->isBoardRefresh());
        EXPECT_TRUE(controller->isClearing());
        rig.advance(0.4);
        EXPECT_TRUE(seen.events.empty());
        rig.advance(6.0);
        // A board without chains needs one search. When chains were found, the board is searched
        // again after they clear, so the count goes above 1.
        EXPECT_EQ(controller->getRefreshSearchCount() > 1, heldChains) << seed;
        ASSERT_FALSE(seen.events.empty());
        EXPECT_EQ(seen.events.back(), "finish");
        // Clearing that follows a redraw reports its end but never a beginning, unlike the cycle
        // after a move.
        EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "begin"), 0);
        EXPECT_FALSE(controller->isClearing());
    }
}

TEST_F(ZyStoneBoardControllerTest, ALockErrorPutsTheVisibleBoardBack) {
    setBoard(std::vector<std::string>(10, "......"));
    ZyStoneBoardModel* model = controller->getModel();
    ZyStoneBoardSnapshot before;
    model->copyStoneBoard(before);
    controller->lockStoneMove(ZySearchUnitMake(2, 5), ZySearchUnitMake(4, 5));
    // These swaps change the model alone and come after the lock, so the board to return to is the
    // one from before them. The second swap lies far from the locked segment, which shows that the
    // whole visible board is put back.
    model->swapStone(ZySearchUnitMake(2, 5), ZySearchUnitMake(2, 6));
    model->swapStone(ZySearchUnitMake(0, 9), ZySearchUnitMake(5, 9));
    controller->StoneBoardView_lockMoveError();
    rig.advance(0.6);
    ZyStoneMatrix* matrix = controller->getBoardView()->getMatrix();
    for (int row = 5; row < 10; ++row)
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(model->getStoneType(column, row), before[row][column]);
            EXPECT_EQ(matrix->getStone(column, row)->getStoneType(), before[row][column]);
        }
}

TEST_F(ZyStoneBoardControllerTest, AWrongTutorialMoveForgetsTheChainsItShowed) {
    setBoard({"......", "......", "......", "......", "......", "......", "......", "......",
              "11.3..", "341..."});
    controller->lockStoneMove(ZySearchUnitMake(3, 8), ZySearchUnitMake(5, 8));
    controller->StoneBoardView_swapStone(ZySearchUnitMake(2, 8), ZySearchUnitMake(2, 9));
    EXPECT_EQ(controller->getReadyChainCount(), 1);
    controller->StoneBoardView_lockMoveError();
    rig.advance(0.6);
    // If the count stayed at 1, the same swap would show one chain again, count as no increase and
    // play nothing.
    EXPECT_EQ(controller->getReadyChainCount(), 0);
    controller->StoneBoardView_swapStone(ZySearchUnitMake(2, 8), ZySearchUnitMake(2, 9));
    EXPECT_EQ(played("StoneReady.wav"), 2) << "the chain shows again on the board put back";
}

TEST_F(ZyStoneBoardControllerTest, ATintReachesTheVisibleStonesAndTheFrame) {
    const engine::Color3 grey(98, 98, 98);
    controller->runAction(engine::TintTo::create(0.2f, grey.r, grey.g, grey.b));
    controller->runAction(engine::FadeOut::create(0.2f));
    rig.advance(0.3);
    ZyStoneBoardView* view = controller->getBoardView();
    ZyStoneMatrix* matrix = view->getMatrix();
    EXPECT_EQ(matrix->getStone(3, 7)->getColor(), grey);
    // Row 2 is above the visible rows, so the tint passes it by.
    EXPECT_EQ(matrix->getStone(3, 2)->getColor(), engine::Color3(255, 255, 255)) << "hidden row";
    auto* frame =
        dynamic_cast<engine::Colorable*>(view->getChildByTag(ZyStoneBoardView::kFrameTag));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getColor(), grey);
    // The fade has run its full 0.2 s, yet neither the controller nor the stone has lost any
    // opacity.
    EXPECT_EQ(controller->getOpacity(), 255);
    EXPECT_EQ(matrix->getStone(3, 7)->getOpacity(), 255) << "opacity changes are ignored";
}
