// The test rig: boots the engine headless and drives it through the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/MessageBox.h"

namespace engine {

class HeadlessAudioBackend;

namespace test {
class ScriptedTransport;
}

namespace test {

struct RigOptions {
    int frameWidth = 640;
    int frameHeight = 960;
    // 2026-01-05 09:00:00 UTC, a Monday.
    int64_t wallEpoch = 1767603600;
};

class Rig {
public:
    explicit Rig(const RigOptions& options = RigOptions());
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Time.
    void stepFrames(int n = 1);
    // Whole frames covering at least `seconds`.
    void advance(double seconds);
    // Steps until pred() holds or maxFrames ran; true when it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames);
    // For real-network tests: between frames it waits (up to `wallLimit` seconds in all) until
    // the main-thread queue holds something, then steps one frame. True when pred() held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames, double wallLimit);
    uint64_t frame() const;

    // Reading back.
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;
    std::vector<MessageBoxRecord> messageBoxes() const;
    long liveObjects() const;
    const std::string& writablePath() const { return m_writablePath; }
    // The HTTP client's scripted transport; null after useCurlTransport().
    ScriptedTransport* http() const;
    // Sends the HTTP client's requests over the network from now on (for loopback tests).
    void useCurlTransport();
    // What the audio engine played; null when a test installed another back end.
    HeadlessAudioBackend* audio() const;
    // Puts a file in the memory overlay.
    void addFile(const std::string& name, const std::string& bytes);

    // A new engine on the same writable directory, as after the process was killed: every
    // singleton is purged (so unflushed defaults are lost) and the engine boots again. Files
    // given to addFile stay, and the wall clock goes on from where it was.
    void relaunch();

    const RigOptions& options() const { return m_options; }

private:
    void boot();

    RigOptions m_options;
    std::string m_writablePath;
    std::map<std::string, std::string> m_files;
    int64_t m_bootWallEpoch = 0;
};

}  // namespace test
}  // namespace engine
