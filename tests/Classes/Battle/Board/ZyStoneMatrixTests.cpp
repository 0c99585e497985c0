// The stone matrix and its stones: cells and points, the drag through the real touch dispatcher
// on the virtual clock, the countdown, the time stop, the tutorial's locks and the stone cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../UiFixture.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"

namespace {

// Stands in for the controller behind the matrix: it answers questions about types from its own
// model, repeats each swap there and logs the calls in order. The matrix reports a swap but does
// not touch this model, so without the repeat the two would drift apart during a drag.
struct RecordingMatrixObserver : ZyMatrixObserver {
    engine::RefPtr<ZyStoneBoardModel> model = ZyStoneBoardModel::create(nullptr);
    std::vector<std::string> events;
    int StoneMatrix_getStoneType(const ZySearchUnit& c) override {
        return model->getStoneType(c.column, c.row);
    }
    ZyStoneModel* StoneMatrix_getStoneModel(int column, int row) override {
        return model->getStone(column, row);
    }
    void StoneMatrix_swapStone(const ZySearchUnit& a, const ZySearchUnit& b) override {
        model->swapStone(a, b);
        events.push_back("swap " + std::to_string(a.column) + "," + std::to_string(a.row) + ">" +
                         std::to_string(b.column) + "," + std::to_string(b.row));
    }
    void StoneMatrix_finishMovement() override { events.push_back("finish"); }
    void StoneMatrix_finishClearOneChain() override { events.push_back("cleared"); }
    void StoneMatrix_lockMoveError() override { events.push_back("lock error"); }
    // Matches the whole text. Swap lines also carry their cells, so they are counted by prefix in
    // swaps().
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    int swaps() const {
        int n = 0;
        for (const std::string& e : events) n += e.rfind("swap", 0) == 0;
        return n;
    }
};

// Runs a matrix alone in a scene, without a controller. A finish or a lock error is therefore only
// logged: no clear cycle follows, and wrong moves are not put back.
class ZyStoneMatrixTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
        engine::Scene* scene = rig.runScene();
        matrix = ZyStoneMatrix::create(6, 10, 5);
        matrix->setObserver(&seen);
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 6; ++column) {
                // The model and the matrix get the same types, and no two touching cells match.
                // Column 0 of row 7, for example, holds (0 + 14) % 6 = 2.
                int type = (column + 2 * row) % 6;
                seen.model->setStone(column, row, type);
                matrix->addAndShowStone(ZyStone::stoneOfType(type, false), column, row);
            }
        scene->addChild(matrix);
        rig.stepFrames(1);
    }
    // The tests give touch points by cell, using the matrix's own conversion.
    engine::Point centre(int column, int row) const {
        return matrix->convertIndexToPos(column, row);
    }

    engine::test::Rig rig;
    RecordingMatrixObserver seen;
    ZyStoneMatrix* matrix = nullptr;
};

}  // namespace

TEST_F(ZyStoneMatrixTest, CellsAndPointsRoundTrip) {
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 6; ++column) {
            ZySearchUnit back = matrix->convertPosToIndex(centre(column, row));
            EXPECT_TRUE(ComparePoint(back, ZySearchUnitMake(column, row))) << column << "," << row;
        }
    struct Case {
        float x, y;
        // Cells are 102 points wide and rows count down from the top while y goes up, so the row
        // is 9 minus y / 102. At y = 509 that is 9 - 4 = 5, and at 510 it is 4. A column past the
        // right edge gives -1, but the row is still worked out.
        int column, row;
    };
    // Truncating division: a point a little left of the grid still reads column 0.
    const Case cases[] = {{0, 0, 0, 9},      {101.9f, 101.9f, 0, 9}, {102, 102, 1, 8},
                          {611, 509, 5, 5},  {612, 510, -1, 4},      {-5, 50, 0, 9},
                          {-102, 50, -1, 9}, {50, 1019, 0, 0},       {50, 1020, 0, -1}};
    for (const Case& c : cases) {
        ZySearchUnit unit = matrix->getStoneUnit(engine::Point(c.x, c.y));
        EXPECT_EQ(unit.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(unit.row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(ZyStoneMatrixTest, NeighbourWithin52PointsNearestFirstFound) {
    const ZySearchUnit from = ZySearchUnitMake(2, 7);
    const engine::Point c = centre(2, 7);
    const float diagonal = std::sqrt(0.5f);
    struct Case {
        engine::Point point;
        int column, row;
    };
    // The first two points lie on the diagonal toward (3,6), 51 and 52.2 points from its centre,
    // on either side of the limit. The third is 51 points from both (3,6) and (3,7). The last is
    // the start cell's own centre: that cell is never an answer, and its neighbours are at least
    // 102 points away.
    const Case cases[] = {
        {engine::Point(c.x + 102 - 51 * diagonal, c.y + 102 - 51 * diagonal), 3, 6},
        {engine::Point(c.x + 102 - 52.2f * diagonal, c.y + 102 - 52.2f * diagonal), -1, -1},
        {engine::Point(c.x + 102, c.y + 51), 3, 6},  // a tie keeps the first in the scan
        {engine::Point(c.x - 60, c.y), 1, 7},
        {c, -1, -1},
    };
    for (const Case& k : cases) {
        ZySearchUnit found = matrix->collisionTest(k.point, from);
        EXPECT_EQ(found.column, k.column) << k.point.x << "," << k.point.y;
        EXPECT_EQ(found.row, k.row) << k.point.x << "," << k.point.y;
    }
}

TEST_F(ZyStoneMatrixTest, TouchesRefusedWhereNoDragCanStart) {
    rig.touchDown(0, centre(1, 3));  // hidden row
    EXPECT_FALSE(matrix->isDragging());
    rig.touchUp(0, centre(1, 3));
    // The cell has to be emptied before the touch, since a drag needs a stone to pick up.
    matrix->changeStone(ZySearchUnitMake(1, 6), kStoneTypeEmpty);
    rig.touchDown(0, centre(1, 6));  // empty cell
    EXPECT_FALSE(matrix->isDragging());
    rig.touchUp(0, centre(1, 6));
    matrix->setPreventStoneMove(true);
    rig.touchDown(0, centre(2, 6));
    EXPECT_FALSE(matrix->isDragging());
    rig.touchUp(0, centre(2, 6));
    matrix->setPreventStoneMove(false);
    rig.touchDown(0, centre(2, 6));
    EXPECT_TRUE(matrix->isDragging());
    // The picked stone stays in its cell at half opacity, while a separate copy at 1.2 times the
    // size floats above the board.
    EXPECT_EQ(matrix->getStone(2, 6)->getOpacity(), 128);
    EXPECT_EQ(matrix->getFloatingStone()->getScale(), 1.2f);
    // The drag belongs to the finger that began it: another finger can neither swap stones nor end
    // it by lifting.
    rig.touchDown(1, centre(4, 8));  // a second finger during the drag
    rig.touchMove(1, centre(4, 9));
    EXPECT_EQ(seen.swaps(), 0);
    rig.touchUp(1, centre(4, 9));
    // Read while the floating copy is still in use, so the release must raise the count by exactly
    // one.
    unsigned idle =
        ZyStoneFactory::sharedInstance()->idleCount(matrix->getStone(2, 6)->getStoneType());
    rig.touchUp(0, centre(2, 6));
    EXPECT_EQ(seen.count("finish"), 0) << "a press and lift ends no turn";
    EXPECT_EQ(ZyStoneFactory::sharedInstance()->idleCount(matrix->getStone(2, 6)->getStoneType()),
              idle + 1)
        << "the floating copy goes back to the cache";
    EXPECT_EQ(matrix->getStone(2, 6)->getOpacity(), 255);
    EXPECT_EQ(matrix->getFloatingStone(), nullptr);
}

TEST_F(ZyStoneMatrixTest, AFastSwipeSwapsThroughEveryCell) {
    int moved = seen.model->getStoneType(0, 7);
    rig.touchDown(0, centre(0, 7));
    // One move event covers three cells. The stone is taken through the cells between one swap at
    // a time, so the ones it passes shift left instead of being jumped over.
    rig.touchMove(0, centre(3, 7));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"swap 0,7>1,7", "swap 1,7>2,7"}))
        << "caught up to one cell from the finger";
    // Repeating the same point closes the last cell, because the finger is now near enough to the
    // centre of a direct neighbour.
    rig.touchMove(0, centre(3, 7));
    EXPECT_EQ(seen.events.back(), "swap 2,7>3,7");
    EXPECT_EQ(matrix->getSwapCount(), 3);
    EXPECT_EQ(seen.model->getStoneType(3, 7), moved);
    EXPECT_EQ(matrix->getStone(3, 7)->getStoneType(), moved);
    rig.touchUp(0, centre(3, 7));
    EXPECT_EQ(seen.count("finish"), 1);
    rig.advance(0.2);
    EXPECT_EQ(matrix->getStone(0, 7)->getPosition(), centre(0, 7)) << "the swapped stones settle";
}

TEST_F(ZyStoneMatrixTest, CountdownStartsOnTheFirstMoveAndEndsTheTurn) {
    // Set before the drag, because the countdown includes it: 4.5 s + 1.0 s = 5.5 s.
    ZyDataManager::sharedInstance()->getUserSettingData()->setMoveTimeBonus(1.0f);
    rig.touchDown(0, centre(2, 7));
    rig.advance(1.0);
    EXPECT_FALSE(matrix->isCountingDown()) << "not on the touch";
    rig.touchMove(0, centre(3, 7));
    EXPECT_TRUE(matrix->isCountingDown());
    // 5.5 - 2.4 leaves 3.1 s, so the gauge is still hidden. The 0.3 s after it bring the rest down
    // to 2.8 s.
    rig.advance(2.4);
    EXPECT_FALSE(matrix->getCountDown()->isVisible());
    rig.advance(0.3);
    EXPECT_TRUE(matrix->getCountDown()->isVisible()) << "the gauge shows from 3 s left";
    // Exactly one of the two hands shows at a time.
    EXPECT_NE(matrix->getCountDown()->isHand1Visible(), matrix->getCountDown()->isHand2Visible());
    // 5.3 s have passed since the first move, just short of the 5.5 s; the next 0.4 s go past the
    // end.
    rig.advance(2.6);
    EXPECT_EQ(seen.count("finish"), 0);
    rig.advance(0.4);  // the 0.1 s ticks sum to a hair over 0.1 each
    EXPECT_EQ(seen.count("finish"), 1) << "4.5 s and the bonus";
    EXPECT_FALSE(matrix->isDragging());
    // The finger is still down when time runs out. Its later move and lift must neither swap a
    // stone nor end the turn a second time.
    rig.touchMove(0, centre(4, 7));
    rig.touchUp(0, centre(4, 7));
    EXPECT_EQ(seen.count("finish"), 1);
    EXPECT_EQ(seen.swaps(), 1);
}

// The gauge shrinks toward its left end by showing less of its picture, which keeps its size.
TEST(ZyCountDownAnimate, TheBarIsCroppedNotSqueezed) {
    engine::test::Rig rig;
    // The pictures are 200 points wide, and the figures below follow from that: a full bar starts
    // at -100, half the width to the left.
    testui::loadSheet(rig, "countdown", {"countdown_bar.png", "countdown_border.png"}, 200, 20);
    ZyCountDownAnimate* gauge = ZyCountDownAnimate::create();
    engine::ProgressTimer* bar = gauge->getBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), engine::ProgressTimerType::Bar);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_FLOAT_EQ(bar->getPosition().x, -100);  // full, it lies over its frame
    gauge->setProgress(40);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1);
    EXPECT_FLOAT_EQ(bar->getSprite()->getScaleX(), 1);
    // The limits start far outside the picture, so the first corner replaces both.
    float left = 1e9f, right = -1e9f;
    for (const engine::Point& p : bar->shownTriangles()) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FLOAT_EQ(right, 80);  // 40 % of the 200-point picture, from its left end
}

TEST_F(ZyStoneMatrixTest, ATimeStopEndsTheTurnOnceWhenItRunsOut) {
    // While a time stop is set, moves start no countdown and the turn ends with the stop, not with
    // the release. Several drags can therefore fit into one turn.
    matrix->setTimeStop(2.0f);
    rig.touchDown(0, centre(2, 7));
    rig.touchMove(0, centre(3, 7));
    rig.touchUp(0, centre(3, 7));
    EXPECT_EQ(seen.count("finish"), 0) << "releasing does not end the turn";
    EXPECT_FALSE(matrix->isCountingDown());
    rig.advance(2.1);
    EXPECT_EQ(seen.count("finish"), 1);

    // A drag still held when the stop runs out ends with it, once.
    matrix->setTimeStop(1.0f);
    rig.touchDown(0, centre(2, 8));
    rig.touchMove(0, centre(3, 8));
    rig.advance(1.1);
    EXPECT_EQ(seen.count("finish"), 2);
    EXPECT_FALSE(matrix->isDragging());
    // Taken after the turn has ended, so a swap by the finger that is still down would show as a
    // difference.
    int swaps = seen.swaps();
    rig.touchMove(0, centre(4, 8));
    rig.touchUp(0, centre(4, 8));
    EXPECT_EQ(seen.swaps(), swaps) << "no swap under the clear cycle";
    EXPECT_EQ(seen.count("finish"), 2);
}

TEST_F(ZyStoneMatrixTest, TutorialLocksTheStartTheWayAndTheEnd) {
    matrix->lockStoneMove(ZySearchUnitMake(2, 5), ZySearchUnitMake(4, 5));
    rig.touchDown(0, centre(1, 5));
    EXPECT_FALSE(matrix->isDragging()) << "only the start cell";
    rig.touchUp(0, centre(1, 5));
    rig.touchDown(0, centre(2, 5));
    EXPECT_TRUE(matrix->isDragging());
    rig.touchMove(0, centre(2, 6));
    EXPECT_EQ(seen.swaps(), 0) << "off the segment";
    rig.touchMove(0, centre(3, 5));
    // The way from (2,5) to (4,5) is only half done. Lifting here reports a lock error in place of
    // a finish, so no turn ends.
    rig.touchUp(0, centre(3, 5));
    EXPECT_EQ(seen.count("lock error"), 1);
    EXPECT_EQ(seen.count("finish"), 0);

    rig.touchDown(0, centre(3, 5));
    EXPECT_FALSE(matrix->isDragging()) << "the lock stays until it is met";
    rig.touchUp(0, centre(3, 5));
    // A new lock replaces the unmet one. Its two lines share the corner (0,5), so the drag may
    // turn there from row 5 down column 0.
    matrix->lockStoneMove(std::vector<ZySearchLine>{{{2, 5}, {0, 5}}, {{0, 5}, {0, 7}}});
    rig.touchDown(0, centre(2, 5));
    // (1,6) lies right beside (0,6), so without the lock it would be a valid swap. It is refused
    // and the drag goes on from (0,6), which makes four swaps here on top of the one from the
    // first drag.
    for (auto cell : {std::make_pair(1, 5), std::make_pair(0, 5), std::make_pair(0, 6),
                      std::make_pair(1, 6), std::make_pair(0, 7)})
        rig.touchMove(0, centre(cell.first, cell.second));
    rig.touchUp(0, centre(0, 7));
    EXPECT_EQ(seen.count("lock error"), 1);
    EXPECT_EQ(seen.count("finish"), 1);
    EXPECT_EQ(seen.swaps(), 1 + 4) << "(1,6) lies in no line's box";
}

TEST_F(ZyStoneMatrixTest, TutorialArrowsFollowThePathAndGoWhenItIsMet) {
    matrix->lockStoneMove(std::vector<ZySearchLine>{{{2, 5}, {0, 5}}, {{0, 5}, {0, 7}}});
    struct Case {
        int tag;
        float rotation;
    };
    // The first line goes left (body 101), the last down (body 103, head 102), and the turn
    // from left to down takes the first corner picture turned -90.
    const Case cases[] = {{101, 0}, {103, -90}, {102, -90}, {202, -90}};
    for (const Case& c : cases) {
        engine::Node* arrow = matrix->getChildByTag(c.tag);
        ASSERT_NE(arrow, nullptr) << c.tag;
        EXPECT_EQ(arrow->getRotation(), c.rotation) << c.tag;
        EXPECT_FALSE(arrow->isVisible()) << "shown by its own timing";
    }
    EXPECT_EQ(matrix->getChildByTag(100), nullptr) << "only the last line has a head";
    // The arrows appear one after another along the path, so at 0.1 s the first line shows and the
    // second does not.
    rig.advance(0.1);
    EXPECT_TRUE(matrix->getChildByTag(101)->isVisible());
    EXPECT_FALSE(matrix->getChildByTag(103)->isVisible()) << "the second line starts 0.15 s later";
    rig.touchDown(0, centre(2, 5));
    for (auto cell :
         {std::make_pair(1, 5), std::make_pair(0, 5), std::make_pair(0, 6), std::make_pair(0, 7)})
        rig.touchMove(0, centre(cell.first, cell.second));
    rig.touchUp(0, centre(0, 7));
    // Meeting the lock removes the bodies, the head and the corner together.
    for (int tag : {101, 102, 103, 202}) EXPECT_EQ(matrix->getChildByTag(tag), nullptr) << tag;

    // A path of one line is both first and last, so this time the head carries tag 100.
    matrix->lockStoneMove(ZySearchUnitMake(5, 5), ZySearchUnitMake(3, 5));
    ASSERT_NE(matrix->getChildByTag(100), nullptr);
    EXPECT_EQ(matrix->getChildByTag(101)->getRotation(), 0) << "left";
}

// A stone's highlight is the battle sheet's own glow, over the stone at 1.6 times its size.
TEST(ZyStone, TheHighlightIsItsOwnPictureOverTheStone) {
    engine::test::Rig rig;
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("battle_UI.plist");
    engine::SpriteFrame* glow = frames->spriteFrameByName("stone_highlight.png");
    ASSERT_NE(glow, nullptr);
    // Goes through the kinds from heart to dark: each has the glow as a sprite of its own, while
    // the stone's picture stays a different frame.
    for (int type = kStoneTypeHeart; type <= kStoneTypeDark; ++type) {
        engine::RefPtr<ZyStone> stone = ZyStone::stoneOfType(type, false);
        engine::Sprite* highlight = stone->getHighlight();
        EXPECT_TRUE(highlight->isFrameDisplayed(glow)) << type;
        EXPECT_FALSE(stone->getImage()->isFrameDisplayed(glow)) << type;
        EXPECT_FLOAT_EQ(highlight->getScaleX(), 1.6f);
        EXPECT_EQ(highlight->getZOrder(), 5);
    }
}

TEST_F(ZyStoneMatrixTest, StoneCacheAndPlusMarks) {
    ZyStoneFactory* factory = ZyStoneFactory::sharedInstance();
    // The factory is shared and may already hold idle stones, so the checks compare with this
    // count.
    unsigned idle = factory->idleCount(kStoneTypeFire);
    engine::RefPtr<ZyStone> plus = ZyStone::stoneOfType(kStoneTypeFire, true);
    EXPECT_TRUE(plus->isPlus());
    EXPECT_EQ(factory->idleCount(kStoneTypeFire), idle) << "plus stones are always fresh";
    // Clearing takes the mark off before the stone joins the idle ones, so it can be handed out
    // again as a plain stone.
    plus->clearStone();
    EXPECT_FALSE(plus->isPlus());
    EXPECT_EQ(plus->getPlusMark(), nullptr);
    EXPECT_EQ(factory->idleCount(kStoneTypeFire), idle + 1);

    engine::RefPtr<ZyStone> heart = ZyStone::stoneOfType(kStoneTypeHeart, false);
    // The plus state is set all the same; only the action on the picture is missing.
    heart->markPlus();  // hearts have no blink
    EXPECT_TRUE(heart->isPlus());
    EXPECT_EQ(heart->getImage()->numberOfRunningActions(), 0u);

    // An invalid type gives null and one message box. The count is checked again further down,
    // where the matrix meets bad types without raising another.
    EXPECT_EQ(ZyStone::stoneOfType(-1, false), nullptr);
    EXPECT_EQ(rig.messageBoxes().size(), 1u);
    // The kind no chain matches shows, never enters the cache, and can be picked up.
    matrix->changeStone(ZySearchUnitMake(0, 9), -3);
    ASSERT_NE(matrix->getStone(0, 9), nullptr);
    EXPECT_EQ(matrix->getStone(0, 9)->getStoneType(), -3);
    rig.touchDown(0, centre(0, 9));
    EXPECT_TRUE(matrix->isDragging());
    rig.touchUp(0, centre(0, 9));
    rig.advance(0.6);
    // The old stone goes and no new one takes its place; the cell is checked once the change has
    // had 0.6 s to finish.
    matrix->changeStone(ZySearchUnitMake(0, 9), -2);
    rig.advance(0.6);
    EXPECT_EQ(matrix->getStone(0, 9), nullptr) << "a value naming no kind leaves the cell empty";
    // The model's callback may also name no kind, and the cell must then stay empty.
    matrix->StoneBoardModel_generateNewStone(0, 9, -1);
    EXPECT_EQ(matrix->getStone(0, 9), nullptr);
    EXPECT_EQ(rig.messageBoxes().size(), 1u);

    matrix->markPlus(ZySearchUnitMake(1, 8));
    // The pointer is kept because the cell lets go of the stone as soon as the chain is cleared,
    // and the last check needs that same stone.
    ZyStone* marked = matrix->getStone(1, 8);
    ASSERT_TRUE(marked->isPlus());
    engine::Array* chains = engine::Array::create();
    ZyStoneChain* chain = ZyStoneChain::create();
    // The cells hold types 5, 0 and 1. The matrix takes the chain as given and does not compare
    // the stones.
    chain->appenChain({{1, 8}, {2, 8}, {3, 8}});
    chains->addObject(chain);
    matrix->lightningChain(chains);
    EXPECT_TRUE(matrix->getStone(2, 8)->isHighlighted());
    EXPECT_FALSE(matrix->getStone(4, 8)->isHighlighted());
    EXPECT_FALSE(matrix->getStone(2, 9)->isHighlighted()) << "the walk stops at the empty cell";
    // The cells are empty at once, but the observer hears of it only after the 0.38 s: not yet at
    // 0.3 s, and exactly once by 0.4 s.
    matrix->clearChain(chain);
    EXPECT_EQ(matrix->getStone(1, 8), nullptr);
    rig.advance(0.3);
    EXPECT_EQ(seen.count("cleared"), 0);
    rig.advance(0.1);
    EXPECT_EQ(seen.count("cleared"), 1) << "0.38 s after the clear";
    rig.advance(0.5);
    EXPECT_FALSE(marked->isPlus()) << "a cleared stone comes back without its mark";
}
