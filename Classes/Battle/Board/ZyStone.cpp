// One stone sprite of the board, and the cache of idle stones it comes from.
#include "Battle/Board/ZyStone.h"

#include <cmath>
#include <string>

#include "Global/Manager/ZyEffectManager.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"

namespace {
// Supplies the board's stones from a pool per type, animates them and takes them back. A stone
// comes from stoneOfType, moves with moveToWithAnimation, and leaves through
// clearStoneWithAnmation or fadeAndRemove, which both end in clearStone. There it is reset,
// offered to the pool and taken out of its parent. A stone's type never changes, so each pool
// holds one type only. Tags and m_move single out the blink and the move, so that either can be
// stopped without touching other actions.
const int kMoveTag = 7001;
const int kBlinkTag = 7002;
const int kOverlayZ = 5;
// The glow over a stone of a chain found during the drag, one for every kind.
const char* const kHighlightFrame = "stone_highlight.png";
const int kExplodeZ = 10;

// The frame, or an empty sprite with a log line, so that a missing picture never leaves a stone
// without its image.
engine::Sprite* spriteOfFrame(const std::string& name) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name)) return sprite;
    engine::log("ZyStone: no sprite frame %s\n", name.c_str());
    return engine::Sprite::create();
}

// Type 3 gives stone_type_03.png; the unmatched type -3 already fills the two places and gives
// stone_type_-3.png.
std::string imageFrame(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "stone_type_%02d.png", type);
    return name;
}

// Types without an effect give null, and doExplode then shows no burst.
const char* explodeEffect(int type) {
    switch (type) {
    case 0: return kEffectHPStoneExplode;
    case 1: return kEffectFireStoneExplode;
    case 2: return kEffectWaterStoneExplode;
    case 3: return kEffectWoodStoneExplode;
    case 4: return kEffectLightStoneExplode;
    case 5: return kEffectDarkStoneExplode;
    default: return nullptr;
    }
}

engine::Point rotateAbout(const engine::Point& p, const engine::Point& centre, float radians) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    float x = p.x - centre.x;
    float y = p.y - centre.y;
    return engine::Point(centre.x + x * c - y * s, centre.y + x * s + y * c);
}
}  // namespace

ZyStone* ZyStone::stoneOfType(int type, bool plus) {
    return ZyStoneFactory::sharedInstance()->stoneOfType(type, plus);
}

ZyStone* ZyStone::createFresh(int type) {
    ZyStone* stone = new ZyStone(type);
    return engine::finishCreate(stone, stone->init());
}

// The highlight is made once and stays at opacity 0 until needed, so switching it on or off is
// only a fade.
bool ZyStone::init() {
    if (!engine::Node::init()) return false;
    m_image = spriteOfFrame(imageFrame(m_type));
    m_image->setScale(0.99f);
    addChild(m_image);
    m_highlight = spriteOfFrame(kHighlightFrame);
    m_highlight->setScale(1.6f);
    m_highlight->setOpacity(0);
    addChild(m_highlight, kOverlayZ);
    return true;
}

// The blink runs on the image under its own tag, so removePlusMark can stop it without ending a
// fade on the same sprite.
void ZyStone::markPlus() {
    if (m_plusMark) return;
    m_plus = true;
    m_plusMark = spriteOfFrame("battle_plus.png");
    m_plusMark->setPosition(engine::Point(30, 25));
    addChild(m_plusMark, kOverlayZ);
    // Hearts and kinds 6..8 have no blink: their mark shows without one.
    if (engine::Animate* blink = ZyEffectManager::sharedInstance()->getStoneBlinkEffect(m_type)) {
        engine::Action* forever = engine::RepeatForever::create(blink);
        forever->setTag(kBlinkTag);
        m_image->runAction(forever);
    }
}

void ZyStone::removePlusMark() {
    m_plus = false;
    if (m_plusMark) m_plusMark->removeFromParent();
    m_plusMark = nullptr;
    m_image->stopActionByTag(kBlinkTag);
}

void ZyStone::setLightningEffect(bool on) {
    // Repeated calls with the same state must not restart the fade.
    if (on == m_highlighted) return;
    m_highlighted = on;
    if (on) {
        m_highlight->setOpacity(0);
        m_highlight->runAction(engine::FadeIn::create(0.1f));
    } else {
        m_highlight->stopAllActions();
        m_highlight->runAction(engine::FadeOut::create(0.1f));
    }
}

void ZyStone::moveToWithAnimation(float duration, const engine::Point& point) {
    if (m_moving && m_move && !m_move->isDone()) {
        // The old move is cut off at its own target before m_target is overwritten, so the new
        // curve starts from a settled place, not from mid-flight.
        stopAction(m_move);
        setPosition(m_target);
    }
    m_target = point;
    engine::Point start = getPosition();
    engine::Point middle((start.x + point.x) / 2, (start.y + point.y) / 2);
    // The control points are the start turned by about 60 and 120 degrees around the midpoint.
    // From (0,0) to (100,0) they are near (25,-43) and (75,-43); the stone going the other way
    // gets (75,43) and (25,43), so two swapping stones pass on opposite sides.
    auto* curve = engine::BezierTo::create(duration, rotateAbout(start, middle, 1.0466667f),
                                           rotateAbout(start, middle, 2.0933335f), point);
    auto* done =
        engine::CallFunction::create(this, static_cast<engine::NodeSelector>(&ZyStone::finishMove));
    m_move = runAction(engine::Sequence::create({curve, done}));
    m_move->setTag(kMoveTag);
    m_moving = true;
}

// m_move does not own the action, so it is cleared as the move ends and never points to a finished
// one.
void ZyStone::finishMove(engine::Node*) {
    m_moving = false;
    m_move = nullptr;
}

// The burst is added to the parent, not to the stone, so the stone's fade and removal do not
// affect it, and it removes itself at the end. For a stone still moving it appears at the target.
void ZyStone::doExplode() {
    const char* effect = explodeEffect(m_type);
    engine::Node* parent = getParent();
    if (!effect || !parent) return;
    engine::Animate* animate = ZyEffectManager::sharedInstance()->getAnimation(effect);
    if (!animate) return;
    engine::Sprite* burst = engine::Sprite::create();
    burst->setPosition(m_moving ? m_target : getPosition());
    parent->addChild(burst, kExplodeZ);
    burst->runAction(engine::Sequence::create(
        {animate, engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
}

// The burst comes first, while the stone still has its parent. The image is gone after 0.4 s, but
// the stone stays in its parent until 0.8 s and only then goes back to the pool.
void ZyStone::clearStoneWithAnmation() {
    setLightningEffect(false);
    doExplode();
    removePlusMark();
    m_image->runAction(engine::FadeOut::create(0.4f));
    runAction(engine::Sequence::create(
        {engine::Delay::create(0.8f),
         engine::CallFunction::create(this,
                                      static_cast<engine::VoidSelector>(&ZyStone::clearStone))}));
}

// The quiet way out: no burst, and the stone is cleared as soon as the 0.4 s fade ends.
void ZyStone::fadeAndRemove() {
    setLightningEffect(false);
    m_image->runAction(engine::Sequence::create(
        {engine::FadeOut::create(0.4f),
         engine::CallFunction::create(this,
                                      static_cast<engine::VoidSelector>(&ZyStone::clearStone))}));
}

void ZyStone::clearStone() {
    // Holds the stone to the end of the method: the parent may have the last reference, as the
    // pool refuses the unmatched type, and this often runs from an action that is stopped below.
    engine::RefPtr<ZyStone> keep = this;
    // Actions stop before the opacity is restored, or a running fade would overwrite it and a
    // reused stone could appear faint. The position is not reset.
    m_image->stopAllActions();
    m_image->setOpacity(255);
    m_highlight->stopAllActions();
    m_highlight->setOpacity(0);
    m_highlighted = false;
    removePlusMark();
    stopAllActions();
    m_moving = false;
    m_move = nullptr;
    ZyStoneFactory::sharedInstance()->returnStone(this);
    removeFromParent();
}

void ZyStone::setColor(const engine::Color3& color) { m_image->setColor(color); }
const engine::Color3& ZyStone::getColor() const { return m_image->getColor(); }
void ZyStone::setOpacity(uint8_t opacity) { m_image->setOpacity(opacity); }
uint8_t ZyStone::getOpacity() const { return m_image->getOpacity(); }

// Makes all 270 stones at once, 30 for each of the 9 types.
ZyStoneFactory::ZyStoneFactory() {
    for (int type = 0; type < kTypes; ++type) {
        m_idle[type] = engine::Array::createWithCapacity(kStonesPerType);
        for (int i = 0; i < kStonesPerType; ++i)
            m_idle[type]->addObject(ZyStone::createFresh(type));
    }
}

ZyStoneFactory::~ZyStoneFactory() = default;

ZyStone* ZyStoneFactory::stoneOfType(int type, bool plus) {
    // The kind no chain matches is shown and dragged like the others, though never cached: a
    // board a skill turned into it must still take the player's move.
    if (type != kUnmatchedType && !ZY_ASSERT(type >= 0 && type < kTypes)) return nullptr;
    // A plus stone is made fresh, but clearStone strips its mark, so it later joins the pool as a
    // plain one. A pool can therefore grow beyond 30.
    if (plus || type == kUnmatchedType) {
        ZyStone* fresh = ZyStone::createFresh(type);
        if (plus) fresh->markPlus();
        return fresh;
    }
    engine::Array* idle = m_idle[type];
    if (idle->count() == 0) return ZyStone::createFresh(type);
    // The local reference keeps the stone alive while the array lets go of it; retain with
    // autorelease then lets the returned pointer outlive that local. The caller must retain it or
    // add it to a parent to keep it.
    engine::RefPtr<ZyStone> stone = idle->objectAtIndexAs<ZyStone>(0);
    idle->removeObjectAtIndex(0);
    stone->retain();
    stone->autorelease();
    return stone;
}

void ZyStoneFactory::returnStone(ZyStone* stone) {
    if (stone && stone->getStoneType() == kUnmatchedType) return;
    if (!ZY_ASSERT(stone && stone->getStoneType() >= 0 && stone->getStoneType() < kTypes)) return;
    engine::Array* idle = m_idle[stone->getStoneType()];
    // A stone listed twice would be handed out for two places on the board at once.
    if (!idle->containsObject(stone)) idle->addObject(stone);
}

unsigned ZyStoneFactory::idleCount(int type) const {
    return type >= 0 && type < kTypes ? m_idle[type]->count() : 0;
}
