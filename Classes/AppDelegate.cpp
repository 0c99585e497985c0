// The application delegate.
#include "AppDelegate.h"

#include "Entry/ZyLoginScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "ZyShell.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

// Derives two sizes from the view's frame, both held to the same range of height-to-width ratios,
// and starts the first screen with them. Start-up reads the frame once and gives ZyLayout both
// sizes before the login scene is created; a missing view or scene ends it with false.
engine::Size AppDelegate::realUISize(const engine::Size& frame) {
    engine::Size real = frame;
    if (frame.width <= 0) return real;
    const float ratio = frame.height / frame.width;
    // Just one side changes, and it shrinks: 768 by 1024 (ratio 1.333) becomes about 682.7 by
    // 1024, and 1080 by 2340 (2.167) becomes 1080 by 1917.
    if (ratio < kMinRatio)
        real.width = frame.height / kMinRatio;
    else if (ratio > kMaxRatio)
        real.height = frame.width * kMaxRatio;
    return real;
}

engine::Size AppDelegate::designSize(const engine::Size& frame) {
    // A frame without width takes the minimum ratio, which avoids a division by zero and gives 640
    // by 960.
    float ratio = frame.width > 0 ? frame.height / frame.width : kMinRatio;
    if (ratio <= kMinRatio) ratio = kMinRatio;
    if (ratio >= kMaxRatio) ratio = kMaxRatio;
    return engine::Size(kDesignWidth, kDesignWidth * ratio);
}

bool AppDelegate::didFinishLaunching() {
    ZyShell::install();
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getView();
    if (!view) return false;
    const engine::Size frame = view->getFrameSize();
    ZyLayout* layout = ZyLayout::sharedInstance();
    layout->setRealUISize(realUISize(frame));
    const engine::Size design = designSize(frame);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
    layout->setDesignSize(design);

    SceneManager* scenes = SceneManager::sharedInstance();
    director->setAnimationInterval(1.0 / 60.0);
    ZyLoginScene* login = ZyLoginScene::create();
    if (!login) return false;
    scenes->pushLayer(login);
    return true;
}

void AppDelegate::didEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    ZySoundManager::sharedInstance()->pauseBackgroundMusic();
}

void AppDelegate::willEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    ZySoundManager::sharedInstance()->resumeBackgroundMusic();
}
