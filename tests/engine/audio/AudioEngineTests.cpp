// The audio engine on its headless back end: ids, loops, durations, music state, missing files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// Members are built in declaration order, so the rig exists before the engine singleton is
// fetched. gtest makes a new fixture for each test, and tests here count on effect ids starting at
// 1 again.
struct AudioEngineTest : ::testing::Test {
    test::Rig rig;
    AudioEngine* audio = AudioEngine::getInstance();
    AudioEngineTest() {
        // Four bytes are enough for a sound to count as present, since the tests look at ids,
        // events and timing and not at samples. A name left out of this list, such as
        // "nothing.wav", is a missing file.
        for (const char* f : {"BtnClick.wav", "attack.ogg", "bg.mp3", "battle.mp3"})
            rig.addFile(f, "RIFF");
    }
    std::vector<unsigned> playing() const { return rig.audio()->playingEffects(); }
};
}  // namespace

TEST_F(AudioEngineTest, EffectsGetIdsFromOneAndPlayForTheirTime) {
    // At 60 frames a second 0.1 s is 6 frames: the effect still plays after 1 + 4 frames and is
    // over after one more.
    rig.audio()->setDuration("attack.ogg", 0.1);  // 6 frames
    unsigned click = audio->playEffect("BtnClick.wav");
    unsigned loop = audio->playEffect("BtnClick.wav", true);
    unsigned attack = audio->playEffect("attack.ogg");
    EXPECT_EQ(click, 1u);
    EXPECT_EQ(loop, 2u);
    EXPECT_EQ(attack, 3u);
    EXPECT_EQ(playing(), (std::vector<unsigned>{1, 2, 3}));
    rig.stepFrames(1);  // one frame by default
    EXPECT_EQ(playing(), (std::vector<unsigned>{2, 3}));
    rig.stepFrames(4);
    EXPECT_TRUE(audio->isEffectPlaying(attack));
    rig.stepFrames(1);
    EXPECT_FALSE(audio->isEffectPlaying(attack));
    rig.stepFrames(600);
    EXPECT_TRUE(audio->isEffectPlaying(loop));  // a loop plays until stopped

    audio->stopEffect(loop);
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    auto plays = rig.audio()->eventsOf(AudioEventKind::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    // Events keep call order, so index 1 is the looping click. Its frame is 0 because all three
    // effects started before the first step.
    EXPECT_EQ(plays[1].frame, 0u);
    EXPECT_TRUE(plays[1].loop);
    auto stops = rig.audio()->eventsOf(AudioEventKind::StopEffect);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, loop);
    // The steps above add up to 1 + 4 + 1 + 600 = 606. Effects that ran out by themselves log no
    // stop, which is why the list holds one event.
    EXPECT_EQ(stops[0].frame, 606u);
}

TEST_F(AudioEngineTest, StopAllAndUnloadEndRunningEffects) {
    unsigned a = audio->playEffect("BtnClick.wav", true);
    audio->playEffect("attack.ogg", true);
    unsigned c = audio->playEffect("attack.ogg", true);
    // Unloading goes by file name, so it ends both loops of attack.ogg, ids 2 and 3, and leaves
    // the click with id 1 alone.
    audio->unloadEffect("attack.ogg");
    EXPECT_EQ(playing(), (std::vector<unsigned>{a}));
    EXPECT_FALSE(rig.audio()->isLoaded("attack.ogg"));
    audio->stopAllEffects();
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(audio->playEffect("BtnClick.wav"), c + 1);  // ids keep counting

    audio->preloadEffect("attack.ogg");
    EXPECT_TRUE(rig.audio()->isLoaded("attack.ogg"));
}

TEST_F(AudioEngineTest, MusicPausesResumesAndRestartsWhenPlayedAgain) {
    audio->preloadBackgroundMusic("bg.mp3");
    audio->playBackgroundMusic("bg.mp3", true);
    rig.stepFrames(10);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(rig.audio()->isMusicPaused());
    rig.stepFrames(5);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Playing the track that is already running counts as a new start and logs a second PlayMusic
    // at frame 10 + 5 = 15. The resume before it adds no such event.
    audio->playBackgroundMusic("bg.mp3", true);

    auto plays = rig.audio()->eventsOf(AudioEventKind::PlayMusic);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].frame, 0u);
    EXPECT_EQ(plays[1].frame, 15u);
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::PauseMusic)[0].frame, 10u);

    // Passing true also drops the loaded data, hence the isLoaded check below.
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(rig.audio()->currentMusic(), "");
    EXPECT_FALSE(rig.audio()->isLoaded("bg.mp3"));
}

TEST_F(AudioEngineTest, MusicPlayedOnceEndsAfterItsTimeEvenAcrossAPause) {
    // Ten frames of music. Four pass before the pause, the hundred paused ones don't count, five
    // more make nine, and the next one ends it.
    rig.audio()->setDuration("battle.mp3", 10.0 / 60);
    audio->playBackgroundMusic("battle.mp3");
    rig.stepFrames(4);
    audio->pauseBackgroundMusic();
    rig.stepFrames(100);
    audio->resumeBackgroundMusic();
    rig.stepFrames(5);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    rig.stepFrames(1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClamped) {
    struct Case {
        float in, out;
    };
    // NaN compares false with everything, so it needs its own case: it must come out as 0. It
    // stays last because the check after the loop reads the final logged volume; the case before
    // it gives 1, so a 0 there can only come from the NaN.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}}) {
        audio->setBackgroundMusicVolume(c.in);
        audio->setEffectsVolume(c.in);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.out);
        EXPECT_EQ(audio->getEffectsVolume(), c.out);
    }
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::MusicVolume).back().volume, 0.0f);
}

TEST_F(AudioEngineTest, AMissingFileIsLoggedAndStillGetsAnId) {
    // A missing effect uses up an id although it never plays, even when asked to loop. The missing
    // music takes none, so the next effect gets 2.
    unsigned id = audio->playEffect("nothing.wav", true);
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_TRUE(rig.audio()->eventsOf(AudioEventKind::PlayEffect)[0].missing);
    audio->playBackgroundMusic("nothing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(rig.logContains("missing sound \"nothing.wav\""));
    EXPECT_TRUE(rig.logContains("missing sound \"nothing.mp3\""));
    EXPECT_EQ(audio->playEffect("BtnClick.wav"), 2u);
}
