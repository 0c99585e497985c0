// The intro cartoon on the virtual clock: when each step starts and the cartoon ends, the one
// flash, the touches, the story label's places, the music, and the ends it can come to.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyHomeMap.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "LoginFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/test/Rig.h"
#include "engine/test/ScriptedTransport.h"

namespace {

// Frame and design height are set alike, so the layout is tested at the given height without
// vertical scaling.
engine::test::RigOptions windowOf(int height) {
    engine::test::RigOptions options;
    options.frameHeight = height;
    options.designHeight = static_cast<float>(height);
    return options;
}

// A cartoon over a plain root screen, as the login routing adds it at tutorial step 1.
struct Cartoon {
    engine::test::Rig rig;
    ZyCartoonScene* cartoon = nullptr;
    uint64_t startFrame = 0;

    // The order matters: the tutorial step is set before the cartoon exists, and the root runs for
    // a frame before the cartoon is laid over it.
    explicit Cartoon(int height = 960, bool withData = true, int step = 1) : rig(windowOf(height)) {
        ZyShell::install();
        // Without the data path the story file is not found, which is how a test gets a cartoon
        // with empty lines.
        if (withData) logintest::useBundledData();
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, static_cast<float>(height)));
        ZyTutorialManager::sharedInstance()->setCurrentStep(step);
        SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
        rig.stepFrames(1);
        cartoon = ZyCartoonScene::create();
        SceneManager::sharedInstance()->addSubLayer(cartoon, 0, -1);
        // Taken once the cartoon is on screen, so the frames spent on setting up do not count
        // towards its schedule.
        startFrame = rig.frame();
    }
    // Counts frames at 60 a second, so frame 120 after the start reads as 2.0 s however long the
    // machine took.
    double seconds() const { return static_cast<double>(rig.frame() - startFrame) / 60.0; }
    // Reads the cartoon through a plain pointer. A test that asks this after the cartoon may have
    // ended must hold its own reference.
    bool running() const { return cartoon->getParent() != nullptr; }
};

class StepCounter : public engine::Object {
public:
    void onStep(engine::Object*) { ++steps; }
    int steps = 0;
};

// A flash is known by its class together with its z-order, so other colour layers of the cartoon
// are not mistaken for one.
int flashesOn(ZyCartoonScene* cartoon) {
    int n = 0;
    for (engine::Object* o : *cartoon->getChildren())
        if (dynamic_cast<engine::ColorLayer*>(o) &&
            static_cast<engine::Node*>(o)->getZOrder() == ZyCartoonScene::kFlashZOrder)
            ++n;
    return n;
}

}  // namespace

TEST(ZyCartoonScene, StepsStartOnTheirScheduleAndTheCartoonEnds7_9SecondsIntoTheLast) {
    // Seconds from the start, indexed by step: step 2 begins at 9.5 and lasts 4 s, until step 3 at
    // 13.5.
    const double starts[] = {0, 2, 9.5, 13.5, 17.5, 26.5, 31, 32, 33, 37, 45, 52};
    for (bool withStory : {true, false}) {
        Cartoon c(960, withStory);
        // Keeps the cartoon readable after it leaves the screen; its step and label are still
        // asked for then.
        engine::RefPtr<ZyCartoonScene> cartoon = c.cartoon;
        engine::RefPtr<StepCounter> counter = new StepCounter();
        // Gives up the reference that came with new, leaving the one held by the RefPtr.
        counter->release();
        engine::NotificationCenter::getInstance()->addObserver(
            counter, engine::selector<engine::ObjectSelector>(&StepCounter::onStep),
            kTutorialNextStepNotification);
        std::map<int, double> startedAt{{0, 0}};
        double flashAt = -1;
        int flashesSeen = 0;
        bool flashShown = false;
        // The condition doubles as a sampler: it runs as the frames pass, notes what it sees and
        // stops once the cartoon has left its parent. The limit is 4200 frames, or 70 s, against
        // an expected end at 59.9 s.
        const bool ended = c.rig.stepUntil(
            [&] {
                // Only the first sight of a step is stored, so later frames of the same step do
                // not move its time.
                if (!startedAt.count(cartoon->getStep()))
                    startedAt[cartoon->getStep()] = c.seconds();
                const bool flash = flashesOn(cartoon) > 0;
                // Counts the change from no flash to flash, so one that stays for several frames
                // counts once.
                if (flash && !flashShown) {
                    ++flashesSeen;
                    if (flashAt < 0) flashAt = c.seconds();
                }
                flashShown = flash;
                return !c.running();
            },
            70 * 60);
        ASSERT_TRUE(ended) << withStory;
        for (int step = 0; step < ZyCartoonScene::kStepCount; ++step) {
            ASSERT_TRUE(startedAt.count(step)) << step;
            // The tolerance of 0.12 s is about seven frames.
            EXPECT_NEAR(startedAt[step], starts[step], 0.12) << "step " << step;
        }
        EXPECT_NEAR(c.seconds(), 52 + 7.9, 0.12) << withStory;
        EXPECT_EQ(flashesSeen, 1) << withStory;
        EXPECT_NEAR(flashAt, 1.2, 0.12) << withStory;
        // The story texts, or empty lines without their file.
        EXPECT_EQ(cartoon->getStoryLabel()->getString().empty(), !withStory);
        // Step 1 is complete: reported, and the next step announced.
        EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 2);
        const actionroad::Sent report = actionroad::decode(c.rig.http()->job(0).url);
        EXPECT_EQ(report.action, "user.reportTutorialStep");
        // The report carries the step the player has reached, 2, not the step just completed.
        EXPECT_EQ(report.request["step"].asInt(), 2);
        EXPECT_EQ(counter->steps, 1);
        // Ends the registration while the counter still exists; its RefPtr lets go at the end of
        // this pass.
        engine::NotificationCenter::getInstance()->removeAllObservers(counter);
    }
}

TEST(ZyCartoonScene, ItsMusicStartsAfterTwoSecondsOverTheLoginMusicAndNormalFollows) {
    engine::test::Rig rig;
    ZyShell::install();
    logintest::useBundledData();
    ZyTutorialManager::sharedInstance()->setCurrentStep(1);
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    // The login music has to be playing before the cartoon comes, so this test sets up its own rig
    // instead of using the Cartoon struct.
    ZySoundManager::sharedInstance()->playBackgroundMusic("login.mp3", true);
    rig.stepFrames(1);
    ZyCartoonScene* cartoon = ZyCartoonScene::create();
    SceneManager::sharedInstance()->addSubLayer(cartoon, 0, -1);
    // The pause comes with the adding itself; no frame has been stepped since.
    EXPECT_EQ(rig.audio()->eventsOf(engine::AudioEventKind::PauseMusic).size(), 1u);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    auto played = [&rig] { return rig.audio()->eventsOf(engine::AudioEventKind::PlayMusic); };
    // 1.9 s and then 0.2 s more put the 2 s mark between the two checks: still one track at 1.9,
    // the second by 2.1.
    rig.advance(1.9);
    EXPECT_EQ(played().size(), 1u);  // the login music
    rig.advance(0.2);
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1].file, "cartoonStory.mp3");
    EXPECT_FALSE(played()[1].loop);
    // Taking the cartoon off early, long before its last step, is enough to start the normal
    // music, this time looped.
    cartoon->removeFromParent(true);
    ASSERT_EQ(played().size(), 3u);
    EXPECT_EQ(played()[2].file, "normal.mp3");
    EXPECT_TRUE(played()[2].loop);
}

TEST(ZyCartoonScene, OnlyATouchInStepTenEndsIt) {
    Cartoon c;
    engine::RefPtr<ZyCartoonScene> cartoon = c.cartoon;
    const engine::Point centre(320, 480);
    // Samples the start, the middle and the step right before the one that reacts. The steps must
    // rise, since the clock cannot go back.
    for (int step : {0, 3, 9}) {
        ASSERT_TRUE(c.rig.stepUntil([&] { return cartoon->getStep() == step; }, 60 * 60));
        c.rig.tap(centre);
        EXPECT_TRUE(c.running()) << step;
    }
    ASSERT_TRUE(c.rig.stepUntil([&] { return cartoon->getStep() == 10; }, 60 * 60));
    // Shows that the three ignored touches completed nothing, so the change to 2 below belongs to
    // this tap alone.
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 1);
    c.rig.tap(centre);
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(cartoon->hasEnded());
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 2);
    // Nothing of it runs on: no second completion.
    c.rig.advance(10);
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), 2);
}

TEST(ZyCartoonScene, TheStoryLabelTakesItsPlacesByWindowHeight) {
    struct Case {
        int height;
        float fontSize;
        engine::Point first, line1, line4, line7;
    };
    // The first line sits 150 below the top at 960 and 1000 (810, 850) but 200 below at 1136
    // (936). The seventh is at half the height less 100 throughout: 380, 468, 400. Height 1000
    // shares its font size and first place with 1136, and its fourth line with 960.
    for (const Case& k : {Case{960, 24, {50, 25}, {50, 810}, {50, 130}, {50, 380}},
                          Case{1136, 26, {50, 120}, {50, 936}, {50, 200}, {50, 468}},
                          Case{1000, 26, {50, 120}, {50, 850}, {50, 130}, {50, 400}}}) {
        Cartoon c(k.height);
        engine::RefPtr<ZyCartoonScene> cartoon = c.cartoon;
        ZyLabel* label = cartoon->getStoryLabel();
        EXPECT_EQ(label->getFontSize(), k.fontSize) << k.height;
        EXPECT_EQ(label->getPosition(), k.first) << k.height;
        EXPECT_FALSE(label->isVisible());
        const std::pair<int, engine::Point> places[] = {{1, k.line1}, {5, k.line4}, {11, k.line7}};
        for (const auto& place : places) {
            ASSERT_TRUE(
                c.rig.stepUntil([&] { return cartoon->getStep() == place.first; }, 60 * 60));
            // Read in the first frame of the step, so the label must be moved before its text
            // fades in.
            EXPECT_EQ(label->getPosition(), place.second) << k.height << " step " << place.first;
        }
        // A step's line shows a moment later, fading in.
        c.rig.advance(0.5);
        EXPECT_TRUE(label->isVisible()) << k.height;
    }
}

TEST(ZyCartoonScene, AReplayAfterTheTutorialEndsAtHomeAndLeavesTheStep) {
    // Starts with the tutorial already over, the state in which finishing a cartoon must not count
    // as progress.
    Cartoon c(960, true, kZyTutorialStepOver);
    // As the settings screen replays it: the root screen.
    ZyCartoonScene* replay = ZyCartoonScene::create();
    // The replay becomes the root itself, with no login screen beneath to return to, so its end
    // has to bring up the home screen.
    SceneManager::sharedInstance()->replaceLayer(replay);
    ASSERT_TRUE(c.rig.stepUntil(
        [] {
            return dynamic_cast<ZyHomeMap*>(
                       SceneManager::sharedInstance()->getCurrentRunningLayer()) != nullptr;
        },
        70 * 60));
    EXPECT_EQ(ZyTutorialManager::sharedInstance()->getCurrentStep(), kZyTutorialStepOver);
    // No request at all went out, so the replay reported no tutorial step to the server.
    EXPECT_EQ(c.rig.http()->jobCount(), 0u);
}
