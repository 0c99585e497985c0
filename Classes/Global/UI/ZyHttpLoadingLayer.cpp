// The network-wait overlay.
#include "Global/UI/ZyHttpLoadingLayer.h"

#include "Global/Manager/ZyEffectManager.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"

namespace {
// How many overlays are shown, process-wide; a singleton so that a new run starts from none.
struct ShownOverlays : ZySingleton<ShownOverlays> {
    // Raised when an overlay enters and lowered when it leaves, so one that is created but not yet
    // entered does not count.
    int count = 0;
    // Kept apart from the overlays so that isLoading does not report a mere hold; touches come
    // back only when both numbers are 0.
    int holds = 0;
};

// A sprite playing the whole images "<format>" 1..count forever; empty when none is found.
engine::Sprite* looping(const char* format, int count, float delay) {
    engine::Animation* animation = engine::Animation::create();
    // Numbering starts at 1, so "%02d" first asks for 01.
    for (int i = 1; i <= count; ++i) animation->addSpriteFrameWithFileName(ZySafeFormat(format, i));
    animation->setDelayPerUnit(delay);
    // The count is checked because frame 0 does not exist in an empty animation.
    engine::Sprite* sprite = animation->frameCount()
                                 ? engine::Sprite::createWithSpriteFrame(animation->frameAt(0))
                                 : engine::Sprite::create();
    if (engine::Animate* animate = engine::Animate::create(animation))
        sprite->runAction(engine::RepeatForever::create(animate));
    return sprite;
}

engine::TouchDispatcher* dispatcher() {
    return engine::Director::getInstance()->getTouchDispatcher();
}
}  // namespace

bool ZyHttpLoadingLayer::isLoading() { return ShownOverlays::sharedInstance()->count > 0; }

// Holds add up, so each call needs its own releaseTouches.
void ZyHttpLoadingLayer::holdTouches() {
    ++ShownOverlays::sharedInstance()->holds;
    dispatcher()->setDispatchEvents(false);
}

void ZyHttpLoadingLayer::releaseTouches() {
    ShownOverlays* shown = ShownOverlays::sharedInstance();
    // A surplus release stops at 0 and cannot eat into a later hold. With one hold and one
    // overlay, the release leaves touches off and the overlay's exit turns them on.
    if (shown->holds > 0) --shown->holds;
    if (shown->holds == 0 && shown->count == 0) dispatcher()->setDispatchEvents(true);
}

ZyHttpLoadingLayer* ZyHttpLoadingLayer::create() {
    auto* layer = new ZyHttpLoadingLayer();
    return engine::finishCreate(layer, layer->init());
}

bool ZyHttpLoadingLayer::init() {
    if (!ZyLayer::init()) return false;
    // Set before the layer enters, because ZyLayer::onEnter reads it to choose the touch priority
    // and to push the layer.
    setSwallowEvent(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The dimming lies at 11, under the two sprites at 12, so they stay bright.
    addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, kDimOpacity)), 11);
    // Eight images at 0.078125 s make a round of 0.625 s; the caption's three at 0.125 s take
    // 0.375 s.
    engine::Sprite* spinner = looping("skillReleaseEffect/nezhaloding_%02d.png", 8, 0.078125f);
    spinner->setPosition(engine::Point(win.width / 2 - 50, win.height / 2));
    addChild(spinner, 12);
    engine::Sprite* caption = looping("skillReleaseEffect/lodinglable_%02d.png", 3, 0.125f);
    caption->setPosition(engine::Point(win.width / 2 + 180, win.height / 2 - 100));
    caption->setScale(0.9f);
    addChild(caption, 12);
    return true;
}

void ZyHttpLoadingLayer::onEnter() {
    ZyLayer::onEnter();
    // Switched off on every entry, even when another overlay has already done so; only the count
    // decides when it comes back.
    dispatcher()->setDispatchEvents(false);
    ++ShownOverlays::sharedInstance()->count;
}

void ZyHttpLoadingLayer::onExit() {
    ZyLayer::onExit();
    ZyEffectManager::sharedInstance()->removeAnimationResources(kEffectloadingAni);
    // A count instead of one flag: the first of two overlays to leave must not let touches
    // through the one still shown.
    ShownOverlays* shown = ShownOverlays::sharedInstance();
    // The check keeps the count from going below 0, which would make a later overlay look absent.
    if (shown->count > 0) --shown->count;
    if (shown->count == 0 && shown->holds == 0) dispatcher()->setDispatchEvents(true);
}
