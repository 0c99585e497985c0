// The team bar: six head cells in a row, their turning, and the equipment-skill notice.
#pragma once

#include "Battle/AttackForce/ZyPetHeadCell.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Layer.h"

class ZyAttackForceBar;

// What the team's controller answers and hears of its bar.
class ZyAttackForceBarObserver {
public:
    virtual ~ZyAttackForceBarObserver() = default;
    // The cell of a slot; none for an empty slot.
    virtual ZyPetHeadCell* AttackForceBar_CellForIndex(int slot) = 0;
    // A cell's touches with its slot; points in world space unless said.
    virtual void AttackForceBar_CellTouchDown(int /*slot*/, const engine::Point& /*point*/) {}
    virtual void AttackForceBar_CellTouchDownOutside() {}
    virtual void AttackForceBar_CellTouchMove(int /*slot*/, const engine::Point& /*point*/) {}
    virtual void AttackForceBar_CellTouchUpInside(int /*slot*/, int /*face*/) {}
    // The point in the cell's space.
    virtual void AttackForceBar_CellTouchUpOutside(int /*slot*/, const engine::Point& /*point*/) {}
};

class ZyAttackForceBar : public engine::Layer,
                         public engine::Colorable,
                         public ZyHeadCellTouchObserver {
public:
    static const int kSlotCount = 6;
    static constexpr float kCellSpacing = 106.0f;
    static const int kEquipNoticeTag = 111;
    static const int kEquipTutorialStep = 809;
    static constexpr float kNoticeRound = 2.0f;
    static constexpr float kNoticeGlowStagger = 0.3f;

    static ZyAttackForceBar* create();

    void setObserver(ZyAttackForceBarObserver* observer) { m_observer = observer; }
    void initAndShowPetCells();
    ZyPetHeadCell* getPetCell(int slot) const;
    // The row's rectangle, centred on the layout's width.
    static engine::Rect headListRect();
    static engine::Point calcPositionWithIndex(int slot);

    // Cells with equipment turn; a team without equipment shakes instead.
    void TouchUpOutsideFlipY3D();
    void RestoreFlipY3D();
    // The notice shows while a cell's equipment skill is ready.
    void EquipSkillNotify();
    void CreateEquipSkillNotifyAni();
    void cleanEquipSkillNotifyAni();
    bool isEquipNoticeShowing() const { return m_noticeShowing; }
    // The notice's three glows (children 0..2, lit in turn) and its sign (child 3); none while
    // it is not showing.
    engine::Node* getEquipNotice() const { return getChildByTag(kEquipNoticeTag); }

    void headCellTouchDown(ZyPetHeadCell* cell, const engine::Point& point) override;
    void headCellTouchDownOutside() override;
    void headCellTouchMove(ZyPetHeadCell* cell, const engine::Point& point) override;
    void headCellTouchUpInside(ZyPetHeadCell* cell, int face) override;
    void headCellTouchUpOutside(ZyPetHeadCell* cell, const engine::Point& point) override;

    // All six cells; the colour read back is the leader's.
    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override;
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyAttackForceBar() = default;

    ZyAttackForceBarObserver* m_observer = nullptr;
    engine::RefPtr<ZyPetHeadCell> m_cells[kSlotCount];
    bool m_noticeShowing = false;
    engine::Color3 m_color{255, 255, 255};
};
