// One team unit's cell in the team bar: its two faces, its damage numbers and its skill glows.
#pragma once

#include "Battle/AttackForce/ZyBlinkNumberLabel.h"
#include "Battle/Model/ZyPetModel.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

class ZyPetHeadCell;

// What the team bar hears of its cells' touches; points in world space unless said.
class ZyHeadCellTouchObserver {
public:
    virtual ~ZyHeadCellTouchObserver() = default;
    virtual void headCellTouchDown(ZyPetHeadCell* cell, const engine::Point& point) = 0;
    virtual void headCellTouchDownOutside() = 0;
    virtual void headCellTouchMove(ZyPetHeadCell* cell, const engine::Point& point) = 0;
    virtual void headCellTouchUpInside(ZyPetHeadCell* cell, int face) = 0;
    // The point in the cell's space.
    virtual void headCellTouchUpOutside(ZyPetHeadCell* cell, const engine::Point& point) = 0;
};

class ZyPetHeadCell : public engine::Node,
                      public engine::TouchDelegate,
                      public ZyPetDataObserver,
                      public engine::Colorable {
public:
    static constexpr float kCellSize = 102.0f;
    static constexpr float kFlipTime = 0.5f;
    static constexpr float kCountTime = 0.4f;

    // The cell of a team unit; it becomes the unit's observer.
    static ZyPetHeadCell* create(ZyPetModel* unit);
    ~ZyPetHeadCell() override;

    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    ZyPetModel* getPetModel() const { return m_unit; }
    // 1 the unit, 2 the equipment.
    int getFace() const { return m_face; }
    int getFaceCount() const { return m_faceCount; }
    bool isEquipSkillReady() const { return m_equipReady; }
    ZyBlinkNumberLabel* getDamageLabel() const { return m_damageLabel; }
    ZyBlinkNumberLabel* getSubDamageLabel() const { return m_subLabel; }
    engine::Node* getUnitFace() const { return m_unitFace; }
    engine::Node* getEquipFace() const { return m_equipFace; }
    engine::Node* getSkillGlow() const { return m_skillGlow; }

    void setTouchObserver(ZyHeadCellTouchObserver* observer) { m_touchObserver = observer; }
    void showPetHead();
    // Turns to the other face; nothing for a unit without equipment.
    void TouchUpOutsideFlipY3D();
    // Back to the unit's face.
    void RestoreFlipY3D();
    void ShakeAction();

    void accumulateDamageNotify(int amount) override;
    void accumulateSubDamageNotify(int amount) override;
    void clearDamageNotify() override;
    void skillReadyNotify(int skill) override;
    void skillReleasedNotify(int skill) override;
    void setSubProperty(int property) override;

    // The colour is the unit face's (a tint over the portrait); the opacity stays 255.
    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override;
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    // Registered, swallowing, 2 above the nearest swallowing layer while on screen.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    // Heard as a release below the cell: the pop-up goes and nothing turns or is released.
    void touchCancelled(engine::Touch* touch) override;

private:
    // Whether the touch lies on the face shown.
    bool onFace(engine::Touch* touch) const;
    ZyPetHeadCell() = default;
    bool initWithIndex(ZyPetModel* unit);
    void flip(engine::Node* from, engine::Node* to);
    void showEquipGlow();
    void showSkillGlow();

    int m_index = -1;
    engine::RefPtr<ZyPetModel> m_unit;
    ZyHeadCellTouchObserver* m_touchObserver = nullptr;
    int m_looks = 0;
    int m_element = -1;
    int m_subElement = -1;
    int m_face = 1;
    int m_faceCount = 1;
    bool m_equipReady = false;
    int m_equipLooks = 0;
    int m_equipElement = -1;
    int m_equipSubElement = -1;
    engine::Node* m_unitFace = nullptr;
    engine::Node* m_equipFace = nullptr;
    ZyBlinkNumberLabel* m_damageLabel = nullptr;
    ZyBlinkNumberLabel* m_subLabel = nullptr;
    engine::Node* m_skillGlow = nullptr;
    engine::Node* m_equipGlow = nullptr;
    engine::Color3 m_color{255, 255, 255};
};
