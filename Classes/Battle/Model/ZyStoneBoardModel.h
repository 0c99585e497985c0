// The stone board: 10 rows by 6 columns of stones, the chain finder, the fall and the refill.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Object.h"

class ZyDungeonData;

// -1 empty, 0 heart, 1 fire, 2 water, 3 wood, 4 light, 5 dark; 6..8 chain but are never drawn.
enum StoneType : int {
    kStoneTypeEmpty = -1,
    kStoneTypeHeart = 0,
    kStoneTypeFire = 1,
    kStoneTypeWater = 2,
    kStoneTypeWood = 3,
    kStoneTypeLight = 4,
    kStoneTypeDark = 5,
};
// In searches by kind, every kind.
const int kStoneTypeAll = -4;
// A kind that no chain matches: such stones fall like others but never clear.
const int kStoneTypeUnmatched = -3;
// The highest value the chain search takes as a stone kind.
const int kStoneTypeLastKind = 8;

const int kBoardRows = 10;
const int kBoardColumns = 6;
// Rows 0..4 are hidden above the board and feed the refill.
const int kBoardFirstVisibleRow = 5;

// One board cell.
struct ZySearchUnit {
    int column;
    int row;
};

inline ZySearchUnit ZySearchUnitMake(int column, int row) { return ZySearchUnit{column, row}; }
inline bool ComparePoint(const ZySearchUnit& a, const ZySearchUnit& b) {
    return a.column == b.column && a.row == b.row;
}
// Column, then row, ascending.
inline bool sortPointInX(const ZySearchUnit& a, const ZySearchUnit& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
}
// Row, then column, ascending.
inline bool sortPointInY(const ZySearchUnit& a, const ZySearchUnit& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// The board as the resume snapshot keeps it: one stone type per byte, [row][column].
typedef char ZyStoneBoardSnapshot[kBoardRows][kBoardColumns];

class ZyStoneBoardModel;

// One cell's stone. While it stands on a board its state lives in the board's plain arrays, so
// that the board's searches and moves read kinds without a pointer per cell and every write,
// through the cell or the board, keeps the board's kind masks; a cell made on its own, or let go
// by its board, keeps its own.
class ZyStoneModel : public engine::Object {
public:
    static ZyStoneModel* create(int type);

    inline int getStoneType() const;
    inline void setStoneType(int type);
    // The empty cells below this stone in its column, set before a drop.
    inline int getDropLength() const;
    inline void setDropLength(int length);
    inline bool isPlus() const;
    inline void setPlus(bool plus);

private:
    friend class ZyStoneBoardModel;
    explicit ZyStoneModel(int type) : m_type(type) {}

    ZyStoneBoardModel* m_board = nullptr;  // not retained: the board holds the cell
    int m_cell = 0;                        // row * columns + column on the board
    int m_dropLength = 0;
    int m_type;
    bool m_plus = false;
};

// One 4-connected group of equal stones with its straight runs of three or more.
class ZyStoneChain : public engine::Object {
public:
    typedef std::vector<ZySearchUnit> Line;

    static ZyStoneChain* create();

    void appenChain(const Line& line) { m_lines.push_back(line); }
    // Vertical runs first (by column, then row), then horizontal runs (by row, then column).
    const std::vector<Line>& getLines() const { return m_lines; }
    int getStoneType() const { return m_type; }
    void setStoneType(int type) { m_type = type; }
    // True when the cell lies on a line.
    bool findUnix(const ZySearchUnit& cell) const;
    // The middle cell of the first line, where the combo label goes.
    ZySearchUnit getMiddleUnit() const;
    // The distinct cells of all lines in line order.
    std::vector<ZySearchUnit> getAllStones() const;

private:
    ZyStoneChain() = default;

    std::vector<Line> m_lines;
    int m_type = kStoneTypeEmpty;
};

// The chains of a board in fixed storage, so that a search allocates nothing. A column of ten
// holds at most three runs of three and a row of six two, which bounds the lines, and so the
// chains, at 38.
struct ZyChainSet {
    static const int kMaxLines = 3 * kBoardColumns + 2 * kBoardRows;

    struct Run {
        bool vertical;
        int8_t column;
        int8_t row;
        int8_t length;
    };
    struct Chain {
        int8_t type;
        int8_t firstLine;
        int8_t lineCount;
    };

    int chainCount = 0;
    Chain chains[kMaxLines];
    // The lines of each chain, in chain order.
    Run lines[kMaxLines];
};

class ZyStoneBoardModelObserver {
public:
    virtual ~ZyStoneBoardModelObserver() = default;
    // A refilled cell got a new stone.
    virtual void StoneBoardModel_generateNewStone(int column, int row, int type) = 0;
    // Never called.
    virtual void StoneBoardModel_generateSpecialStone() {}
};

class ZyStoneBoardModel : public engine::Object {
public:
    // Rounds of redrawing a new board's chains before the board is kept as it is: a dungeon whose
    // rates allow a single kind has no board without chains.
    static const int kMaxRedrawRounds = 100;

    // A board with every cell empty, drawing with the dungeon's rates (even rates without a
    // dungeon); `initBoard` or `initWithTable` fills it.
    static ZyStoneBoardModel* create(ZyDungeonData* dungeon);
    ZyDungeonData* getDungeon() const { return m_dungeon; }
    // A new board: restored on resume, else drawn with its chains redrawn; then recorded.
    void initBoard();
    // A fixed board ([row][column]); no chain test, no record.
    void initWithTable(const int table[kBoardRows][kBoardColumns]);

    void setObserver(ZyStoneBoardModelObserver* observer) { m_observer = observer; }
    ZyStoneBoardModelObserver* getObserver() const { return m_observer; }

    // One stone from the dungeon's rates (even rates without one); -1 beyond the last band.
    static int randomStoneWithDungoenData(const ZyDungeonData* dungeon);
    // A stone for a cell: a draw beyond the last band is drawn again, so no cell stays empty.
    static int drawStone(const ZyDungeonData* dungeon);
    // The kind that the draw r (0..999) gives under the dungeon's rates.
    static int stoneTypeForDraw(const ZyDungeonData* dungeon, int r);
    // The combo count of one auto-battle turn, 3..10.
    static int randomAutoBattleCombos();
    static int autoBattleCombosForDraw(int r);
    // Fixed tutorial boards by the leader's element (water, fire, wood); null for the others.
    typedef const int (*Table)[kBoardColumns];
    static Table tutorialTableForElement(int element);

    void fullFillMatrix();

    // Cells outside columns 0..5 and rows 0..9 report the internal check: null, -1 or false.
    ZyStoneModel* getStone(int column, int row) const;
    int getStoneType(int column, int row) const;
    bool getStonePlus(int column, int row) const;
    void setStone(int column, int row, int type);
    void setStonePlus(int column, int row, bool plus);
    void changeStone(const ZySearchUnit& cell, int type);
    void markPlus(const ZySearchUnit& cell, bool plus);
    // Exchanges the types and plus marks; the cell models stay in place.
    void swapStone(const ZySearchUnit& a, const ZySearchUnit& b);

    // The cells of a kind (every kind for -4), row by row from the top.
    std::vector<ZySearchUnit> findStones(int type, bool includeHidden) const;
    // The 4-connected group of equal stones around a cell; empty under three.
    std::vector<ZySearchUnit> sameStonesOfPos(int column, int row, bool includeHidden) const;
    // The chain made of a group's runs; the cells are left sorted by row.
    ZyStoneChain* findChainsFromSequence(std::vector<ZySearchUnit>& cells) const;
    // The chains on the board, autoreleased, in the order of the scan (top row first).
    engine::Array* findAllChains(bool includeHidden) const;
    // The same chains into fixed storage; nothing is allocated.
    void findAllChains(bool includeHidden, ZyChainSet& out) const;
    void clearChain(ZyStoneChain* chain);
    int getPlusCount(ZyStoneChain* chain) const;
    // The same for chain `index` of a set.
    void clearChain(const ZyChainSet& chains, int index);
    int getPlusCount(const ZyChainSet& chains, int index) const;
    // Every cell of every line of the chains is drawn again.
    void reFillStoneInChain(engine::Array* chains);

    void caculateDropLength();
    void dropStones();
    void generateNewStoneForCleared();

    void copyStoneBoard(ZyStoneBoardSnapshot board) const;
    void recordMatrix() const;
    void revertStoneBoard(const ZyStoneBoardSnapshot board);
    // Restores the recorded board; false, changing nothing, when the record is missing or holds
    // a value other than a drawable kind.
    bool revertMatrix();

    ~ZyStoneBoardModel() override;

private:
    friend class ZyStoneModel;
    static const int kCells = kBoardRows * kBoardColumns;

    ZyStoneBoardModel() = default;
    bool init();
    void redrawChains(const ZyChainSet& chains);
    // Puts a fresh cell in place (the board holds it) with its state in the arrays.
    void placeCell(int cell, ZyStoneModel* model);
    // Hands a cell its state back and lets it go.
    void releaseCell(int cell);
    // Every change of a type goes through here, which keeps the kinds the search reads.
    void writeType(int cell, int type) {
        m_types[cell] = type;
        m_search[cell] = static_cast<unsigned>(type) <= static_cast<unsigned>(kStoneTypeLastKind)
                             ? static_cast<int8_t>(type)
                             : int8_t(-1);
        m_kindsStale = true;
    }
    // The kind each draw 0..999 gives under the rates in force, made again when they change, so
    // that a refill draws from a table rather than from the bands.
    const int8_t* drawTable();
    // A stone from the table: a draw beyond the last band is drawn again, then a heart.
    static int drawFrom(const int8_t* table);
    // The cells whose searched kind is `kind` (-1: of no kind), bit = cell.
    uint64_t cellsOfKind(int kind) const;
    // The mask of each kind, made again after a write.
    void refreshKinds() const;

    // A stone for a cell of this board.
    int drawStone() const { return drawStone(m_dungeon); }

    ZyStoneBoardModelObserver* m_observer = nullptr;
    ZyStoneModel* m_cells[kCells] = {};
    // The cells' state, cell = row * columns + column.
    int m_types[kCells] = {};
    int m_drops[kCells] = {};
    bool m_plus[kCells] = {};
    // Each cell's type as the chain search takes it (-1 for no kind), four more never a kind so
    // that the row of bytes is read 16 at a time; and from them, the cells of each kind.
    int8_t m_search[64] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    mutable uint64_t m_kinds[kStoneTypeLastKind + 1] = {};
    mutable bool m_kindsStale = true;
    struct DrawTable {
        bool made = false;
        float bounds[6] = {};  // of the bands it was made for
        bool merged = false;
        int8_t kinds[1000] = {};
    };
    DrawTable m_draws;
    engine::RefPtr<ZyDungeonData> m_dungeon;
};

inline int ZyStoneModel::getStoneType() const {
    return m_board ? m_board->m_types[m_cell] : m_type;
}
inline void ZyStoneModel::setStoneType(int type) {
    if (m_board)
        m_board->writeType(m_cell, type);
    else
        m_type = type;
}
inline int ZyStoneModel::getDropLength() const {
    return m_board ? m_board->m_drops[m_cell] : m_dropLength;
}
inline void ZyStoneModel::setDropLength(int length) {
    if (m_board)
        m_board->m_drops[m_cell] = length;
    else
        m_dropLength = length;
}
inline bool ZyStoneModel::isPlus() const { return m_board ? m_board->m_plus[m_cell] : m_plus; }
inline void ZyStoneModel::setPlus(bool plus) {
    if (m_board)
        m_board->m_plus[m_cell] = plus;
    else
        m_plus = plus;
}

extern const int kTutorailWaterMatrix[kBoardRows][kBoardColumns];
extern const int kTutorailFireMatrix[kBoardRows][kBoardColumns];
extern const int kTutorailWoodMatrix[kBoardRows][kBoardColumns];
