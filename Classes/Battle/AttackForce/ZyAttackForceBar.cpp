// The team bar: six head cells in a row.
#include "Battle/AttackForce/ZyAttackForceBar.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

// Lays out the team's head cells, passes their touches on by slot number, and runs the notice for
// a ready equipment skill. The observer supplies the cells, so it has to be set before
// initAndShowPetCells, which fills m_cells; a slot without a cell stays null and the loops skip
// it. Turning the cells over or back ends in a fresh decision about the notice. m_noticeShowing
// records whether the notice node is attached, so it is neither built twice nor removed twice.
ZyAttackForceBar* ZyAttackForceBar::create() {
    auto* bar = new ZyAttackForceBar();
    return engine::finishCreate(bar, bar->init());
}

engine::Rect ZyAttackForceBar::headListRect() {
    float width = engine::Director::getInstance()->getWinSize().width;
    // The width of 632 is five spacings of 106 plus 102 for the last cell. On a window 640 wide
    // the row starts at x = 4.
    return engine::Rect((width - 632) / 2, 34, 632, 102);
}

engine::Point ZyAttackForceBar::calcPositionWithIndex(int slot) {
    engine::Rect rect = headListRect();
    // Slot 2 lies 212 to the right of slot 0. The slot is not checked, and the notice relies on
    // this by asking for slot 6, one past the row.
    return ZyGetScreenPoint(rect.origin.x + kCellSpacing * slot, rect.origin.y, 0);
}

void ZyAttackForceBar::initAndShowPetCells() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The old cell leaves the bar before its reference is dropped; otherwise it would remain a
        // child beside its replacement.
        if (m_cells[slot]) m_cells[slot]->removeFromParent();
        m_cells[slot] = nullptr;
        ZyPetHeadCell* cell = m_observer ? m_observer->AttackForceBar_CellForIndex(slot) : nullptr;
        if (!cell) continue;
        cell->setTouchObserver(this);
        // The touch handlers report getIndex() to the observer, so the index must match the place
        // in m_cells.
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
    // Settled for the whole team before any cell moves: one cell with a second face makes every
    // cell take the turning call, and only a team with none shakes.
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
        // Read after the cell's call, and one cell on face 2 is enough for the whole bar.
        equipShown |= cell->getFace() == 2;
    }
    if (!equipShown) {
        EquipSkillNotify();
        return;
    }
    cleanEquipSkillNotifyAni();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // The tutorial advances only if it is waiting at this very step, so turning cells at other
    // times leaves it alone.
    if (tutorial->getCurrentStep() == kEquipTutorialStep) tutorial->completeCurrentStep();
}

void ZyAttackForceBar::RestoreFlipY3D() {
    // Only cells now on face 2 are turned back; the notice is then judged again, since showing the
    // equipment had removed it.
    for (const auto& cell : m_cells)
        if (cell && cell->getFace() == 2) cell->RestoreFlipY3D();
    EquipSkillNotify();
}

void ZyAttackForceBar::EquipSkillNotify() {
    bool ready = false;
    for (const auto& cell : m_cells)
        if (cell && cell->isEquipSkillReady()) ready = true;
    // Both branches return early when the notice is already in the wanted state, so repeated calls
    // do not restart its animation.
    if (ready)
        CreateEquipSkillNotifyAni();
    else
        cleanEquipSkillNotifyAni();
}

namespace {

engine::Sprite* noticePicture(const char* file) {
    if (ZySprite* sprite = ZySprite::create(file)) return sprite;
    return ZySprite::create();
}

}  // namespace

void ZyAttackForceBar::CreateEquipSkillNotifyAni() {
    if (m_noticeShowing) return;
    m_noticeShowing = true;
    engine::Node* notice = engine::Node::create();
    notice->setPosition(calcPositionWithIndex(6) + engine::Point(-50, 125));
    // Three glows light one after another, each on a round of 2 s.
    const char* const glows[] = {"EquipSkillNotify0001.png", "EquipSkillNotify0002.png",
                                 "EquipSkillNotify0003.png"};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* glow = noticePicture(glows[i]);
        glow->setVisible(false);
        notice->addChild(glow, 5);
        float wait = kNoticeGlowStagger * static_cast<float>(i);
        // The second delay absorbs the stagger, so each round lasts 2 s and the glows stay in
        // step. The third waits 0.6, fades in for 0.3, holds for 0.6 and fades out for 0.5. A
        // stagger above 0.6 would make its hold negative.
        glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::Delay::create(wait), engine::Show::create(), engine::FadeIn::create(0.3f),
             engine::Delay::create(kNoticeRound - 0.8f - wait), engine::FadeOut::create(0.5f)})));
    }
    engine::Sprite* sign = noticePicture("EquipSkillNotify0004.png");
    sign->setPosition(engine::Point(0, 55));
    notice->addChild(sign, 5);
    // Also 2 s long (0.9 + 0.3 + 0.3 + 0.5), but in plain numbers: a change to kNoticeRound must
    // be repeated here to keep the sign in time with the glows.
    sign->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::Delay::create(0.9f),
                                  engine::Parallel::create({engine::ScaleTo::create(0.3f, 1.2f),
                                                            engine::FadeOut::create(0.3f)}),
                                  engine::Parallel::create({engine::ScaleTo::create(0.3f, 1.0f),
                                                            engine::FadeIn::create(0.3f)}),
                                  engine::Delay::create(0.5f)})));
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

void ZyAttackForceBar::setColor(const engine::Color3& color) {
    m_color = color;
    for (const auto& cell : m_cells)
        if (cell) cell->setColor(color);
}

const engine::Color3& ZyAttackForceBar::getColor() const {
    // The stored colour answers only while slot 0 is empty.
    return m_cells[0] ? m_cells[0]->getColor() : m_color;
}
