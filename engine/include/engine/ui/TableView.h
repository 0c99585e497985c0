// A table view: a scroll view that shows the cells of a data source, reusing those that leave.
#pragma once

#include <climits>
#include <set>

#include "engine/ui/ScrollView.h"

namespace engine {

class Array;
class TableView;

class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = UINT_MAX;

    static TableViewCell* create();
    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    // The cell goes back to the free queue: its index becomes invalid.
    virtual void reset() { m_idx = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    unsigned m_idx = kInvalidIndex;
};

class TableViewDataSource {
public:
    // Every cell has this size.
    virtual Size cellSizeForTable(TableView* table) = 0;
    // A cell for the index, taken from dequeueCell() when one is free, else new.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;

protected:
    virtual ~TableViewDataSource() = default;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

enum class TableViewFillOrder { TopDown, BottomUp };

// Vertical by default, index 0 at the bottom unless filled TopDown. The shown cells cover the
// view; cells that leave it go to the free queue. A tap (one touch, not moved past the slop, no
// second finger meanwhile) on a shown cell reaches the delegate's tableCellTouched once; a drag
// never does. Changing the
// direction resets the offset: vertical to the top, horizontal to the start. A reload keeps the
// offset.
//
// Subclasses (several cells to a row, say) replace the geometry through the protected hooks:
// content size, cell origin, index at an offset, index at a point and the scroll step, and may
// use the bookkeeping: used cells sorted by index, the free queue and the shown indices. One that
// replaces touchEnded calls ScrollView::touchEnded, so a cell is reported once.
class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    ~TableView() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    // Not retained.
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // A TableViewDelegate also hears of touched cells.
    void setDelegate(ScrollViewDelegate* delegate) override;
    TableViewDelegate* getTableDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Every shown cell goes to the free queue; the cells are asked for again.
    virtual void reloadData();
    // A free cell (autoreleased), or null.
    TableViewCell* dequeueCell();
    // The shown cell with the index, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    // Asks the data source again for the cell at the index.
    virtual void updateCellAtIndex(unsigned idx);
    // After the data source gained an item at the index: later cells move up one index.
    virtual void insertCellAtIndex(unsigned idx);
    // After the data source lost the item at the index: its cell goes to the free queue and later
    // cells move down one index. An index the table does not hold does nothing.
    virtual void removeCellAtIndex(unsigned idx);

    // The bookkeeping, for checks.
    const Array* getUsedCells() const { return m_cellsUsed; }
    const Array* getFreeCells() const { return m_cellsFreed; }
    const std::set<unsigned>& getShownIndices() const { return m_indices; }
    // What the table holds now: the data source's count at the last layout.
    unsigned getCellCount() const { return m_cellCount; }

    void touchEnded(Touch* touch) override;

protected:
    TableView() = default;

    // Sizes the container for getCellCount() cells; resets the offset when the direction
    // changed. The table has read the count just before, and puts the used cells on their
    // origins just after.
    virtual void updateContentSize();
    // Where the cell with the index sits in the container (its bottom-left corner).
    virtual Point offsetFromIndex(unsigned idx) const;
    // The index of the cell at an offset in the container, held to the cells there are (0 when
    // there are none).
    virtual unsigned indexFromOffset(const Point& offset) const;
    // The shown cell under a point of the container, or kInvalidIndex.
    virtual unsigned indexAtPoint(const Point& point) const;
    // The scroll step: the cells that left the view go to the free queue, the missing ones in it
    // are asked for. Runs whenever the offset changes and after a reload.
    virtual void layoutCellsInView();
    void onContentOffsetChanged() override { layoutCellsInView(); }

    Size cellSize() const;
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(unsigned idx, TableViewCell* cell);
    // Puts the cell in the container and among the used cells, in index order.
    void addCellIfNecessary(TableViewCell* cell);
    // Puts every used cell on its origin again and rebuilds the shown indices.
    void placeUsedCells();

    Array* m_cellsUsed = nullptr;  // sorted by index
    Array* m_cellsFreed = nullptr;
    std::set<unsigned> m_indices;  // the indices of the used cells
    TableViewFillOrder m_fillOrder = TableViewFillOrder::BottomUp;
    ScrollViewDirection m_oldDirection = ScrollViewDirection::None;
    unsigned m_cellCount = 0;  // the data source's count, read by the table
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;

private:
    // Reads the count, sizes the content and places the used cells again.
    void refreshContent();
    // A cell handed back while it is used elsewhere in the table or waits in the free queue
    // leaves that place first, so no cell stands in two.
    void takeBack(TableViewCell* cell);
};

}  // namespace engine
