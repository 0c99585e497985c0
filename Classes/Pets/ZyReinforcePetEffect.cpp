// The reinforce and evolve effect.
#include "Pets/ZyReinforcePetEffect.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"

namespace {
const char* const kBackground = "petReinforceBG.png";
const char* const kBurstFile = "strengthenParticleEffect.plist";
const char* const kReinforceSound = "Strengthen.wav";
const char* const kReinforceResultSound = "StrRlt.wav";
const char* const kEvolveSound = "Evolution.wav";
const char* const kEvolveResultSound = "EvoRlt.wav";
const char* const kTextFont = "JLinXin.ttf";
const int kTouchToGoOnText = 500;
const double kPi = 3.14159265358979323846;

// Where the heads stand around the centre at the reinforcement's merge.
const engine::Point kPentagon[ZyReinforcePetEffect::kMaxHeads] = {
    {0, 120}, {110, 20}, {60, -110}, {-60, -110}, {-110, 20}};

ZyReinforceEffectMotion& motion() { return *ZyReinforceEffectMotion::sharedInstance(); }

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Ease* ease(engine::EaseKind kind, engine::IntervalAction* action) {
    return engine::Ease::create(kind, action);
}

engine::CallFunction* call(engine::Object* target, void (ZyReinforcePetEffect::*f)()) {
    return engine::CallFunction::create(target, engine::selector<engine::VoidSelector>(f));
}

ZySprite* headOf(const ZyCardData* card) {
    return ZyHeadCellFactory::createSprite(card->getPetLooks(), card->getPetProperty(),
                                           card->getPetSubProperty(), 0);
}
}  // namespace

ZyReinforcePetEffect* ZyReinforcePetEffect::create(int type, ZyReinforceResultRarity rarity) {
    auto* effect = new ZyReinforcePetEffect();
    return engine::finishCreate(effect, effect->initWithType(type, rarity, 0));
}

ZyReinforcePetEffect* ZyReinforcePetEffect::createWithNumber(int type, int number) {
    auto* effect = new ZyReinforcePetEffect();
    return engine::finishCreate(effect, effect->initWithType(type, kZyReinforceNoRarity, number));
}

bool ZyReinforcePetEffect::initWithType(int type, int rarity, int number) {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    setSwallowPriority(kTouchPriority);
    m_type = type;
    m_rarity = rarity;
    m_number = number;
    return true;
}

void ZyReinforcePetEffect::setOblations(engine::Array* materials) {
    ZY_ASSERT(!materials || materials->count() <= static_cast<unsigned>(kMaxHeads));
    m_materials = materials;
}

engine::Point ZyReinforcePetEffect::centre() const {
    const engine::Size win = windowSize();
    return engine::Point(win.width / 2, win.height / 2);
}

void ZyReinforcePetEffect::setPetBody(ZyCardData* card) {
    if (!card) return;
    m_bodyCard = card;
    if (m_body) m_body->removeFromParent();
    m_body = headOf(card);
    if (!m_body) return;
    m_body->setPosition(centre(), kZyAlignmentBottomLeft);
    addChild(m_body, kBodyZOrder);
}

void ZyReinforcePetEffect::setEvolveData(ZyCardData* card) { m_evolvedCard = card; }

void ZyReinforcePetEffect::setRemoveCallback(engine::Node* target, engine::ObjectSelector selector,
                                             engine::Object* parameter) {
    m_target = target;
    m_selector = selector;
    m_parameter = parameter;
}

ZySprite* ZyReinforcePetEffect::getHead(int i) const {
    return i >= 0 && i < kMaxHeads ? m_heads[i] : nullptr;
}

const char* ZyReinforcePetEffect::resultPictureOf(int rarity, float& scale) {
    switch (rarity) {
    case kZyReinforceSuccess: scale = 1.5f; return "petReinforce_success.png";
    case kZyReinforceBigSuccess: scale = 1.75f; return "petReinforce_bigSuccess.png";
    case kZyReinforceSuperSuccess: scale = 2.0f; return "petReinforce_superSuccess.png";
    default: return "petReinforce_success.png";
    }
}

void ZyReinforcePetEffect::onEnter() {
    ZyEffectManager* effects = ZyEffectManager::sharedInstance();
    ZySoundManager* sound = ZySoundManager::sharedInstance();
    effects->addAnimationResources(kEffectPetRoration);
    if (m_type == kZyEffectReinforce) {
        effects->addAnimationResources(kEffectPetLevelUp);
        sound->preloadEffect(kReinforceSound);
        sound->preloadEffect(kReinforceResultSound);
    } else {
        effects->addAnimationResources(kEffectPetFlower);
        effects->addAnimationResources(kEffectPetGather);
        sound->preloadEffect(kEvolveSound);
        sound->preloadEffect(kEvolveResultSound);
    }
    ZyLayer::onEnter();
    // Entering again (moved to another parent) goes on with the effect under way.
    if (m_started) return;
    m_started = true;
    scheduleUpdate();
    sound->playEffect(m_type == kZyEffectReinforce ? kReinforceSound : kEvolveSound);
    const engine::Size win = windowSize();
    if (m_target)
        m_target->runAction(engine::MoveBy::create(kSlideSeconds, engine::Point(-win.width, 0)));
    if (ZySprite* background = ZySprite::create(kBackground)) {
        background->setPosition(centre());
        background->setOpacity(0);
        background->runAction(engine::FadeIn::create(0.8f));
        addChild(background, kBackgroundZOrder);
    }
    ZY_ASSERT(m_materials);
    makeResultPicture();
    m_headCount = m_materials ? static_cast<int>(m_materials->count()) : 0;
    if (m_headCount > kMaxHeads) m_headCount = kMaxHeads;
    for (int i = 0; i < m_headCount; ++i) {
        auto* card =
            dynamic_cast<ZyCardData*>(m_materials->objectAtIndex(static_cast<unsigned>(i)));
        m_heads[i] = card ? headOf(card) : nullptr;
        if (!m_heads[i]) m_heads[i] = ZySprite::create();
        m_heads[i]->setPosition(centre());
        addChild(m_heads[i], kHeadZOrder);
    }
    if (m_type == kZyEffectReinforce)
        m_reinforceRunning = true;
    else
        m_evolveRunning = true;
}

void ZyReinforcePetEffect::onExit() {
    ZyLayer::onExit();
    ZyEffectManager* effects = ZyEffectManager::sharedInstance();
    effects->removeAnimationResources(kEffectPetRoration);
    if (m_type == kZyEffectReinforce) {
        effects->removeAnimationResources(kEffectPetLevelUp);
    } else {
        effects->removeAnimationResources(kEffectPetFlower);
        effects->removeAnimationResources(kEffectPetGather);
    }
    m_time = 0;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
}

void ZyReinforcePetEffect::makeResultPicture() {
    const char* name = resultPictureOf(m_rarity, m_resultScale);
    m_result = m_rarity == 0 ? ZySprite::createWithSpriteFrameName(name) : ZySprite::create(name);
    if (!m_result) return;
    const engine::Size win = windowSize();
    m_result->setPosition(engine::Point(win.width / 2, win.height / 2 + 120),
                          kZyAlignmentBottomLeft);
    m_result->setScale(0.2f);
    m_result->setVisible(false);
    addChild(m_result, kResultZOrder);
}

void ZyReinforcePetEffect::update(float /*dt*/) {
    if (m_reinforceRunning) reinforceTick();
    if (m_evolveRunning) evolveTick();
}

void ZyReinforcePetEffect::placeHeads(float radius, float angle) {
    const engine::Point c = centre();
    for (int i = 0; i < m_headCount; ++i) {
        if (!m_heads[i]) continue;
        const float a = static_cast<float>(2 * kPi * i / kMaxHeads + kPi / 2) + angle;
        m_heads[i]->setPosition(c + engine::Point(radius * std::cos(a), radius * std::sin(a)));
    }
}

void ZyReinforcePetEffect::reinforceTick() {
    m_time += 0.1;
    ZyReinforceEffectMotion& m = motion();
    if (m_time < 6.1f) {
        m.reinforceStep -= 0.006f;
        m.reinforceAngle -= 0.03f - m.reinforceStep;
        placeHeads(kCircleRadius, m.reinforceAngle);
    } else if (m_time > 6.1f && m_time < 6.2f && !m_merged) {
        m_merged = true;
        mergeReinforce();
    }
}

void ZyReinforcePetEffect::mergeReinforce() {
    motion().reinforceStep = 0;
    const engine::Point c = centre();
    const engine::Point body = m_body ? m_body->getPosition() : c;
    for (int i = 0; i < m_headCount; ++i) {
        if (!m_heads[i]) continue;
        m_heads[i]->setPosition(c + kPentagon[i]);
        m_heads[i]->runAction(engine::Sequence::create(
            {ease(engine::EaseKind::SineIn, engine::ScaleTo::create(0.5f, 0.4f)),
             ease(engine::EaseKind::SineIn, engine::MoveTo::create(0.5f, body)),
             engine::Hide::create(),
             engine::CallFunction::create(
                 this, engine::selector<engine::NodeSelector>(&ZyReinforcePetEffect::dropHead))}));
    }
    // The body grows by rarity with the burst, then the result picture shows and the effect ends.
    float grow = 0.3f, wait = 1.6f, burstAt = -1;
    engine::EaseKind growEase = engine::EaseKind::SineIn, showEase = engine::EaseKind::ElasticOut;
    if (m_rarity == kZyReinforceBigSuccess) {
        grow = 0.75f, wait = 2.05f, burstAt = 1.55f;
        growEase = engine::EaseKind::SineOut, showEase = engine::EaseKind::BounceOut;
    } else if (m_rarity == kZyReinforceSuperSuccess) {
        grow = 1.0f, wait = 2.3f, burstAt = 1.7f;
        growEase = engine::EaseKind::SineOut, showEase = engine::EaseKind::BounceOut;
    }
    if (m_body) {
        std::vector<engine::IntervalAction*> steps{
            engine::Delay::create(1.0f),
            ease(growEase, engine::ScaleTo::create(grow, m_resultScale))};
        if (burstAt < 0) steps.push_back(call(this, &ZyReinforcePetEffect::fireBurst));
        steps.push_back(ease(engine::EaseKind::SineIn, engine::ScaleTo::create(0.3f, 1.0f)));
        m_body->runAction(engine::Sequence::create(steps));
    } else if (burstAt < 0) {
        burstAt = 1.3f;
    }
    if (burstAt >= 0)
        runAction(engine::Sequence::create(
            {engine::Delay::create(burstAt), call(this, &ZyReinforcePetEffect::fireBurst)}));
    engine::CallFunction* finish = call(this, &ZyReinforcePetEffect::finishReinforce);
    if (m_result)
        m_result->runAction(engine::Sequence::create(
            {engine::Delay::create(wait), engine::Show::create(),
             ease(showEase, engine::ScaleTo::create(0.3f, 1.0f)), finish}));
    else
        runAction(engine::Sequence::create({engine::Delay::create(wait + 0.3f), finish}));
}

void ZyReinforcePetEffect::fireBurst() {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(kBurstFile);
    if (!burst) return;
    burst->setPosition(m_body ? m_body->getPosition() : centre());
    burst->setScale(0.5f);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, kBurstZOrder);
}

void ZyReinforcePetEffect::finishReinforce() {
    m_reinforceRunning = false;
    if (!ZyTutorialManager::sharedInstance()->isTutorialRunning() || getChildByTag(kHintTag))
        return;
    ZyLabel* hint =
        ZyLabel::create(CGameData::sharedInstance()->GetDisStr(kTouchToGoOnText), kTextFont, 38);
    hint->setColor(engine::Color3(255, 210, 0));
    hint->setPosition(ZyGetScreenPoint(0, 160, kZyAlignmentBottom));
    hint->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.5f), engine::Delay::create(0.4f),
                                  engine::FadeOut::create(0.5f)})));
    addChild(hint, 0, kHintTag);
}

void ZyReinforcePetEffect::evolveTick() {
    m_time += 0.1;
    ZyReinforceEffectMotion& m = motion();
    if (m_time < 8.1f) {
        m.evolveRadius -= 2;
        m.evolveStep -= 0.005f;
        m.evolveAngle -= 0.03f - m.evolveStep;
        placeHeads(m.evolveRadius, m.evolveAngle);
    } else if (m_time > 9.1f && m_time < 9.3f) {
        mergeEvolve();
    }
}

void ZyReinforcePetEffect::mergeEvolve() {
    ZyReinforceEffectMotion& m = motion();
    m.evolveRadius = ZyReinforceEffectMotion::kStartRadius;
    m.evolveStep = 0;
    const engine::Size win = windowSize();
    const engine::Point body = m_body ? m_body->getPosition() : centre();
    bool anyHead = false;
    for (int i = 0; i < m_headCount; ++i) {
        if (!m_heads[i]) continue;
        anyHead = true;
        engine::ColorLayer* flash =
            engine::ColorLayer::create(engine::Color4(255, 255, 255, 0), win.width, win.height);
        flash->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.3f), engine::FadeOut::create(0.3f)}));
        addChild(flash, kFlashZOrder);
        // Started on both merge ticks: the first run takes the head away and stops the second.
        m_heads[i]->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.3f, body), engine::FadeOut::create(0.1f),
             engine::CallFunction::create(this, engine::selector<engine::NodeSelector>(
                                                    &ZyReinforcePetEffect::headMerged))}));
    }
    // Without a head to merge, the blossom still comes once, so the layer can be closed.
    if (!anyHead && !m_blossomed) blossom();
}

void ZyReinforcePetEffect::dropHead(engine::Node* head) {
    for (ZySprite*& h : m_heads)
        if (h == head) h = nullptr;
    if (head) head->removeFromParent();
}

void ZyReinforcePetEffect::headMerged(engine::Node* head) {
    dropHead(head);
    blossom();
}

void ZyReinforcePetEffect::blossom() {
    double d[4];
    for (double& dk : d) dk = static_cast<double>(lrand48()) * 200.0 / 2147483648.0;
    const engine::Point p = m_body ? m_body->getPosition() : centre();
    const float d1 = static_cast<float>(d[0]), d2 = static_cast<float>(d[1]);
    const float d3 = static_cast<float>(d[2]), d4 = static_cast<float>(d[3]);
    addFlower(p);
    addFlower(p + engine::Point(-d1, -d1));
    addFlower(p + engine::Point(d2, d2));
    addFlower(p + engine::Point(d3, -d3));
    addFlower(p + engine::Point(-d4, d4));
    if (m_evolvedCard) setPetBody(m_evolvedCard);
    m_blossomed = true;
    m_evolveRunning = false;
}

void ZyReinforcePetEffect::addFlower(const engine::Point& at) {
    ZySoundManager::sharedInstance()->playEffect(kEvolveResultSound);
    ZySprite* flower = ZySprite::create();
    flower->setPosition(at, kZyAlignmentBottomLeft);
    flower->setScale(2.5f);
    engine::Animate* bloom = ZyEffectManager::sharedInstance()->getAnimation(kEffectPetFlower);
    if (bloom)
        flower->runAction(engine::Sequence::create({bloom, engine::RemoveSelf::create()}));
    else
        flower->runAction(engine::RemoveSelf::create());
    addChild(flower, kFlowerZOrder);
}

bool ZyReinforcePetEffect::touchBegan(engine::Touch* /*touch*/) { return true; }

void ZyReinforcePetEffect::touchEnded(engine::Touch* /*touch*/) {
    if (m_reinforceRunning || m_evolveRunning || m_closed) return;
    m_closed = true;
    engine::RefPtr<ZyReinforcePetEffect> keep(this);
    if (ZY_ASSERT(getParent())) removeFromParent();
    if (m_target && m_selector) (m_target->*m_selector)(m_parameter);
    if (m_target)
        m_target->runAction(
            engine::MoveBy::create(kSlideSeconds, engine::Point(windowSize().width, 0)));
}
