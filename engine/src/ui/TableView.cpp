// Table views: cell geometry, reuse and the index bookkeeping.
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "ui/WidgetSupport.h"

namespace engine {

// Shows equally sized cells along one axis of a scroll view and keeps only those in the visible
// range in the container. Changes go through refreshContent, which updates the count, the content
// size and the positions; layoutCellsInView then retires cells out of range to m_cellsFreed and
// asks the data source for those lacking, which it may build from dequeueCell. m_cellsUsed stays
// sorted by index and m_indices mirrors its indices; cellAtIndex relies on both, so code that
// changes one must bring the other into step.
TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    return finishCreate(cell, cell->init());
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) return finishCreate(table, false);
    table->setDataSource(dataSource);
    table->refreshContent();
    return finishCreate(table, true);
}

// The arrays are null when the base initialisation failed, hence the checks.
TableView::~TableView() {
    if (m_cellsUsed) m_cellsUsed->release();
    if (m_cellsFreed) m_cellsFreed->release();
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    m_cellsUsed = Array::create();
    m_cellsUsed->retain();
    m_cellsFreed = Array::create();
    m_cellsFreed->retain();
    setDirection(ScrollViewDirection::Vertical);
    return true;
}

void TableView::setDelegate(ScrollViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    // A delegate that is only a ScrollViewDelegate leaves this null, and taps are then not
    // reported.
    m_tableDelegate = dynamic_cast<TableViewDelegate*>(delegate);
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
    if (m_fillOrder == order) return;
    m_fillOrder = order;
    if (m_cellsUsed->count() > 0) reloadData();
}

// One size serves the whole table; without a data source it is zero.
Size TableView::cellSize() const {
    return m_dataSource ? m_dataSource->cellSizeForTable(const_cast<TableView*>(this)) : Size();
}

// Geometry

void TableView::refreshContent() {
    m_cellCount = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    // The size comes before the placing, because top-down positions are measured from the content
    // height.
    updateContentSize();
    placeUsedCells();
}

void TableView::updateContentSize() {
    Size cell = cellSize();
    float n = static_cast<float>(m_cellCount);
    if (getDirection() == ScrollViewDirection::Horizontal)
        setContentSize(Size(n * cell.width, cell.height));
    else
        setContentSize(Size(cell.width, n * cell.height));
    // The offset is reset only when the direction differs from the last call, so a plain reload or
    // insertion does not jump here.
    if (m_oldDirection != getDirection()) {
        m_oldDirection = getDirection();
        if (m_oldDirection == ScrollViewDirection::Horizontal)
            setContentOffset(Point());
        else
            setContentOffset(Point(0, minContainerOffset().y));
    }
}

Point TableView::offsetFromIndex(unsigned idx) const {
    Size cell = cellSize();
    float i = static_cast<float>(idx);
    Point p = getDirection() == ScrollViewDirection::Horizontal ? Point(i * cell.width, 0)
                                                                : Point(0, i * cell.height);
    // Index 0 sits at the top while y grows upwards: with ten cells 50 high, cell 2 lies at 500 -
    // 100 - 50 = 350.
    if (m_fillOrder == TableViewFillOrder::TopDown)
        p.y = getContainer()->getContentSize().height - p.y - cell.height;
    return p;
}

unsigned TableView::indexFromOffset(const Point& offset) const {
    // Also keeps m_cellCount - 1 below from wrapping round.
    if (m_cellCount == 0) return 0;
    Size cell = cellSize();
    Point p = offset;
    if (m_fillOrder == TableViewFillOrder::TopDown)
        p.y = getContainer()->getContentSize().height - p.y;
    bool horizontal = getDirection() == ScrollViewDirection::Horizontal;
    float length = horizontal ? cell.width : cell.height;
    // A cell of zero length gives index 0 instead of a division by zero.
    float along = length > 0 ? std::floor((horizontal ? p.x : p.y) / length) : 0.0f;
    float last = static_cast<float>(m_cellCount - 1);
    // Clamping precedes the cast, since a negative float has no defined unsigned value. With ten
    // cells, -1 becomes 0 and 12 becomes 9.
    return static_cast<unsigned>(std::clamp(along, 0.0f, last));
}

// Takes a point in the container's space. indexFromOffset clamps points outside the content to an
// end cell, so the cell's own rectangle decides whether it was really hit.
unsigned TableView::indexAtPoint(const Point& point) const {
    if (m_cellCount == 0) return TableViewCell::kInvalidIndex;
    unsigned idx = indexFromOffset(point);
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell || !Rect(cell->getPosition(), cellSize()).containsPoint(point))
        return TableViewCell::kInvalidIndex;
    return idx;
}

// Cells

TableViewCell* TableView::dequeueCell() {
    if (m_cellsFreed->count() == 0) return nullptr;
    auto* cell = static_cast<TableViewCell*>(m_cellsFreed->objectAtIndex(0));
    // Retained and autoreleased so that the cell outlives its removal from the array until the
    // caller takes it.
    cell->retain();
    cell->autorelease();
    m_cellsFreed->removeObjectAtIndex(0);
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    if (!m_indices.count(idx)) return nullptr;
    const std::vector<Object*>& used = m_cellsUsed->data();
    // The binary search needs m_cellsUsed in index order, which addCellIfNecessary keeps.
    auto it = std::lower_bound(used.begin(), used.end(), idx, [](Object* o, unsigned i) {
        return static_cast<TableViewCell*>(o)->getIdx() < i;
    });
    if (it == used.end() || static_cast<TableViewCell*>(*it)->getIdx() != idx) return nullptr;
    return static_cast<TableViewCell*>(*it);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    RefPtr<TableViewCell> hold(cell);
    m_cellsFreed->addObject(cell);
    m_cellsUsed->removeObject(cell);
    // The index is read before reset(), so nothing reset() does to the cell can leave a stale
    // entry.
    m_indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void TableView::setIndexForCell(unsigned idx, TableViewCell* cell) {
    cell->setAnchorPoint(Point());
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

// Detaches a cell from either list before it gets a new index; setIndexForCell must come later, as
// the old index is what gets erased here. If cell 7 is handed back for index 5 during a layout,
// the loop finds 7 lacking and asks for it again.
void TableView::takeBack(TableViewCell* cell) {
    if (m_cellsUsed->containsObject(cell)) {
        log("TableView: the data source handed back cell %u, still shown; it moves",
            cell->getIdx());
        m_indices.erase(cell->getIdx());
        m_cellsUsed->removeObject(cell);
    }
    m_cellsFreed->removeObject(cell);
}

void TableView::addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParent(false);
        getContainer()->addChild(cell);
    }
    const std::vector<Object*>& used = m_cellsUsed->data();
    // Needs the index already set. A cell 4 joining 2, 3, 5 goes in at position 2.
    auto it = std::upper_bound(used.begin(), used.end(), cell->getIdx(), [](unsigned i, Object* o) {
        return i < static_cast<TableViewCell*>(o)->getIdx();
    });
    m_cellsUsed->insertObject(cell, static_cast<unsigned>(it - used.begin()));
    m_indices.insert(cell->getIdx());
}

void TableView::placeUsedCells() {
    m_indices.clear();
    for (Object* o : *m_cellsUsed) {
        auto* cell = static_cast<TableViewCell*>(o);
        setIndexForCell(cell->getIdx(), cell);
        m_indices.insert(cell->getIdx());
    }
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (!m_dataSource || idx >= m_cellCount) return;
    // The old cell is freed first, so the data source can dequeue it for this same index.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    RefPtr<TableViewCell> cell(m_dataSource->tableCellAtIndex(this, idx));
    // The index stays out of m_indices, so the next layout that covers it asks again.
    if (!cell) return;
    takeBack(cell);
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

void TableView::reloadData() {
    for (Object* o : m_cellsUsed->snapshot()) {
        auto* cell = static_cast<TableViewCell*>(o);
        m_cellsFreed->addObject(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    }
    m_indices.clear();
    m_cellsUsed->removeAllObjects();
    refreshContent();
    layoutCellsInView();
}

void TableView::insertCellAtIndex(unsigned idx) {
    // The data source must already count the new item, while m_cellCount still holds the old
    // number; idx equal to it appends.
    if (!m_dataSource || idx > m_cellCount) return;
    for (Object* o : *m_cellsUsed) {
        auto* cell = static_cast<TableViewCell*>(o);
        // Inserting at 4 turns shown cells 3, 4, 5 into 3, 5, 6. The order holds, refreshContent
        // rebuilds m_indices, and the layout requests 4 if visible.
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    }
    refreshContent();
    layoutCellsInView();
}

void TableView::removeCellAtIndex(unsigned idx) {
    if (!m_dataSource || idx >= m_cellCount) return;
    RefPtr<TableView> hold(this);
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    for (Object* o : *m_cellsUsed) {
        auto* cell = static_cast<TableViewCell*>(o);
        // Removing 4 from 3, 4, 5 leaves 3 and the former 5, now 4.
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    refreshContent();
    layoutCellsInView();
}

void TableView::layoutCellsInView() {
    if (!m_cellsUsed) return;  // still being made
    // Cells past the end (the data source shrank without a reload) leave first.
    for (Object* o : m_cellsUsed->snapshot()) {
        auto* cell = static_cast<TableViewCell*>(o);
        if (cell->getIdx() >= m_cellCount) moveCellOutOfSight(cell);
    }
    if (m_cellCount == 0 || !m_dataSource) return;
    Node* container = getContainer();
    float sx = container->getScaleX(), sy = container->getScaleY();
    if (sx == 0 || sy == 0) return;
    Size view(getViewSize().width / sx, getViewSize().height / sy);
    Point offset = getContentOffset();
    // Converts to container units: at scale 2, an offset of -100 and a view of 200 show 50 to 150.
    offset = Point(-offset.x / sx, -offset.y / sy);
    bool topDown = m_fillOrder == TableViewFillOrder::TopDown;
    // Top-down order starts from the view's upper edge, where the lowest visible index lies.
    if (topDown) offset.y += view.height;
    unsigned first = indexFromOffset(offset);
    offset.y += topDown ? -view.height : view.height;
    offset.x += view.width;
    unsigned last = indexFromOffset(offset);
    // A negative scale reverses the two ends, and the loops below need them ascending.
    if (first > last) std::swap(first, last);

    // Cells leave before new ones are requested, so they can be reused in this pass. The snapshot
    // is needed because moveCellOutOfSight changes m_cellsUsed.
    for (Object* o : m_cellsUsed->snapshot()) {
        auto* cell = static_cast<TableViewCell*>(o);
        if (cell->getIdx() < first || cell->getIdx() > last) moveCellOutOfSight(cell);
    }
    for (unsigned i = first; i <= last; ++i)
        if (!m_indices.count(i)) updateCellAtIndex(i);
}

// Touches

void TableView::touchEnded(Touch* touch) {
    // A tap: the only touch, not moved, and no other finger joined it (that stops the drag).
    if (widget::isShownInTree(this) && getTouchCount() == 1 && isDragging() && !isTouchMoved() &&
        m_tableDelegate) {
        RefPtr<TableView> hold(this);
        unsigned idx = indexAtPoint(getContainer()->convertToNodeSpace(touch->getLocation()));
        if (TableViewCell* cell = cellAtIndex(idx)) m_tableDelegate->tableCellTouched(this, cell);
    }
    ScrollView::touchEnded(touch);
}

}  // namespace engine
