// Frame animations (frames, delay per frame, loops), the cache of named animations, and the
// Animate action that plays one on a sprite.
#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class SpriteFrame;
class Texture;

class Animation : public Object {
public:
    static Animation* create();
    // Takes the SpriteFrames of the array in order (other objects are skipped).
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // The whole image as a frame; false (and nothing added) when the image is missing.
    bool addSpriteFrameWithFileName(const std::string& imageFile);
    void addSpriteFrameWithTexture(Texture* texture, const Rect& rect);

    Array* getFrames() const { return m_frames; }
    unsigned frameCount() const { return m_frames->count(); }
    SpriteFrame* frameAt(unsigned index) const;

    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // One loop: frames times the delay per frame.
    float getDuration() const { return static_cast<float>(frameCount()) * m_delayPerUnit; }

private:
    Animation();

    Array* m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    // Drops every animation; the game calls it at each scene change.
    static void purge();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimationByName(const std::string& name);
    Animation* animationByName(const std::string& name) const;
    unsigned animationCount() const { return m_animations->count(); }

private:
    friend class Singleton<AnimationCache>;
    AnimationCache();
    ~AnimationCache();

    Dictionary* m_animations;
};

// Shows an animation's frames on a sprite: frame i from progress i / n of each loop. Only a
// change of frame reaches the sprite. With restoreOriginalFrame the sprite shows again, when
// the action stops, the frame it showed when it started. A target that is not a Sprite is
// left alone.
class Animate : public IntervalAction {
public:
    // Restores as the animation says.
    static Animate* create(Animation* animation);
    // Null without an animation or with one of no frames.
    static Animate* create(Animation* animation, bool restoreOriginalFrame);
    ~Animate() override;
    using IntervalAction::initWithDuration;
    bool initWithAnimation(Animation* animation, bool restoreOriginalFrame);

    Animation* getAnimation() const { return m_animation; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

private:
    Animation* m_animation = nullptr;
    bool m_restoreOriginalFrame = false;
    SpriteFrame* m_originalFrame = nullptr;
    int m_shownIndex = -1;
};

}  // namespace engine
