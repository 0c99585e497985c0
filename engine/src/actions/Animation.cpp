// Frame animations, their cache and the Animate action.
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

// Sprite animation by frame swapping. An Animation holds a retained Array of SpriteFrames with a
// delay and a loop count, AnimationCache keeps animations by name, and Animate plays one as an
// interval action. In a run, startWithTarget() saves the frame on show if it is to be restored,
// update() turns progress into a frame index, and stop() puts the saved frame back.
Animation::Animation() : m_frames(Array::create()) { m_frames->retain(); }

Animation::~Animation() { m_frames->release(); }

Animation* Animation::create() { return finishCreate(new Animation(), true); }

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    if (frames) {
        for (Object* o : *frames) {
            // Objects of another type are skipped without a word, so the animation may end up with
            // fewer frames than the array.
            if (auto* f = dynamic_cast<SpriteFrame*>(o)) a->addSpriteFrame(f);
        }
    }
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) m_frames->addObject(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& imageFile) {
    SpriteFrame* frame = SpriteFrame::create(TextureCache::getInstance()->addImage(imageFile));
    addSpriteFrame(frame);
    return frame != nullptr;
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::create(texture, rect));
}

SpriteFrame* Animation::frameAt(unsigned index) const {
    return m_frames->objectAtIndexAs<SpriteFrame>(index);
}

// The game purges the cache at every scene change; made again, it stays registered once.
AnimationCache* AnimationCache::getInstance() { return Singleton<AnimationCache>::instance(); }

void AnimationCache::purge() { Singleton<AnimationCache>::purge(); }

AnimationCache::AnimationCache() : m_animations(Dictionary::create()) { m_animations->retain(); }

AnimationCache::~AnimationCache() { m_animations->release(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    m_animations->setObject(animation, name);
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    m_animations->removeObjectForKey(name);
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    return m_animations->objectForKeyAs<Animation>(name);
}

Animate* Animate::create(Animation* animation) {
    // A null animation passes through as false here and is turned down by initWithAnimation().
    return create(animation, animation && animation->getRestoreOriginalFrame());
}

Animate* Animate::create(Animation* animation, bool restoreOriginalFrame) {
    auto* a = new Animate();
    return finishCreate(a, a->initWithAnimation(animation, restoreOriginalFrame));
}

Animate::~Animate() {
    if (m_animation) m_animation->release();
    if (m_originalFrame) m_originalFrame->release();
}

bool Animate::initWithAnimation(Animation* animation, bool restoreOriginalFrame) {
    if (!animation || animation->frameCount() == 0) return false;
    // A loop count of 0 plays once, and update() must clamp it the same way. A 0.5 second
    // animation with 3 loops makes a 1.5 second action.
    float loops = static_cast<float>(std::max(1u, animation->getLoops()));
    if (!initWithDuration(animation->getDuration() * loops)) return false;
    // Retained only after the checks have passed, to match the destructor, which releases it only
    // when m_animation is set.
    animation->retain();
    m_animation = animation;
    m_restoreOriginalFrame = restoreOriginalFrame;
    return true;
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // No frame has index -1, so the first update of a run sets a frame even if the last run ended
    // on that same one.
    m_shownIndex = -1;
    if (m_originalFrame) m_originalFrame->release();
    m_originalFrame = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && m_restoreOriginalFrame) {
        m_originalFrame = sprite->displayFrame();
        if (m_originalFrame) m_originalFrame->retain();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite) return;
    const unsigned n = m_animation->frameCount();
    const unsigned loops = std::max(1u, m_animation->getLoops());
    // The end is handled apart because the modulo would wrap: with 4 frames and 2 loops, t = 1
    // gives position 8, which is frame 0 and not the last frame, 3.
    int index = static_cast<int>(n) - 1;
    if (t < 1) {
        // Frames passed since the start; a boundary counts as reached a hair early, as float
        // progress may fall just short of it.
        double position = static_cast<double>(t) * n * loops + 1e-4;
        // With 4 frames and 2 loops, t = 0.625 gives position 5, which is frame 1 of the second
        // loop.
        index = static_cast<int>(std::fmod(std::floor(position), static_cast<double>(n)));
    }
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    sprite->setDisplayFrame(m_animation->frameAt(static_cast<unsigned>(index)));
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) {
        // Restored before the base class stop, so this doesn't depend on what that does to the
        // target.
        if (m_restoreOriginalFrame && m_originalFrame) sprite->setDisplayFrame(m_originalFrame);
    }
    IntervalAction::stop();
}

// The clone shares this Animation and retains it; the frames aren't copied.
Animate* Animate::clone() const { return create(m_animation, m_restoreOriginalFrame); }

Animate* Animate::reverse() const {
    Array* frames = Array::create();
    // Counts from n down to 1 and subtracts inside, since an unsigned i >= 0 test would never end
    // the loop.
    for (unsigned i = m_animation->frameCount(); i > 0; --i)
        frames->addObject(m_animation->frameAt(i - 1));
    Animation* reversed = Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(),
                                                            m_animation->getLoops());
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed, m_restoreOriginalFrame);
}

}  // namespace engine
