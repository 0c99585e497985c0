// Background music and sound effects, and the headless back end that records what was played.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

// What actually makes sound. The engine keeps ids and volumes and asks the back end to play.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void releaseMusic(const std::string& file) = 0;
    // Always from the beginning.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Stops the effect's running instances too.
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void playEffect(unsigned id, const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

enum class AudioEventKind {
    PreloadMusic,
    ReleaseMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    MusicVolume,
    PreloadEffect,
    UnloadEffect,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    EffectsVolume,
};

struct AudioEvent {
    uint64_t frame = 0;  // the run loop's frame count when it happened
    AudioEventKind kind = AudioEventKind::PlayMusic;
    std::string file;
    unsigned id = 0;
    bool loop = false;
    float volume = 0;
    bool missing = false;  // the file was not found
};

// The back end off device: no sound, only a record with frame numbers. Looped sounds play until
// stopped, others for their file's time (one frame unless set), counted in frames.
class HeadlessAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string& file) override;
    void releaseMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void playEffect(unsigned id, const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    void setEffectsVolume(float volume) override;

    // How long a file plays once, rounded up to whole frames.
    void setDuration(const std::string& file, double seconds);

    const std::vector<AudioEvent>& events() const { return m_events; }
    std::vector<AudioEvent> eventsOf(AudioEventKind kind) const;
    void clearEvents() { m_events.clear(); }
    // The music last played and not stopped, playing or paused; empty when none.
    const std::string& currentMusic() const { return m_music.file; }
    bool isMusicPaused() const { return !m_music.file.empty() && m_music.paused; }
    bool isMusicLooping() const { return m_music.loop; }
    std::vector<unsigned> playingEffects() const;
    bool isLoaded(const std::string& file) const { return m_loaded.count(file) != 0; }

private:
    struct Sound {
        std::string file;
        bool loop = false;
        bool missing = false;
        bool paused = false;
        uint64_t endFrame = 0;    // for sounds played once
        uint64_t framesLeft = 0;  // kept while paused
    };
    bool isSounding(const Sound& s) const;
    uint64_t durationFrames(const std::string& file) const;
    void record(AudioEventKind kind, const std::string& file = "", unsigned id = 0,
                bool loop = false, float volume = 0, bool missing = false);

    std::vector<AudioEvent> m_events;
    Sound m_music;
    std::map<unsigned, Sound> m_effects;
    std::set<std::string> m_loaded;
    std::map<std::string, uint64_t> m_durations;
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void purge();

    // Replaces the back end (the engine starts with a headless one); takes ownership.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return m_backend.get(); }

    void preloadBackgroundMusic(const std::string& file);
    // Plays from the beginning, also when the same music is already playing.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // With `releaseData` the preloaded music is dropped too.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // Ids count from 1. A missing file is logged and still gets an id.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

private:
    friend class Singleton<AudioEngine>;
    AudioEngine();
    bool exists(const std::string& file) const;

    std::unique_ptr<AudioBackend> m_backend;
    std::string m_music;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_nextEffectId = 1;
};

}  // namespace engine
