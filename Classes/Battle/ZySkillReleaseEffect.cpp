// The overlay that plays when a skill is cast: the caster's portrait, the skill's name and an
// animation; then it fades, calls its caller back and removes itself.
#include "Battle/ZySkillReleaseEffect.h"

#include <cstdio>

#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/UI/ZyLabel.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

namespace {
const int kEffectPoison = 9;
const char* const kNameFont = "JLinXin.ttf";
const float kNameSize = 64;

// The format takes one int, the frame's number, and the delay is in seconds per frame. One pass
// lasts count times delay: the poison set runs 15 * 0.125 = 1.875 seconds, and in the equipment
// look this length decides when the overlay ends.
struct FrameSet {
    const char* format;
    int count;
    float delay;
};

const FrameSet kPoisonFrames = {"skillReleaseEffect/EquipSkillType_Poision%02d.png", 15, 0.125f};
const FrameSet kOwnFrames = {"skillReleaseEffect/skillrelease%d.png", 3, 0.1f};
// By element, water to dark.
const FrameSet kElementFrames[] = {
    {"skillReleaseEffect/Equips_waterAttack%02d.png", 9, 0.125f},
    {"skillReleaseEffect/Equips_fireAttack%02d.png", 15, 0.13f},
    {"skillReleaseEffect/Equips_woodAttack%02d.png", 15, 0.08f},
    {"skillReleaseEffect/Equips_LightAttack%02d.png", 9, 0.125f},
    {"skillReleaseEffect/Equips_DarktAttack%02d.png", 15, 0.1f},
};

// The frames as whole textures, numbered from 1; null when any is missing.
engine::Animate* frameAnimation(const FrameSet& set) {
    // Filled in number order, since the order of adding is the order of playing. One missing
    // picture gives up the whole animation, so callers see either a full set or null.
    engine::Animation* animation = engine::Animation::create();
    for (int i = 1; i <= set.count; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, set.format, i);
        if (!animation->addSpriteFrameWithFileName(name)) return nullptr;
    }
    animation->setDelayPerUnit(set.delay);
    return engine::Animate::create(animation);
}

// Null when the looks have no file or the sprite cannot be made. Both looks then go on without a
// portrait.
engine::Sprite* portrait(int looks) {
    engine::String* file = ResourceManager::sharedInstance()->getPetFile(looks);
    return file ? engine::Sprite::create(file->getString()) : nullptr;
}

// Shows the hidden label, takes it to 0.7 in 0.15 seconds and snaps it to 1 in 0.01. It starts
// from the scale the label has, so the own look's label at 2 drops in from large while the
// equipment look's starts at its normal size.
engine::IntervalAction* namePop() {
    return engine::Sequence::create({engine::Show::create(), engine::ScaleTo::create(0.15f, 0.7f),
                                     engine::ScaleTo::create(0.01f, 1.0f)});
}
}  // namespace

ZySkillReleaseEffect* ZySkillReleaseEffect::create(int looks, const std::string& name,
                                                   int effectType, bool equipment, int element) {
    auto* effect = new ZySkillReleaseEffect();
    return engine::finishCreate(effect,
                                effect->initWith(looks, name, effectType, equipment, element));
}

bool ZySkillReleaseEffect::initWith(int looks, const std::string& name, int effectType,
                                    bool equipment, int element) {
    if (!ZyLayer::init()) return false;
    // Touches are held back while the overlay stands, so whichever look is built must reach finish
    // by itself.
    setSwallowEvent(true);
    m_equipment = equipment;
    if (equipment)
        buildEquipmentLook(looks, name, effectType, element);
    else
        buildOwnLook(looks, name, effectType);
    return true;
}

// The name label keeps the time here: 0.5 + 0.15 + 0.01 + 1 = 1.66 seconds to finish, then the
// closing fade of 0.2. The children carry tags because setOpacity finds them that way during that
// fade.
void ZySkillReleaseEffect::buildOwnLook(int looks, const std::string& name, int effectType) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ColorLayer* dark = engine::ColorLayer::create(engine::Color4(0, 0, 0, 180));
    addChild(dark, 0, kDarkTag);

    engine::Sprite* animation = engine::Sprite::create();
    const bool poison = effectType == kEffectPoison;
    // The animation loops until the overlay goes. If its frames are missing the empty sprite is
    // still added, and the label's height is taken from its position.
    if (engine::Animate* frames = frameAnimation(poison ? kPoisonFrames : kOwnFrames))
        animation->runAction(engine::RepeatForever::create(frames));
    if (poison) {
        animation->setScale(2.0f);
        animation->setPosition(engine::Point(win.width / 2, win.height / 2));
    } else {
        animation->setAnchorPoint(engine::Point(0.5f, 0));
        // The foot of the animation stands 150 below the middle and the name 100 below that. In a
        // window 960 high these are 330 and 230; with poison the animation is centred at 480 and
        // the name is at 380.
        animation->setPosition(engine::Point(win.width / 2, win.height / 2 - 150));
    }
    addChild(animation, 0, kAnimationTag);

    if (engine::Sprite* face = portrait(looks)) {
        face->setAnchorPoint(engine::Point(0.5f, 0));
        // Anchored at its foot, the portrait ends up with its centre 90 above the window's middle
        // whatever its height. At 400 high in a 960 window the foot is at 480 - 110 = 370 and the
        // centre at 570.
        face->setPosition(engine::Point(
            win.width / 2 + 60, win.height / 2 - (face->getContentSize().height - 180) / 2));
        // The portrait drifts from 60 right of the middle towards 60 left of it. The move is set
        // for 4 seconds, longer than the overlay lasts, but easing out puts most of the way at the
        // start.
        face->runAction(engine::Ease::create(
            engine::EaseKind::Out, engine::MoveBy::create(4.0f, engine::Point(-120, 0)), 6));
        addChild(face, 0, kPortraitTag);
    }

    ZyLabel* label = ZyLabel::create(name, kNameFont, kNameSize);
    label->setPosition(engine::Point(win.width / 2, animation->getPosition().y - 100));
    label->setVisible(false);
    label->setScale(2.0f);
    addChild(label, 0, kNameTag);
    label->runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f), namePop(), engine::Delay::create(1.0f),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZySkillReleaseEffect::finish))}));
}

// The animation keeps the time here, not the label. The children get no tags and fade by their own
// actions, so the overlay's closing fade does not touch them.
void ZySkillReleaseEffect::buildEquipmentLook(int looks, const std::string& name, int effectType,
                                              int element) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // Rounded down to a whole point: a height of 961 gives 480, not 480.5.
    const float middle = static_cast<float>(static_cast<int>(win.height / 2));
    ZyEffectManager::sharedInstance()->addAnimationResources(kEffectEquipskill);

    if (engine::Sprite* face = portrait(looks)) {
        face->setAnchorPoint(engine::Point(0.5f, 0));
        // With the anchor at half the width, a portrait placed at minus its full width is wholly
        // outside the left edge.
        face->setPosition(engine::Point(-face->getContentSize().width, middle));
        // Slides in for 0.3 seconds, rests for 0.5, slides out to the right for 0.3 and then fades
        // for 1. When the animation is shorter, the overlay's removal cuts the tail off.
        face->runAction(engine::Sequence::create(
            {engine::Ease::create(engine::EaseKind::Out,
                                  engine::MoveTo::create(0.3f, engine::Point(120, middle)), 6),
             engine::Delay::create(0.5f),
             engine::Ease::create(
                 engine::EaseKind::In,
                 engine::MoveTo::create(0.3f, engine::Point(win.width + 100, middle)), 6),
             engine::FadeOut::create(1.0f)}));
        addChild(face);
    }

    ZyLabel* label = ZyLabel::create(name, kNameFont, kNameSize);
    label->setPosition(engine::Point(win.width / 2, middle + 200));
    label->setVisible(false);
    addChild(label, 10);
    label->runAction(engine::Sequence::create(
        {engine::Delay::create(0.3f), namePop(), engine::FadeOut::create(1.0f)}));

    engine::Sprite* animation = engine::Sprite::create();
    animation->setPosition(engine::Point(win.width / 2, middle));
    addChild(animation, 5);
    engine::Animate* frames = nullptr;
    // Poison is tested first, so it wins over any element. The range check guards the five-entry
    // table: element 2 picks the wood frames, while -1 or 5 falls through to the named animation.
    if (effectType == kEffectPoison) {
        frames = frameAnimation(kPoisonFrames);
    } else if (element >= 0 && element < 5) {
        frames = frameAnimation(kElementFrames[element]);
        animation->setScale(2.0f);
    } else {
        frames = ZyEffectManager::sharedInstance()->getAnimation(kEffectEquipskill);
        animation->setScale(namedAnimationScale(win.height));
        animation->setOpacity(180);
    }
    auto* done = engine::CallFunction::create(
        this, static_cast<engine::VoidSelector>(&ZySkillReleaseEffect::finish));
    // Without its animation the overlay still ends: it swallows every touch while it stands.
    engine::IntervalAction* play = frames ? static_cast<engine::IntervalAction*>(frames)
                                          : engine::Delay::create(kFallbackSeconds);
    // One pass, not a loop, because a sequence reaches its next step only when the current one
    // ends. Water takes 9 * 0.125 = 1.125 seconds plus 0.3 of fading before finish; the fallback
    // takes 1 plus 0.3.
    animation->runAction(engine::Sequence::create({play, engine::FadeOut::create(0.3f), done}));
}

// The flag lets the closing fade start once, so the caller is called back once even if finish is
// reached again.
void ZySkillReleaseEffect::finish() {
    if (m_finished) return;
    m_finished = true;
    // The fade runs on the overlay itself and reaches the screen through setOpacity.
    runAction(engine::Sequence::create(
        {engine::FadeOut::create(0.2f),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZySkillReleaseEffect::callBack))}));
}

void ZySkillReleaseEffect::callBack() {
    // The callback may take the overlay out of the scene and drop its last reference. This one
    // keeps it alive until removeFromParent has returned.
    engine::RefPtr<ZySkillReleaseEffect> keep = this;
    // Called while the overlay is still in the tree. Without a target or selector the overlay just
    // removes itself.
    if (m_target && m_selector) (m_target->*m_selector)(m_parameter);
    removeFromParent();
}

// Tags that have no child are passed over, such as the portrait's when its picture did not load.
void ZySkillReleaseEffect::setOpacity(uint8_t opacity) {
    for (int tag : {kPortraitTag, kAnimationTag, kDarkTag, kNameTag})
        if (auto* child = dynamic_cast<engine::Colorable*>(getChildByTag(tag)))
            child->setOpacity(opacity);
}

uint8_t ZySkillReleaseEffect::getOpacity() const {
    // Without a portrait (its picture failed to load) the overlay reads as opaque.
    auto* face = dynamic_cast<engine::Colorable*>(getChildByTag(kPortraitTag));
    return face ? face->getOpacity() : 255;
}

void ZySkillReleaseEffect::onExit() {
    // The base class leaves the scene first; the animation's resources are released after that.
    ZyLayer::onExit();
    ZyEffectManager::sharedInstance()->removeAnimationResources(kEffectEquipskill);
}
