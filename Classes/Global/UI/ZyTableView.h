// The game's table views: a one-column table that registers just above its layer and ignores
// small moves, a grid of several cells a row, and the scroll bar that follows a scroll view.
#pragma once

#include "Global/UI/ZyNode.h"
#include "engine/ui/TableView.h"

class ZySprite;

// The window rect the table's view covers, measured with `parent` (may be null) at its resting
// place (0, 0) rather than in the middle of a slide; `parent` goes back where it was.
engine::Rect ZyTableViewWorldFrame(engine::TableView* table, engine::Node* parent);

// The table delegate that also hears of removed cells, before the table moves its cells.
class ZyTableViewDelegate : public engine::TableViewDelegate {
public:
    virtual void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) {}
};

// The grid's data source: the table's three questions and the number of cells a row.
class ZyRowLineTableViewDataSource : public engine::TableViewDataSource {
public:
    virtual unsigned numberOfColumnsInRow() = 0;
};

class ZyTableView : public engine::TableView {
public:
    // Moves shorter than this, vertically, are dropped.
    static constexpr float kMoveFilter = 10;

    static ZyTableView* create(engine::TableViewDataSource* dataSource,
                               const engine::Size& viewSize, engine::Node* container = nullptr);
    // The lists' usual table: vertical, filled from the top, telling `delegate`, at `position`
    // and loaded; none when the table cannot be made.
    static ZyTableView* createList(engine::TableViewDataSource* dataSource,
                                   engine::TableViewDelegate* delegate,
                                   const engine::Size& viewSize, const engine::Point& position);

    // Targeted at the holding layer's priority - 9, not swallowing.
    void registerWithTouchDispatcher() override;
    void touchMoved(engine::Touch* touch) override;
    // Tells the delegate first, then moves the later cells down one index.
    void removeCellAtIndex(unsigned idx) override;

protected:
    ZyTableView() = default;
    bool initTable(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                   engine::Node* container);

    bool m_moveFilter = true;
};

class ZyRowLineTableView : public ZyTableView {
public:
    static ZyRowLineTableView* create(ZyRowLineTableViewDataSource* dataSource,
                                      const engine::Size& viewSize,
                                      engine::Node* container = nullptr);

    // The cell's origin in the container.
    engine::Point _offsetFromIndex(unsigned idx) const { return offsetFromIndex(idx); }
    unsigned getColumns() const;
    unsigned getRows() const;
    // The row an offset of the container falls in.
    unsigned rowOfOffset(const engine::Point& offset) const;

    // Refuses touches in the rightmost 60 points of the window (the scroll bar's side).
    bool touchBegan(engine::Touch* touch) override;

protected:
    ZyRowLineTableView() = default;
    void updateContentSize() override;
    engine::Point offsetFromIndex(unsigned idx) const override;
    unsigned indexFromOffset(const engine::Point& offset) const override;
    unsigned indexAtPoint(const engine::Point& point) const override;
    void layoutCellsInView() override;

private:
    ZyRowLineTableViewDataSource* m_gridSource = nullptr;
};

// A thumb on a track that follows a scroll view's offset; dragged, or held 0.7 s on the track,
// it scrolls the view.
class ZyScrollBar : public ZyNode, public engine::TouchDelegate {
public:
    enum Mode { kIdle = 0, kDragging = 1, kHoldPending = 2 };
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kWideScale = 1.4f;

    // None without a scroll view.
    static ZyScrollBar* create(const std::string& thumbImage, const std::string& trackImage,
                               engine::ScrollView* view);
    ~ZyScrollBar() override;

    using ZyNode::setPosition;
    // Places thumb and track at the point (the track 1.35 high on a 1136-point window) and sets
    // the limits from them.
    void setPosition(const engine::Point& p) override;
    // The same with the track at scale 1.
    void setBoxPosition(const engine::Point& p);
    void setScale(float scale) override;
    void setVisible(bool visible) override;
    void setOpacity(uint8_t opacity);
    // Registers at the layer's priority - 4 now, swallowing when set; the engine keeps the first
    // registration, so one made before entering stands until the bar first leaves.
    void setProhibitClickRoll(bool swallow);

    // Puts the thumb where the view's offset says.
    void scrollBar(engine::ScrollView* view);

    float getTopLimit() const { return m_top; }
    float getBottomLimit() const { return m_bottom; }
    int getMode() const { return m_mode; }
    ZySprite* getThumb() const { return m_thumb; }
    ZySprite* getTrack() const { return m_track; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

protected:
    ZyScrollBar() = default;

private:
    void place(const engine::Point& p, float trackScale);
    void widen(float scaleX);
    void scrollToThumb();
    bool onThumb(const engine::Point& p) const;
    void endTouch();

    float m_top = 0;
    float m_bottom = 0;
    int m_mode = kIdle;
    ZySprite* m_thumb = nullptr;
    ZySprite* m_track = nullptr;
    engine::ScrollView* m_view = nullptr;
    engine::Point m_lastTouch;
    float m_holdTime = 0;
    bool m_holdCheck = false;
};
