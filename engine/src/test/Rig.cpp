// The test rig.
#include "engine/test/Rig.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {
namespace test {

Rig::Rig(const RigOptions& options) : m_options(options) {
    setenv("TZ", "UTC", 1);
    tzset();
    char tmpl[] = "/tmp/rig-XXXXXX";
    if (char* dir = mkdtemp(tmpl)) m_writablePath = std::string(dir) + "/";
    m_bootWallEpoch = m_options.wallEpoch;
    boot();
}

Rig::~Rig() {
    AutoreleasePool::current()->drain();
    purgeAllSingletons();
    AutoreleasePool::current()->drain();
    clearLog();
    clearMessageBoxes();
    std::error_code ec;
    if (!m_writablePath.empty()) std::filesystem::remove_all(m_writablePath, ec);
}

void Rig::boot() {
    purgeAllSingletons();
    clearLog();
    clearMessageBoxes();
    Clock::getInstance()->setWallBase(m_bootWallEpoch);
    FileUtils::getInstance()->setWritablePath(m_writablePath);
    for (auto& file : m_files) FileUtils::getInstance()->addMemoryFile(file.first, file.second);
    Director::getInstance()->setAnimationInterval(1.0 / 60.0);
}

void Rig::stepFrames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->stepFrame();
}

void Rig::advance(double seconds) {
    int64_t nanos = static_cast<int64_t>(std::llround(seconds * 1e9));
    int64_t frame = Director::getInstance()->frameNanos();
    stepFrames(static_cast<int>((nanos + frame - 1) / frame));
}

bool Rig::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        stepFrames(1);
    }
    return pred();
}

uint64_t Rig::frame() const { return Director::getInstance()->getFrameCount(); }

std::vector<std::string> Rig::logLines() const { return engine::logLines(); }
bool Rig::logContains(const std::string& text) const { return engine::logContains(text); }
std::vector<MessageBoxRecord> Rig::messageBoxes() const { return engine::messageBoxes(); }
long Rig::liveObjects() const { return Object::liveCount(); }

HeadlessAudioBackend* Rig::audio() const {
    return dynamic_cast<HeadlessAudioBackend*>(AudioEngine::getInstance()->getBackend());
}

void Rig::addFile(const std::string& name, const std::string& bytes) {
    m_files[name] = bytes;
    FileUtils::getInstance()->addMemoryFile(name, bytes);
}

void Rig::relaunch() {
    m_bootWallEpoch = Clock::getInstance()->wallSeconds();
    AutoreleasePool::current()->drain();
    boot();
}

}  // namespace test
}  // namespace engine
