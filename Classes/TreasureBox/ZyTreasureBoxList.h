// The summoning box's carousel: one page per box, turned by a swipe of more than 100 points; past
// either end the row follows the finger at a third of its travel and snaps back.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Selector.h"

class ZyButton;
class ZySprite;
class ZyTreasureBox;

// How a box is paid: help points, magic stones, or the activity box (paid in magic stones).
enum ZyTreasureBoxPayType : int {
    kZyTreasureBoxPayHelpPoint = 1,
    kZyTreasureBoxPayMStone = 2,
    kZyTreasureBoxPayActivity = 3,
};

// One box of the carousel: how it is paid and what one pull costs.
class ZyTreasureBoxListCellData : public engine::Object {
public:
    static ZyTreasureBoxListCellData* create(int payType, int price);
    int getPayType() const { return m_payType; }
    int getPrice() const { return m_price; }

private:
    int m_payType = -1;
    int m_price = 0;
};

class ZyTreasureBoxList : public ZyLayer {
public:
    static constexpr float kPageTurnDistance = 100;
    static constexpr float kSlideSeconds = 0.2f;
    // Touches are taken only in this band of the design height.
    static constexpr float kTouchBottom = 350;
    static constexpr float kTouchTop = 705;

    // A button per box of a known pay type, in order (the others are left out); none for no
    // array.
    static ZyTreasureBoxList* create(engine::Array* boxes);

    // The owner hears of page changes; every button calls target.selector with its own box.
    void setTouchEventCallback(ZyTreasureBox* target, engine::ObjectSelector selector);
    ZyButton* getTreasureButtonAtIndex(unsigned i) const;
    // One page on: to the right for dx >= 0, to the left below, kept within the boxes; the row
    // slides there and the owner's description follows.
    void TreasureGlideLogic(int dx);

    // 0 for the first page, down to 1 - box count for the last.
    int getPageIndex() const { return m_pageIndex; }
    unsigned getBoxCount() const { return m_boxCount; }
    // The boxes shown, one a page.
    engine::Array* getBoxes() const { return m_boxes; }

    void onExit() override;
    // Targeted, one more urgent than the carousel, without swallowing.
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

protected:
    ZyTreasureBoxList() = default;
    bool initWithBoxes(engine::Array* boxes);

private:
    float pageWidth() const;
    void slideToPage();

    engine::RefPtr<engine::Array> m_boxes;
    engine::Point m_touchBegin;
    engine::Point m_touchNow;
    int m_pageIndex = 0;
    engine::RefPtr<engine::Array> m_buttons;
    float m_firstStartX = 0;
    unsigned m_boxCount = 0;
    ZySprite* m_rightArrow = nullptr;
    ZySprite* m_leftArrow = nullptr;
    ZyTreasureBox* m_owner = nullptr;
};
