// The application delegate: the game's entry point on the engine.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kMinRatio = 1.5f;
    static constexpr float kMaxRatio = 1.775f;

    // Wires the game (ZyShell), fixes the screen geometry, sets 60 frames a second and pushes the
    // login screen.
    bool didFinishLaunching() override;
    // Stops the frame loop and pauses the music; the return starts both again.
    void didEnterBackground() override;
    void willEnterForeground() override;

    // The frame clamped to the supported ratios, in pixels, and the design size it gives.
    static engine::Size realUISize(const engine::Size& frame);
    static engine::Size designSize(const engine::Size& frame);
};
