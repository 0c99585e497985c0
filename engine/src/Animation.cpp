// Frame animations and their cache.
#include "engine/Animation.h"

#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"

namespace engine {

// Keeps an ordered list of sprite frames with a delay and a loop count, and stores such animations
// by name in one shared cache. Frames go in through addSpriteFrame, which drops null. Both classes
// retain their container in the constructor and release it in the destructor. The cache is built
// on first use and can be purged and built again.
Animation::Animation() : m_frames(Array::create()) { m_frames->retain(); }

Animation::~Animation() { m_frames->release(); }

Animation* Animation::create() { return finishCreate(new Animation(), true); }

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    if (frames) {
        for (Object* o : *frames) {
            // Objects of another type are skipped, so the animation may hold fewer frames than the
            // array.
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
    // A null frame is ignored here and shows only in the result.
    addSpriteFrame(frame);
    return frame != nullptr;
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::create(texture, rect));
}

SpriteFrame* Animation::frameAt(unsigned index) const {
    return m_frames->objectAtIndexAs<SpriteFrame>(index);
}

namespace {
AnimationCache* g_animationCache = nullptr;
// The game purges at every scene change; register the teardown purge only once per run.
bool g_animationCachePurgeRegistered = false;
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!g_animationCache) {
        g_animationCache = new AnimationCache();
        if (!g_animationCachePurgeRegistered) {
            g_animationCachePurgeRegistered = true;
            registerPurge([] {
                // Cleared before the purge, so a cache built after teardown registers again. A
                // plain purge() leaves the flag set, which keeps the registration single.
                g_animationCachePurgeRegistered = false;
                AnimationCache::purge();
            });
        }
    }
    return g_animationCache;
}

// May run twice in a row, as deleting null does nothing. Pointers from earlier getInstance() calls
// are dead afterwards and must be fetched again.
void AnimationCache::purge() {
    delete g_animationCache;
    g_animationCache = nullptr;
}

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

}  // namespace engine
