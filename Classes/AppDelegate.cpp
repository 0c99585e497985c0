// The application delegate.
#include "AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

bool AppDelegate::didFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* root = engine::Layer::create();
    if (!scene || !root) return false;
    scene->addChild(root);
    director->runWithScene(scene);
    return true;
}

void AppDelegate::didEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::willEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}
