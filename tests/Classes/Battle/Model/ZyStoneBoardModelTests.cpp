// The stone board: the chain finder, the fall and refill, the draws and the board record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Battle/Model/ZyStoneBoardModel.h"
#include "BattleFixtures.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "engine/test/Rig.h"

using namespace battletest;

namespace {

// Rows of six characters: '0'..'8' kinds, '.' empty, 'x' the kind no draw makes (-3).
ZyStoneBoardModel* boardOn(ZyDungeonData* dungeon, const std::vector<std::string>& rows) {
    // Needs kBoardRows strings of at least kBoardColumns characters, since the indexing is
    // unchecked. The text is read row first, while setStone takes the column first.
    ZyStoneBoardModel* board = ZyStoneBoardModel::create(dungeon);
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            char c = rows[row][column];
            board->setStone(column, row, c == '.' ? -1 : c == 'x' ? -3 : c - '0');
        }
    return board;
}

// The visible rows under five empty hidden rows.
std::vector<std::string> visible(const std::vector<std::string>& rows) {
    // Takes at most kBoardRows rows, as the subtraction is unsigned. Five rows get five empty ones
    // above them, so the first string given becomes row 5 of the board.
    std::vector<std::string> all(kBoardRows - rows.size(), "......");
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

// Writes cells as "column,row" with spaces between, such as "0,5 1,5 2,5", so that whole lines
// compare as strings and a failure prints readably.
std::string cellsText(const std::vector<ZySearchUnit>& cells) {
    std::string text;
    for (const ZySearchUnit& c : cells)
        text += (text.empty() ? "" : " ") + std::to_string(c.column) + "," + std::to_string(c.row);
    return text;
}

// The chains as the literal search finds them: the scan, the group of each cell not yet visited
// and that group's runs.
std::vector<std::vector<std::string>> literalChains(ZyStoneBoardModel* board, bool hidden) {
    std::vector<std::vector<std::string>> chains;
    std::vector<ZySearchUnit> visited;
    // In play the scan starts at the first visible row; for a new board it takes in the hidden
    // rows too.
    for (int row = hidden ? 0 : kBoardFirstVisibleRow; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            ZySearchUnit cell = ZySearchUnitMake(column, row);
            bool seen = false;
            for (const ZySearchUnit& v : visited) seen = seen || ComparePoint(v, cell);
            if (seen) continue;
            std::vector<ZySearchUnit> group = board->sameStonesOfPos(column, row, hidden);
            // The whole group counts as visited, so its other cells don't yield the same chain
            // again.
            visited.insert(visited.end(), group.begin(), group.end());
            if (group.empty()) continue;
            ZyStoneChain* chain = board->findChainsFromSequence(group);
            // A group can be connected and still hold no run of three; it then adds no chain.
            if (chain->getLines().empty()) continue;
            std::vector<std::string> lines;
            for (const auto& line : chain->getLines()) lines.push_back(cellsText(line));
            chains.push_back(lines);
        }
    return chains;
}

// Puts the finder's result into the same form as literalChains. The order of chains, lines and
// cells is kept, so a comparison of the two checks the order as well.
std::vector<std::vector<std::string>> foundChains(ZyStoneBoardModel* board, bool hidden) {
    std::vector<std::vector<std::string>> chains;
    for (engine::Object* object : *board->findAllChains(hidden)) {
        std::vector<std::string> lines;
        for (const auto& line : static_cast<ZyStoneChain*>(object)->getLines())
            lines.push_back(cellsText(line));
        chains.push_back(lines);
    }
    return chains;
}

// Records new stones as "column,row:type". Column and row are single digits on this board, so
// tests can take the type from the fifth character on.
struct RecordingBoardObserver : ZyStoneBoardModelObserver {
    std::vector<std::string> events;
    void StoneBoardModel_generateNewStone(int column, int row, int type) override {
        events.push_back(std::to_string(column) + "," + std::to_string(row) + ":" +
                         std::to_string(type));
    }
};

class ZyStoneBoardModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.step = 9999;
        dungeon = ZyDungeonData::create();
        // The rates add up to 1: 0.1 for hearts, 0.8 for the four at 0.2, 0.05 for dark and 0.05
        // for the bombs. A draw from 0 to 999 therefore lands on some kind; tests of a shortfall
        // set their own rates.
        ZyStoneRates rates;
        rates.heart = 0.1f;
        rates.water = rates.wood = rates.fire = rates.light = 0.2f;
        rates.dark = 0.05f;
        rates.bombArea = rates.bombTen = 0.02f;
        rates.bombColor = 0.01f;
        dungeon->setStoneRates(rates);
    }
    engine::test::Rig rig;
    Context context;
    ZyDungeonData* dungeon = nullptr;
    ZyStoneBoardModel* boardOf(const std::vector<std::string>& rows) {
        return boardOn(dungeon, rows);
    }
};

}  // namespace

// Each board goes through both finders, which must agree with the written chains and so with each
// other. Then the distinct cells per chain are counted, and a second copy of the board is cleared
// to see that exactly those cells go.
TEST_F(ZyStoneBoardModelTest, ChainFinderFixtures) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool hidden;
        // One entry per chain, holding its lines: runs down a column come first, then runs along a
        // row.
        std::vector<std::vector<std::string>> chains;
        // Distinct cells, not the sum of the line lengths: the L has two lines of 3 sharing a
        // corner, so 5.
        std::vector<int> cleared;  // per chain
    };
    const Case cases[] = {
        {"run with a fourth stone under its middle",
         visible({"111...", ".1....", "......", "......", "......"}),
         false,
         {{"0,5 1,5 2,5"}},
         {3}},
        {"L",
         visible({"111...", "1.....", "1.....", "......", "......"}),
         false,
         {{"0,5 0,6 0,7", "0,5 1,5 2,5"}},
         {5}},
        {"cross",
         visible({".1....", "111...", ".1....", "......", "......"}),
         false,
         {{"1,5 1,6 1,7", "0,6 1,6 2,6"}},
         {5}},
        {"runs side by side",
         visible({"22....", "22....", "22....", "......", "......"}),
         false,
         {{"0,5 0,6 0,7", "1,5 1,6 1,7"}},
         {6}},
        {"runs one column apart",
         visible({"2.2...", "2.2...", "2.2...", "......", "......"}),
         false,
         {{"0,5 0,6 0,7"}, {"2,5 2,6 2,7"}},
         {3, 3}},
        {"run from a hidden row in play",
         {"......", "......", "......", "......", "4.....", "4.....", "4.....", "......", "......",
          "......"},
         false,
         {},
         {}},
        {"run from a hidden row on a new board",
         {"......", "......", "......", "......", "4.....", "4.....", "4.....", "......", "......",
          "......"},
         true,
         {{"0,4 0,5 0,6"}},
         {3}},
        {"kinds 6 to 8 chain, -1 and -3 never",
         visible({"666...", "777...", "888...", "xxx...", "......"}),
         false,
         {{"0,5 1,5 2,5"}, {"0,6 1,6 2,6"}, {"0,7 1,7 2,7"}},
         {3, 3, 3}},
        {"order by each group's first cell",
         visible({".....3", "111333", "......", "......", "......"}),
         false,
         {{"3,6 4,6 5,6"}, {"0,6 1,6 2,6"}},
         {3, 3}},
        {"runs end with their row",
         visible({"...111", "111..1", "1....1", "111111", "......"}),
         false,
         {{"0,6 0,7 0,8", "5,5 5,6 5,7 5,8", "3,5 4,5 5,5", "0,6 1,6 2,6",
           "0,8 1,8 2,8 3,8 4,8 5,8"}},
         {15}},
        {"a group cell on no run stays",
         visible({"5555..", "5.....", "55....", "......", "......"}),
         false,
         {{"0,5 0,6 0,7", "0,5 1,5 2,5 3,5"}},
         {6}},
    };
    for (const Case& c : cases) {
        ZyStoneBoardModel* board = boardOf(c.rows);
        EXPECT_EQ(foundChains(board, c.hidden), c.chains) << c.name;
        EXPECT_EQ(literalChains(board, c.hidden), c.chains) << c.name;
        engine::Array* chains = board->findAllChains(c.hidden);
        // The loop below indexes the expected counts by chain, so the sizes must match before it
        // starts.
        ASSERT_EQ(chains->count(), c.cleared.size()) << c.name;
        for (unsigned i = 0; i < chains->count(); ++i) {
            auto* chain = chains->objectAtIndexAs<ZyStoneChain>(i);
            EXPECT_EQ(static_cast<int>(chain->getAllStones().size()), c.cleared[i]) << c.name;
        }
        // Clearing takes the line cells only.
        ZyStoneBoardModel* cleared = boardOf(c.rows);
        // Counted with the hidden rows, so a case that clears a cell in row 4 adds up too.
        int before = static_cast<int>(cleared->findStones(kStoneTypeAll, true).size());
        int expected = 0;
        for (int n : c.cleared) expected += n;
        // The chains are found once, before the first is cleared, so clearing one can't change
        // which others are found.
        for (engine::Object* chain : *cleared->findAllChains(c.hidden))
            cleared->clearChain(static_cast<ZyStoneChain*>(chain));
        EXPECT_EQ(static_cast<int>(cleared->findStones(kStoneTypeAll, true).size()),
                  before - expected)
            << c.name;
    }
}

TEST_F(ZyStoneBoardModelTest, FastFinderAgreesWithTheLiteralSearchOnRandomBoards) {
    // A fixed seed makes the same 300 boards on each run, and the printed n tells which one
    // failed.
    srand48(11);
    for (int n = 0; n < 300; ++n) {
        ZyStoneBoardModel* board = ZyStoneBoardModel::create(dungeon);
        // Three kinds make large groups and many runs.
        for (int row = 0; row < kBoardRows; ++row)
            for (int column = 0; column < kBoardColumns; ++column)
                board->setStone(column, row, static_cast<int>(lrand48() % 3));
        // Both modes matter: a run across the edge of the visible rows counts in one and can be
        // too short in the other.
        for (bool hidden : {false, true})
            ASSERT_EQ(foundChains(board, hidden), literalChains(board, hidden)) << n;
    }
}

// Stacked blocks of three kinds: three runs down every column and two across every row, the most
// lines a whole board holds.
TEST_F(ZyStoneBoardModelTest, AWholeBoardOfRunsFitsTheFinder) {
    ZyStoneBoardModel* board = boardOf({"000111", "000111", "000111", "222333", "222333", "222333",
                                        "000111", "000111", "000111", "444555"});
    ZyChainSet set;
    board->findAllChains(true, set);
    int lines = 0;
    for (int c = 0; c < set.chainCount; ++c) lines += set.chains[c].lineCount;
    // Three runs down each of 6 columns and two along each of 10 rows: 18 + 20 = 38 lines, which
    // the fixed storage of the set has to hold.
    EXPECT_EQ(lines, 3 * kBoardColumns + 2 * kBoardRows);
    // The blocks of three rows give two groups each, 3 * 2 = 6, and the last row adds two. Equal
    // kinds don't merge, because another kind lies between them.
    EXPECT_EQ(set.chainCount, 8);
    EXPECT_EQ(foundChains(board, true), literalChains(board, true));
}

TEST_F(ZyStoneBoardModelTest, ChainHelpers) {
    ZyStoneBoardModel* board = boardOf(visible({".1....", "111...", ".1....", "......", "......"}));
    board->markPlus(ZySearchUnitMake(1, 6), true);
    board->markPlus(ZySearchUnitMake(0, 6), true);
    // This mark lies on a cell outside the chain and must not be counted.
    board->markPlus(ZySearchUnitMake(4, 9), true);
    auto* chain = board->findAllChains(false)->objectAtIndexAs<ZyStoneChain>(0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->getStoneType(), kStoneTypeFire);
    EXPECT_EQ(board->getPlusCount(chain), 2) << "the crossing cell counts once";
    ZyChainSet set;
    board->findAllChains(false, set);
    // The count from the plain set has to match the one from the chain object.
    EXPECT_EQ(board->getPlusCount(set, 0), 2);
    EXPECT_TRUE(ComparePoint(chain->getMiddleUnit(), ZySearchUnitMake(1, 6)));
    EXPECT_TRUE(chain->findUnix(ZySearchUnitMake(2, 6)));
    EXPECT_FALSE(chain->findUnix(ZySearchUnitMake(2, 5)));
    // The line down the column comes first, and the crossing cell 1,6 is left out when the second
    // line is added.
    EXPECT_EQ(cellsText(chain->getAllStones()), "1,5 1,6 1,7 0,6 2,6");
    board->clearChain(nullptr);
    // A null chain is reported in a message box instead of being followed.
    EXPECT_EQ(rig.messageBoxes().size(), 1u);
}

// A swap exchanges the contents of two cells, kind and plus mark together, and leaves the model
// objects where they are. Code that holds a cell therefore sees another stone in it after a swap.
TEST_F(ZyStoneBoardModelTest, SwapMovesPlusMarksWithTheTypes) {
    ZyStoneBoardModel* board = boardOf(visible({"12....", "......", "......", "......", "......"}));
    ZyStoneModel* left = board->getStone(0, 5);
    board->markPlus(ZySearchUnitMake(0, 5), true);
    board->swapStone(ZySearchUnitMake(0, 5), ZySearchUnitMake(1, 5));
    EXPECT_EQ(board->getStoneType(0, 5), 2);
    EXPECT_EQ(board->getStoneType(1, 5), 1);
    EXPECT_FALSE(board->getStonePlus(0, 5));
    EXPECT_TRUE(board->getStonePlus(1, 5));
    EXPECT_EQ(board->getStone(0, 5), left) << "the cell models stay in place";
}

TEST_F(ZyStoneBoardModelTest, WritesThroughACellReachTheSearchesAndALetGoCellKeepsItsStone) {
    // Held by a reference of its own so that the test can let the board go halfway through while
    // still holding a cell.
    engine::RefPtr<ZyStoneBoardModel> board =
        boardOf(visible({"......", "......", "......", "......", "11.1.."}));
    engine::RefPtr<ZyStoneModel> cell = board->getStone(2, 9);
    // Fills the gap in "11.1..", which turns the bottom row into a run of four. The searches have
    // to notice, although the write did not go through the board.
    cell->setStoneType(1);
    cell->setPlus(true);
    ZyChainSet set;
    board->findAllChains(false, set);
    ASSERT_EQ(set.chainCount, 1);
    EXPECT_EQ(set.lines[0].length, 4);
    EXPECT_EQ(board->getPlusCount(set, 0), 1);
    EXPECT_EQ(board->findStones(1, false).size(), 4u);
    cell->setStoneType(kStoneTypeEmpty);
    board->findAllChains(false, set);
    EXPECT_EQ(set.chainCount, 0);
    board->caculateDropLength();
    // Both cells are empty and lie above a stone resting on the bottom row; empty cells get a drop
    // length of 0.
    EXPECT_EQ(board->getStone(0, 8)->getDropLength(), 0);
    EXPECT_EQ(board->getStone(1, 4)->getDropLength(), 0);

    // A board rebuilt from a record lets its cells go: the one held keeps its stone, and writes
    // to it no longer reach the board.
    cell->setStoneType(3);
    ZyStoneBoardSnapshot record;
    board->copyStoneBoard(record);
    board->revertStoneBoard(record);
    // Rebuilding makes new cell models even when the record equals the board, so a pointer from
    // getStone is good only until the next revert.
    EXPECT_NE(board->getStone(2, 9), cell.get());
    EXPECT_EQ(board->getStoneType(2, 9), 3);
    EXPECT_EQ(cell->getStoneType(), 3);
    EXPECT_TRUE(cell->isPlus());
    // If this write still reached the board, the bottom row would be four of kind 1 again and the
    // search would find a chain.
    cell->setStoneType(1);
    board->findAllChains(false, set);
    EXPECT_EQ(set.chainCount, 0);
    EXPECT_EQ(board->getStoneType(2, 9), 3);
    // So does a board that goes while a cell is held.
    engine::RefPtr<ZyStoneModel> last = board->getStone(0, 9);
    const long liveBefore = rig.liveObjects();
    // Drops the test's own reference; the one in the pool goes with the next frame, which is why
    // the live objects are counted after it.
    board = nullptr;
    rig.stepFrames(1);  // the pool lets go of the board too
    EXPECT_LT(rig.liveObjects(), liveBefore);
    EXPECT_EQ(last->getStoneType(), 1);
    last->setStoneType(4);
    EXPECT_EQ(last->getStoneType(), 4);
}

// A bad cell gives a neutral answer: null, the empty kind or no plus mark. A swap with one bad end
// moves neither stone, so 0,5 keeps its 1.
TEST_F(ZyStoneBoardModelTest, CellsOutsideTheGridReportAndChangeNothing) {
    ZyStoneBoardModel* board = boardOf(visible({"12....", "......", "......", "......", "......"}));
    EXPECT_EQ(board->getStone(6, 0), nullptr);
    EXPECT_EQ(board->getStoneType(-1, 5), kStoneTypeEmpty);
    EXPECT_FALSE(board->getStonePlus(0, 10));
    board->setStone(0, -1, 3);
    board->swapStone(ZySearchUnitMake(0, 5), ZySearchUnitMake(0, 10));
    EXPECT_EQ(board->getStoneType(0, 5), 1);
    // One box for each of the five calls with a cell outside the grid; the valid read just above
    // adds none.
    EXPECT_EQ(rig.messageBoxes().size(), 5u);
    EXPECT_EQ(rig.messageBoxes()[0].title, "Assert error");
}

// Three holes at the bottom of column 2 make its seven stones fall by 3, and one hole in column 4
// makes its stones fall by 1. The stones of a column keep their order on the way down.
TEST_F(ZyStoneBoardModelTest, ClearedCellsFallInOrderAndRefillTopDownHeardByTheObserver) {
    ZyStoneBoardModel* board = boardOf({"012345", "123450", "234501", "345012", "450123", "501234",
                                        "012345", "123450", "234501", "345012"});
    RecordingBoardObserver seen;
    board->setObserver(&seen);
    // Saved before the holes are made, to compare each stone with the cell three rows lower.
    std::vector<int> column2;
    for (int row = 0; row < 7; ++row) column2.push_back(board->getStoneType(2, row));
    for (int row = 7; row < 10; ++row) board->setStone(2, row, kStoneTypeEmpty);
    board->setStone(4, 9, kStoneTypeEmpty);
    board->caculateDropLength();
    EXPECT_EQ(board->getStone(2, 6)->getDropLength(), 3);
    EXPECT_EQ(board->getStone(4, 8)->getDropLength(), 1);
    EXPECT_EQ(board->getStone(3, 6)->getDropLength(), 0);
    board->dropStones();
    for (int row = 0; row < 7; ++row) EXPECT_EQ(board->getStoneType(2, row + 3), column2[row]);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(board->getStoneType(2, row), kStoneTypeEmpty);
    // The fall sets the drop lengths back to 0, so a second fall would not move the stones again.
    EXPECT_EQ(board->getStone(2, 9)->getDropLength(), 0);
    srand48(5);
    board->generateNewStoneForCleared();
    ASSERT_EQ(seen.events.size(), 4u);
    // Columns go from left to right, and inside a column the refill starts at the lowest empty row
    // and works upwards.
    const char* order[] = {"2,2:", "2,1:", "2,0:", "4,0:"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen.events[i].substr(0, 4), order[i]);
        int column = seen.events[i][0] - '0';
        int row = seen.events[i][2] - '0';
        // The observer is told the same kind that the cell then holds.
        EXPECT_EQ(std::stoi(seen.events[i].substr(4)), board->getStoneType(column, row));
    }
}

// The "111" in row 7 is cleared with a plus mark on its middle stone. The mark has to go with that
// stone; left in the cell, it would pass to whatever falls or is drawn there.
TEST_F(ZyStoneBoardModelTest, ARefilledStoneHasNoPlusMarkOfTheStoneClearedThere) {
    ZyStoneBoardModel* board = boardOf({"012345", "123450", "234501", "345012", "450123", "501234",
                                        "012345", "111450", "234501", "345012"});
    board->markPlus(ZySearchUnitMake(1, 7), true);
    for (engine::Object* chain : *board->findAllChains(false)) {
        EXPECT_EQ(board->getPlusCount(static_cast<ZyStoneChain*>(chain)), 1);
        board->clearChain(static_cast<ZyStoneChain*>(chain));
    }
    board->caculateDropLength();
    board->dropStones();
    board->generateNewStoneForCleared();
    // Looks at the whole board, since a mark left behind could have moved to another row in the
    // fall.
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            EXPECT_FALSE(board->getStonePlus(column, row)) << column << "," << row;
}

// Both ends of each band are tried, so a limit that is off by one shows. Dark has 50 of the 1000
// draws and the bombs have 50, and the bombs' share goes to dark, which gives 0 to 99.
TEST_F(ZyStoneBoardModelTest, DrawBandsAtEveryEdge) {
    struct Case {
        int r;
        int type;
    };
    // Bands: dark and bombs below 100, light 300, fire 500, wood 700, water 900, heart 1000.
    const Case cases[] = {{0, 5},   {99, 5},  {100, 4}, {299, 4}, {300, 1}, {499, 1},
                          {500, 3}, {699, 3}, {700, 2}, {899, 2}, {900, 0}, {999, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, c.r), c.type) << c.r;

    // At step 515 dark turns into fire and wood into water. Step 516 gives the plain kinds again,
    // which fixes where the exception ends.
    context.step = 515;
    EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, 99), kStoneTypeFire);
    EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, 500), kStoneTypeWater);
    context.step = 516;
    EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, 99), kStoneTypeDark);
    EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, 500), kStoneTypeWood);

    ZyStoneRates rates = dungeon->getStoneRates();
    // Halving the heart rate takes 50 draws off the last band: hearts now end at 949, and from 950
    // no kind is left, so the result is empty.
    rates.heart = 0.05f;
    dungeon->setStoneRates(rates);
    EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, 949), kStoneTypeHeart);
    EXPECT_EQ(ZyStoneBoardModel::stoneTypeForDraw(dungeon, 950), kStoneTypeEmpty);

    for (long seed : {1L, 2L, 3L}) {
        // A random stone uses one draw below 1000. The expected kind is worked out first, and the
        // seed is set again so that the call sees the same number.
        int expected = ZyStoneBoardModel::stoneTypeForDraw(
            dungeon, static_cast<int>(drawsAfter(seed, 1, 1000)));
        srand48(seed);
        EXPECT_EQ(ZyStoneBoardModel::randomStoneWithDungoenData(dungeon), expected);
    }
}

TEST_F(ZyStoneBoardModelTest, EarlyTutorialDrawsNeverGiveDarkOrWood) {
    context.step = 515;
    srand48(3);
    // Without the exception 10% of the draws would be dark and 20% wood, about 200 and 400 of
    // these 2000, so a failure could hardly stay hidden.
    for (int i = 0; i < 2000; ++i) {
        int type = ZyStoneBoardModel::randomStoneWithDungoenData(dungeon);
        ASSERT_NE(type, kStoneTypeDark);
        ASSERT_NE(type, kStoneTypeWood);
    }
}

TEST_F(ZyStoneBoardModelTest, AutoBattleCombos) {
    // First and last draw of each band. Three combos take 400 of the 1000 draws, four 300, five
    // 200, six 50, seven 20, and eight to ten 10 each.
    const int table[][2] = {{0, 3},   {399, 3}, {400, 4},  {699, 4}, {700, 5}, {899, 5},
                            {900, 6}, {949, 6}, {950, 7},  {969, 7}, {970, 8}, {979, 8},
                            {980, 9}, {989, 9}, {990, 10}, {999, 10}};
    for (const auto& c : table)
        EXPECT_EQ(ZyStoneBoardModel::autoBattleCombosForDraw(c[0]), c[1]) << c[0];
    int expected =
        ZyStoneBoardModel::autoBattleCombosForDraw(static_cast<int>(drawsAfter(9, 1, 1000)));
    srand48(9);
    EXPECT_EQ(ZyStoneBoardModel::randomAutoBattleCombos(), expected);
}

// A new board must be free of runs in its hidden rows as well, since those fall into sight later.
// Forty seeds give forty starting boards.
TEST_F(ZyStoneBoardModelTest, NewBoardsHoldNoRunOfThreeAndAreRecorded) {
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        ZyStoneBoardModel* board = ZyStoneBoardModel::create(dungeon);
        board->initBoard();
        for (int row = 0; row < kBoardRows; ++row)
            for (int column = 0; column < kBoardColumns; ++column) {
                int type = board->getStoneType(column, row);
                ASSERT_GE(type, 0);
                ASSERT_LE(type, 5);
                // Looking two cells back is enough: any run of three has a last cell, and the scan
                // reaches it. The first two columns are skipped because they have no two cells to
                // their left; the rows below work the same way.
                if (column >= 2) {
                    ASSERT_FALSE(type == board->getStoneType(column - 1, row) &&
                                 type == board->getStoneType(column - 2, row));
                }
                if (row >= 2) {
                    ASSERT_FALSE(type == board->getStoneType(column, row - 1) &&
                                 type == board->getStoneType(column, row - 2));
                }
            }
        ZyStoneBoardSnapshot recorded;
        ASSERT_TRUE(snapshot->getStoneMatrix(recorded));
        ZyStoneBoardSnapshot now;
        board->copyStoneBoard(now);
        // The strings are built with a length of 60, for 10 rows of 6, because kind 0 is a zero
        // byte and would end a plain C string.
        EXPECT_EQ(std::string(&recorded[0][0], 60), std::string(&now[0][0], 60));
    }
}

// Boards like these would keep a redraw until no chain is left going forever. Hearts alone give
// one kind; at step 515 dark becomes fire, so fire and dark are one kind too; and with no rates
// set a draw gives no stone.
TEST_F(ZyStoneBoardModelTest, ABoardThatCannotLoseItsChainsIsStillMade) {
    struct Case {
        int step;
        ZyStoneRates rates;
    };
    ZyStoneRates heartsOnly;
    heartsOnly.heart = 1.0f;
    ZyStoneRates fireAndDark;
    fireAndDark.fire = fireAndDark.dark = 0.5f;
    ZyStoneRates nothing;
    const Case cases[] = {{9999, heartsOnly}, {515, fireAndDark}, {9999, nothing}};
    for (const Case& c : cases) {
        context.step = c.step;
        dungeon->setStoneRates(c.rates);
        ZyStoneBoardModel* board = ZyStoneBoardModel::create(dungeon);
        board->initBoard();  // ends
        // Chains may stay on such a board, but no cell may be empty: 60 stones are expected even
        // from the case without rates.
        for (const ZySearchUnit& cell : board->findStones(kStoneTypeAll, true))
            EXPECT_NE(board->getStoneType(cell.column, cell.row), kStoneTypeEmpty);
        EXPECT_EQ(board->findStones(kStoneTypeAll, true).size(), 60u);
    }
}

// The rates cover half of the draws, so 500 to 999 would give the empty kind. The refill has to
// put a real stone in those cells instead.
TEST_F(ZyStoneBoardModelTest, RefillNeverLeavesACellEmptyWhenTheRatesFallShort) {
    ZyStoneRates half;
    half.heart = 0.25f;
    half.fire = 0.25f;
    dungeon->setStoneRates(half);
    ZyStoneBoardModel* board = ZyStoneBoardModel::create(dungeon);
    RecordingBoardObserver seen;
    board->setObserver(&seen);
    srand48(4);
    board->generateNewStoneForCleared();
    // A board fresh from create is empty throughout, so one refill fills all 60 cells and reports
    // each of them.
    ASSERT_EQ(seen.events.size(), 60u);
    for (const std::string& e : seen.events) EXPECT_NE(e.substr(4), "-1") << e;
    EXPECT_EQ(board->findStones(kStoneTypeAll, true).size(), 60u);
}

// A board is copied to bytes and back, then taken up again from its record, and at last damaged
// records are tried, which must lead to a new board instead of being loaded.
TEST_F(ZyStoneBoardModelTest, BoardRecordRoundTripAndResume) {
    ZyStoneBoardModel* board = boardOf({"012345", "123450", "234501", "345012", "450123", "501234",
                                        "012345", "123450", "234501", "345012"});
    ZyStoneBoardSnapshot bytes;
    board->copyStoneBoard(bytes);
    // As a signed char this byte is -56. Reading 200 back shows that the board treats its bytes as
    // unsigned.
    bytes[0][0] = static_cast<char>(200);
    ZyStoneBoardModel* copy = ZyStoneBoardModel::create(dungeon);
    copy->revertStoneBoard(bytes);
    EXPECT_EQ(copy->getStoneType(0, 0), 200) << "read back unsigned";
    EXPECT_EQ(copy->getStoneType(5, 9), 2);
    ZyStoneBoardSnapshot back;
    copy->copyStoneBoard(back);
    EXPECT_EQ(std::string(&back[0][0], 60), std::string(&bytes[0][0], 60));

    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    // While resuming, initBoard loads the recorded board and draws nothing, so the bottom left
    // stone is the 3 of the last row.
    context.resuming = true;
    board->recordMatrix();
    ZyStoneBoardModel* resumed = ZyStoneBoardModel::create(dungeon);
    resumed->initBoard();
    EXPECT_EQ(resumed->getStoneType(0, 9), 3);
    EXPECT_EQ(resumed->getStoneType(0, 0), 0) << "the record is taken as it is";

    std::string whole(&bytes[0][0], 60);
    // Puts a proper kind back in place of the 200, so each record below is damaged in just the one
    // way meant for it.
    whole[0] = 0;
    // One record is a byte too short, one holds the kind 9 and one the byte 0xff. A single bad
    // cell is enough to refuse the whole record.
    const std::string damaged[] = {whole.substr(0, 59),
                                   whole.substr(0, 10) + '\x09' + whole.substr(11),
                                   whole.substr(0, 20) + '\xff' + whole.substr(21), ""};
    for (const std::string& record : damaged) {
        snapshottest::writeRecord(ZyDungeonFullDataHelper::kRecordStoneMatrix, record);
        srand48(8);
        ZyStoneBoardModel* fresh = ZyStoneBoardModel::create(dungeon);
        fresh->initBoard();
        for (int row = 0; row < kBoardRows; ++row)
            for (int column = 0; column < kBoardColumns; ++column) {
                ASSERT_GE(fresh->getStoneType(column, row), 0);
                ASSERT_LE(fresh->getStoneType(column, row), 5);
            }
        // Counts the hidden rows too, as a freshly drawn board has no runs there either.
        EXPECT_TRUE(fresh->findAllChains(true)->count() == 0) << "a fresh board is drawn";
        ZyStoneBoardSnapshot rerecorded;
        EXPECT_TRUE(snapshot->getStoneMatrix(rerecorded)) << "and recorded whole";
    }
    context.resuming = false;
}

namespace {
// Drags the stone at the path's first cell through each cell of the path, one swap a cell.
void drag(ZyStoneBoardModel* board, const std::vector<ZySearchUnit>& path) {
    // The path must not be empty. It lists corners only, and the cells between are filled in: 2,5
    // to 0,5 to 0,7 makes four swaps.
    ZySearchUnit at = path.front();
    for (const ZySearchUnit& corner : path) {
        while (!ComparePoint(at, corner)) {
            ZySearchUnit next = at;
            // Goes along the row first and then along the column, so two corners out of line are
            // joined by an L and never by a diagonal swap.
            if (next.column != corner.column)
                next.column += next.column < corner.column ? 1 : -1;
            else
                next.row += next.row < corner.row ? 1 : -1;
            board->swapStone(at, next);
            at = next;
        }
    }
}

// One clear cycle with cascades; the chains of its first pass as "type:cells".
std::vector<std::string> clearCycle(ZyStoneBoardModel* board) {
    // Later passes can depend on the random refill, so only the chains of the first pass are
    // returned.
    std::vector<std::string> firstPass;
    // The limit ends the cycle even if the refills keep making new chains.
    for (int pass = 0; pass < 20; ++pass) {
        engine::Array* chains = board->findAllChains(false);
        if (chains->count() == 0) break;
        for (engine::Object* object : *chains) {
            auto* chain = static_cast<ZyStoneChain*>(object);
            if (pass == 0)
                firstPass.push_back(std::to_string(chain->getStoneType()) + ":" +
                                    std::to_string(chain->getAllStones().size()));
            board->clearChain(chain);
        }
        // The drop lengths are counted once the pass has cleared all its chains; then the stones
        // fall, and the refill takes the cells left empty at the top.
        board->caculateDropLength();
        board->dropStones();
        board->generateNewStoneForCleared();
    }
    return firstPass;
}
}  // namespace

TEST_F(ZyStoneBoardModelTest, GuidedMovesOfTheFirstTutorialBattleMakeTheirChains) {
    context.step = 202;
    ZyStoneBoardModel* board = ZyStoneBoardModel::create(dungeon);
    board->initWithTable(ZyStoneBoardModel::tutorialTableForElement(kPetPropertyFire));
    // The table has to start without a chain, or the board would clear something before the first
    // guided move.
    EXPECT_EQ(board->findAllChains(false)->count(), 0u);
    srand48(1);
    // Steps 202, 204 and 206 lock these paths; until five stones of a column went, only the
    // table's own hidden stones fall into sight, so the chains are the table's.
    drag(board, {{2, 5}, {0, 5}, {0, 7}});
    // Three stones of kind 0 and nothing else: the drag must not make a second chain on its way.
    EXPECT_EQ(clearCycle(board), (std::vector<std::string>{"0:3"}));
    // This move starts from the board that the first cycle left behind, so the order of the three
    // drags matters.
    drag(board, {{3, 5}, {5, 5}, {5, 7}});
    EXPECT_EQ(clearCycle(board), (std::vector<std::string>{"1:3"}));
    drag(board, {{5, 7}, {3, 7}, {3, 9}});
    // Only a lower bound here: the move has to make at least two chains at once, whatever their
    // kinds and sizes.
    EXPECT_GE(clearCycle(board).size(), 2u);

    EXPECT_EQ(ZyStoneBoardModel::tutorialTableForElement(kPetPropertyWater), kTutorailWaterMatrix);
    EXPECT_EQ(ZyStoneBoardModel::tutorialTableForElement(kPetPropertyWood), kTutorailWoodMatrix);
    // There are tables for fire, water and wood but none for light, so a caller has to be ready
    // for null.
    EXPECT_EQ(ZyStoneBoardModel::tutorialTableForElement(kPetPropertyLight), nullptr);
    for (auto table : {kTutorailWaterMatrix, kTutorailWoodMatrix}) {
        ZyStoneBoardModel* other = ZyStoneBoardModel::create(dungeon);
        other->initWithTable(table);
        EXPECT_EQ(other->findAllChains(false)->count(), 0u);
    }
}
