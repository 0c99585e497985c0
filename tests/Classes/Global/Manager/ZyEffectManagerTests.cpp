// The effect table through getAnimation, the two element numberings, and the sheets' lifetime.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../../UiFixture.h"
#include "Global/Manager/ZyEffectManager.h"
#include "engine/actions/Animation.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Rig.h"

namespace {
// The expected values for one effect, written out apart from the manager's own table so that a
// changed entry there shows up as a difference.
struct Row {
    const char* name;
    // Often equal to the name but not always: HPStoneExplode uses hpStoneExplode, and the five
    // coloured pearl effects share Gacha_PearlEffect.
    const char* sheet;
    // A printf format for the frame names, numbered from 1. It is null in the rows with 0 frames,
    // so check frames before passing it on.
    const char* format;
    int frames;
    // Frames per second. The animation stores the inverse as its delay, so 20 here means 0.05 s a
    // frame.
    float fps;
};

// Spelling and zero padding are part of the frame keys and must stay as they are. fire_01.png,
// fire01.png and fire0001.png are three different frames from three different sheets.
const Row kRows[] = {
    {"addblood", "addBlood", "Xuetiao_%03d.png", 16, 30},
    {"lightAttack", "lightAttack", "shandian_%02d.png", 15, 20},
    {"darkAttack", "darkAttack", "dark_%02d.png", 12, 15},
    {"fireAttack", "fireAttack", "fire_%02d.png", 15, 20},
    {"waterAttack", "waterAttack", "Bing_%02d.png", 7, 15},
    {"woodAttack", "woodAttack", "Feng_%05d.png", 9, 20},
    {"fireBlink", "fireBlink", "huozhu_%02d.png", 15, 10},
    {"waterBlink", "waterBlink", "shuizhu_%02d.png", 15, 10},
    {"woodBlink", "woodBlink", "muzhu_%02d.png", 15, 10},
    {"lightBlink", "lightBlink", "guangzhu_%02d.png", 15, 10},
    {"darkBlink", "darkBlink", "anzhu_%02d.png", 15, 10},
    {"darkStoneExplode", "darkStoneExplode", "dark%02d.png", 5, 20},
    {"lightStoneExplode", "lightStoneExplode", "light%02d.png", 5, 20},
    {"fireStoneExplode", "fireStoneExplode", "fire%02d.png", 5, 20},
    {"waterStoneExplode", "waterStoneExplode", "water%02d.png", 5, 20},
    {"woodStoneExplode", "woodStoneExplode", "tree%02d.png", 5, 20},
    {"HPStoneExplode", "hpStoneExplode", "blood%02d.png", 5, 20},
    {"petRotationEffect", "petRotationEffect", "Rotation%02d.png", 10, 20},
    {"petLevelUpEffect", "petLevelUpEffect", "up%02d.png", 12, 20},
    {"petFlowerEffect", "petFlowerEffect", "Flower%02d.png", 13, 20},
    {"petGatherEffect", "petGatherEffect", "Gather%02d.png", 12, 20},
    {"SummonLight", "sumonLight", "born%d.png", 6, 20},
    {"battleclear_fire", "battleclear_fire", "fire%04d.png", 15, 10},
    {"Gacha_scrollEffect", "Gacha_scrollEffect", "Gacha_scroll_%02d.png", 38, 13},
    {"Gacha_PearlEffect", "Gacha_PearlEffect", nullptr, 0, 0},
    {"SkillReleseNotify", "SkillReleseNotify", nullptr, 0, 0},
    {"Gacha_goldenPearlEffect", "Gacha_PearlEffect", "goldenPearl_%02d.png", 19, 11},
    {"Gacha_silverPearlEffect", "Gacha_PearlEffect", "silverPearl_%02d.png", 19, 11},
    {"Gacha_bluePearlEffect", "Gacha_PearlEffect", "bluePearl_%02d.png", 19, 11},
    {"Gacha_greenPearlEffect", "Gacha_PearlEffect", "greenPearl_%02d.png", 19, 11},
    {"Gacha_purplePearlEffect", "Gacha_PearlEffect", "purplePearl_%02d.png", 19, 11},
    {"fight_successfullyBg", "fight_successfullyBg", "successfully_%02d.png", 15, 15},
    {"fight_win", "fight_win", "win_%d.png", 9, 15},
    {"skillReleaseEquipBg", "skillReleaseEquipBg", "fazhen_%02d.png", 17, 15},
    {"loadingAni", "loadingAni", "fabao_%02d.png", 11, 5},
    {"beInjuredEffect", "beInjuredEffect", "beInjuredEffecet%02d.png", 6, 15},
};

// Needs a format with one integer field. A result longer than 63 characters would be cut, and the
// names in the table are far shorter.
std::string frameName(const char* format, int i) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, i);
    return buffer;
}

// Every sheet of the table with every frame its rows name.
void addAllSheets(engine::test::Rig& rig) {
    // Grouping by sheet joins the rows that share one: Gacha_PearlEffect collects five colours of
    // 19 frames each, 95 in all.
    std::map<std::string, std::vector<std::string>> sheets;
    for (const Row& row : kRows) {
        // The lookup creates the entry even for a row without frames, so SkillReleseNotify still
        // gets a sheet, an empty one.
        std::vector<std::string>& frames = sheets[row.sheet];
        for (int i = 1; i <= row.frames; ++i) frames.push_back(frameName(row.format, i));
    }
    // Runs after the grouping, so a shared sheet is added once with all its frames instead of once
    // for each row.
    for (const auto& sheet : sheets) testui::addSheet(rig, sheet.first, sheet.second, 4, 4);
}

// The effect name of an animation, by its first frame.
std::string effectOf(engine::Animate* animate) {
    // A null animation becomes a word, so a failed comparison prints "none" beside the expected
    // name instead of crashing.
    if (!animate) return "none";
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const Row& row : kRows) {
        // The frame count is tested first, because a row without frames has no format to build a
        // name from. Frames are compared by address, so the sheet has to be in the cache still
        // when this is called.
        if (row.frames && cache->spriteFrameByName(frameName(row.format, 1)) ==
                              animate->getAnimation()->frameAt(0))
            return row.name;
    }
    return "unknown";
}
}  // namespace

TEST(ZyEffectManager, EveryEffectPlaysItsFramesInOrderAtItsSpeed) {
    engine::test::Rig rig;
    addAllSheets(rig);
    ZyEffectManager* manager = ZyEffectManager::sharedInstance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // A row added or removed here must change this number too, which keeps the table from
    // shrinking unnoticed.
    EXPECT_EQ(sizeof kRows / sizeof kRows[0], 36u);
    for (const Row& row : kRows) {
        ZyEffectData* data = manager->getEffectData(row.name);
        ASSERT_NE(data, nullptr) << row.name;
        // The base name has no extension: both the .plist and the .png of the sheet are named
        // after it.
        EXPECT_EQ(data->getSheetBase()->getString(), row.sheet) << row.name;
        engine::Animate* animate = manager->getAnimation(row.name);
        if (row.frames == 0) {
            // Sheet-only effects give no animation instead of a delay of 1 / 0.
            EXPECT_EQ(animate, nullptr) << row.name;
            continue;
        }
        ASSERT_NE(animate, nullptr) << row.name;
        engine::Animation* animation = animate->getAnimation();
        ASSERT_EQ(animation->frameCount(), static_cast<unsigned>(row.frames)) << row.name;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 1.0f / row.fps) << row.name;
        for (int i = 1; i <= row.frames; ++i) {
            engine::SpriteFrame* expected = cache->spriteFrameByName(frameName(row.format, i));
            ASSERT_NE(expected, nullptr) << row.name << " " << i;
            // File names count from 1 and animation frames from 0, hence i - 1. Comparing the
            // frame objects themselves proves the order and not only the number of frames.
            EXPECT_EQ(animation->frameAt(static_cast<unsigned>(i - 1)), expected) << row.name;
        }
    }
    EXPECT_EQ(frameName("Xuetiao_%03d.png", 16), "Xuetiao_016.png");
}

TEST(ZyEffectManager, TheTwoElementNumberings) {
    engine::test::Rig rig;
    addAllSheets(rig);
    ZyEffectManager* m = ZyEffectManager::sharedInstance();
    // Attacks are numbered from 0 with water first, stone blinks from 1 with fire first. The
    // numbers are not interchangeable: 2 is the wood attack but the water blink.
    const char* attacks[] = {"waterAttack", "fireAttack", "woodAttack", "lightAttack",
                             "darkAttack"};
    const char* blinks[] = {"fireBlink", "waterBlink", "woodBlink", "lightBlink", "darkBlink"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(effectOf(m->getAttackEffect(i)), attacks[i]) << i;
        EXPECT_EQ(effectOf(m->getStoneBlinkEffect(i + 1)), blinks[i]) << i + 1;
    }
    // The limits differ as the numberings do: 5 is a valid blink but no attack, and 0 is a valid
    // attack but no blink.
    for (int bad : {-1, 5, 100}) EXPECT_EQ(m->getAttackEffect(bad), nullptr) << bad;
    for (int bad : {0, 6, -3}) EXPECT_EQ(m->getStoneBlinkEffect(bad), nullptr) << bad;
}

TEST(ZyEffectManager, UnknownAndNullNamesGiveNothing) {
    engine::test::Rig rig;
    ZyEffectManager* m = ZyEffectManager::sharedInstance();
    EXPECT_EQ(m->getAnimation("noSuchEffect"), nullptr);
    // Adding an unknown name and removing a null one are both silent. Only asking for the
    // animation of a null name raises a message box, which is why the boxes are counted before and
    // after that call.
    m->addAnimationResources("noSuchEffect");
    m->removeAnimationResources(nullptr);
    EXPECT_TRUE(rig.messageBoxes().empty());
    EXPECT_EQ(m->getAnimation(nullptr), nullptr);
    ASSERT_EQ(rig.messageBoxes().size(), 1u);  // the internal check
    // A known effect whose sheet is missing plays nothing.
    EXPECT_EQ(m->getAnimation(kEffectAddBlood), nullptr);
}

TEST(ZyEffectManager, ResourcesComeAndGoWithTheirSheet) {
    engine::test::Rig rig;
    addAllSheets(rig);
    ZyEffectManager* m = ZyEffectManager::sharedInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    m->addAnimationResources(kEffectloadingAni);
    EXPECT_TRUE(frames->isFileLoaded("loadingAni.plist"));
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("loadingAni.png"), nullptr);
    // Removal has to undo all of the loading: the record of the .plist, the frames taken from it
    // and the texture.
    m->removeAnimationResources(kEffectloadingAni);
    EXPECT_FALSE(frames->isFileLoaded("loadingAni.plist"));
    EXPECT_EQ(frames->spriteFrameByName("fabao_01.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("loadingAni.png"), nullptr);
}

TEST(ZyEffectManager, TheBundledSamplesHoldEveryEffectsFrames) {
    engine::test::Rig rig;
    // No sheets are made up in this test, so the frames have to come from the data directory added
    // here. The path is joined by the compiler, so the macro must be a string literal.
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
    for (const Row& row : kRows) {
        if (!row.frames) continue;
        engine::Animate* animate = ZyEffectManager::sharedInstance()->getAnimation(row.name);
        ASSERT_NE(animate, nullptr) << row.name;
        // A sheet lacking one of its frames cannot reach the row's count, for example 38 for
        // Gacha_scrollEffect.
        EXPECT_EQ(animate->getAnimation()->frameCount(), static_cast<unsigned>(row.frames))
            << row.name;
    }
}
