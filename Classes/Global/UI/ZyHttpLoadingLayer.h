// The network-wait overlay: dims the screen, spins, and holds every touch back while shown.
#pragma once

#include "Global/UI/ZyLayer.h"

class ZyHttpLoadingLayer : public ZyLayer {
public:
    static constexpr uint8_t kDimOpacity = 145;

    static ZyHttpLoadingLayer* create();
    bool init() override;

    // Touch dispatch goes off on entering; it comes back when the last overlay shown leaves.
    void onEnter() override;
    void onExit() override;

    // Whether an overlay is shown anywhere.
    static bool isLoading();
    // Another holder of the same switch (the summon animation): touches stay off while an
    // overlay is shown or a hold is kept, and come back when the last of them ends.
    static void holdTouches();
    static void releaseTouches();

protected:
    ZyHttpLoadingLayer() = default;
};
