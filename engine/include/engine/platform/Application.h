// The application: the game subclasses it to answer launch, background and foreground.
#pragma once

#include <cstdint>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application alive, or null.
    static Application* getInstance();

    // The launch moment: the view is set and the frame loop ready; the game runs its first scene.
    virtual bool didFinishLaunching() { return true; }
    // The game stops the frame loop and pauses music here, and starts both again on return.
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

    // What a run did: the frames it stepped and the real time it took.
    struct RunReport {
        uint64_t frames = 0;
        double wallSeconds = 0;
    };

    // The headless loop: steps the run loop `frames` frames, or fewer when the program ends.
    // With a real pace each frame waits for its moment on the real clock (the host only; tests
    // never wait).
    RunReport run(uint64_t frames, bool realPace);
};

}  // namespace engine
