// The summon animation and the soul icon.
#include "Pets/ZySummonPetEffect.h"

#include <algorithm>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyRewardData.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyHttpLoadingLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/Array.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

namespace {
// Plays the reveal of new pets on a full-screen layer, and builds the small soul icon.
// initWithStar starts the scroll and the pearl; the pearl's action sequence ends by calling
// getherLightEnd, which flashes white and hands over to one egg or to the eggs of a bundle. The
// stages are timed by delays inside engine actions, so the waits of eggs, bursts and heads have to
// be changed together. The caller gives the reward to setEndAction before the layer enters the
// stage, because onEnter inspects it.
const char* const kSummonSound = "Summon.wav";
const char* const kResultSound = "SummonRlt.wav";
const char* const kEggFormat = "summonEgg%d.png";
const char* const kPurplePearlFormat = "skillReleaseEffect/EffectGacha_purplePearl%04d.png";
const uint8_t kDimOpacity = 200;

// Stars below 3, zero and negative ones included, take the green pearl, so a low value needs no
// clamping here.
const char* pearlOfStar(int star) {
    if (star >= 5) return kEffectGacha_goldenPearl;
    if (star == 4) return kEffectGacha_silverPearl;
    if (star == 3) return kEffectGacha_bluePearl;
    return kEffectGacha_greenPearl;
}

// The twenty whole pictures of the purple pearl; none when one is missing.
engine::Animate* purplePearl() {
    // Twenty frames of 0.1 s make the pearl run for 2 s. A null result makes initWithStar drop the
    // whole first stage rather than play a pearl with gaps.
    engine::Animation* animation = engine::Animation::create();
    for (int i = 1; i <= ZySummonPetEffect::kPurplePearlFrames; ++i)
        if (!animation->addSpriteFrameWithFileName(ZySafeFormat(kPurplePearlFormat, i)))
            return nullptr;
    animation->setDelayPerUnit(ZySummonPetEffect::kPurplePearlDelay);
    return engine::Animate::create(animation, false);
}

engine::Point fromCentre(float x, float y) { return ZyGetScreenPoint(x, y, kZyAlignmentCenter); }
engine::Point fromBottom(const engine::Point& p) {
    return ZyGetScreenPoint(p.x, p.y, kZyAlignmentBottom);
}

// A burst of light at a point: after 1 s it flares, then fades in 0.1 s.
engine::Sprite* lightBurst(const engine::Point& at) {
    // The sprite starts without a picture; the frames of the flare give it one. When no flare can
    // be had, the wait and the fade still run with nothing to show.
    engine::Sprite* burst = engine::Sprite::create();
    burst->setPosition(at);
    std::vector<engine::IntervalAction*> steps{engine::Delay::create(1.0f)};
    if (engine::Animate* flare =
            ZyEffectManager::sharedInstance()->getAnimation(kEffectLightStoneExplode))
        steps.push_back(flare);
    steps.push_back(engine::FadeOut::create(0.1f));
    burst->runAction(engine::Sequence::create(steps));
    return burst;
}

// Returns the egg at half size and fully transparent, since eggMotion fades it in and scales it
// up. The anchor in the middle of the lower edge makes the squash in eggMotion press the egg onto
// its foot instead of shrinking it around its centre. Null means there is no picture, and both
// callers handle that.
ZySprite* egg(int star) {
    ZySprite* sprite = ZySprite::create(ZySafeFormat(kEggFormat, ZySummonPetEffect::eggStar(star)));
    if (!sprite) return nullptr;
    sprite->setScale(0.5f);
    sprite->setAnchorPoint(engine::Point(0.5f, 0));
    sprite->setOpacity(0);
    return sprite;
}
}  // namespace

ZySummonPetEffect* ZySummonPetEffect::create(int star, bool manyCards) {
    auto* effect = new ZySummonPetEffect();
    return engine::finishCreate(effect, effect->initWithStar(star, manyCards));
}

ZySummonPetEffect::~ZySummonPetEffect() {
    // A layer freed without leaving (never on stage after entering) still gives touches back.
    if (m_holding) ZyHttpLoadingLayer::releaseTouches();
}

int ZySummonPetEffect::eggStar(int star) { return std::clamp(star, 1, kHighestStar); }

engine::Point ZySummonPetEffect::eggOffset(unsigned i, unsigned n) {
    // Neighbours stand 115 apart. Two cards get x = -80 and 35, three get -120, -5 and 110.
    // Otherwise the first five run from -220 to 240 at height 600, and cards 5 to 9 repeat those
    // columns at height 400.
    const float x = -795.0f + 115.0f * static_cast<float>(i);
    if (n == 2) return engine::Point(x + 715, 600);
    if (n == 3) return engine::Point(x + 675, 600);
    return i < 5 ? engine::Point(x + 575, 600) : engine::Point(x, 400);
}

bool ZySummonPetEffect::initWithStar(int star, bool manyCards) {
    if (!ZyLayer::init()) return false;
    // Only the upper end is limited here; pearlOfStar and eggStar cope with values below 1
    // themselves.
    m_star = std::min(star, kHighestStar);
    m_manyCards = manyCards;
    if (ZyMainBorder* border = ZyMainBorder::create()) addChild(border);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(
        engine::ColorLayer::create(engine::Color4(0, 0, 0, kDimOpacity), win.width, win.height));

    engine::Animate* scroll = ZyEffectManager::sharedInstance()->getAnimation(kEffectGacha_scroll);
    engine::Animate* pearl =
        m_manyCards ? purplePearl()
                    : ZyEffectManager::sharedInstance()->getAnimation(pearlOfStar(m_star));
    // Both animations or neither: with one missing no sprite is added, so no sequence would call
    // getherLightEnd, and onEnter uses this flag to leave instead.
    m_firstStage = scroll && pearl;
    if (m_firstStage) {
        engine::Sprite* paper = engine::Sprite::create();
        paper->setAnchorPoint(engine::Point(0.5f, 0));
        paper->setScale(1.35f);
        paper->setPosition(fromCentre(0, -140));
        paper->runAction(engine::Sequence::create({scroll, engine::Hide::create()}));
        addChild(paper, 0, kScrollTag);

        engine::Sprite* ball = engine::Sprite::create();
        ball->setAnchorPoint(engine::Point(0.5f, 0));
        ball->setScale(m_manyCards ? 2.0f : 1.0f);
        ball->setPosition(m_manyCards ? fromCentre(0, -160) : fromCentre(0, -60));
        // This sequence drives the effect on: it waits 1.5 s while the scroll plays, runs the
        // pearl, hides it and calls getherLightEnd. With the purple pearl that call comes 1.5 + 2
        // = 3.5 s after the sequence starts.
        ball->runAction(engine::Sequence::create(
            {engine::Delay::create(kPearlWait), pearl, engine::Hide::create(),
             engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                    &ZySummonPetEffect::getherLightEnd))}));
        addChild(ball, 1, kPearlTag);
    }
    ZySoundManager::sharedInstance()->playEffect(kSummonSound);
    return true;
}

// The target is a plain pointer, so the caller has to keep it alive until the end action has run.
// In the many-card form this call must come before the layer enters the stage.
void ZySummonPetEffect::setEndAction(engine::Object* target, engine::ObjectSelector selector,
                                     engine::Object* reward) {
    m_target = target;
    m_selector = selector;
    m_reward = reward;
}

void ZySummonPetEffect::onEnter() {
    ZyEffectManager* effects = ZyEffectManager::sharedInstance();
    effects->addAnimationResources(kEffectGacha_scroll);
    effects->addAnimationResources(kEffectGacha_Pearl);
    // The flag pairs each holdTouches with one releaseTouches, whichever of onExit and the
    // destructor comes first.
    if (!m_holding) {
        m_holding = true;
        ZyHttpLoadingLayer::holdTouches();
    }
    ZyLayer::onEnter();
    bool playable = m_firstStage;
    if (m_manyCards) {
        auto* bundle = dynamic_cast<ZyTreasureData*>(m_reward.get());
        // A many-card bundle without a card would show nothing and never end.
        if (!ZY_ASSERT(bundle && bundle->getPets()->count() > 0)) playable = false;
    }
    // The leave is queued as an action instead of being made here, since removing the layer while
    // it is still entering would change the tree in the middle of that step. m_leaving keeps a
    // second entry from queueing it again.
    if (!playable && !m_leaving) {
        m_leaving = true;
        runAction(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZySummonPetEffect::leaveUnplayable)));
    }
}

void ZySummonPetEffect::onExit() {
    ZyLayer::onExit();
    ZyEffectManager* effects = ZyEffectManager::sharedInstance();
    effects->removeAnimationResources(kEffectGacha_scroll);
    effects->removeAnimationResources(kEffectGacha_Pearl);
    if (m_holding) {
        m_holding = false;
        ZyHttpLoadingLayer::releaseTouches();
    }
}

void ZySummonPetEffect::leaveUnplayable() {
    // The one-card form still reports its end, so the caller's road goes on.
    if (m_manyCards)
        removeSummonEffect();
    else
        finishEffect();
}

void ZySummonPetEffect::touchEnded(engine::Touch* /*touch*/) { removeAllChildren(true); }

// The flash peaks at 0.3 s and is gone at 1.1 s. Eggs, bursts and the second border wait 1 s, so
// they come up under its last trace; its z-order of 10 keeps it above the eggs at 2 and the heads
// at 3.
void ZySummonPetEffect::getherLightEnd() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ColorLayer* flash =
        engine::ColorLayer::create(engine::Color4(255, 255, 255, 0), win.width, win.height);
    flash->runAction(
        engine::Sequence::create({engine::FadeIn::create(0.3f), engine::FadeOut::create(0.8f)}));
    addChild(flash, kFlashZOrder, kFlashTag);
    ZySoundManager::sharedInstance()->playEffect(kResultSound);
    if (m_manyCards)
        showManyEggs();
    else
        showOneEgg();
}

// The steps before the tail add up to 3.3 s: wait, fade in, fall by 150, squash to 0.6 of the
// height, recover, rock by 10 degrees and back, wait. showManyEggs times its heads by this total,
// so a changed duration here has to be carried over there. A null tail is allowed.
engine::IntervalAction* ZySummonPetEffect::eggMotion(engine::IntervalAction* tail) const {
    std::vector<engine::IntervalAction*> steps{
        engine::Delay::create(1.0f),
        engine::FadeIn::create(0.1f),
        engine::Ease::create(engine::EaseKind::In,
                             engine::MoveBy::create(0.3f, engine::Point(0, -150)), 3),
        engine::ScaleTo::create(0.1f, 1.0f, 0.6f),
        engine::ScaleTo::create(0.1f, 1.0f, 1.0f),
        engine::Delay::create(0.5f),
        engine::RotateBy::create(0.2f, -10),
        engine::RotateBy::create(0.2f, 10),
        engine::Delay::create(0.8f),
    };
    if (tail) steps.push_back(tail);
    return engine::Sequence::create(steps);
}

void ZySummonPetEffect::showOneEgg() {
    addChild(lightBurst(fromCentre(0, 0)), 1);
    ZySprite* sprite = egg(m_star);
    // Either the egg or, without a picture, the layer itself carries this callback, so
    // finishEffect comes 3.3 s after the motion starts in both cases.
    engine::CallFunction* end = engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZySummonPetEffect::finishEffect));
    if (!sprite) {
        // Without its picture the egg's timing still ends the animation.
        runAction(eggMotion(end));
        return;
    }
    sprite->setPosition(fromBottom(engine::Point(0, 550)));
    sprite->runAction(eggMotion(end));
    addChild(sprite, 2, kEggTag);
}

void ZySummonPetEffect::showManyEggs() {
    ZyMainBorder* cover = ZyMainBorder::create();
    if (cover) {
        cover->setVisible(false);
        cover->runAction(
            engine::Sequence::create({engine::Delay::create(1.0f), engine::Show::create()}));
        addChild(cover, 0, kSecondBorderTag);
    }
    auto* bundle = dynamic_cast<ZyTreasureData*>(m_reward.get());
    engine::Array* cards = bundle ? bundle->getPets() : nullptr;
    if (!ZY_ASSERT(cards && cards->count() > 0)) return;
    const unsigned n = cards->count();
    for (unsigned i = 0; i < n; ++i) {
        auto* card = dynamic_cast<ZyCardData*>(cards->objectAtIndex(i));
        // The first entry that is not a card ends the display; entries behind it are not shown,
        // and the test for the last card below follows the same rule.
        if (!card) break;
        const engine::Point start = fromBottom(eggOffset(i, n));
        const float wait = 0.1f * static_cast<float>(i);
        if (ZySprite* sprite = egg(card->getPetStartLev())) {
            sprite->setPosition(start);
            // The tail narrows the egg to zero width between 3.3 + wait and 3.8 + wait seconds.
            // The head starts to widen at 3.7 + wait, so the two overlap by 0.1 s and the egg
            // seems to turn into the pet.
            sprite->runAction(eggMotion(engine::Sequence::create(
                {engine::Delay::create(wait), engine::ScaleTo::create(0.5f, 0.0f, 1.0f)})));
            addChild(sprite, 2, kEggTag + static_cast<int>(i));
        }
        addChild(lightBurst(start), 1, kBurstTag + static_cast<int>(i));
        ZySprite* head = ZyHeadCellFactory::createSprite(
            card->getPetLooks(), card->getPetProperty(), card->getPetSubProperty(), 0);
        std::vector<engine::IntervalAction*> grow{engine::Delay::create(3.7f + wait),
                                                  engine::ScaleTo::create(0.5f, 1.0f, 1.0f)};
        // The last card shown carries the end of the whole animation. If index 3 of five entries
        // is not a card, i = 2 is the last. With ten cards the layer leaves 3.7 + 0.9 + 0.5 + 2 =
        // 7.1 s after the eggs are set up.
        const bool last = i + 1 == n || !dynamic_cast<ZyCardData*>(cards->objectAtIndex(i + 1));
        if (last) {
            grow.push_back(engine::Delay::create(2.0f));
            grow.push_back(engine::CallFunction::create(
                this,
                engine::selector<engine::VoidSelector>(&ZySummonPetEffect::removeSummonEffect)));
        }
        if (head) {
            // The egg's foot lands 150 below start, so the head is placed 50 above that foot.
            head->setPosition(engine::Point(start.x, start.y - 100));
            head->setScaleX(0);
            head->runAction(engine::Sequence::create(grow));
            addChild(head, 3, kHeadTag + static_cast<int>(i));
        } else if (last) {
            // With no head to run on, the layer runs the closing sequence itself; otherwise it
            // would stay on stage with touches held off.
            runAction(engine::Sequence::create(grow));
        }
    }
}

// Detaching may drop the last reference to this layer, so keep holds it until the call ends.
// Target and selector are copied and cleared first, so a second call reports nothing, and the
// callback runs after the layer has been taken off its parent.
void ZySummonPetEffect::finishEffect() {
    engine::RefPtr<ZySummonPetEffect> keep(this);
    engine::RefPtr<engine::Object> reward = m_reward;
    engine::Object* target = m_target;
    const engine::ObjectSelector selector = m_selector;
    m_target = nullptr;
    m_selector = nullptr;
    removeFromParent(true);
    if (target && selector) (target->*selector)(reward);
}

// Clearing the end action first means that a finishEffect arriving later calls nothing.
void ZySummonPetEffect::removeSummonEffect() {
    engine::RefPtr<ZySummonPetEffect> keep(this);
    m_target = nullptr;
    m_selector = nullptr;
    removeFromParent(true);
}

// ZySoulItem

ZySoulItem* ZySoulItem::create(ZySoulItemType type, int count) {
    auto* item = new ZySoulItem();
    return engine::finishCreate(item, item->initWithType(type, count));
}

bool ZySoulItem::initWithType(ZySoulItemType type, int count) {
    if (!engine::Node::init()) return false;
    m_type = type;
    m_count = count;
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    // The node takes the backdrop's size, and icon and badge stand at fixed points in that space.
    // A missing picture is skipped and does not make the creation fail.
    if (ZySprite* back = ZySprite::create("soul_bg.png")) {
        const engine::Size size = back->getContentSize();
        setContentSize(size);
        back->setPosition(engine::Point(size.width / 2, size.height / 2));
        addChild(back);
    }
    // A type other than kZySoulGold gets the silver pictures.
    const bool gold = type == kZySoulGold;
    if (ZySprite* icon = ZySprite::create(gold ? "goldSoul_icon.png" : "sliverSoul_icon.png")) {
        icon->setPosition(engine::Point(42, 46));
        addChild(icon, 1, kIconTag);
    }
    const char* badge = nullptr;
    if (count == 1) badge = gold ? "x1_2.png" : "x1_1.png";
    if (count == 3) badge = gold ? "x3_2.png" : "x3_1.png";
    if (badge) {
        if (ZySprite* mark = ZySprite::create(badge)) {
            mark->setPosition(engine::Point(96, 36));
            addChild(mark, 2, kBadgeTag);
        }
    }
    return true;
}
