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

void Application::run(uint64_t frames, bool realPace) {
    Director* director = Director::getInstance();
    auto next = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < frames && !director->hasEnded(); ++i) {
        if (realPace) {
            next += std::chrono::nanoseconds(director->frameNanos());
            std::this_thread::sleep_until(next);
        }
        director->stepFrame();
    }
}

}  // namespace engine
