// The application and its headless loop.
#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

#include "engine/platform/RunLoop.h"

namespace engine {

namespace {
// Steps the run loop for at most a given number of frames, without a window, and reports the
// frames done and the real time spent.
Application* g_application = nullptr;
}

Application::Application() { g_application = this; }

Application::~Application() {
    // An application made later may have taken the slot, and it stays registered.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

Application::RunReport Application::run(uint64_t frames, bool realPace) {
    RunLoop* loop = RunLoop::getInstance();
    RunReport report;
    auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (; report.frames < frames && !loop->hasEnded(); ++report.frames) {
        if (realPace) {
            // Each deadline builds on the last one, so a slow frame shortens later sleeps instead
            // of shifting the whole schedule.
            next += std::chrono::nanoseconds(loop->frameNanos());
            std::this_thread::sleep_until(next);
        }
        loop->stepFrame();
    }
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace engine
