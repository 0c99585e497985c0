// The application delegate: the launch runs the first scene; background and foreground.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "Entry/ZyLoginScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// The options carry a factory instead of an application, so a rig built from them makes its own
// AppDelegate and goes through the real launch.
test::RigOptions withDelegate() {
    test::RigOptions options;
    options.makeApplication = [] { return std::unique_ptr<Application>(new AppDelegate()); };
    return options;
}
}  // namespace

// Building the rig already runs the launch, so the scene is there before a frame has been stepped.
// One frame later it counts as running and holds the login layer as its one child.
TEST(AppDelegate, LaunchPushesTheLoginScreenAsTheFirstRoot) {
    test::Rig rig(withDelegate());
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    rig.stepFrames(1);
    EXPECT_TRUE(scene->isRunning());
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* login = dynamic_cast<ZyLoginScene*>(scene->getChildren()->objectAtIndex(0));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(SceneManager::sharedInstance()->getCurrentRunningLayer(), login);
    EXPECT_EQ(SceneManager::sharedInstance()->getRootCount(), 1u);
    // One sixtieth of a second in nanoseconds: 1,000,000,000 / 60, rounded up from 16,666,666.67.
    EXPECT_EQ(director->frameNanos(), 16666667);
}

// Height over width is held between 960/640 = 1.5 and 1136/640 = 1.775. A taller frame loses
// height: 1080x2400 has 2.22, so the height becomes 1080 x 1.775 = 1917. A wider one loses width:
// 1000x1400 has 1.4, so the width becomes 1400 / 1.5 = 933.333.
TEST(AppDelegate, ScreenGeometryClampsTheFrameRatio) {
    struct Case {
        int w, h;
        Size real, design;
    };
    // The expected sizes are written out, not worked out by the formula under test.
    const Case cases[] = {
        {640, 1136, {640, 1136}, {640, 1136}},   {1536, 2048, {1365.333f, 2048}, {640, 960}},
        {1080, 2400, {1080, 1917}, {640, 1136}}, {640, 960, {640, 960}, {640, 960}},
        {600, 1200, {600, 1065}, {640, 1136}},   {1000, 1400, {933.333f, 1400}, {640, 960}},
    };
    for (const Case& c : cases) {
        // The frame size must be in the options before the rig exists, because the launch happens
        // while the rig is built; hence a fresh rig for each case.
        test::RigOptions options = withDelegate();
        options.frameWidth = c.w;
        options.frameHeight = c.h;
        test::Rig rig(options);
        const Size real = ZyLayout::sharedInstance()->getRealUISize();
        const Size design = ZyLayout::sharedInstance()->getDesignSize();
        EXPECT_NEAR(real.width, c.real.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(real.height, c.real.height, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(design.width, c.design.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(design.height, c.design.height, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(Director::getInstance()->getWinSize().height, c.design.height, 0.01);
    }
}

TEST(AppDelegate, BackgroundPausesMusicOnlyWhileMusicIsOn) {
    test::Rig rig(withDelegate());
    rig.addFile("bg.mp3", "music");
    // The setting is changed after the launch and before the switch to the background, so both the
    // pause and the resume have to respect it.
    ZyDataManager::sharedInstance()->getUserSettingData()->setBGMEnable(false);
    rig.goBackground();
    rig.goForeground();
    EXPECT_TRUE(rig.audio()->eventsOf(AudioEventKind::PauseMusic).empty());
    EXPECT_TRUE(rig.audio()->eventsOf(AudioEventKind::ResumeMusic).empty());
}

TEST(AppDelegate, BackgroundStopsFramesAndMusicUntilForeground) {
    test::Rig rig(withDelegate());
    rig.addFile("login.mp3", "music");
    AudioEngine* audio = AudioEngine::getInstance();
    rig.stepFrames(2);  // the login screen's first step starts its music
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(ZySoundManager::sharedInstance()->getCurrentMusic(), "login.mp3");
    rig.goBackground();
    rig.stepFrames(5);
    // The five steps asked for in the background leave the count at 2, and the one after the
    // return makes it 3: time spent away is not caught up.
    EXPECT_EQ(rig.frame(), 2u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    rig.goForeground();
    rig.stepFrames(1);
    EXPECT_EQ(rig.frame(), 3u);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}
