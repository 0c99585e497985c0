// Frame animations (frames, delay per frame, loops) and the cache of named animations.
#pragma once

#include <string>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Geometry.h"
#include "engine/Object.h"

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
    AnimationCache();
    ~AnimationCache();

    Dictionary* m_animations;
};

}  // namespace engine
