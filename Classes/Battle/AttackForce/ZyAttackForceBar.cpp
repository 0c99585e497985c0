// The team bar: six head cells in a row.
#include "Battle/AttackForce/ZyAttackForceBar.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZySprite.h"
#include "engine/scene/Director.h"

ZyAttackForceBar* ZyAttackForceBar::create() {
    auto* bar = new ZyAttackForceBar();
    return engine::finishCreate(bar, bar->init());
}

engine::Rect ZyAttackForceBar::headListRect() {
    float width = engine::Director::getInstance()->getWinSize().width;
    return engine::Rect((width - 632) / 2, 34, 632, 102);
}

engine::Point ZyAttackForceBar::calcPositionWithIndex(int slot) {
    engine::Rect rect = headListRect();
    return ZyGetScreenPoint(rect.origin.x + kCellSpacing * slot, rect.origin.y, 0);
}

void ZyAttackForceBar::initAndShowPetCells() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (m_cells[slot]) m_cells[slot]->removeFromParent();
        m_cells[slot] = nullptr;
        ZyPetHeadCell* cell = m_observer ? m_observer->AttackForceBar_CellForIndex(slot) : nullptr;
        if (!cell) continue;
        cell->setTouchObserver(this);
        cell->setIndex(slot);
        cell->setPosition(calcPositionWithIndex(slot));
        cell->setContentSize(engine::Size(ZyPetHeadCell::kCellSize, ZyPetHeadCell::kCellSize));
        m_cells[slot] = cell;
        cell->showPetHead();
        addChild(cell);
    }
}

ZyPetHeadCell* ZyAttackForceBar::getPetCell(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_cells[slot].get() : nullptr;
}

void ZyAttackForceBar::TouchUpOutsideFlipY3D() {
    bool anyEquipment = false;
    for (const auto& cell : m_cells)
        if (cell && cell->getFaceCount() > 1) anyEquipment = true;
    bool equipShown = false;
    for (const auto& cell : m_cells) {
        if (!cell) continue;
        if (anyEquipment)
            cell->TouchUpOutsideFlipY3D();
        else
            cell->ShakeAction();
        equipShown |= cell->getFace() == 2;
    }
    if (!equipShown) {
        EquipSkillNotify();
        return;
    }
    cleanEquipSkillNotifyAni();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->getCurrentStep() == kEquipTutorialStep) tutorial->completeCurrentStep();
}

void ZyAttackForceBar::RestoreFlipY3D() {
    for (const auto& cell : m_cells)
        if (cell && cell->getFace() == 2) cell->RestoreFlipY3D();
    EquipSkillNotify();
}

void ZyAttackForceBar::EquipSkillNotify() {
    bool ready = false;
    for (const auto& cell : m_cells)
        if (cell && cell->isEquipSkillReady()) ready = true;
    if (ready)
        CreateEquipSkillNotifyAni();
    else
        cleanEquipSkillNotifyAni();
}

void ZyAttackForceBar::CreateEquipSkillNotifyAni() {
    if (m_noticeShowing) return;
    m_noticeShowing = true;
    engine::Node* notice = engine::Node::create();
    notice->setPosition(calcPositionWithIndex(6) + engine::Point(-50, 125));
    ZySprite* picture = ZySprite::create("EquipSkillNotify0001.png");
    if (picture) notice->addChild(picture, 5);
    addChild(notice, 0, kEquipNoticeTag);
}

void ZyAttackForceBar::cleanEquipSkillNotifyAni() {
    if (!m_noticeShowing) return;
    m_noticeShowing = false;
    removeChildByTag(kEquipNoticeTag);
}

void ZyAttackForceBar::headCellTouchDown(ZyPetHeadCell* cell, const engine::Point& point) {
    if (m_observer) m_observer->AttackForceBar_CellTouchDown(cell->getIndex(), point);
}

void ZyAttackForceBar::headCellTouchDownOutside() {
    if (m_observer) m_observer->AttackForceBar_CellTouchDownOutside();
}

void ZyAttackForceBar::headCellTouchMove(ZyPetHeadCell* cell, const engine::Point& point) {
    if (m_observer) m_observer->AttackForceBar_CellTouchMove(cell->getIndex(), point);
}

void ZyAttackForceBar::headCellTouchUpInside(ZyPetHeadCell* cell, int face) {
    if (m_observer) m_observer->AttackForceBar_CellTouchUpInside(cell->getIndex(), face);
}

void ZyAttackForceBar::headCellTouchUpOutside(ZyPetHeadCell* cell, const engine::Point& point) {
    if (m_observer) m_observer->AttackForceBar_CellTouchUpOutside(cell->getIndex(), point);
}

void ZyAttackForceBar::setColor(const engine::Color3& color) { m_color = color; }
