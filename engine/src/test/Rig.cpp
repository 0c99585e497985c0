// The test rig.
#include "engine/test/Rig.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/CurlTransport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/test/ScriptedTransport.h"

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
    HttpClient::getInstance()->setTransport(std::make_unique<ScriptedTransport>());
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

bool Rig::stepUntil(const std::function<bool()>& pred, int maxFrames, double wallLimit) {
    using Wall = std::chrono::steady_clock;
    Wall::time_point deadline =
        Wall::now() + std::chrono::duration_cast<Wall::duration>(
                           std::chrono::duration<double>(wallLimit > 0 ? wallLimit : 0));
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        while (Director::getInstance()->pendingMainThreadTasks() == 0) {
            if (Wall::now() >= deadline) return pred();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stepFrames(1);
    }
    return pred();
}

uint64_t Rig::frame() const { return Director::getInstance()->getFrameCount(); }

std::vector<std::string> Rig::logLines() const { return engine::logLines(); }
bool Rig::logContains(const std::string& text) const { return engine::logContains(text); }
std::vector<MessageBoxRecord> Rig::messageBoxes() const { return engine::messageBoxes(); }
long Rig::liveObjects() const { return Object::liveCount(); }

ScriptedTransport* Rig::http() const {
    return dynamic_cast<ScriptedTransport*>(HttpClient::getInstance()->getTransport());
}

void Rig::useCurlTransport() {
    HttpClient::getInstance()->setTransport(std::make_unique<CurlTransport>());
}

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
