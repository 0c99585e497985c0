// The stone board: 10 rows by 6 columns of stones, the chain finder, the fall and the refill.
#include "Battle/Model/ZyStoneBoardModel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Utils/ZyAssert.h"

namespace {
// Keeps the kinds, drop lengths and plus marks of the stones in flat arrays, one entry per cell,
// and finds chains with bit masks built from them. A board starts from a saved snapshot, a fixed
// table or a random fill that is redrawn until no chain is left. A turn then goes from swapping to
// finding chains, counting marks, clearing, measuring the drops, dropping and refilling, and in
// that order, as each step reads what the one before left in the arrays. Kinds are changed through
// writeType(), because the searches read m_search and cached masks rather than m_types.
const int kCells = kBoardRows * kBoardColumns;
// While the tutorial is at this step or before, dark draws give fire and wood draws water.
const int kLastMergedKindsStep = 515;
// Draws of a cell beyond the last band before a heart is taken instead.
const int kMaxEmptyRedraws = 16;

bool inGrid(int column, int row) {
    return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}

bool isKind(int type) { return type >= 0 && type <= kStoneTypeLastKind; }

// Narrower than isKind(): just the six kinds a draw can give, which is what a saved board may
// hold.
bool isDrawnKind(int type) { return type >= kStoneTypeHeart && type <= kStoneTypeDark; }

// Even odds without a dungeon, so that a board can always be drawn.
ZyStoneRates ratesOf(const ZyDungeonData* dungeon) {
    if (dungeon) return dungeon->getStoneRates();
    ZyStoneRates even;
    even.heart = even.water = even.wood = even.fire = even.light = even.dark = 1.0f / 6.0f;
    return even;
}

// The bands of the rates in force and the tutorial's merge of kinds, read once for a batch of
// draws rather than from the singletons per stone.
struct StoneBands {
    float bounds[6];  // dark, light, fire, wood, water, heart: each band's upper end
    bool merged;

    static StoneBands of(const ZyDungeonData* dungeon) {
        const ZyStoneRates rates = ratesOf(dungeon);
        StoneBands bands;
        // The three bomb rates widen the dark band, so a draw that falls in their share gives a
        // dark stone.
        float b1 = rates.bombColor * 1000.0f + rates.bombTen * 1000.0f + rates.bombArea * 1000.0f +
                   rates.dark * 1000.0f;
        bands.bounds[0] = b1;
        // The bounds add up in thousandths. Without bomb rates, dark 0.1 and light 0.2 give 100
        // and 300, so draws 0 to 99 are dark and 100 to 299 light.
        bands.bounds[1] = bands.bounds[0] + rates.light * 1000.0f;
        bands.bounds[2] = bands.bounds[1] + rates.fire * 1000.0f;
        bands.bounds[3] = bands.bounds[2] + rates.wood * 1000.0f;
        bands.bounds[4] = bands.bounds[3] + rates.water * 1000.0f;
        // Rates that sum to less than 1 leave a gap at the top: with a last bound of 990, the
        // draws 990 to 999 belong to no band.
        bands.bounds[5] = bands.bounds[4] + rates.heart * 1000.0f;
        bands.merged = ZyGameContext::current()->getTutorialStep() <= kLastMergedKindsStep;
        return bands;
    }

    int kindFor(int r) const {
        // Must keep the order of the bounds, since one index is used for both.
        static const int kKinds[6] = {kStoneTypeDark, kStoneTypeLight, kStoneTypeFire,
                                      kStoneTypeWood, kStoneTypeWater, kStoneTypeHeart};
        const float draw = static_cast<float>(r);
        // The first bound above the draw decides. A kind with a rate of 0 has the same bound as
        // the band before it and so is not picked.
        for (int band = 0; band < 6; ++band) {
            // Written as a test for "below", so that a rate that is no number gives no band.
            if (!(draw < bounds[band])) continue;
            int type = kKinds[band];
            if (merged && type == kStoneTypeDark) type = kStoneTypeFire;
            if (merged && type == kStoneTypeWood) type = kStoneTypeWater;
            return type;
        }
        return kStoneTypeEmpty;
    }

    // A stone for a cell: a draw beyond the last band is drawn again, then a heart.
    int drawStone() const {
        // The tries are limited because rates that are all 0 give no band for any draw, and an
        // open loop would not end.
        for (int attempt = 0; attempt < kMaxEmptyRedraws; ++attempt) {
            int type = kindFor(static_cast<int>(lrand48() % 1000));
            if (type != kStoneTypeEmpty) return type;
        }
        return kStoneTypeHeart;
    }
};

// Row 2, column 3 is cell 15; the cell below is 6 further on. The masks use the same numbers as
// bit positions.
int cellOf(int column, int row) { return row * kBoardColumns + column; }
}  // namespace

// The tutorial tables are indexed by row, then column, with the top row first. initWithTable()
// places them as they stand, without the redraw that initBoard() does.
const int kTutorailWaterMatrix[kBoardRows][kBoardColumns] = {
    {5, 4, 3, 4, 5, 5}, {4, 2, 2, 4, 5, 5}, {0, 0, 2, 0, 2, 0}, {2, 2, 4, 0, 3, 1},
    {3, 4, 1, 2, 4, 3}, {2, 1, 0, 1, 3, 1}, {3, 0, 4, 2, 0, 3}, {5, 3, 0, 1, 2, 4},
    {4, 5, 3, 0, 1, 2}, {4, 5, 3, 0, 1, 2},
};
const int kTutorailFireMatrix[kBoardRows][kBoardColumns] = {
    {5, 2, 1, 5, 5, 4}, {5, 5, 5, 0, 3, 5}, {5, 5, 3, 1, 5, 0}, {5, 2, 3, 2, 0, 1},
    {5, 2, 3, 4, 1, 2}, {3, 4, 0, 1, 2, 2}, {5, 3, 5, 5, 4, 4}, {3, 0, 0, 1, 1, 3},
    {2, 5, 2, 5, 2, 2}, {2, 3, 3, 2, 3, 3},
};
const int kTutorailWoodMatrix[kBoardRows][kBoardColumns] = {
    {5, 4, 3, 4, 5, 5}, {4, 3, 3, 4, 5, 5}, {0, 0, 2, 0, 3, 0}, {2, 2, 4, 0, 3, 1},
    {3, 4, 1, 2, 4, 3}, {2, 1, 0, 1, 3, 1}, {3, 0, 4, 2, 0, 3}, {5, 3, 0, 1, 2, 4},
    {4, 5, 3, 0, 1, 2}, {4, 5, 3, 0, 1, 2},
};

ZyStoneModel* ZyStoneModel::create(int type) {
    return engine::finishCreate(new ZyStoneModel(type), true);
}

ZyStoneChain* ZyStoneChain::create() { return engine::finishCreate(new ZyStoneChain(), true); }

bool ZyStoneChain::findUnix(const ZySearchUnit& cell) const {
    for (const Line& line : m_lines)
        for (const ZySearchUnit& unit : line)
            if (ComparePoint(unit, cell)) return true;
    return false;
}

ZySearchUnit ZyStoneChain::getMiddleUnit() const {
    // A chain without stones gives (-1, -1), which is off the board, so test it before using it as
    // a position.
    if (m_lines.empty() || m_lines[0].empty()) return ZySearchUnitMake(-1, -1);
    // Only the first line counts: 3 stones give index 1, 4 give index 2.
    return m_lines[0][m_lines[0].size() / 2];
}

std::vector<ZySearchUnit> ZyStoneChain::getAllStones() const {
    std::vector<ZySearchUnit> cells;
    for (const Line& line : m_lines) {
        for (const ZySearchUnit& unit : line) {
            // A stone where two lines cross is in both and is kept once: two lines of 3 that share
            // a stone give 5 cells, in order of first appearance.
            bool seen = std::any_of(cells.begin(), cells.end(),
                                    [&](const ZySearchUnit& c) { return ComparePoint(c, unit); });
            if (!seen) cells.push_back(unit);
        }
    }
    return cells;
}

ZyStoneBoardModel* ZyStoneBoardModel::create(ZyDungeonData* dungeon) {
    ZyStoneBoardModel* board = new ZyStoneBoardModel();
    // May be null; the draws then use even odds.
    board->m_dungeon = dungeon;
    return engine::finishCreate(board, board->init());
}

bool ZyStoneBoardModel::init() {
    // Fills the whole grid with empty stones, so later code finds a model in each cell.
    for (int cell = 0; cell < kCells; ++cell)
        placeCell(cell, ZyStoneModel::create(kStoneTypeEmpty));
    return true;
}

ZyStoneBoardModel::~ZyStoneBoardModel() {
    // Models still held elsewhere must lose their pointer to this board before it goes.
    for (int cell = 0; cell < kCells; ++cell) releaseCell(cell);
}

void ZyStoneBoardModel::placeCell(int cell, ZyStoneModel* model) {
    // The stone that was here gets its state back and is let go before the arrays are overwritten.
    releaseCell(cell);
    model->retain();
    m_cells[cell] = model;
    // From here on the arrays hold the stone's state. The model's own fields are not kept up to
    // date until releaseCell() writes them back.
    writeType(cell, model->m_type);
    m_drops[cell] = model->m_dropLength;
    m_plus[cell] = model->m_plus;
    model->m_board = this;
    model->m_cell = cell;
}

void ZyStoneBoardModel::releaseCell(int cell) {
    ZyStoneModel* model = m_cells[cell];
    if (!model) return;
    // A cell someone still holds goes on with the state it had here.
    model->m_board = nullptr;
    // Copied back before writeType() below empties the cell, or the stone would leave with the
    // wrong kind.
    model->m_type = m_types[cell];
    model->m_dropLength = m_drops[cell];
    model->m_plus = m_plus[cell];
    m_cells[cell] = nullptr;
    writeType(cell, kStoneTypeEmpty);
    // Comes last, as it may destroy the model.
    model->release();
}

void ZyStoneBoardModel::initBoard() {
    // A saved board is tried only when resuming; if there is none or it is refused, the code falls
    // through to a fresh one.
    bool restored = ZyGameContext::current()->isResuming() && revertMatrix();
    if (!restored) {
        fullFillMatrix();
        ZyChainSet chains;
        // A redraw can form new chains, so the search is repeated. The limit keeps the start from
        // hanging on rates that favour one kind; after the last round a chain may remain.
        for (int round = 0; round < kMaxRedrawRounds; ++round) {
            // The hidden rows are searched too, so no chain waits above the visible part.
            findAllChains(true, chains);
            if (chains.chainCount == 0) break;
            redrawChains(chains);
        }
    }
    recordMatrix();
}

void ZyStoneBoardModel::initWithTable(const int table[kBoardRows][kBoardColumns]) {
    ZyStoneBoardSnapshot board;
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            board[row][column] = static_cast<char>(table[row][column]);
    revertStoneBoard(board);
}

int ZyStoneBoardModel::stoneTypeForDraw(const ZyDungeonData* dungeon, int r) {
    return StoneBands::of(dungeon).kindFor(r);
}

// May give kStoneTypeEmpty when the rates leave a gap; drawStone() is the one that gives a stone
// each time.
int ZyStoneBoardModel::randomStoneWithDungoenData(const ZyDungeonData* dungeon) {
    return stoneTypeForDraw(dungeon, static_cast<int>(lrand48() % 1000));
}

int ZyStoneBoardModel::drawStone(const ZyDungeonData* dungeon) {
    return StoneBands::of(dungeon).drawStone();
}

const int8_t* ZyStoneBoardModel::drawTable() {
    const StoneBands bands = StoneBands::of(m_dungeon);
    // The table is remade when the bounds or the tutorial merge differ from those it was built
    // with, so a change of rates or tutorial step takes effect at the next refill. A bound that is
    // no number never compares equal, so the table is then rebuilt on each call.
    if (!m_draws.made || bands.merged != m_draws.merged ||
        !std::equal(bands.bounds, bands.bounds + 6, m_draws.bounds)) {
        // One entry per possible draw turns the band search into a single lookup.
        for (int r = 0; r < 1000; ++r) m_draws.kinds[r] = static_cast<int8_t>(bands.kindFor(r));
        std::copy(bands.bounds, bands.bounds + 6, m_draws.bounds);
        m_draws.merged = bands.merged;
        m_draws.made = true;
    }
    return m_draws.kinds;
}

// Keeps the odds and the retry limit of StoneBands::drawStone(); a change to one belongs in both.
int ZyStoneBoardModel::drawFrom(const int8_t* table) {
    for (int attempt = 0; attempt < kMaxEmptyRedraws; ++attempt) {
        const int type = table[lrand48() % 1000];
        if (type != kStoneTypeEmpty) return type;
    }
    return kStoneTypeHeart;
}

int ZyStoneBoardModel::autoBattleCombosForDraw(int r) {
    // The first two entries can't match a draw of 0 or more, so the result starts at 3: draws 0 to
    // 399 give 3, 400 to 699 give 4, 980 to 989 give 9, and 990 upward gives 10.
    static const int kThresholds[] = {0, 0, 400, 700, 900, 950, 970, 980, 990, 995};
    for (int i = 0; i < static_cast<int>(sizeof(kThresholds) / sizeof(kThresholds[0])); ++i)
        if (r < kThresholds[i]) return i + 1;
    return 10;
}

int ZyStoneBoardModel::randomAutoBattleCombos() {
    return autoBattleCombosForDraw(static_cast<int>(lrand48() % 1000));
}

ZyStoneBoardModel::Table ZyStoneBoardModel::tutorialTableForElement(int element) {
    switch (element) {
    case 0: return kTutorailWaterMatrix;
    case 1: return kTutorailFireMatrix;
    case 2: return kTutorailWoodMatrix;
    // Other elements have no table, so the caller must test for null.
    default: return nullptr;
    }
}

void ZyStoneBoardModel::fullFillMatrix() {
    const StoneBands bands = StoneBands::of(m_dungeon);
    for (int cell = 0; cell < kCells; ++cell)
        placeCell(cell, ZyStoneModel::create(bands.drawStone()));
}

ZyStoneModel* ZyStoneBoardModel::getStone(int column, int row) const {
    // A position off the grid trips the assertion and still returns a harmless value: null here,
    // empty and false in the two getters below.
    if (!ZY_ASSERT(inGrid(column, row))) return nullptr;
    return m_cells[cellOf(column, row)];
}

int ZyStoneBoardModel::getStoneType(int column, int row) const {
    if (!ZY_ASSERT(inGrid(column, row))) return kStoneTypeEmpty;
    return m_types[cellOf(column, row)];
}

bool ZyStoneBoardModel::getStonePlus(int column, int row) const {
    if (!ZY_ASSERT(inGrid(column, row))) return false;
    return m_plus[cellOf(column, row)];
}

void ZyStoneBoardModel::setStone(int column, int row, int type) {
    if (!ZY_ASSERT(inGrid(column, row))) return;
    writeType(cellOf(column, row), type);
}

void ZyStoneBoardModel::setStonePlus(int column, int row, bool plus) {
    if (!ZY_ASSERT(inGrid(column, row))) return;
    m_plus[cellOf(column, row)] = plus;
}

void ZyStoneBoardModel::changeStone(const ZySearchUnit& cell, int type) {
    if (!ZY_ASSERT(inGrid(cell.column, cell.row))) return;
    const int at = cellOf(cell.column, cell.row);
    // Just the kind changes; the plus mark of the cell stays.
    if (m_types[at] != type) writeType(at, type);
}

void ZyStoneBoardModel::markPlus(const ZySearchUnit& cell, bool plus) {
    setStonePlus(cell.column, cell.row, plus);
}

// Kinds and plus marks change places while the models stay in their cells, so a model shows the
// other stone's state afterwards. Drop lengths are not swapped.
void ZyStoneBoardModel::swapStone(const ZySearchUnit& a, const ZySearchUnit& b) {
    if (!ZY_ASSERT(inGrid(a.column, a.row) && inGrid(b.column, b.row))) return;
    const int x = cellOf(a.column, a.row), y = cellOf(b.column, b.row);
    const int type = m_types[x];
    writeType(x, m_types[y]);
    writeType(y, type);
    std::swap(m_plus[x], m_plus[y]);
}

std::vector<ZySearchUnit> ZyStoneBoardModel::findStones(int type, bool includeHidden) const {
    std::vector<ZySearchUnit> cells;
    for (int row = includeHidden ? 0 : kBoardFirstVisibleRow; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column) {
            int kind = m_types[cellOf(column, row)];
            // kStoneTypeAll takes any stone of a kind but leaves out empty cells.
            if (type == kStoneTypeAll ? isKind(kind) : kind == type)
                cells.push_back(ZySearchUnitMake(column, row));
        }
    return cells;
}

std::vector<ZySearchUnit> ZyStoneBoardModel::sameStonesOfPos(int column, int row,
                                                             bool includeHidden) const {
    std::vector<ZySearchUnit> group;
    if (!ZY_ASSERT(inGrid(column, row))) return group;
    int kind = m_types[cellOf(column, row)];
    // An empty cell has no group; without this test, neighbouring empty cells would be gathered as
    // one.
    if (!isKind(kind)) return group;
    int top = includeHidden ? 0 : kBoardFirstVisibleRow;
    // Breadth first over a fixed queue: each cell enters it at most once per neighbour.
    ZySearchUnit queue[kCells * 4];
    int head = 0;
    int tail = 0;
    bool visited[kBoardRows][kBoardColumns] = {};
    queue[tail++] = ZySearchUnitMake(column, row);
    while (head < tail) {
        ZySearchUnit cell = queue[head++];
        // Two neighbours may both queue a cell before it is visited; the second entry is dropped
        // here.
        if (visited[cell.row][cell.column]) continue;
        visited[cell.row][cell.column] = true;
        // Added at the front, so the cells found last come first and the start cell ends up at the
        // back.
        if (m_types[cellOf(cell.column, cell.row)] == kind) group.insert(group.begin(), cell);
        const ZySearchUnit next[] = {{cell.column - 1, cell.row},
                                     {cell.column + 1, cell.row},
                                     {cell.column, cell.row - 1},
                                     {cell.column, cell.row + 1}};
        for (const ZySearchUnit& n : next) {
            if (n.column < 0 || n.column >= kBoardColumns || n.row < top || n.row >= kBoardRows)
                continue;
            if (!visited[n.row][n.column] && m_types[cellOf(n.column, n.row)] == kind)
                queue[tail++] = n;
        }
    }
    // Three touching stones are enough even round a corner, unlike findAllChains(), which needs
    // three in a straight line.
    if (group.size() < 3) group.clear();
    return group;
}

// The cells should be of one kind, since the chain takes its kind from the first one after
// sorting. The caller's vector is reordered and stays so.
ZyStoneChain* ZyStoneBoardModel::findChainsFromSequence(std::vector<ZySearchUnit>& cells) const {
    ZyStoneChain* chain = ZyStoneChain::create();
    if (cells.empty()) return chain;
    auto addRuns = [&](bool vertical) {
        ZyStoneChain::Line run;
        auto flush = [&]() {
            if (run.size() >= 3) chain->appenChain(run);
            run.clear();
        };
        for (const ZySearchUnit& cell : cells) {
            if (!run.empty()) {
                const ZySearchUnit& last = run.back();
                // Any gap ends a run. Rows 3, 4, 5 and 7 of one column give a line of three, and
                // the stone in row 7 is dropped as a run of one.
                bool follows = vertical ? cell.column == last.column && cell.row == last.row + 1
                                        : cell.row == last.row && cell.column == last.column + 1;
                if (!follows) flush();
            }
            run.push_back(cell);
        }
        // The last run has no following cell to end it, so it is flushed here.
        flush();
    };
    // Vertical runs need the cells column by column and horizontal ones row by row, hence the two
    // sorts.
    std::sort(cells.begin(), cells.end(), sortPointInX);
    chain->setStoneType(getStoneType(cells[0].column, cells[0].row));
    addRuns(true);
    std::sort(cells.begin(), cells.end(), sortPointInY);
    addRuns(false);
    return chain;
}

namespace {
// The board as bit masks: bit row * 6 + column, so that a mask's lowest bit is its first cell in
// the scan order (top row first, then left to right).
typedef uint64_t CellMask;
// The lowest 60 bits. The top four of the 64 belong to no cell and must stay clear in every mask.
const CellMask kAllCells = (CellMask(1) << kCells) - 1;
CellMask columnMask(int column) {
    CellMask mask = 0;
    for (int row = 0; row < kBoardRows; ++row)
        mask |= CellMask(1) << (row * kBoardColumns + column);
    return mask;
}
const CellMask kColumn0 = columnMask(0);
// A shift by one carries a cell of column 5 into column 0 of the next row, and the other way
// round. These two masks remove such wrapped bits.
const CellMask kNotColumn0 = kAllCells & ~kColumn0;
const CellMask kNotColumn5 = kAllCells & ~columnMask(kBoardColumns - 1);
// Cells where a horizontal run of three can start: columns 0..3.
const CellMask kRunStarts = kAllCells & ~columnMask(4) & ~columnMask(5);

// The mask must not be 0, for which the builtin has no defined result; callers test that first.
int lowestCell(CellMask mask) { return __builtin_ctzll(mask); }

// The cells of the kinds first .. first + count - 1 among 64 bytes of searched kinds, into out.
inline void kindMasks(const int8_t* search, int first, int count, CellMask* out) {
#if defined(__SSE2__)
    // Sixteen cells a step: the search runs after every swap of a drag and every pass of a turn.
    __m128i bytes[4];
    // Reads 64 bytes for 60 cells, so the search array must have four bytes beyond the board.
    for (int i = 0; i < 4; ++i)
        bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(search + 16 * i));
    // Kinds past the six drawn ones are rare: their masks are made only when one is there.
    const __m128i lastDrawn = _mm_set1_epi8(static_cast<char>(kStoneTypeDark));
    int beyond = 0;
    for (int i = 0; i < 4; ++i) beyond |= _mm_movemask_epi8(_mm_cmpgt_epi8(bytes[i], lastDrawn));
    for (int k = 0; k < count; ++k) {
        // Without a cell past the last drawn kind these masks are known to be empty, and the
        // comparison is skipped.
        if (!beyond && first + k > kStoneTypeDark) {
            out[k] = 0;
            continue;
        }
        // Equal bytes become set bits, sixteen per step; each part is widened to 64 bits before it
        // is shifted to its place, as the last one moves by 48.
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(first + k));
        CellMask cells = 0;
        for (int i = 0; i < 4; ++i)
            cells |= static_cast<CellMask>(
                         static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], wanted))))
                     << (16 * i);
        // Drops the bits of the four bytes beyond the board.
        out[k] = cells & kAllCells;
    }
#else
    // The same result one cell at a time, for builds without SSE2.
    for (int k = 0; k < count; ++k) {
        CellMask cells = 0;
        for (int i = 0; i < kCells; ++i)
            cells |= static_cast<CellMask>(search[i] == first + k) << i;
        out[k] = cells;
    }
#endif
}

// The 4-connected part of `within` that holds `seed`.
CellMask flood(CellMask seed, CellMask within) {
    CellMask group = seed;
    for (;;) {
        // Each pass adds the left, right, upper and lower neighbours that lie in `within`, and the
        // loop ends when a pass adds nothing. Bits pushed off the top or bottom are dropped by
        // `within`.
        CellMask grown = (group | ((group << 1) & kNotColumn0) | ((group >> 1) & kNotColumn5) |
                          (group << kBoardColumns) | (group >> kBoardColumns)) &
                         within;
        if (grown == group) return group;
        group = grown;
    }
}
}  // namespace

CellMask ZyStoneBoardModel::cellsOfKind(int kind) const {
    CellMask cells[1];
    kindMasks(m_search, kind, 1, cells);
    return cells[0];
}

void ZyStoneBoardModel::refreshKinds() const {
    // Searches on an unchanged board reuse the masks. They are a cache, which is why a const
    // method may refresh them.
    if (!m_kindsStale) return;
    kindMasks(m_search, 0, kStoneTypeLastKind + 1, m_kinds);
    m_kindsStale = false;
}

void ZyStoneBoardModel::findAllChains(bool includeHidden, ZyChainSet& out) const {
    const int top = includeHidden ? 0 : kBoardFirstVisibleRow;
    // Resetting the count is enough to reuse the set; older entries past it are not read.
    out.chainCount = 0;
    refreshKinds();
    // Clears the bits of the rows above `top`. A top of 0 clears none; a top of 2 would clear bits
    // 0 to 11.
    const CellMask rows = kAllCells & ~((CellMask(1) << (top * kBoardColumns)) - 1);

    // The groups holding a run of three, with their kind and run cells.
    struct Group {
        CellMask cells;
        CellMask vertical;
        CellMask horizontal;
        int8_t kind;
    };
    // Each group holds at least one run, so there can't be more groups than lines.
    Group groups[ZyChainSet::kMaxLines];
    int groupCount = 0;
    for (int kind = 0; kind <= kStoneTypeLastKind; ++kind) {
        const CellMask m = m_kinds[kind] & rows;
        if (!m) continue;
        // A bit stays where the cell and the two below it are of the same kind, so it marks the
        // start of three. A run of four leaves two such starts.
        const CellMask down = m & (m >> kBoardColumns) & (m >> (2 * kBoardColumns));
        // Starts in columns 4 and 5 are left out, because three bits from there would run on into
        // the next row.
        const CellMask across = m & (m >> 1) & (m >> 2) & kRunStarts;
        if (!down && !across) continue;
        // Spreads the starts back over their cells: starts in rows 3 and 4 become the run of rows
        // 3 to 6.
        CellMask vertical = down | (down << kBoardColumns) | (down << (2 * kBoardColumns));
        CellMask horizontal = across | (across << 1) | (across << 2);
        for (CellMask left = vertical | horizontal; left;) {
            // left & (~left + 1) is the lowest set bit, as 12 gives 4. The flood runs over all
            // cells of the kind, so two runs joined by a stone outside both become one chain.
            CellMask group = flood(left & (~left + 1), m);
            // Cells outside a run serve to join and order the groups but do not get into the
            // lines, so they are not cleared.
            groups[groupCount++] = {group, vertical & group, horizontal & group,
                                    static_cast<int8_t>(kind)};
            // Removes all runs of this group at once, so it is not found a second time.
            left &= ~group;
        }
    }
    if (groupCount == 0) return;

    // Chains in the order of each group's first cell.
    for (int g = 1; g < groupCount; ++g) {
        // An insertion sort, enough for so few groups. Groups do not overlap, so two can't have
        // the same first cell.
        Group moving = groups[g];
        int at = g;
        while (at > 0 && lowestCell(groups[at - 1].cells) > lowestCell(moving.cells)) {
            groups[at] = groups[at - 1];
            --at;
        }
        groups[at] = moving;
    }
    int lineCount = 0;
    for (int g = 0; g < groupCount; ++g) {
        const Group& group = groups[g];
        ZyChainSet::Chain& chain = out.chains[out.chainCount++];
        chain.type = group.kind;
        // The chains share one line array, and each owns the stretch from firstLine on.
        // redrawChains() relies on these stretches following each other without gaps.
        chain.firstLine = static_cast<int8_t>(lineCount);
        // Vertical runs by column, then row.
        for (int column = 0; column < kBoardColumns; ++column) {
            CellMask cells = group.vertical & (kColumn0 << column);
            while (cells) {
                int first = lowestCell(cells);
                int length = 0;
                // The limit is tested before the shift, so the bit position stays on the board. A
                // gap ends the run: rows 0 to 2 and 4 to 6 give two lines.
                while (first + length * kBoardColumns < kCells &&
                       (cells & (CellMask(1) << (first + length * kBoardColumns)))) {
                    // Taking out the counted cells is what moves the outer loop on to the next
                    // run.
                    cells &= ~(CellMask(1) << (first + length * kBoardColumns));
                    ++length;
                }
                // The first cell gives the row by division: cell 15 is row 2.
                out.lines[lineCount++] = {true, static_cast<int8_t>(column),
                                          static_cast<int8_t>(first / kBoardColumns),
                                          static_cast<int8_t>(length)};
            }
        }
        // Horizontal runs by row, then column.
        for (CellMask cells = group.horizontal; cells;) {
            int first = lowestCell(cells);
            int length = 0;
            // A run ends with its row, though the next row's first cell may be the group's.
            while (first % kBoardColumns + length < kBoardColumns &&
                   (cells & (CellMask(1) << (first + length)))) {
                // Cells 3 to 5 and 6 to 8 lie side by side as bits but give two lines, one at the
                // end of row 0 and one at the start of row 1.
                cells &= ~(CellMask(1) << (first + length));
                ++length;
            }
            out.lines[lineCount++] = {false, static_cast<int8_t>(first % kBoardColumns),
                                      static_cast<int8_t>(first / kBoardColumns),
                                      static_cast<int8_t>(length)};
        }
        chain.lineCount = static_cast<int8_t>(lineCount - chain.firstLine);
    }
}

// The same search with the result as objects. Each run is written out cell by cell, so a crossing
// stone appears in both of its lines; getAllStones() gives it once.
engine::Array* ZyStoneBoardModel::findAllChains(bool includeHidden) const {
    ZyChainSet found;
    findAllChains(includeHidden, found);
    engine::Array* chains = engine::Array::createWithCapacity(4);
    for (int c = 0; c < found.chainCount; ++c) {
        const ZyChainSet::Chain& entry = found.chains[c];
        ZyStoneChain* chain = ZyStoneChain::create();
        chain->setStoneType(entry.type);
        for (int l = entry.firstLine; l < entry.firstLine + entry.lineCount; ++l) {
            const ZyChainSet::Run& run = found.lines[l];
            ZyStoneChain::Line line;
            for (int i = 0; i < run.length; ++i)
                line.push_back(run.vertical ? ZySearchUnitMake(run.column, run.row + i)
                                            : ZySearchUnitMake(run.column + i, run.row));
            chain->appenChain(line);
        }
        chains->addObject(chain);
    }
    return chains;
}

// Empties the kinds but leaves the plus marks, which stay in the arrays until the refill resets
// them.
void ZyStoneBoardModel::clearChain(ZyStoneChain* chain) {
    if (!ZY_ASSERT(chain)) return;
    for (const ZyStoneChain::Line& line : chain->getLines())
        for (const ZySearchUnit& cell : line) setStone(cell.column, cell.row, kStoneTypeEmpty);
}

int ZyStoneBoardModel::getPlusCount(ZyStoneChain* chain) const {
    if (!chain) return 0;
    int count = 0;
    for (const ZySearchUnit& cell : chain->getAllStones())
        if (getStonePlus(cell.column, cell.row)) ++count;
    return count;
}

// The set describes the board as it was searched, so clear its chains before stones drop. A cell
// where runs cross is emptied twice, which does no harm.
void ZyStoneBoardModel::clearChain(const ZyChainSet& chains, int index) {
    if (!ZY_ASSERT(index >= 0 && index < chains.chainCount)) return;
    const ZyChainSet::Chain& chain = chains.chains[index];
    for (int l = chain.firstLine; l < chain.firstLine + chain.lineCount; ++l) {
        const ZyChainSet::Run& run = chains.lines[l];
        for (int i = 0; i < run.length; ++i) {
            int column = run.vertical ? run.column : run.column + i;
            int row = run.vertical ? run.row + i : run.row;
            writeType(cellOf(column, row), kStoneTypeEmpty);
        }
    }
}

// Count before dropStones(), which moves the marks with the stones; clearing alone does not touch
// them.
int ZyStoneBoardModel::getPlusCount(const ZyChainSet& chains, int index) const {
    if (index < 0 || index >= chains.chainCount) return 0;
    const ZyChainSet::Chain& chain = chains.chains[index];
    // A cell where two runs cross counts once.
    CellMask counted = 0;
    int count = 0;
    for (int l = chain.firstLine; l < chain.firstLine + chain.lineCount; ++l) {
        const ZyChainSet::Run& run = chains.lines[l];
        // One cell on is 6 numbers further down a column and 1 along a row.
        const int step = run.vertical ? kBoardColumns : 1;
        for (int i = 0, cell = cellOf(run.column, run.row); i < run.length; ++i, cell += step) {
            const CellMask bit = CellMask(1) << cell;
            if (!m_plus[cell] || (counted & bit)) continue;
            counted |= bit;
            ++count;
        }
    }
    return count;
}

void ZyStoneBoardModel::reFillStoneInChain(engine::Array* chains) {
    if (!ZY_ASSERT(chains && chains->count() > 0)) return;
    for (engine::Object* object : *chains) {
        // Entries that are not chains are passed over.
        auto* chain = dynamic_cast<ZyStoneChain*>(object);
        if (!chain) continue;
        for (const ZyStoneChain::Line& line : chain->getLines())
            for (const ZySearchUnit& cell : line) setStone(cell.column, cell.row, drawStone());
    }
}

void ZyStoneBoardModel::redrawChains(const ZyChainSet& chains) {
    const StoneBands bands = StoneBands::of(m_dungeon);
    int lineCount = 0;
    // The lines of all chains lie together from index 0, so their total is enough to walk them
    // without the chains.
    for (int c = 0; c < chains.chainCount; ++c) lineCount += chains.chains[c].lineCount;
    for (int l = 0; l < lineCount; ++l) {
        const ZyChainSet::Run& run = chains.lines[l];
        for (int i = 0; i < run.length; ++i) {
            int column = run.vertical ? run.column : run.column + i;
            int row = run.vertical ? run.row + i : run.row;
            // Just the kind is drawn anew; model and plus mark stay. A crossing cell is drawn
            // twice and keeps the second kind.
            writeType(cellOf(column, row), bands.drawStone());
        }
    }
}

void ZyStoneBoardModel::caculateDropLength() {
    // Only a column holding a cell of no kind can hold an empty one.
    const CellMask others = cellsOfKind(-1);
    for (int column = 0; column < kBoardColumns; ++column) {
        const bool mayHoldEmpty = others & (kColumn0 << column);
        int empty = 0;
        // Going upward, each stone gets the number of empty cells below it. From the bottom,
        // stone, empty, empty, stone gives 0, 0, 0, 2.
        for (int cell = cellOf(column, kBoardRows - 1); cell >= 0; cell -= kBoardColumns) {
            if (mayHoldEmpty && m_types[cell] == kStoneTypeEmpty) {
                ++empty;
                // Overwrites a length left from an earlier turn, which dropStones() would
                // otherwise find here.
                m_drops[cell] = 0;
            } else {
                m_drops[cell] = empty;
            }
        }
    }
}

void ZyStoneBoardModel::dropStones() {
    for (int column = 0; column < kBoardColumns; ++column) {
        int any = 0;
        // The combined lengths are 0 only if nothing in the column is to move, so a resting column
        // is left alone.
        for (int cell = column; cell < kCells; cell += kBoardColumns) any |= m_drops[cell];
        if (!any) continue;
        // From the bottom up, so the lower stones have moved away before a higher one takes their
        // place. The other way round, stones would trade places with each other.
        for (int row = kBoardRows - 1; row >= 0; --row) {
            const int cell = cellOf(column, row);
            const int drop = m_drops[cell];
            if (drop == 0 || m_types[cell] == kStoneTypeEmpty) continue;
            if (drop < 0) continue;
            // Used up here, so a second call without new lengths moves nothing.
            m_drops[cell] = 0;
            if (row + drop >= kBoardRows) continue;
            // The cell `drop` rows below is empty: the walk goes upward.
            const int below = cell + drop * kBoardColumns;
            const int type = m_types[cell];
            // The empty kind goes up as the stone comes down, which gathers the gaps at the top of
            // the column for the refill.
            writeType(cell, m_types[below]);
            writeType(below, type);
            // The mark travels with its stone; the one left by the cleared stone goes up with the
            // gap and is reset by the refill.
            std::swap(m_plus[cell], m_plus[below]);
        }
    }
}

void ZyStoneBoardModel::generateNewStoneForCleared() {
    const CellMask others = cellsOfKind(-1);
    // A full board needs no table and uses up no random numbers.
    if (!others) return;
    const int8_t* table = drawTable();
    for (int column = 0; column < kBoardColumns; ++column) {
        if (!(others & (kColumn0 << column))) continue;
        // The observer hears of a column's new stones from the lowest to the highest.
        for (int row = kBoardRows - 1; row >= 0; --row) {
            const int cell = cellOf(column, row);
            if (m_types[cell] != kStoneTypeEmpty) continue;
            const int type = drawFrom(table);
            writeType(cell, type);
            // A new stone: the mark of the stone cleared here has been used up, and its sprite
            // comes without one.
            m_plus[cell] = false;
            // Told after kind and mark are written, so the observer can already read the new stone
            // from the board.
            if (m_observer) m_observer->StoneBoardModel_generateNewStone(column, row, type);
        }
    }
}

// Only the kinds are saved; plus marks and drop lengths are not part of a snapshot.
void ZyStoneBoardModel::copyStoneBoard(ZyStoneBoardSnapshot board) const {
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            board[row][column] = static_cast<char>(m_types[cellOf(column, row)]);
}

void ZyStoneBoardModel::recordMatrix() const {
    ZyStoneBoardSnapshot board;
    copyStoneBoard(board);
    ZyDungeonFullDataHelper::sharedInstance()->recordStoneMatrix(board);
}

// Puts a new stone into each cell, so marks and drop lengths start from those of a fresh model,
// and models held from before are cut off from the board.
void ZyStoneBoardModel::revertStoneBoard(const ZyStoneBoardSnapshot board) {
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            placeCell(cellOf(column, row),
                      ZyStoneModel::create(static_cast<unsigned char>(board[row][column])));
}

bool ZyStoneBoardModel::revertMatrix() {
    ZyStoneBoardSnapshot board;
    if (!ZyDungeonFullDataHelper::sharedInstance()->getStoneMatrix(board)) return false;
    // The whole snapshot is checked before the first cell is placed, so a refused one leaves the
    // board untouched and initBoard() can fill it afresh. A single empty or undrawable kind is
    // enough to refuse it.
    for (const auto& row : board)
        for (char value : row)
            if (!isDrawnKind(static_cast<unsigned char>(value))) return false;
    revertStoneBoard(board);
    return true;
}
