// The monthly sign-in board: the month's calendar as a scrolling grid of reward cells, signed,
// current and later, with the explanation of a held cell and the sign-in of the current one.
#pragma once

#include <string>
#include <vector>

#include "Activity/ZyActivitySignInData.h"
#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class ZyDoubleCallBackButton;
class ZyScrollView;
class ZySprite;

class ZyActivitySignIn : public ZyNewLayer {
public:
    static constexpr int kBoardPriority = -50;
    static constexpr int kCountLabelTag = 100;
    static constexpr int kExplanationTag = 101;
    static constexpr int kCurrentCellTag = 102;
    static constexpr int kNextCellTag = 103;
    static constexpr int kHighlightTag = 104;
    static constexpr int kColumns = 5;
    static constexpr float kViewHeight = 350;

    // Fails without a calendar. The board takes the calendar's days and empties its list.
    static ZyActivitySignIn* create(ZyActivitySignInDataList* calendar);
    ~ZyActivitySignIn() override;

    // Closes the board, whatever the object is (the close button, the home screen leaving).
    void removeZyActivitySignIn(engine::Object* sender);
    // The current cell's press: "signin.getSignInReward" over the running screen's wait.
    void getSignInRewardRequest(engine::Object* sender);
    // The answer: credits the reward, marks the cell and moves the highlight to the next one.
    void SignInRewardcallback(engine::Object* reward);
    // A held cell's explanation of its record, on the running screen under kExplanationTag, and
    // its removal when the finger lifts or moves away.
    void SignInRewardExplainCallback(engine::Object* record);
    void removeSignInRewardExplain(engine::Object* sender);
    // The explanation button: an alert of the board's rules.
    void showRulesCallback(engine::Object* sender);

    int getSignedDayCount() const { return m_signedDays; }
    ZyScrollView* getScrollView() const { return m_scrollView; }
    // The grid's content, holding the cells, their amounts, marks and the highlight.
    engine::Node* getGrid() const;
    const engine::Rect& getClipRect() const { return m_clipRect; }
    // The cell of the 1-based position, or none for a day without a picture.
    ZyDoubleCallBackButton* getCell(unsigned position) const;
    // Each cell's top-left corner in the grid, by 1-based position.
    static engine::Point cellCorner(unsigned position, float gridHeight);
    // The amount text of a cell: "x%d", or from 10 000 coins up "x%.0fw" of the ten thousands.
    static std::string amountText(const ZyActivitySignInData* day);

protected:
    ZyActivitySignIn() = default;
    bool initWithCalendar(ZyActivitySignInDataList* calendar);

private:
    void addCell(ZyActivitySignInData* day, unsigned position, float gridHeight, int offset);
    // A mark picture at the cell's corner, in the grid.
    ZySprite* addMark(const char* frame, unsigned position, int zOrder, int tag);
    void setCellSignsIn(ZyDoubleCallBackButton* cell);
    void setCellExplains(ZyDoubleCallBackButton* cell, engine::Object* record);
    void credit(ZyActivitySignInData* reward);
    ZyActivitySignInData* dayAt(unsigned position) const;

    ZyScrollView* m_scrollView = nullptr;
    int m_signedDays = 0;
    engine::Rect m_clipRect;
    float m_gridHeight = 0;
    // The 1-based position of the current day; 0 when every cell is signed.
    unsigned m_currentPosition = 0;
    // The records the cells hand to their callbacks, held for as long as the board lives.
    engine::RefPtr<engine::Array> m_records = engine::Array::create();
    // The days and their cells by position - 1 (a cell is null where its day has no picture);
    // not retained here: m_records holds the days, the grid the cells.
    std::vector<ZyActivitySignInData*> m_days;
    std::vector<ZyDoubleCallBackButton*> m_cells;
};
