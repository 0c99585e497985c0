// An enemy's HP bar.
#include "Battle/Dungeon/ZyEnemyBloodBar.h"

#include <algorithm>

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/sprites/Scale9Sprite.h"

namespace {
// Draws an HP bar from a background, a progress fill chosen by element and a stretched frame.
// Content size and element must be set before showContent, which reads both while building the
// parts. HP and opacity may be set earlier: they are stored, and once the parts exist setHP moves
// the fill. Missing pictures become empty sprites, so the parts can still be used.
ZySprite* pictureOrEmpty(const std::string& file) {
    ZySprite* sprite = ZySprite::create(file);
    return sprite ? sprite : ZySprite::create();
}

// An empty sprite has no width to divide by and keeps its scale; a picture 100 wide asked to fill
// 190 gets 1.9.
float scaleToWidth(float width, float own) { return own > 0 ? width / own : 1.0f; }
}  // namespace

ZyEnemyBloodBar* ZyEnemyBloodBar::create(int maxHP) {
    auto* bar = new ZyEnemyBloodBar();
    return engine::finishCreate(bar, bar->initWithMaxHP(maxHP));
}

bool ZyEnemyBloodBar::initWithMaxHP(int maxHP) {
    if (!engine::Node::init()) return false;
    m_maxHP = maxHP;
    m_hp = maxHP;
    return true;
}

float ZyEnemyBloodBar::percentOf(int hp) const {
    if (m_maxHP <= 0) return 0;
    // 50 of 200 gives 25, and HP above the maximum gives 100. Multiplying as float keeps a large
    // HP from overflowing int.
    return std::clamp(static_cast<float>(hp) * 100.0f / static_cast<float>(m_maxHP), 0.0f, 100.0f);
}

void ZyEnemyBloodBar::showContent(float width) {
    const float middle = getContentSize().width / 2;
    m_background = pictureOrEmpty("monsterblood06.png");
    m_background->setScaleX(scaleToWidth(width, m_background->getContentSize().width));
    m_background->setAnchorPoint(engine::Point(0.5f, 0));
    m_background->setPosition(engine::Point(middle, 2));
    addChild(m_background);

    // Elements past the bundled bars show the first one, like a unit without element.
    const int element = m_element >= 0 && m_element <= 4 ? m_element : 0;
    ZySprite* fill = pictureOrEmpty(ZySafeFormat("monsterblood%02d.png", element));
    m_bar = engine::ProgressTimer::create(fill);
    m_bar->setType(engine::ProgressTimerType::Bar);
    m_bar->setMidpoint(engine::Point(0, 0.5f));
    // Only the width changes, and with the midpoint at the left edge the fill shrinks towards the
    // left.
    m_bar->setBarChangeRate(engine::Point(1, 0));
    m_bar->setScaleX(scaleToWidth(width, fill->getContentSize().width));
    m_bar->setAnchorPoint(engine::Point(0.5f, 0));
    m_bar->setPosition(ZyGetScreenPoint(middle, 0, 0));
    m_bar->setPercentage(100);
    addChild(m_bar);

    m_frame = engine::Scale9Sprite::create("monsterblood_frame1.png");
    if (m_frame) {
        const engine::Size image = m_frame->getOriginalSize();
        // The stretched middle starts 13 from the left and ends 7 before the right edge, so both
        // ends keep their shape.
        m_frame->setCapInsets(engine::Rect(13, 5, image.width - 20, image.height - 5));
        m_frame->setPreferredSize(engine::Size(width + 8, image.height));
    } else {
        m_frame = engine::Scale9Sprite::create();
    }
    m_frame->setAnchorPoint(engine::Point(0.5f, 0));
    m_frame->setPosition(ZyGetScreenPoint(middle, 0, 0));
    addChild(m_frame);
    // Brings the new parts to an opacity that was set before they existed.
    setOpacity(m_opacity);
}

void ZyEnemyBloodBar::setHP(int hp) {
    const float from = percentOf(m_hp);
    m_hp = hp;
    if (!m_bar) return;
    // A second hit within 0.8 s ends the running move; the new one starts from the share of the
    // previous HP, wherever the bar had got to.
    m_bar->stopAllActions();
    m_bar->runAction(engine::ProgressFromTo::create(kMoveTime, from, percentOf(hp)));
}

void ZyEnemyBloodBar::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    if (m_background) m_background->setOpacity(opacity);
    if (m_bar) m_bar->setOpacity(opacity);
    if (m_frame) m_frame->setOpacity(opacity);
}
