// The layer that shows the board's stones and takes the player's drag through them.
#pragma once

#include <vector>

#include "Battle/Board/ZyStone.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Layer.h"

// A straight segment of a tutorial's prescribed path.
struct ZySearchLine {
    ZySearchUnit from;
    ZySearchUnit to;
};

// What the matrix tells the board view.
class ZyMatrixObserver {
public:
    virtual ~ZyMatrixObserver() = default;
    virtual int StoneMatrix_getStoneType(const ZySearchUnit& cell) = 0;
    virtual ZyStoneModel* StoneMatrix_getStoneModel(int column, int row) = 0;
    virtual void StoneMatrix_swapStone(const ZySearchUnit& a, const ZySearchUnit& b) = 0;
    virtual void StoneMatrix_finishMovement() = 0;
    virtual void StoneMatrix_finishClearOneChain() = 0;
    virtual void StoneMatrix_lockMoveError() = 0;
    // A touch begins on the board, taken or not; a move ends the turn (before its finish).
    virtual void StoneMatrix_touchBegan() {}
    virtual void StoneMatrix_turnBegins() {}
};

// The gauge over the dragged stone for the last three seconds of a move.
class ZyCountDownAnimate : public engine::Node {
public:
    static ZyCountDownAnimate* create();
    // The bar is cropped from its right end, never squeezed.
    void setProgress(float percent);
    float getProgress() const { return m_percent; }
    engine::ProgressTimer* getBar() const { return m_bar; }
    void setHand1(bool visible);
    void setHand2(bool visible);
    bool isHand1Visible() const;
    bool isHand2Visible() const;

private:
    bool init() override;

    float m_percent = 100.0f;
    engine::RefPtr<engine::ProgressTimer> m_bar;
    engine::RefPtr<engine::Sprite> m_hand1;
    engine::RefPtr<engine::Sprite> m_hand2;
};

class ZyStoneMatrix : public engine::Layer,
                      public engine::Colorable,
                      public ZyStoneBoardModelObserver {
public:
    static const int kCellSize = 102;

    static ZyStoneMatrix* create(int columns, int rows, int visibleRows);
    ~ZyStoneMatrix() override;

    void setObserver(ZyMatrixObserver* observer) { m_observer = observer; }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }

    // Puts a sprite in the grid and the layer; one in a hidden row is invisible.
    void addAndShowStone(ZyStone* stone, int column, int row);
    ZyStone* getStone(int column, int row) const;
    // The cell's centre; cells are 102 points square, the last row at the bottom.
    engine::Point convertIndexToPos(int column, int row) const;
    ZySearchUnit convertPosToIndex(const engine::Point& point) const;
    // The cell under a point, -1 for a part outside the grid.
    ZySearchUnit getStoneUnit(const engine::Point& point) const;
    // The nearest of the cell's neighbours within 52 points of the point; (-1, -1) for none.
    ZySearchUnit collisionTest(const engine::Point& point, const ZySearchUnit& cell) const;
    void swap(const ZySearchUnit& a, const ZySearchUnit& b);
    void swapSprite(const ZySearchUnit& a, const ZySearchUnit& b);

    void setTimeStop(float seconds);
    float getTimeStopLeft() const { return m_timeStopLeft; }
    void setPreventStoneMove(bool prevent) { m_prevented = prevent; }
    // A tutorial's single prescribed move, or its path.
    void lockStoneMove(const ZySearchUnit& start, const ZySearchUnit& end);
    void lockStoneMove(const std::vector<ZySearchLine>& lines);

    void lightningChain(engine::Array* chains);
    // Every cell of the chain's lines clears at once; 0.38 s later the observer hears of it.
    void clearChain(ZyStoneChain* chain);
    void dropStone(const ZySearchUnit& cell, int length);
    void changeStone(const ZySearchUnit& cell, int type);
    void markPlus(const ZySearchUnit& cell);
    void StoneBoardModel_generateNewStone(int column, int row, int type) override;

    // The colour goes to the visible rows' stones; the opacity stays 255.
    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    bool isDragging() const { return m_dragging; }
    int getSwapCount() const { return m_swaps; }
    bool isCountingDown() const { return m_counting; }
    float getCountDownLeft() const { return m_countDownLeft; }
    ZyCountDownAnimate* getCountDown() const { return m_countDown; }
    engine::Node* getFloatingStone() const { return m_floating; }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;

private:
    ZyStoneMatrix(int columns, int rows, int visibleRows);
    bool init() override;
    bool inGrid(const ZySearchUnit& cell) const;
    bool isHidden(int row) const { return row < m_rows - m_visibleRows; }
    ZyStone*& cell(const ZySearchUnit& unit) { return m_grid[unit.column * m_rows + unit.row]; }
    bool allowedByLocks(const ZySearchUnit& next) const;
    void countDownTick(float dt);
    void timeStopTick(float dt);
    void stopCountDown();
    // Ends the drag: with `report`, the tutorial check and the turn's end follow.
    void endMove(bool report);
    void finishMovement();
    void finishClearChain();
    // The tutorial's arrows along the lines, the last one with a head.
    void drawArrows(const std::vector<ZySearchLine>& lines);
    void removeArrows();

    int m_columns;
    int m_rows;
    int m_visibleRows;
    std::vector<ZyStone*> m_grid;
    ZyMatrixObserver* m_observer = nullptr;
    engine::Point m_lastPoint;
    ZySearchUnit m_current{-1, -1};
    engine::RefPtr<ZyStone> m_floating;
    int m_swaps = 0;
    bool m_dragging = false;
    bool m_prevented = false;
    float m_timeStopLeft = 0.0f;
    float m_countDownLeft = 0.0f;
    bool m_counting = false;
    engine::RefPtr<ZyCountDownAnimate> m_countDown;
    std::vector<ZySearchLine> m_lockLines;
    ZySearchLine m_lockMove{{-1, -1}, {-1, -1}};
    engine::Color3 m_color{255, 255, 255};
    std::vector<int> m_arrowTags;
};
