// The board's layer: the stone matrix, the combo labels and the dark cover between turns.
#include "Battle/Board/ZyStoneBoardView.h"

#include <cstdio>
#include <string>

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyParticleSystem.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/BitmapLabel.h"

namespace {
const char* const kComboFont = "combofont.fnt";
const char* const kComboEffect = "ComboLableEffectBG.plist";
// The cover lies above the stones but below labels and particles, so the combos still stand out
// while they are counted on a dark board.
const int kLabelZ = 99;
const int kEffectZ = 100;
const int kCoverZ = 10;
// Compared with getSkillEffectType in comboText. Type 43 uses its skill value as the combo it
// needs, while 41 and 42 are treated alike and use theirs as the factor.
const int kEffectComboMulti = 43;
const int kEffectPropertyMulti = 41;
const int kEffectRandomPropertyMulti = 42;

// Falls back to a label without the font, so clearChainInView can use the result without a null
// test.
engine::BitmapLabel* comboLabel(const std::string& text) {
    if (engine::BitmapLabel* label = engine::BitmapLabel::create(text, kComboFont)) return label;
    engine::BitmapLabel* bare = engine::BitmapLabel::create();
    bare->setString(text);
    return bare;
}

// The tint cycle of combo n: two tints up to 10, eight from 11 on.
engine::IntervalAction* tintCycle(int n) {
    auto tint = [](float seconds, uint8_t r, uint8_t g, uint8_t b) {
        return static_cast<engine::IntervalAction*>(engine::TintTo::create(seconds, r, g, b));
    };
    // Eight tints of 0.1 s make a loop of 0.8 s; the shorter cycles below last 0.4 s.
    if (n >= 11)
        return engine::Sequence::create({tint(0.1f, 0, 255, 0), tint(0.1f, 192, 192, 192),
                                         tint(0.1f, 0, 255, 255), tint(0.1f, 255, 255, 255),
                                         tint(0.1f, 255, 0, 0), tint(0.1f, 192, 192, 192),
                                         tint(0.1f, 255, 255, 0), tint(0.1f, 255, 255, 255)});
    if (n <= 2)
        return engine::Sequence::create({tint(0.3f, 255, 255, 255), tint(0.1f, 98, 98, 98)});
    // The tests run upward, so the first that fits decides: combo 7 fails 4 and 6 and turns red,
    // combos 9 and 10 reach the last colour, yellow.
    engine::Color3 colour = n <= 4   ? engine::Color3(0, 255, 0)
                            : n <= 6 ? engine::Color3(0, 255, 255)
                            : n <= 8 ? engine::Color3(255, 0, 0)
                                     : engine::Color3(255, 255, 0);
    return engine::Sequence::create(
        {tint(0.3f, colour.r, colour.g, colour.b), tint(0.1f, 192, 192, 192)});
}
}  // namespace

// The observer is kept as a plain pointer and must outlive the view. init makes only the frame and
// the label list, so buildMatrix has to run before a method that uses the matrix.
ZyStoneBoardView* ZyStoneBoardView::create(ZyStoneBoardViewObserver* observer) {
    auto* view = new ZyStoneBoardView(observer);
    return engine::finishCreate(view, view->init());
}

bool ZyStoneBoardView::init() {
    if (!engine::Layer::init()) return false;
    m_labels = engine::Array::createWithCapacity(10);
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("stone_border.png");
    // An empty sprite stands in for a missing picture, so the lines below need no null test and
    // the frame's tag still exists.
    if (!frame) frame = engine::Sprite::create();
    frame->setAnchorPoint(engine::Point(0.5f, 0));
    frame->setPosition(ZyGetScreenPoint(0, 4, 1));
    addChild(frame, 0, kFrameTag);
    return true;
}

// Hidden rows are filled too, since their stones are the ones that fall into view later. A null
// stone leaves its cell without a sprite.
void ZyStoneBoardView::buildMatrix() {
    int rows = m_observer->StoneBoardView_numberOfRows();
    int columns = m_observer->StoneBoardView_numberOfColumns();
    m_matrix =
        ZyStoneMatrix::create(columns, rows, m_observer->StoneBoardView_numberOfVisibleRows());
    m_matrix->setObserver(this);
    m_matrix->setPosition(ZyGetScreenPoint(15, 5, 0));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (ZyStone* stone = m_observer->StoneBoardView_stoneForIndex(column, row))
                m_matrix->addAndShowStone(stone, column, row);
    addChild(m_matrix);
}

// The percentage depends on n alone: combo 3 shows 25 * (3 - 1) = 50. The effects in force are
// multiplied together, so factors of 2 and 1.5 add a line with x3.00.
std::string ZyStoneBoardView::comboText(int n, ZySkillEffects* effects, ZyAttackForceModel* team) {
    float multi = 1.0f;
    // Kept apart from multi, so an effect whose factor happens to be 1 still gets its line.
    bool applied = false;
    if (effects && team) {
        for (unsigned i = 0; i < effects->count(); ++i) {
            ZySkillEffect* effect = effects->effectAtIndex(i);
            int type = effect->getSkillEffectType();
            // The skill value is a threshold here: with a value of 4, combo 3 skips the effect and
            // combo 4 takes it. The factor itself comes from the team.
            if (type == kEffectComboMulti && effect->getSkillValue() <= static_cast<float>(n)) {
                multi *= team->countComboskillDamage(n, effect, false);
                applied = true;
            } else if ((type == kEffectPropertyMulti || type == kEffectRandomPropertyMulti) &&
                       team->manyPropertyMulti(effect, false)) {
                multi *= effect->getSkillValue();
                applied = true;
            }
        }
    }
    char text[64];
    if (applied)
        std::snprintf(text, sizeof text, "Combo%d\n   +%d%%\n    x%.2f", n, 25 * (n - 1),
                      static_cast<double>(multi));
    else
        std::snprintf(text, sizeof text, "Combo%d\n   +%d%%", n, 25 * (n - 1));
    return text;
}

void ZyStoneBoardView::clearChainInView(ZyStoneChain* chain, ZySkillEffects* effects,
                                        ZyAttackForceModel* team) {
    if (!chain) return;
    // The first chain is counted but gets no label, as its bonus would read 0%. The second chain
    // of a cycle therefore shows Combo2.
    ++m_comboCount;
    if (m_comboCount >= 2) {
        engine::BitmapLabel* label = comboLabel(comboText(m_comboCount, effects, team));
        ZySearchUnit middle = chain->getMiddleUnit();
        engine::Point at = m_matrix->convertIndexToPos(middle.column, middle.row);
        // The matrix gives the place in its own space, but the label is a child of this layer, so
        // the matrix's position is added.
        label->setPosition(
            engine::Point(at.x + m_matrix->getPosition().x, at.y + m_matrix->getPosition().y));
        label->setScale(2.5f);
        addChild(label, kLabelZ);
        label->runAction(engine::RepeatForever::create(
            engine::Ease::create(engine::EaseKind::SineIn, tintCycle(m_comboCount))));
        // Reversing a doubling halves: the label starts at 2.5 and settles at 1.25 after half a
        // second, while the tints go on looping.
        auto* shrink = engine::ScaleBy::create(0.5f, 2.0f);
        label->runAction(shrink->reverse());
        // One particle node serves all labels: it is made for the first and then moved and
        // restarted. If it cannot be made, the label appears without it and the next label tries
        // again.
        if (!m_labelEffect) {
            m_labelEffect = ZyParticleSystem::create(kComboEffect);
            if (m_labelEffect) addChild(m_labelEffect, kEffectZ);
        }
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(m_labelEffect.get())) {
            particles->setPosition(label->getPosition());
            particles->resetSystem();
            particles->runAction(engine::Sequence::create(
                {engine::Delay::create(0.5f),
                 engine::CallFunction::create(
                     particles,
                     static_cast<engine::VoidSelector>(&engine::ParticleSystem::stopSystem))}));
        }
        // Kept in the order of clearing, which is the order showNextCombo counts them off.
        m_labels->addObject(label);
    }
    // Needed for the first chain too: the matrix's notice after this clear is what brings the
    // controller to the next chain.
    m_matrix->clearChain(chain);
}

// Works from the bottom row up, because dropStone swaps two cells and needs the target already
// vacated. With rows 8 and 9 empty, going from the top would move stone 5 to row 7 while stone 7
// is still there and throw that one up to row 5.
void ZyStoneBoardView::dropStonesInView() {
    int rows = m_observer->StoneBoardView_numberOfRows();
    for (int column = 0; column < m_matrix->getColumns(); ++column)
        for (int row = rows - 1; row >= 0; --row)
            m_matrix->dropStone(ZySearchUnit{column, row},
                                m_observer->StoneBoardView_dropLengthForIndex(column, row));
    // The wait of 0.4 s outlasts the 0.3 s fall, so the model is refilled only after the sprites
    // have landed.
    runAction(engine::Sequence::create(
        {engine::Delay::create(0.4f),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyStoneBoardView::finishDrop))}));
}

void ZyStoneBoardView::finishDrop() { m_observer->StoneBoardView_finishDropStones(); }

// Gives each label a step and a pause of 0.4 s, so three labels reach finishCombos after 1.2 s.
// With no labels finishCombos is the only step, and the cycle still ends.
void ZyStoneBoardView::handleCombols() {
    m_nextLabel = 0;
    std::vector<engine::IntervalAction*> steps;
    for (unsigned i = 0; i < m_labels->count(); ++i) {
        steps.push_back(engine::CallFunction::create(
            this, static_cast<engine::VoidSelector>(&ZyStoneBoardView::showNextCombo)));
        steps.push_back(engine::Delay::create(0.4f));
    }
    steps.push_back(engine::CallFunction::create(
        this, static_cast<engine::VoidSelector>(&ZyStoneBoardView::finishCombos)));
    runAction(engine::Sequence::create(steps));
}

// The selector carries no argument, so m_nextLabel says whose turn it is. The label grows and
// fades within 0.2 s and leaves the layer at 0.4 s, when the next one starts.
void ZyStoneBoardView::showNextCombo() {
    auto* label = m_labels->objectAtIndexAs<engine::Node>(m_nextLabel++);
    if (!label) return;
    label->runAction(engine::Parallel::create(
        {engine::ScaleBy::create(0.2f, 1.5f), engine::FadeOut::create(0.2f)}));
    label->runAction(
        engine::Sequence::create({engine::Delay::create(0.4f), engine::RemoveSelf::create()}));
    m_observer->StoneBoardView_ClearOneCombol();
}

// Labels and counts are put away before the controller is told, because that notice opens the
// board for the next move. The old count stays readable in m_lastComboCount.
void ZyStoneBoardView::finishCombos() {
    m_labels->removeAllObjects();
    m_lastComboCount = m_comboCount;
    m_comboCount = 0;
    m_observer->StoneBoardView_finishClearOperation();
}

void ZyStoneBoardView::setBoardDark(bool dark) {
    // Repeating the current state does nothing, so there is at most one cover and removing it by
    // tag is enough.
    if (dark == m_dark) return;
    m_dark = dark;
    if (!dark) {
        removeChildByTag(kDarkCoverTag);
        return;
    }
    float width = engine::Director::getInstance()->getWinSize().width;
    engine::ColorLayer* cover = engine::ColorLayer::create(engine::Color4(0, 0, 0, 100));
    cover->setContentSize(engine::Size(width, 525));
    addChild(cover, kCoverZ, kDarkCoverTag);
}

int ZyStoneBoardView::StoneMatrix_getStoneType(const ZySearchUnit& cell) {
    ZyStoneModel* model = m_observer->StoneBoardView_stoneModelForIndex(cell.column, cell.row);
    // A missing model reads as an empty cell, which spares the matrix a null test.
    return model ? model->getStoneType() : kStoneTypeEmpty;
}

ZyStoneModel* ZyStoneBoardView::StoneMatrix_getStoneModel(int column, int row) {
    return m_observer->StoneBoardView_stoneModelForIndex(column, row);
}

void ZyStoneBoardView::StoneMatrix_swapStone(const ZySearchUnit& a, const ZySearchUnit& b) {
    m_observer->StoneBoardView_swapStone(a, b);
}

void ZyStoneBoardView::StoneMatrix_finishMovement() {
    // Must come before the notice: the controller can clear the first chain within that call, and
    // this chain has to count as number one.
    m_comboCount = 0;
    m_observer->StoneBoardView_finishMovement();
}

void ZyStoneBoardView::StoneMatrix_finishClearOneChain() {
    m_observer->StoneBoardView_finishClearOneChain();
}

void ZyStoneBoardView::StoneMatrix_lockMoveError() { m_observer->StoneBoardView_lockMoveError(); }

void ZyStoneBoardView::setColor(const engine::Color3& color) {
    m_color = color;
    if (auto* frame = dynamic_cast<engine::Colorable*>(getChildByTag(kFrameTag)))
        frame->setColor(color);
    // The matrix is null until buildMatrix has run; before that only the frame takes the colour.
    if (m_matrix) m_matrix->setColor(color);
}
