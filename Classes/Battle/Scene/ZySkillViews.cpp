// The pictures of the team's skills on the battle screen.
#include "Battle/Scene/ZySkillViews.h"

#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyUiKitPort.h"
#include "Global/UI/ZyAutoCut.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"

namespace {

// Makes the pictures of the team's skills: the icons of lasting effects, the time-stop dial and
// the wrapped description text. ZySkillMarks ties an effect to its icon and its turn label; it
// rewrites the label when the effect's time notification arrives, and layoutIcons reads the same
// table to stack the icons. The views themselves are built by functions that keep no state.
// Pictures are looked up as a sprite frame, then as a file, and at last replaced by an empty
// sprite, so the builders use the result without a null test.
ZySprite* frameOrFile(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

const float kArrowZ = 11;

}  // namespace

ZySkillMarks* ZySkillMarks::create() { return engine::finishCreate(new ZySkillMarks(), true); }

ZySkillMarks::ZySkillMarks() {
    engine::NotificationCenter::getInstance()->addObserver(
        this, engine::selector<engine::NotificationSelector>(&ZySkillMarks::effectTimeChanged),
        kZySkillEffectTimeNotification);
}

ZySkillMarks::~ZySkillMarks() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kZySkillEffectTimeNotification);
}

void ZySkillMarks::set(ZySkillEffect* effect, engine::Node* icon, engine::Node* label) {
    if (!effect) return;
    // Dropping the old entry first keeps at most one mark per effect, so find and forget can stop
    // at the first match.
    forget(effect);
    m_marks.push_back({effect, Mark{icon, label}});
}

ZySkillMarks::Mark ZySkillMarks::find(const ZySkillEffect* effect) const {
    for (const auto& entry : m_marks)
        if (entry.first.get() == effect) return entry.second;
    // An effect without a mark gives a default Mark, which is why layoutIcons tests both icon and
    // label before placing them.
    return Mark();
}

void ZySkillMarks::forget(const ZySkillEffect* effect) {
    for (auto it = m_marks.begin(); it != m_marks.end(); ++it) {
        if (it->first.get() != effect) continue;
        m_marks.erase(it);
        // The erase invalidates the iterator, so the loop must end here.
        return;
    }
}

void ZySkillMarks::effectTimeChanged(engine::Object* object) {
    auto* effect = dynamic_cast<ZySkillEffect*>(object);
    // An object that is not an effect, an effect without a mark and a label node that is not a
    // ZyLabel all end up as null here and are ignored.
    if (auto* label = effect ? dynamic_cast<ZyLabel*>(labelOf(effect)) : nullptr)
        label->setString(std::to_string(effect->getEffectTime()));
}

bool ZySkillViews::hasIcon(int type) {
    // These are the same five types that createIconNode draws; a new icon type must be added in
    // both places, or it is either left blank or never laid out.
    return type == 17 || type == 18 || type == 19 || type == 26 || type == 27;
}

engine::Node* ZySkillViews::createPulsingArrow(bool twoPictures, bool first) {
    ZySprite* arrow = frameOrFile("skill_TypeAdd_N_Attack.png");
    arrow->setScaleX(0.8f);
    arrow->setScaleY(0.6f);
    // With two pictures, at x -40 and 0, each arrow rests 5 to the right of its own picture; a
    // single picture uses the second place.
    const engine::Point rest = twoPictures && first ? engine::Point(-35, 0) : engine::Point(5, 0);
    arrow->setPosition(rest);
    // One round takes 1.1 seconds: rise, fade out, jump back, fade in. Place resets the arrow
    // while it is invisible; without it each round would start 10 or 13 units higher than the
    // last.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(0.3f, engine::Point(0, twoPictures ? 10.0f : 13.0f)),
         engine::FadeOut::create(0.5f), engine::Place::create(rest),
         engine::FadeIn::create(0.3f)})));
    return arrow;
}

engine::Node* ZySkillViews::createIconNode(ZySkillEffect* effect) {
    engine::Node* icon = engine::Node::create();
    // A null effect gives an empty node rather than null, and so does a type without a picture.
    if (!effect) return icon;
    auto add = [&](engine::Node* child, const engine::Point& at, int z) {
        child->setPosition(at);
        icon->addChild(child, z);
    };
    switch (effect->getSkillEffectType()) {
    case 17: {
        const int p = effect->getSkillAttackpetType();
        // A value above 10 packs two pet types as its decimal digits: 23 shows petType02.png and
        // petType03.png. 10 itself is not split and shows petType10.png.
        if (p > 10) {
            add(frameOrFile(ZySafeFormat("petType%02d.png", p / 10)), engine::Point(-40, 0), 0);
            add(frameOrFile(ZySafeFormat("petType%02d.png", p % 10)), engine::Point(0, 0), 0);
            icon->addChild(createPulsingArrow(true, true), static_cast<int>(kArrowZ));
            icon->addChild(createPulsingArrow(true, false), static_cast<int>(kArrowZ));
        } else {
            // Below 1 there is no pet type to show, so the picture follows the effect's attack
            // property instead.
            const std::string name =
                p >= 1 ? ZySafeFormat("petType%02d.png", p)
                       : ZySafeFormat("atkProfer%02d.png", effect->getSkillAttackProperty());
            add(frameOrFile(name), engine::Point(0, 0), 0);
            icon->addChild(createPulsingArrow(false, true), static_cast<int>(kArrowZ));
        }
        break;
    }
    case 18:
        add(frameOrFile("skill_TypeAddN_Recovery.png"), engine::Point(0, 0), 0);
        icon->addChild(createPulsingArrow(false, true), static_cast<int>(kArrowZ));
        break;
    case 19: {
        ZySprite* picture = frameOrFile("skill_TypeHurtDamage.png");
        picture->setScale(1.3f);
        add(picture, engine::Point(0, 0), 0);
        break;
    }
    case 26: add(frameOrFile("skill_TypeAllAttack.png"), engine::Point(0, 0), 0); break;
    case 27: add(frameOrFile("skill_TypeCounterRand.png"), engine::Point(0, 0), 0); break;
    default: break;
    }
    return icon;
}

int ZySkillViews::layoutIcons(engine::Array* effects, const ZySkillMarks* marks) {
    int placed = 0;
    // The null tests sit in the loop condition, so a missing array or table simply gives 0 placed
    // icons.
    for (unsigned i = 0; marks && effects && i < effects->count(); ++i) {
        auto* effect = effects->objectAtIndexAs<ZySkillEffect>(i);
        if (!effect || !hasIcon(effect->getSkillEffectType())) continue;
        engine::Node* icon = marks->iconOf(effect);
        engine::Node* label = marks->labelOf(effect);
        if (!icon || !label) continue;
        // The slot comes from the number placed so far, not from i, so skipped effects leave no
        // gap: the first icon stands at design y -110, the next at -140.
        const float y = static_cast<float>(ZyBattleRules::iconSlotY(placed));
        icon->setPosition(ZyGetScreenPoint(kIconX, y, kZyAlignmentTopLeft));
        label->setPosition(ZyGetScreenPoint(kLabelX, y, kZyAlignmentTopLeft));
        ++placed;
    }
    return placed;
}

engine::Node* ZySkillViews::createTimeStopDial(float seconds, float designHeight) {
    engine::Node* dial = engine::Node::create();
    dial->setTag(kTimeStopTag);
    ZySprite* background = frameOrFile("timestop_BG.png");
    background->setVisible(false);
    engine::Point at(0, 0);
    // Only these two design heights move the dial and stretch the background; at another height
    // everything stays at (0, 0).
    if (designHeight == 960) {
        at = ZyGetScreenPoint(0, 250, kZyAlignmentCenter);
        background->setScaleY(1.3f);
    } else if (designHeight == 1136) {
        at = ZyGetScreenPoint(0, 275, kZyAlignmentCenter);
        background->setScaleY(2);
    }
    background->setPosition(at);
    dial->addChild(background);
    ZySprite* face = frameOrFile("timestop_dial.png");
    face->setPosition(at);
    dial->addChild(face, 1);
    ZySprite* minutes = frameOrFile("timestop_times.png");
    // Anchored at the middle of its lower edge, the picture turns about that end, which stands on
    // the dial's position.
    minutes->setAnchorPoint(engine::Point(0.5f, 0));
    minutes->setPosition(at);
    dial->addChild(minutes, 2);
    minutes->runAction(engine::RotateBy::create(seconds, 360));
    ZySprite* hand = frameOrFile("timestop_sec.png");
    hand->setAnchorPoint(engine::Point(0.5f, 0));
    hand->setPosition(at);
    hand->setRotation(45);
    dial->addChild(hand, 3);
    // The dial removes itself 0.3 seconds after both rotations end, so a caller must not use a
    // plain pointer to it beyond that.
    dial->runAction(engine::Sequence::create(
        {engine::Delay::create(seconds + 0.3f), engine::RemoveSelf::create()}));
    // From its start at 45 degrees the hand turns 2475 more, 2520 in all, which is seven full
    // turns, so it stops upright.
    hand->runAction(engine::RotateBy::create(seconds, 2475));
    return dial;
}

engine::Node* ZySkillViews::createDescriptionBlock(const std::string& text) {
    std::vector<std::string> lines;
    ZyAutoCut(text, "JLinXin.ttf", 30, kDescriptionWidth, lines);
    // Text that yields no lines gives null, so callers must test the result before adding it.
    if (lines.empty()) return nullptr;
    // The dialog places its rows by their lower-left corner; the lines stand about the block's
    // middle, so they sit in a holder there.
    ZyLayer* block = ZyLayer::create();
    // The block's height counts rows by kDescriptionLineHeight, while the rows below step by
    // kDescriptionLineGap; a change to either constant needs a look at the other.
    const float height = kDescriptionLineHeight * static_cast<float>(lines.size());
    block->setContentSize(engine::Size(kDescriptionWidth, height));
    engine::Node* middle = engine::Node::create();
    middle->setPosition(engine::Point(kDescriptionWidth / 2.0f, height / 2));
    block->addChild(middle);
    for (size_t i = 0; i < lines.size(); ++i) {
        // No width, so the cut line is never wrapped again; centred in its row's height.
        ZyLabel* label =
            ZyLabel::create(lines[i], "JLinXin.ttf", 30, engine::Size(0, kDescriptionLineHeight),
                            engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
        // A label that could not be made leaves its row blank; the later rows keep their places,
        // since each position comes from i.
        if (!label) continue;
        label->setAnchorPoint(engine::Point(0, 1));
        // Coordinates are relative to the block's middle: the first line's top left corner meets
        // the block's own, and later lines go down from there.
        label->setPosition(engine::Point(-kDescriptionWidth / 2.0f,
                                         height / 2 - kDescriptionLineGap * static_cast<float>(i)));
        middle->addChild(label);
    }
    return block;
}

std::vector<int> ZySkillViews::drawAutoChains(const ZyDungeonData* dungeon) {
    // Drawn once before the loop, so the length is fixed for the whole list; a count of 0 or less
    // gives an empty one.
    const int count = ZyStoneBoardModel::randomAutoBattleCombos();
    std::vector<int> chains;
    for (int i = 0; i < count; ++i)
        chains.push_back(ZyStoneBoardModel::randomStoneWithDungoenData(dungeon));
    return chains;
}
