// The single door to the audio engine; it obeys the user's music and sound-effect switches.
#pragma once

#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

// What playEffect gives when effects are off.
const unsigned kZyNoEffectId = 0xFFFFFFFFu;

class ZySoundManager : public engine::Object, public ZySingleton<ZySoundManager> {
public:
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kEffectsVolume = 1.0f;

    // The user settings' switches, read at every request.
    bool getBGMEnable() const;
    bool getEffectEnable() const;

    // Music: each only while music is on, except stop, which always works.
    void preloadBackgroundMusic(const std::string& file);
    // Nothing when the music now playing has the same name.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Empty when none plays.
    const std::string& getCurrentMusic() const { return m_music; }

    // kZyNoEffectId, playing nothing, while effects are off.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned effectId);
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

private:
    friend class engine::Singleton<ZySoundManager>;
    ZySoundManager();

    std::string m_music;
};
