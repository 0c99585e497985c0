// The single door to the audio engine.
#include "Global/Manager/ZySoundManager.h"

#include "Global/Manager/ZyDataManager.h"
#include "engine/audio/AudioEngine.h"

namespace {
// Passes music and effect requests on to the engine's audio singleton, asking the user's switches
// at each gated request, so a changed switch counts from the next call on. The stop calls skip the
// switches, so sound begun before a switch went off can still be ended. The track name kept
// between calls decides whether a music request is a repeat.
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

ZySoundManager::ZySoundManager() {
    audio()->setBackgroundMusicVolume(kMusicVolume);
    audio()->setEffectsVolume(kEffectsVolume);
}

bool ZySoundManager::getBGMEnable() const {
    return ZyDataManager::sharedInstance()->getUserSettingData()->isBGMEnable();
}

bool ZySoundManager::getEffectEnable() const {
    return ZyDataManager::sharedInstance()->getUserSettingData()->isEffectEnable();
}

void ZySoundManager::preloadBackgroundMusic(const std::string& file) {
    if (getBGMEnable()) audio()->preloadBackgroundMusic(file);
}

void ZySoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    // The engine starts a track again when asked twice; a screen that asks for the music already
    // playing must not restart it.
    if (!getBGMEnable() || file == m_music) return;
    audio()->playBackgroundMusic(file, loop);
    // Noted only when the request went to the engine: a track refused while music is off is not
    // recorded as playing.
    m_music = file;
}

void ZySoundManager::stopBackgroundMusic(bool releaseData) {
    audio()->stopBackgroundMusic(releaseData);
    // Without this, asking for the same track after a stop would count as a repeat and stay
    // silent.
    m_music.clear();
}

void ZySoundManager::pauseBackgroundMusic() {
    if (getBGMEnable()) audio()->pauseBackgroundMusic();
}

void ZySoundManager::resumeBackgroundMusic() {
    if (getBGMEnable()) audio()->resumeBackgroundMusic();
}

unsigned ZySoundManager::playEffect(const std::string& file, bool loop) {
    if (!getEffectEnable()) return kZyNoEffectId;
    return audio()->playEffect(file, loop);
}

void ZySoundManager::stopEffect(unsigned effectId) { audio()->stopEffect(effectId); }

void ZySoundManager::stopAllEffects() { audio()->stopAllEffects(); }

void ZySoundManager::preloadEffect(const std::string& file) {
    if (getEffectEnable()) audio()->preloadEffect(file);
}

void ZySoundManager::unloadEffect(const std::string& file) {
    if (getEffectEnable()) audio()->unloadEffect(file);
}
