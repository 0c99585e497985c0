// The floor counter of the dungeon band.
#include "Battle/Dungeon/ZyBattleCountInfo.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace {
// A missing picture leaves an empty sprite, so the counter still slides and begins the fight.
ZySprite* picture(const char* file) {
    ZySprite* sprite = ZySprite::create(file);
    return sprite ? sprite : ZySprite::create();
}
}  // namespace

ZyBattleCountInfo* ZyBattleCountInfo::create(int floors) {
    auto* info = new ZyBattleCountInfo();
    return engine::finishCreate(info, info->initWithCount(floors));
}

bool ZyBattleCountInfo::initWithCount(int floors) {
    if (!engine::Node::init()) return false;
    // Kept for two uses: the second number of the counter's text, and the floor at which the boss
    // banner takes over.
    m_count = floors;
    m_board = picture("battle_count.png");
    m_board->setPosition(ZyGetScreenPoint(10, 43, 0));
    addChild(m_board);
    m_label = ZyLabel::create("", "Magneto.ttf", 48);
    // Unlike a missing picture, a missing label fails the whole creation, so showBattleInfo can
    // use m_label without a check.
    if (!m_label) return false;
    // Anchored at its left edge, the text grows rightwards from x = 240 as the numbers get longer.
    m_label->setAnchorPoint(engine::Point(0, 0.5f));
    m_label->setPosition(engine::Point(240, 70));
    addChild(m_label, 5);
    return true;
}

void ZyBattleCountInfo::setCurrentBattle(int floor) {
    m_floor = floor;
    // With 5 floors, floors 1 to 4 stop here with only m_floor updated; floor 5 goes on. A banner
    // that already exists also stops here, so repeated calls never add a second one.
    if (floor != m_count || m_boss) return;
    m_board->setVisible(false);
    m_label->setVisible(false);
    m_boss = picture("battle_boss.png");
    m_boss->setPosition(ZyGetScreenPoint(0, 50, 0));
    // Opacity set before the banner existed reached only the board and label, so the banner takes
    // over the stored value.
    m_boss->setOpacity(m_opacity);
    addChild(m_boss);
}

void ZyBattleCountInfo::showBattleInfo() {
    // Uses the floor stored by setCurrentBattle, which must therefore be called first; otherwise
    // the text starts with 0.
    m_label->setString(ZySafeFormat("%d/%d", m_floor, m_count));
    // Each floor's fight begins after its own slide: auto battle waits for it on every floor.
    m_begun = false;
    // Also drops an unfinished slide's pending beginfight, which would otherwise set m_begun too
    // early for this floor.
    stopAllActions();
    // The moves cancel out, 520 + 320 - 840 = 0, so a completed run ends where it started.
    // beginfight comes last, after 0.2 + 0.8 + 0.2 + 0.01 = 1.21 s.
    runAction(engine::Sequence::create(
        {engine::Parallel::create({engine::FadeIn::create(kSlideTime),
                                   engine::MoveBy::create(kSlideTime, engine::Point(520, 0))}),
         engine::Delay::create(kStayTime),
         engine::Parallel::create({engine::FadeOut::create(kSlideTime),
                                   engine::MoveBy::create(kSlideTime, engine::Point(320, 0))}),
         engine::MoveBy::create(kBackTime, engine::Point(-840, 0)),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyBattleCountInfo::beginfight))}));
}

void ZyBattleCountInfo::setColor(const engine::Color3& color) {
    m_color = color;
    // m_boss is null until the last floor, hence the check; the label is left out and keeps its
    // own colour.
    for (ZySprite* sprite : {m_board, m_boss})
        if (sprite) sprite->setColor(color);
}

void ZyBattleCountInfo::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    for (ZySprite* sprite : {m_board, m_boss})
        if (sprite) sprite->setOpacity(opacity);
    if (m_label) m_label->setOpacity(opacity);
}
