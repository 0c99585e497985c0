// runedash-host: boots the game library headless and steps frames on the virtual clock.
#include <cstdio>

#include "AppDelegate.h"
#include "engine/Director.h"

int main() {
    ZyCreateFirstScreen();
    for (int i = 0; i < 120; ++i) engine::Director::getInstance()->stepFrame();
    std::printf("frames %llu\n",
                static_cast<unsigned long long>(engine::Director::getInstance()->getFrameCount()));
    return 0;
}
