// One team unit's cell in the team bar.
#include "Battle/AttackForce/ZyPetHeadCell.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

// Presents one team unit as a cell that can turn between a portrait and an equipment picture. The
// cell registers as the unit's observer, so the unit's notifications drive the damage numbers and
// the skill glows, while touches are tested against the face shown and passed on to the touch
// observer. showPetHead must run before the faces and damage numbers exist; until then damage
// notifications and flips do nothing. m_face is the shared state: it decides which glow may show,
// which face takes touches and which way a flip goes.
ZyPetHeadCell* ZyPetHeadCell::create(ZyPetModel* unit) {
    auto* cell = new ZyPetHeadCell();
    return engine::finishCreate(cell, cell->initWithIndex(unit));
}

// The unit may have been given another observer since, so the link is cut only while it still
// points here. m_unit is null when the init failed early.
ZyPetHeadCell::~ZyPetHeadCell() {
    if (m_unit && m_unit->getObserver() == this) m_unit->setObserver(nullptr);
}

bool ZyPetHeadCell::initWithIndex(ZyPetModel* unit) {
    if (!engine::Node::init() || !unit || !unit->getPetData()) return false;
    m_unit = unit;
    ZyPetData* card = unit->getPetData();
    m_looks = card->getPetLooks();
    m_element = card->getPetProperty();
    m_subElement = card->getPetSubProperty();
    // The equipment face shows the first filled slot, whichever it is: with both slots filled
    // the unit still has its equipment to show.
    for (int slot = 0; slot < 2; ++slot) {
        ZyEquipData* equip = card->getEquipData(slot);
        if (!equip) continue;
        // Only the first filled slot is copied, but each filled slot is counted: one filled slot
        // gives 2 faces, both give 3. That is why other code tests for 2 or more, not for exactly
        // 2.
        if (m_faceCount == 1) {
            m_equipLooks = equip->getPetLooks();
            m_equipElement = equip->getPetProperty();
            m_equipSubElement = equip->getPetSubProperty();
        }
        ++m_faceCount;
    }
    // The size must be set before the observer: a ready skill announced at once creates a glow,
    // which is centred from this size.
    setContentSize(engine::Size(kCellSize, kCellSize));
    unit->setObserver(this);
    // The unit announces its own ready skill to a new observer; an equipment skill ready when
    // the battle starts (or resumes) would otherwise glow only after the next attack.
    if (unit->getAttackSkill(1) && unit->getAttackSkillCoolDownTime(1) == 0) skillReadyNotify(1);
    return true;
}

void ZyPetHeadCell::showPetHead() {
    engine::Size size = getContentSize();
    engine::Point centre(size.width / 2, size.height / 2);
    m_unitFace = ZyHeadCellFactory::createSprite(m_looks, m_element, m_subElement, 0);
    if (!m_unitFace) m_unitFace = engine::Node::create();
    // Applies a tint that was set before the face existed.
    setColor(m_color);
    m_unitFace->setPosition(centre);
    addChild(m_unitFace);
    m_damageLabel = ZyBlinkNumberLabel::createWithType(m_element);
    m_damageLabel->setPosition(ZyGetScreenPoint(centre.x, centre.y, 0));
    m_damageLabel->setVisible(false);
    addChild(m_damageLabel, 1);
    engine::Node* equip = m_faceCount >= 2 ? ZyHeadCellFactory::createSprite(
                                                 m_equipLooks, m_equipElement, m_equipSubElement, 0)
                                           : ZySprite::create("notHaveEquip.png");
    m_equipFace = equip ? equip : engine::Node::create();
    m_equipFace->setPosition(centre - engine::Point(0, 47));
    // Starts squashed flat, so the equipment stays unseen until a flip scales it open.
    m_equipFace->setScaleY(0);
    addChild(m_equipFace);
    int sub = m_subElement;
    // setSubProperty ignores a value equal to the current one. The -2 differs from the stored
    // element, so the label is built now; with -1 the call still ends without a label.
    m_subElement = -2;
    setSubProperty(sub);
}

// Replaces the second damage number when the sub element changes, since the font depends on it.
// With -1 there is no label, and the notifications skip the null pointer.
void ZyPetHeadCell::setSubProperty(int property) {
    if (property == m_subElement) return;
    if (m_subLabel) {
        m_subLabel->removeFromParent();
        m_subLabel = nullptr;
    }
    m_subElement = property;
    if (property == -1) return;
    engine::Size size = getContentSize();
    m_subLabel = ZyBlinkNumberLabel::createWithType(property);
    m_subLabel->setPosition(ZyGetScreenPoint(size.width * 0.5f, size.height * 0.25f, 0));
    m_subLabel->setVisible(false);
    addChild(m_subLabel, 1);
}

// The amount is the total to count to, not an increment: 300 and then 500 ends at 500.
void ZyPetHeadCell::accumulateDamageNotify(int amount) {
    if (m_damageLabel) m_damageLabel->blinkToNumber(amount, kCountTime);
}

void ZyPetHeadCell::accumulateSubDamageNotify(int amount) {
    if (m_subLabel) m_subLabel->blinkToNumber(amount, kCountTime);
}

void ZyPetHeadCell::clearDamageNotify() {
    if (m_damageLabel) m_damageLabel->hideAndClearToZero(kCountTime);
    if (m_subLabel) m_subLabel->hideAndClearToZero(kCountTime);
}

namespace {

// Adds a pulsing glow, one second per cycle, above the damage numbers at z 1. It is never null: a
// missing picture gives an empty node, so callers can set its visibility directly. The pulse keeps
// running while the glow is hidden.
engine::Node* makeGlow(engine::Node* cell, const char* file) {
    engine::Node* glow = ZySprite::create(file);
    if (!glow) glow = engine::Node::create();
    engine::Size size = cell->getContentSize();
    glow->setPosition(engine::Point(size.width / 2, size.height / 2));
    cell->addChild(glow, 2);
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
    return glow;
}

}  // namespace

// Skill 0 is the unit's and skill 1 the equipment's. A glow is created once and shows at once only
// if its own face is up; otherwise it waits hidden for the flip.
void ZyPetHeadCell::skillReadyNotify(int skill) {
    if (m_skillGlow && m_equipGlow) return;
    if (skill == 0 && !m_skillGlow) {
        m_skillGlow = makeGlow(this, "skillReady.png");
        m_skillGlow->setVisible(m_face == 1);
    } else if (skill == 1) {
        m_equipReady = true;
        if (!m_equipGlow) {
            m_equipGlow = makeGlow(this, "EquipskillReady.png");
            m_equipGlow->setVisible(m_face == 2);
        }
    }
}

void ZyPetHeadCell::skillReleasedNotify(int skill) {
    if (skill == 0 && m_skillGlow) {
        m_skillGlow->removeFromParent();
        m_skillGlow = nullptr;
    } else if (skill == 1) {
        m_equipReady = false;
        if (m_equipGlow) m_equipGlow->removeFromParent();
        m_equipGlow = nullptr;
    }
}

// Both faces move up by half the height of the outgoing one, which flattens while the other opens.
// With a face 95 high, d is 47: in a cell 102 high the new face goes from y 4 to 51, the old one
// from 51 to 98. The positions are set first because MoveBy is relative, and a flip cut short
// would otherwise leave an offset behind.
void ZyPetHeadCell::flip(engine::Node* from, engine::Node* to) {
    if (!from || !to) return;
    engine::Size size = getContentSize();
    float d = static_cast<float>(static_cast<int>(from->getContentSize().height / 2));
    from->stopAllActions();
    to->stopAllActions();
    from->setPosition(engine::Point(size.width / 2, size.height / 2));
    to->setPosition(engine::Point(size.width / 2, size.height / 2 - d));
    from->runAction(engine::Parallel::create({engine::ScaleTo::create(kFlipTime, 1.0f, 0.0f),
                                              engine::MoveBy::create(kFlipTime, {0, d})}));
    to->runAction(engine::Parallel::create({engine::ScaleTo::create(kFlipTime, 1.0f, 1.0f),
                                            engine::MoveBy::create(kFlipTime, {0, d})}));
}

// Runs when the flip's delay ends. The face may have turned back or the glow may be gone by then,
// and flip stops only the faces' actions, not this delayed call, so both are checked again.
void ZyPetHeadCell::showEquipGlow() {
    if (m_equipGlow && m_face == 2) m_equipGlow->setVisible(true);
}

void ZyPetHeadCell::showSkillGlow() {
    if (m_skillGlow && m_face == 1) m_skillGlow->setVisible(true);
}

// The portrait's glow hides at once, but the equipment's waits until the flip is over. On the
// equipment face the call turns back instead.
void ZyPetHeadCell::TouchUpOutsideFlipY3D() {
    if (m_faceCount < 2) return;
    if (m_face == 1) {
        flip(m_unitFace, m_equipFace);
        m_face = 2;
        if (m_skillGlow) m_skillGlow->setVisible(false);
        runAction(engine::Sequence::create(
            {engine::Delay::create(kFlipTime),
             engine::CallFunction::create(
                 this, static_cast<engine::VoidSelector>(&ZyPetHeadCell::showEquipGlow))}));
        return;
    }
    RestoreFlipY3D();
}

// Does nothing while the portrait is up, so it may be called without checking the face.
void ZyPetHeadCell::RestoreFlipY3D() {
    if (m_face != 2) return;
    flip(m_equipFace, m_unitFace);
    m_face = 1;
    if (m_equipGlow) m_equipGlow->setVisible(false);
    runAction(engine::Sequence::create(
        {engine::Delay::create(kFlipTime),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyPetHeadCell::showSkillGlow))}));
}

// A hop of 0.3 s: up 8 while squashed to 0.9, then down 5, which leaves the face 3 too high. The
// closing MoveTo is absolute and brings it to the centre, even if an earlier shake was cut off.
void ZyPetHeadCell::ShakeAction() {
    if (!m_unitFace) return;
    engine::Size size = getContentSize();
    m_unitFace->stopAllActions();
    m_unitFace->runAction(engine::Sequence::create(
        {engine::Parallel::create(
             {engine::ScaleTo::create(0.1f, 1.0f, 0.9f), engine::MoveBy::create(0.1f, {0, 8})}),
         engine::Parallel::create(
             {engine::MoveBy::create(0.1f, {0, -5}), engine::ScaleTo::create(0.1f, 1.0f, 1.0f)}),
         engine::MoveTo::create(0.1f, engine::Point(size.width / 2, size.height / 2))}));
}

// The colour is also kept in the cell, for a face that does not exist yet or cannot take a colour.
void ZyPetHeadCell::setColor(const engine::Color3& color) {
    m_color = color;
    if (auto* face = dynamic_cast<engine::Colorable*>(m_unitFace)) face->setColor(color);
}

const engine::Color3& ZyPetHeadCell::getColor() const {
    auto* face = dynamic_cast<const engine::Colorable*>(m_unitFace);
    return face ? face->getColor() : m_color;
}

// Touches

void ZyPetHeadCell::onEnter() {
    engine::Node::onEnter();
    int priority = ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) - 2;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority,
                                                                               true);
}

void ZyPetHeadCell::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Node::onExit();
}

// The face's bounding box is in the cell's space, so the touch is converted to that space first.
// The box follows the face's scale and position, so the touch area changes during a flip.
bool ZyPetHeadCell::onFace(engine::Touch* touch) const {
    engine::Node* face = m_face == 2 ? m_equipFace : m_unitFace;
    return face && face->boundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Returning false leaves the touch unclaimed, so only touches that start on the shown face go on
// to the move and end handlers.
bool ZyPetHeadCell::touchBegan(engine::Touch* touch) {
    bool inside = onFace(touch);
    if (inside && m_touchObserver) m_touchObserver->headCellTouchDown(this, touch->getLocation());
    if (m_touchObserver) m_touchObserver->headCellTouchDownOutside();
    return inside;
}

void ZyPetHeadCell::touchMoved(engine::Touch* touch) {
    if (m_touchObserver) m_touchObserver->headCellTouchMove(this, touch->getLocation());
}

// The release is tested against the face again, as the finger may have left it. Outside, the point
// is given relative to the cell, so the observer can tell on which side it lies.
void ZyPetHeadCell::touchEnded(engine::Touch* touch) {
    if (!m_touchObserver) return;
    if (onFace(touch))
        m_touchObserver->headCellTouchUpInside(this, m_face);
    else
        m_touchObserver->headCellTouchUpOutside(this, convertToNodeSpace(touch->getLocation()));
}

void ZyPetHeadCell::touchCancelled(engine::Touch* /*touch*/) {
    if (m_touchObserver) m_touchObserver->headCellTouchUpOutside(this, engine::Point(0, -1));
}
