// The audio engine and its headless back end.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RunLoop.h"

namespace engine {

namespace {
// AudioEngine passes the game's audio calls to an AudioBackend, adding checks for missing files,
// effect ids and clamped volumes. The back end it starts with is headless: it plays nothing,
// records an AudioEvent for the calls it acts on, and works out from the run loop's frame count
// whether a sound would still be heard. Time in that back end is therefore counted in frames, not
// seconds.
uint64_t nowFrame() { return RunLoop::getInstance()->getFrameCount(); }

float clampVolume(float v) {
    if (!(v >= 0)) return 0;  // NaN too
    return std::min(v, 1.0f);
}
}  // namespace

// Headless back end.

void HeadlessAudioBackend::record(AudioEventKind kind, const std::string& file, unsigned id,
                                  bool loop, float volume, bool missing) {
    AudioEvent e;
    e.frame = nowFrame();
    e.kind = kind;
    e.file = file;
    e.id = id;
    e.loop = loop;
    e.volume = volume;
    e.missing = missing;
    m_events.push_back(e);
}

uint64_t HeadlessAudioBackend::durationFrames(const std::string& file) const {
    auto it = m_durations.find(file);
    // A file with no duration set lasts one frame.
    return it == m_durations.end() ? 1 : it->second;
}

void HeadlessAudioBackend::setDuration(const std::string& file, double seconds) {
    double frameSeconds = static_cast<double>(RunLoop::getInstance()->frameNanos()) / 1e9;
    // Rounds up to whole frames. With 0.02 second frames, 0.51 seconds is 25.5 frames and becomes
    // 26. The small subtraction keeps a quotient that lands just above a whole number, such as
    // 25.0000001, from costing an extra frame.
    double frames = std::ceil(seconds / frameSeconds - 1e-6);
    m_durations[file] = frames < 1 ? 1 : static_cast<uint64_t>(frames);
}

bool HeadlessAudioBackend::isSounding(const Sound& s) const {
    // An empty file name marks a slot with no sound in it, which is how stopMusic() leaves
    // m_music.
    if (s.file.empty() || s.missing || s.paused) return false;
    // The end frame is exclusive: a 25 frame sound started at frame 100 is heard up to frame 124.
    // Looping sounds ignore it.
    return s.loop || nowFrame() < s.endFrame;
}

void HeadlessAudioBackend::preloadMusic(const std::string& file) {
    m_loaded.insert(file);
    record(AudioEventKind::PreloadMusic, file);
}

void HeadlessAudioBackend::releaseMusic(const std::string& file) {
    m_loaded.erase(file);
    record(AudioEventKind::ReleaseMusic, file);
}

void HeadlessAudioBackend::playMusic(const std::string& file, bool loop) {
    m_music = Sound();
    m_music.file = file;
    m_music.loop = loop;
    // A missing file still takes over the music slot and is recorded, but isSounding() reports it
    // as silent.
    m_music.missing = !FileUtils::getInstance()->isFileExist(file);
    m_music.endFrame = nowFrame() + durationFrames(file);
    if (!m_music.missing) m_loaded.insert(file);
    record(AudioEventKind::PlayMusic, file, 0, loop, 0, m_music.missing);
}

void HeadlessAudioBackend::stopMusic() {
    // Recorded before the reset, which wipes the file name. With no music the event is still
    // logged, with an empty name.
    record(AudioEventKind::StopMusic, m_music.file);
    m_music = Sound();
}

void HeadlessAudioBackend::pauseMusic() {
    // A second pause must do nothing: endFrame is stale by then, and working out framesLeft again
    // would shorten the rest of the track.
    if (m_music.file.empty() || m_music.paused) return;
    uint64_t now = nowFrame();
    // Paused at frame 110 with the end at 130, 20 frames are left, and resuming at 200 moves the
    // end to 220. The comparison keeps the unsigned subtraction from wrapping once the end has
    // passed.
    m_music.framesLeft = m_music.endFrame > now ? m_music.endFrame - now : 0;
    m_music.paused = true;
    record(AudioEventKind::PauseMusic, m_music.file);
}

void HeadlessAudioBackend::resumeMusic() {
    if (m_music.file.empty() || !m_music.paused) return;
    m_music.paused = false;
    m_music.endFrame = nowFrame() + m_music.framesLeft;
    record(AudioEventKind::ResumeMusic, m_music.file);
}

bool HeadlessAudioBackend::isMusicPlaying() const { return isSounding(m_music); }

void HeadlessAudioBackend::setMusicVolume(float volume) {
    record(AudioEventKind::MusicVolume, "", 0, false, volume);
}

void HeadlessAudioBackend::preloadEffect(const std::string& file) {
    m_loaded.insert(file);
    record(AudioEventKind::PreloadEffect, file);
}

void HeadlessAudioBackend::unloadEffect(const std::string& file) {
    m_loaded.erase(file);
    // Drops the effects made from this file, whether or not they have ended. They get no
    // StopEffect events of their own, just the one UnloadEffect below.
    for (auto it = m_effects.begin(); it != m_effects.end();)
        it = it->second.file == file ? m_effects.erase(it) : std::next(it);
    record(AudioEventKind::UnloadEffect, file);
}

void HeadlessAudioBackend::playEffect(unsigned id, const std::string& file, bool loop) {
    Sound s;
    s.file = file;
    s.loop = loop;
    s.missing = !FileUtils::getInstance()->isFileExist(file);
    s.endFrame = nowFrame() + durationFrames(file);
    if (!s.missing) m_loaded.insert(file);
    // An effect that runs out stays in the map until it is stopped or unloaded, so presence here
    // doesn't mean it is playing; isSounding() decides that.
    m_effects[id] = s;
    record(AudioEventKind::PlayEffect, file, id, loop, 0, s.missing);
}

void HeadlessAudioBackend::stopEffect(unsigned id) {
    auto it = m_effects.find(id);
    // The name is copied before the erase destroys the entry. An unknown id is still recorded,
    // with an empty name.
    std::string file = it == m_effects.end() ? "" : it->second.file;
    if (it != m_effects.end()) m_effects.erase(it);
    record(AudioEventKind::StopEffect, file, id);
}

void HeadlessAudioBackend::stopAllEffects() {
    m_effects.clear();
    record(AudioEventKind::StopAllEffects);
}

bool HeadlessAudioBackend::isEffectPlaying(unsigned id) const {
    auto it = m_effects.find(id);
    return it != m_effects.end() && isSounding(it->second);
}

void HeadlessAudioBackend::setEffectsVolume(float volume) {
    record(AudioEventKind::EffectsVolume, "", 0, false, volume);
}

std::vector<AudioEvent> HeadlessAudioBackend::eventsOf(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (auto& e : m_events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<unsigned> HeadlessAudioBackend::playingEffects() const {
    std::vector<unsigned> ids;
    for (auto& kv : m_effects)
        if (isSounding(kv.second)) ids.push_back(kv.first);
    return ids;
}

// The engine.

AudioEngine* AudioEngine::getInstance() { return Singleton<AudioEngine>::instance(); }

void AudioEngine::purge() { Singleton<AudioEngine>::purge(); }

AudioEngine::AudioEngine() : m_backend(new HeadlessAudioBackend()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null back end is ignored and the current one kept, so the other methods can use m_backend
    // without a check.
    if (backend) m_backend = std::move(backend);
}

bool AudioEngine::exists(const std::string& file) const {
    if (FileUtils::getInstance()->isFileExist(file)) return true;
    log("AudioEngine: missing sound \"%s\"", file.c_str());
    return false;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (exists(file)) m_backend->preloadMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // Called just for its log line: a missing file still goes to the back end, unlike in
    // preloadBackgroundMusic().
    exists(file);
    m_music = file;
    m_backend->playMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    m_backend->stopMusic();
    // The data is released after the music has stopped, using the name kept by
    // playBackgroundMusic(). Clearing that name afterwards means a second stop releases nothing.
    if (releaseData && !m_music.empty()) m_backend->releaseMusic(m_music);
    m_music.clear();
}

void AudioEngine::pauseBackgroundMusic() { m_backend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_backend->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    m_backend->setMusicVolume(m_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    exists(file);
    // The id is taken before the back end is called and returned even for a missing file, so the
    // caller gets no sign of failure from it.
    unsigned id = m_nextEffectId++;
    m_backend->playEffect(id, file, loop);
    return id;
}

void AudioEngine::stopEffect(unsigned id) { m_backend->stopEffect(id); }
void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }
bool AudioEngine::isEffectPlaying(unsigned id) const { return m_backend->isEffectPlaying(id); }

void AudioEngine::preloadEffect(const std::string& file) {
    if (exists(file)) m_backend->preloadEffect(file);
}

// There is no exists() check, so unloading a file that is gone still reaches the back end.
void AudioEngine::unloadEffect(const std::string& file) { m_backend->unloadEffect(file); }

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

}  // namespace engine
