// The application delegate: the launch runs the first scene; background and foreground.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
test::RigOptions withDelegate() {
    test::RigOptions options;
    options.makeApplication = [] { return std::unique_ptr<Application>(new AppDelegate()); };
    return options;
}
}  // namespace

TEST(AppDelegate, LaunchRunsAFirstSceneWithARootLayer) {
    test::Rig rig(withDelegate());
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    rig.stepFrames(1);
    EXPECT_TRUE(scene->isRunning());
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Layer*>(scene->getChildren()->objectAtIndex(0)), nullptr);
    EXPECT_EQ(director->frameNanos(), 16666667);
}

TEST(AppDelegate, BackgroundStopsFramesAndMusicUntilForeground) {
    test::Rig rig(withDelegate());
    rig.addFile("bg.mp3", "music");
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic("bg.mp3", true);
    rig.stepFrames(2);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    rig.goBackground();
    rig.stepFrames(5);
    EXPECT_EQ(rig.frame(), 2u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    rig.goForeground();
    rig.stepFrames(1);
    EXPECT_EQ(rig.frame(), 3u);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}
