// The application and its headless loop.
#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

#include "engine/scene/Director.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

Application::RunReport Application::run(uint64_t frames, bool realPace) {
    Director* director = Director::getInstance();
    RunReport report;
    auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (; report.frames < frames && !director->hasEnded(); ++report.frames) {
        if (realPace) {
            next += std::chrono::nanoseconds(director->frameNanos());
            std::this_thread::sleep_until(next);
        }
        director->stepFrame();
    }
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace engine
