// The resource manager: head pictures with the notice kept quiet, names, team panels and sets.
#include <gtest/gtest.h>

#include "../../UiFixture.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/ResourceManager.h"
#include "ZyShell.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace {
ResourceManager* resources() { return ResourceManager::sharedInstance(); }
}  // namespace

TEST(ResourceManager, HeadPictureFallsBackQuietlyToTheUnknownPet) {
    engine::test::Rig rig;
    // Head 7 is the one picture added, so head 8 has to take the fallback path.
    rig.addFile("petHead/petHead007.png", engine::test::pngHeader(104, 104));
    // The notice is switched on first; otherwise neither the missing message box nor the restored
    // setting would prove anything.
    engine::FileUtils::getInstance()->setMissingFileNotice(true);
    EXPECT_EQ(resources()->getPetHeadFile(7)->getString(), "petHead/petHead007.png");
    EXPECT_EQ(resources()->getPetHeadFile(8)->getString(), "petHeadUnkown.png");
    EXPECT_TRUE(rig.messageBoxes().empty());  // no notice for the missing head
    EXPECT_TRUE(engine::FileUtils::getInstance()->isMissingFileNotice());  // restored
    EXPECT_FALSE(resources()->isPetUnknown(7));
    EXPECT_TRUE(resources()->isPetUnknown(8));
    // Numbers are padded to three digits, so 12 becomes 012. The test adds neither of these two
    // pictures: unlike heads, the paths come back as built, with no fallback.
    EXPECT_EQ(resources()->getPetFile(12)->getString(), "pet/pet012.png");
    EXPECT_EQ(resources()->getDungeonFile(3)->getString(), "dungeon003.png");
}

TEST(ResourceManager, TypeAndElementNames) {
    engine::test::Rig rig;
    std::string xml = "<DisStr>";
    // Each text repeats its own id, so an expected "s305" shows directly which id was looked up.
    // The range ends at 316, the highest id the table below needs.
    for (int id = 301; id <= 316; ++id)
        xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"s" + std::to_string(id) + "\"/>";
    CGameData::sharedInstance()->ParseDisStrData(xml + "</DisStr>");
    struct Case {
        int value;
        const char* type;
        const char* property;
    };
    // Types 1 to 9 map to id 301 + value, so 4 gives 305, but type 0 breaks the pattern and uses
    // 311. Elements 0 to 4 map to 312 + value, so 4 gives 316. Outside those ranges a type reads
    // "unKnown" and an element is an empty text, not null.
    const Case cases[] = {{0, "s311", "s312"}, {1, "s302", "s313"}, {4, "s305", "s316"},
                          {5, "s306", ""},     {9, "s310", ""},     {10, "unKnown", ""},
                          {-1, "unKnown", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(resources()->getPetType(c.value)->getString(), c.type) << c.value;
        EXPECT_EQ(resources()->getPetProperty(c.value)->getString(), c.property) << c.value;
    }
}

TEST(ResourceManager, TeamPanelsAreReadSixTimesOnceAndHandedOutInTurn) {
    engine::test::Rig rig;
    ZyShell::install();  // the loader of the team header cell
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/Global/Manager");
    // Before loading, asking for a panel gives null and does not trigger the load.
    EXPECT_EQ(resources()->getTeamPanel(0), nullptr);
    resources()->loadTeamCCBI();
    // Kept to tell a second read from a reuse: panels read again would be different nodes.
    engine::Node* first = resources()->getTeamPanel(0);
    ASSERT_NE(first, nullptr);
    resources()->loadTeamCCBI();
    EXPECT_EQ(resources()->getTeamPanel(0), first);  // not read again
    for (int i = 0; i < ResourceManager::kTeamPanelCount; ++i) {
        ASSERT_NE(resources()->getTeamPanel(i), nullptr);
        // Each panel is compared with the ones before it, so one node stored in several places
        // would fail.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(resources()->getTeamPanel(i), resources()->getTeamPanel(j));
    }
    rig.stepFrames(1);  // retained past the pool
    // The turn starts at panel 0 although getTeamPanel() was called many times above: looking a
    // panel up does not advance it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(resources()->nextTeamPanel(), resources()->getTeamPanel(i));
    EXPECT_EQ(resources()->nextTeamPanel(), first);  // the seventh gets the first again
    EXPECT_EQ(first->getTag(), 30);
}

TEST(ResourceManager, TheBattleSetLeavesTheSkillIconsLoaded) {
    engine::test::Rig rig;
    // The three sheets that the battle set works with; skill_TypeIcon is the one that has to
    // outlive the removal.
    for (const char* sheet : {"skill_TypeIcon", "battle_UI", "auto_battle"})
        testui::addSheet(rig, sheet, {std::string(sheet) + "_a.png"});
    for (const char* sound :
         {"AtkFire", "AtkWater", "AtkWood", "AtkLight", "AtkDark", "HPAlert", "HPDown", "HPUp",
          "Revival", "StoneSwitch", "StoneReady", "TimeOut", "NumJump"})
        rig.addFile(std::string(sound) + ".wav", "RIFF");
    for (int i = 1; i <= 14; ++i) rig.addFile("Combo" + std::to_string(i) + ".wav", "RIFF");
    resources()->loadBattleSceneResource();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isFileLoaded("skill_TypeIcon.plist"));
    EXPECT_TRUE(frames->isFileLoaded("battle_UI.plist"));
    const auto preloaded = rig.audio()->eventsOf(engine::AudioEventKind::PreloadEffect);
    // The 13 sounds listed above and the 14 combos make 27. The assertion also guards the fixed
    // index used below.
    ASSERT_EQ(preloaded.size(), 27u);  // 12 named, Combo1..14 and NumJump
    EXPECT_EQ(preloaded.front().file, "AtkFire.wav");
    // The order is fixed: the 12 named sounds take indexes 0 to 11 and the combos 12 to 25, so
    // Combo14 is at 25 and NumJump follows at 26.
    EXPECT_EQ(preloaded[25].file, "Combo14.wav");
    EXPECT_EQ(preloaded.back().file, "NumJump.wav");
    resources()->removeBattleSceneResource();
    EXPECT_TRUE(frames->isFileLoaded("skill_TypeIcon.plist"));
    EXPECT_FALSE(frames->isFileLoaded("battle_UI.plist"));
    EXPECT_FALSE(frames->isFileLoaded("auto_battle.plist"));
    // As many effects are unloaded as were preloaded, so the sounds go completely while one sheet
    // stays.
    EXPECT_EQ(rig.audio()->eventsOf(engine::AudioEventKind::UnloadEffect).size(), 27u);
    // The icons' texture must stay cached along with their frames.
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("skill_TypeIcon.png"), nullptr);
}
