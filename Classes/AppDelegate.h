// The application delegate: the game's entry point on the engine.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    // Sets 60 frames a second and runs the first scene: an empty root layer for now.
    bool didFinishLaunching() override;
    // Stops the frame loop and pauses the music; the return starts both again.
    void didEnterBackground() override;
    void willEnterForeground() override;
};
