// The game's table views and scroll bar.
#include "Global/UI/ZyTableView.h"

#include <algorithm>
#include <cmath>

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZySprite.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace {
engine::TouchDispatcher* dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}

// Tries the name as a sprite frame, then as an image file, and falls back to an empty sprite, so a
// missing image does not stop the scroll bar from being built.
ZySprite* imageSprite(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}
}  // namespace

// ZyTableView

ZyTableView* ZyTableView::create(engine::TableViewDataSource* dataSource,
                                 const engine::Size& viewSize, engine::Node* container) {
    auto* table = new ZyTableView();
    return engine::finishCreate(table, table->initTable(dataSource, viewSize, container));
}

ZyTableView* ZyTableView::createList(engine::TableViewDataSource* dataSource,
                                     engine::TableViewDelegate* delegate,
                                     const engine::Size& viewSize, const engine::Point& position) {
    ZyTableView* table = create(dataSource, viewSize);
    if (!table) return nullptr;
    table->setDirection(engine::ScrollViewDirection::Vertical);
    table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    table->setDelegate(delegate);
    table->setPosition(position);
    // initTable has already loaded the cells once, before the direction, fill order and delegate
    // were set; this load lays them out again under those settings.
    table->reloadData();
    return table;
}

bool ZyTableView::initTable(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                            engine::Node* container) {
    m_moveFilter = true;
    // A failed init ends here, before the data source is attached, and create passes the failure
    // to finishCreate.
    if (!initWithViewSize(viewSize, container)) return false;
    setDataSource(dataSource);
    reloadData();
    return true;
}

// Takes a priority ahead of the swallowing layer the table sits in, so the table is asked first.
// It does not swallow, so a touch it claims can still reach other controls.
void ZyTableView::registerWithTouchDispatcher() {
    dispatcher()->addTargetedDelegate(
        this,
        ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) -
            kZyTableViewPriorityOffset,
        false);
}

void ZyTableView::touchMoved(engine::Touch* touch) {
    // Only the vertical part counts, so a purely horizontal move is dropped too while the filter
    // is on.
    const float d = std::fabs(touch->getDelta().y);
    if (m_moveFilter && d < kMoveFilter) {
        // Only the dropped moves are logged: logging every move flooded the log.
        engine::log("Invalid movement2, delta = %f", static_cast<double>(d));
        return;
    }
    engine::TableView::touchMoved(touch);
}

void ZyTableView::removeCellAtIndex(unsigned idx) {
    if (!getDataSource() || idx >= getCellCount()) return;
    // The delegate is told before the cell goes, while the index still names the cell being
    // removed. A delegate of the plain engine type is not told.
    if (auto* delegate = dynamic_cast<ZyTableViewDelegate*>(getTableDelegate()))
        delegate->tableCellRemovedAtIndex(this, idx);
    // The engine's removal keeps the shown indices equal to the shown cells, wherever the list
    // is scrolled.
    engine::TableView::removeCellAtIndex(idx);
}

// ZyRowLineTableView

ZyRowLineTableView* ZyRowLineTableView::create(ZyRowLineTableViewDataSource* dataSource,
                                               const engine::Size& viewSize,
                                               engine::Node* container) {
    auto* grid = new ZyRowLineTableView();
    // The grid source is set before anything else because the layout reads the column count from
    // it as soon as reloadData runs.
    grid->m_gridSource = dataSource;
    bool ok = grid->initWithViewSize(viewSize, container);
    if (ok) {
        // Direction and fill order come before the load, so the first layout already uses them.
        grid->setDirection(engine::ScrollViewDirection::Vertical);
        grid->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
        grid->setDataSource(dataSource);
        grid->reloadData();
    }
    return engine::finishCreate(grid, ok);
}

unsigned ZyRowLineTableView::getColumns() const {
    const unsigned c = m_gridSource ? m_gridSource->numberOfColumnsInRow() : 1;
    // A source that reports 0 columns counts as 1, because the index calculations divide by this
    // value.
    return c ? c : 1;
}

unsigned ZyRowLineTableView::getRows() const {
    const unsigned c = getColumns();
    // Rounds up so that a part-filled last row counts: 10 cells in 3 columns give 12 / 3 = 4 rows,
    // and no cells give 0.
    return (getCellCount() + c - 1) / c;
}

void ZyRowLineTableView::updateContentSize() {
    const engine::Size cell = cellSize();
    // A horizontal grid is a single line of all its cells; only the vertical one wraps into
    // columns.
    if (getDirection() == engine::ScrollViewDirection::Horizontal)
        setContentSize(engine::Size(static_cast<float>(getCellCount()) * cell.width, cell.height));
    else
        setContentSize(engine::Size(static_cast<float>(getColumns()) * cell.width,
                                    static_cast<float>(getRows()) * cell.height));
    // The scroll offset is reset only when the direction has changed, so an ordinary reload keeps
    // the place. A vertical grid starts at the lowest container offset, which shows the top of the
    // content.
    if (m_oldDirection != getDirection()) {
        m_oldDirection = getDirection();
        if (m_oldDirection == engine::ScrollViewDirection::Horizontal)
            setContentOffset(engine::Point());
        else
            setContentOffset(engine::Point(0, minContainerOffset().y));
    }
}

// Gives the lower left corner of a cell. With 3 columns, cells of 100 by 50 and a container 200
// high, index 7 is column 1, row 2: x is 100, and top-down y is 200 - 100 - 50 = 50.
engine::Point ZyRowLineTableView::offsetFromIndex(unsigned idx) const {
    const engine::Size cell = cellSize();
    const unsigned c = getColumns();
    float x = static_cast<float>(idx % c) * cell.width;
    float y = static_cast<float>(idx / c) * cell.height;
    if (getVerticalFillOrder() == engine::TableViewFillOrder::TopDown)
        y = getContainer()->getContentSize().height - y - cell.height;
    return engine::Point(x, y);
}

// The reverse of offsetFromIndex for rows: with the same cells and container, y = 50 gives (200 -
// 50 - 50) / 50 = row 2. An empty grid or a cell without size gives row 0.
unsigned ZyRowLineTableView::rowOfOffset(const engine::Point& offset) const {
    const engine::Size cell = cellSize();
    const unsigned n = getCellCount();
    if (n == 0 || cell.height <= 0 || cell.width <= 0) return 0;
    float v;
    if (getDirection() == engine::ScrollViewDirection::Horizontal) {
        v = offset.x / cell.width;
    } else {
        float y = offset.y;
        if (getVerticalFillOrder() == engine::TableViewFillOrder::TopDown)
            y = getContainer()->getContentSize().height - y - cell.height;
        v = y / cell.height;
    }
    // Negative values are raised to 0 before the unsigned conversion, which would otherwise turn
    // them into huge rows. The upper limit is the last row that holds a cell.
    const int row = std::max(0, static_cast<int>(v));
    return std::min(static_cast<unsigned>(row), (n - 1) / getColumns());
}

unsigned ZyRowLineTableView::indexFromOffset(const engine::Point& offset) const {
    // This is the first cell of the row, whatever the offset's x is within it.
    return rowOfOffset(offset) * getColumns();
}

unsigned ZyRowLineTableView::indexAtPoint(const engine::Point& point) const {
    const engine::Size cell = cellSize();
    const unsigned n = getCellCount();
    if (n == 0 || cell.height <= 0 || cell.width <= 0) return engine::TableViewCell::kInvalidIndex;
    const bool topDown = getVerticalFillOrder() == engine::TableViewFillOrder::TopDown;
    float y = topDown ? point.y - cell.height : point.y;
    // The cell height taken off above cancels out here, leaving the distance from the container's
    // top: a point at y 170 in a height of 200 gives 30, which is row 0 for cells 50 high.
    if (topDown) y = getContainer()->getContentSize().height - y - cell.height;
    const unsigned c = getColumns();
    // A point outside the grid is pulled to the nearest column and row.
    const unsigned col =
        std::min(static_cast<unsigned>(std::max(0, static_cast<int>(point.x / cell.width))), c - 1);
    const unsigned row = std::min(
        static_cast<unsigned>(std::max(0, static_cast<int>(y / cell.height))), (n - 1) / c);
    const unsigned idx = row * c + col;
    // The last row may be part-filled: with 10 cells in 3 columns, its third column gives index
    // 11, which has no cell and so is reported as invalid.
    return cellAtIndex(idx) ? idx : engine::TableViewCell::kInvalidIndex;
}

// Brings the shown cells in line with the scroll position: it retires those past the end or out of
// view, then fetches the ones that are missing.
void ZyRowLineTableView::layoutCellsInView() {
    if (!m_cellsUsed) return;
    // Walks a snapshot, because retiring a cell changes the list of used cells during the loop.
    for (engine::Object* o : m_cellsUsed->snapshot()) {
        auto* cell = static_cast<engine::TableViewCell*>(o);
        if (cell->getIdx() >= getCellCount()) moveCellOutOfSight(cell);
    }
    const unsigned n = getCellCount();
    // This check stands after the first loop so that a grid that has just become empty still gives
    // up its old cells.
    if (n == 0 || !getDataSource()) return;
    engine::Node* container = getContainer();
    const float sx = container->getScaleX(), sy = container->getScaleY();
    // The view size is divided by the scale below.
    if (sx == 0 || sy == 0) return;
    const engine::Size cell = cellSize();
    const bool topDown = getVerticalFillOrder() == engine::TableViewFillOrder::TopDown;
    engine::Point offset = getContentOffset();
    // The container's offset is negated to get the view's lower left corner in the container's own
    // coordinates.
    offset = engine::Point(-offset.x, -offset.y);
    // Top-down starts from the cell touching the view's upper edge. With a container of 1000, a
    // view of 200, cells of 50 and an offset of -800, y is 800 + 200 - 50 = 950, which is row 0.
    if (topDown) offset.y += getViewSize().height / sy - cell.height;
    const unsigned r0 = rowOfOffset(offset);
    // Moves to the opposite edge of the view: 950 - 200 = 750 is row 4, so the row just past the
    // edge is included.
    offset.y += topDown ? -getViewSize().height / sy : getViewSize().height / sy;
    offset.x += getViewSize().width / sx;
    const unsigned r1 = rowOfOffset(offset);
    const unsigned c = getColumns();
    const unsigned first = std::min(r0, r1) * c;
    // Whole rows are shown, cut at the last cell: rows 0 to 4 of 3 columns end at 14, but with 13
    // cells at 12.
    const unsigned last = std::min((std::max(r0, r1) + 1) * c - 1, n - 1);
    for (engine::Object* o : m_cellsUsed->snapshot()) {
        auto* shown = static_cast<engine::TableViewCell*>(o);
        if (shown->getIdx() < first || shown->getIdx() > last) moveCellOutOfSight(shown);
    }
    // Cells already shown are left alone, so scrolling fetches only those that have come into
    // view.
    for (unsigned i = first; i <= last; ++i)
        if (!m_indices.count(i)) updateCellAtIndex(i);
}

bool ZyRowLineTableView::touchBegan(engine::Touch* touch) {
    // Touches in the rightmost 60 units of the window are refused: in a window 640 wide, those
    // beyond x = 580.
    if (touch->getLocation().x > engine::Director::getInstance()->getWinSize().width - 60)
        return false;
    return ZyTableView::touchBegan(touch);
}

// ZyScrollBar

ZyScrollBar* ZyScrollBar::create(const std::string& thumbImage, const std::string& trackImage,
                                 engine::ScrollView* view) {
    // The bar has nothing to follow without a view, so none is made.
    if (!view) return nullptr;
    auto* bar = new ZyScrollBar();
    bar = engine::finishCreate(bar, bar->init());
    if (!bar) return nullptr;
    bar->m_view = view;
    bar->m_thumb = imageSprite(thumbImage);
    bar->m_thumb->setPosition(engine::Point(), kZyAlignmentBottomLeft);
    // The higher order draws the thumb over the track.
    bar->addChild(bar->m_thumb, 5);
    bar->m_track = imageSprite(trackImage);
    // Anchored at its top centre, the track hangs down from its position, which matches the
    // downward travel that place works out.
    bar->m_track->setAnchorPoint(engine::Point(0.5f, 1));
    bar->m_track->engine::Sprite::setPosition(engine::Point());
    bar->addChild(bar->m_track, 0);
    bar->scheduleUpdate();
    return bar;
}

ZyScrollBar::~ZyScrollBar() {
    // The director may already be gone when the bar is destroyed, so it is peeked at and checked.
    if (engine::Director* d = engine::Director::peekInstance())
        d->getTouchDispatcher()->removeDelegate(this);
}

// Positions the two sprites rather than the bar node, and sets the limits of the thumb's travel.
// With the thumb at y 500 and a track 300 high, m_top is 490 and m_bottom 212.
void ZyScrollBar::place(const engine::Point& p, float trackScale) {
    m_thumb->setPosition(p, kZyAlignmentBottomLeft);
    m_track->engine::Sprite::setScale(trackScale);
    m_track->engine::Sprite::setPosition(p);
    // Both limits are read from the thumb's final position, after the alignment has been applied.
    m_top = m_thumb->getPosition().y - 10;
    m_bottom = m_thumb->getPosition().y - m_track->getContentSize().height + 12;
}

void ZyScrollBar::setPosition(const engine::Point& p) {
    const float h = engine::Director::getInstance()->getWinSize().height;
    // Only a window exactly 1136 high gets the stretched track; setBoxPosition keeps it at 1 on
    // every window.
    place(p, h == 1136 ? 1.35f : 1.0f);
}

void ZyScrollBar::setBoxPosition(const engine::Point& p) { place(p, 1.0f); }

void ZyScrollBar::setScale(float scale) {
    m_track->setScale(scale);
    const float h = engine::Director::getInstance()->getWinSize().height;
    // Call this after the bar is placed: the limit starts from the thumb's position, and place
    // would overwrite it. With the thumb at 500, a track of 300 and scale 1.35, it is 500 - 405 +
    // 15 = 110. Other window heights keep the limit from place.
    if (h == 960 || h == 1136)
        m_bottom = m_thumb->getPosition().y - scale * m_track->getContentSize().height + 15;
}

// The node's own flag is not touched; touchBegan asks the thumb whether the bar is visible.
void ZyScrollBar::setVisible(bool visible) {
    m_thumb->setVisible(visible);
    m_track->setVisible(visible);
}

void ZyScrollBar::setOpacity(uint8_t opacity) {
    m_thumb->setOpacity(opacity);
    m_track->setOpacity(opacity);
}

void ZyScrollBar::setProhibitClickRoll(bool swallow) {
    dispatcher()->addTargetedDelegate(
        this,
        ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) -
            kZyScrollBarPriorityOffset,
        swallow);
}

void ZyScrollBar::onEnter() {
    ZyNode::onEnter();
    // The priority depends on the layer above the bar, so registration waits until the bar has
    // been added to a scene.
    setProhibitClickRoll(true);
}

void ZyScrollBar::onExit() {
    dispatcher()->removeDelegate(this);
    // Once the delegate is removed, the end of a running touch may not arrive. Left in drag mode,
    // the thumb would no longer follow the view after the next entry.
    endTouch();
    ZyNode::onExit();
}

// Places the thumb by how far the view has scrolled from its top. With a view of 200 and content
// of 1000, an offset of -800 puts it at m_top, -400 halfway and 0 at m_bottom.
void ZyScrollBar::scrollBar(engine::ScrollView* view) {
    if (!view || !view->getContainer()) return;
    const float c = view->getContainer()->getContentSize().height;
    const float v = view->getViewSize().height;
    const float y = view->getContentOffset().y;
    float f = 0;
    // Equal heights would divide by zero and leave the thumb at the top. The cap at 1 keeps it
    // from leaving the lower end when the content is pulled too far.
    if (std::fabs(v - c) > 1e-6f) f = std::min(1.0f, std::fabs(y - (v - c)) / std::fabs(v - c));
    const engine::Point at = m_thumb->getPosition();
    m_thumb->engine::Sprite::setPosition(engine::Point(at.x, m_top - f * (m_top - m_bottom)));
}

void ZyScrollBar::update(float dt) {
    if (m_holdCheck) {
        m_holdTime += dt;
        // A press on the track that lasts long enough becomes a drag: the thumb jumps to the
        // finger and the view scrolls there. The stored y is where the touch began, which
        // touchBegan accepted only between the two limits.
        if (m_mode == kHoldPending && m_holdTime > kHoldSeconds) {
            widen(kWideScale);
            m_mode = kDragging;
            m_holdTime = 0;
            m_holdCheck = false;
            const engine::Point at = m_thumb->getPosition();
            m_thumb->engine::Sprite::setPosition(engine::Point(at.x, m_lastTouch.y));
            scrollToThumb();
        }
        return;  // the thumb is the finger's while it is held
    }
    // The thumb follows the view only when no touch is active; during a drag the view follows the
    // thumb, and the two must not steer each other.
    if (m_mode == kIdle) scrollBar(m_view);
}

void ZyScrollBar::widen(float scaleX) {
    m_thumb->setScaleX(scaleX);
    m_track->setScaleX(scaleX);
}

// The reverse of scrollBar: a thumb halfway down gives r = 0.5, and with a view of 200 and content
// of 1000 the offset is -800 * 0.5 = -400. Equal limits are refused because their difference is
// the divisor.
void ZyScrollBar::scrollToThumb() {
    if (!m_view || !m_view->getContainer() || m_top == m_bottom) return;
    const float c = m_view->getContainer()->getContentSize().height;
    const float v = m_view->getViewSize().height;
    const float r = (m_top - m_thumb->getPosition().y) / (m_top - m_bottom);
    m_view->setContentOffset(engine::Point(0, (v - c) * (1 - r)), false);
}

bool ZyScrollBar::onThumb(const engine::Point& p) const {
    const engine::Point at = m_thumb->getPosition();
    const engine::Size size = m_thumb->getContentSize();
    // The touch area reaches 30 units beyond the thumb on each side; a thumb 25 wide accepts 12 +
    // 30 = 42 units left and right of its position.
    const float halfW = static_cast<float>(static_cast<int>(size.width / 2) + 30);
    const float halfH = static_cast<float>(static_cast<int>(size.height / 2) + 30);
    return std::fabs(p.x - at.x) <= halfW && std::fabs(p.y - at.y) <= halfH;
}

bool ZyScrollBar::touchBegan(engine::Touch* touch) {
    if (!isRunning() || !m_thumb->isVisible()) return false;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    // The thumb is tested before the track, since it lies on the track and a touch on it must drag
    // at once, without the hold.
    if (onThumb(p)) {
        widen(kWideScale);
        m_mode = kDragging;
        m_lastTouch = p;
        return true;
    }
    const engine::Point at = m_thumb->getPosition();
    const float halfW =
        static_cast<float>(static_cast<int>(m_thumb->getContentSize().width / 2) + 30);
    if (p.y >= m_bottom && p.y <= m_top && std::fabs(p.x - at.x) <= halfW) {
        // The touch is claimed now, but nothing moves until update has counted the hold time.
        m_mode = kHoldPending;
        m_lastTouch = p;
        m_holdTime = 0;
        m_holdCheck = true;
        return true;
    }
    return false;
}

void ZyScrollBar::touchMoved(engine::Touch* touch) {
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    const engine::Point delta(p.x - m_lastTouch.x, p.y - m_lastTouch.y);
    if (m_mode == kDragging) {
        m_lastTouch = p;
        const float y = m_thumb->getPosition().y;
        const bool inside = p.y >= m_bottom && p.y <= m_top;
        // Past an end, the move still counts until the thumb has reached that end, so a fast drag
        // does not stop short of it.
        if (inside || (p.y < m_bottom && y > m_bottom) || (p.y > m_top && y < m_top)) {
            // With the thumb at 230, m_bottom at 212 and a move of -50, the result 180 is held at
            // 212.
            const float to = std::max(m_bottom, std::min(m_top, y + delta.y));
            m_thumb->engine::Sprite::setPosition(engine::Point(m_thumb->getPosition().x, to));
            scrollToThumb();
        }
        m_holdCheck = false;
    } else if (m_mode == kHoldPending) {
        // While the hold is pending m_lastTouch stays at the starting point, so small moves add
        // up. Drifting 20 units on either axis stops the hold timer, and the touch then does
        // nothing until it ends.
        if (std::fabs(delta.x) >= 20 || std::fabs(delta.y) >= 20) m_holdCheck = false;
    }
}

// The common way back to idle for a touch that ends, is cancelled or is cut off by onExit; update
// then lets the thumb follow the view again.
void ZyScrollBar::endTouch() {
    m_mode = kIdle;
    if (m_thumb) widen(1.0f);
    m_holdTime = 0;
    m_holdCheck = false;
}

void ZyScrollBar::touchEnded(engine::Touch* /*touch*/) { endTouch(); }

void ZyScrollBar::touchCancelled(engine::Touch* /*touch*/) { endTouch(); }

engine::Rect ZyTableViewWorldFrame(engine::TableView* table, engine::Node* parent) {
    if (!table) return engine::Rect();
    const engine::Point saved = parent ? parent->getPosition() : engine::Point();
    // The parent is moved to the origin for the measurement, so the result leaves out its own
    // position; it is put back before returning.
    if (parent) parent->setPosition(engine::Point());
    const engine::Size view = table->getViewSize();
    const engine::Point low = table->convertToWorldSpace(engine::Point());
    const engine::Point high = table->convertToWorldSpace(engine::Point(view.width, view.height));
    if (parent) parent->setPosition(saved);
    // Minimum and absolute value keep the rectangle's size positive even when a mirrored parent
    // swaps the two corners.
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                        std::fabs(high.y - low.y));
}
