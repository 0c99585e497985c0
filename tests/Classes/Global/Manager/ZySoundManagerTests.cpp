// The sound manager: volumes, the music and effect switches, and music not restarted.
#include <gtest/gtest.h>

#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/test/Rig.h"

using engine::AudioEventKind;

// Fetching the shared instance is the whole action: making the manager sets music to half volume
// and effects to full. The rig comes first so that the engine's audio is in place.
TEST(ZySoundManager, SetsTheVolumesWhenMade) {
    engine::test::Rig rig;
    ZySoundManager::sharedInstance();
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}

// The play events are never cleared here, so the expected sizes are running totals: 1 after two
// requests for home.mp3, 2 after battle.mp3, 3 after the replay that follows the stop.
TEST(ZySoundManager, TheSameMusicIsNotRestartedAndAnotherSwitches) {
    engine::test::Rig rig;
    ZySoundManager* sound = ZySoundManager::sharedInstance();
    sound->playBackgroundMusic("home.mp3", true);
    sound->playBackgroundMusic("home.mp3", true);
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::PlayMusic).size(), 1u);
    sound->playBackgroundMusic("battle.mp3", true);
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::PlayMusic).size(), 2u);
    EXPECT_EQ(rig.audio()->currentMusic(), "battle.mp3");
    // Stopping forgets the name, so the same file plays again.
    sound->stopBackgroundMusic();
    EXPECT_EQ(sound->getCurrentMusic(), "");
    sound->playBackgroundMusic("battle.mp3", true);
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::PlayMusic).size(), 3u);
}

TEST(ZySoundManager, MusicSwitchGatesAllButStop) {
    engine::test::Rig rig;
    ZySoundManager* sound = ZySoundManager::sharedInstance();
    sound->playBackgroundMusic("home.mp3", true);
    ZyDataManager::sharedInstance()->getUserSettingData()->setBGMEnable(false);
    // Cleared after the switch is turned off, so neither the first play nor anything the switch
    // itself caused is counted below.
    rig.audio()->clearEvents();
    sound->preloadBackgroundMusic("battle.mp3");
    sound->playBackgroundMusic("battle.mp3", true);
    sound->pauseBackgroundMusic();
    sound->resumeBackgroundMusic();
    EXPECT_TRUE(rig.audio()->events().empty());
    sound->stopBackgroundMusic(true);
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::StopMusic).size(), 1u);
    ZyDataManager::sharedInstance()->getUserSettingData()->setBGMEnable(true);
    // The same file as at the start can play again because the stop cleared the remembered name.
    sound->playBackgroundMusic("home.mp3", false);
    sound->pauseBackgroundMusic();
    EXPECT_TRUE(rig.audio()->isMusicPaused());
    sound->resumeBackgroundMusic();
    EXPECT_FALSE(rig.audio()->isMusicPaused());
}

// The looping effect is started while effects are on, so that its id is still there to be stopped
// once they are off.
TEST(ZySoundManager, EffectsOffPlayNothingButStopStillWorks) {
    engine::test::Rig rig;
    ZySoundManager* sound = ZySoundManager::sharedInstance();
    const unsigned id = sound->playEffect("Combo1.wav", true);
    EXPECT_NE(id, kZyNoEffectId);
    ZyDataManager::sharedInstance()->getUserSettingData()->setEffectEnable(false);
    rig.audio()->clearEvents();
    // A refused effect returns the all-ones value, not 0.
    EXPECT_EQ(sound->playEffect("Combo2.wav"), 0xFFFFFFFFu);
    sound->preloadEffect("Combo3.wav");
    // Unloading is held back by the switch too, just like preloading and playing.
    sound->unloadEffect("Combo1.wav");
    EXPECT_TRUE(rig.audio()->events().empty());
    // Stopping must get through with effects off; otherwise a looping sound would go on with no
    // way to silence it.
    sound->stopEffect(id);
    sound->stopAllEffects();
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::StopEffect).size(), 1u);
    EXPECT_EQ(rig.audio()->eventsOf(AudioEventKind::StopAllEffects).size(), 1u);
    EXPECT_TRUE(rig.audio()->playingEffects().empty());
}
