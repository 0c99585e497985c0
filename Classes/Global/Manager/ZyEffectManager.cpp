// The program's frame animations.
#include "Global/Manager/ZyEffectManager.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/Animation.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Values.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

// Turns an effect name into a playable frame animation. The constants are the keys, the table
// gives each one its sheet, frame-name format, frame count and speed, and the constructor copies
// the rows into a dictionary that getEffectData() searches. getAnimation() takes such an entry,
// loads its sheet into the shared caches and collects the frames into a new action; the attack and
// blink lookups only choose a name for it. Loaded sheets are not dropped here until
// removeAnimationResources() is called for an effect that uses them.
const char* const kEffectAddBlood = "addblood";
const char* const kEffectLightAttack = "lightAttack";
const char* const kEffectDarkAttack = "darkAttack";
const char* const kEffectFireAttack = "fireAttack";
const char* const kEffectWaterAttack = "waterAttack";
const char* const kEffectWoodAttack = "woodAttack";
const char* const kEffectFireBlink = "fireBlink";
const char* const kEffectWaterBlink = "waterBlink";
const char* const kEffectWoodBlink = "woodBlink";
const char* const kEffectLightBlink = "lightBlink";
const char* const kEffectDarkBlink = "darkBlink";
const char* const kEffectDarkStoneExplode = "darkStoneExplode";
const char* const kEffectLightStoneExplode = "lightStoneExplode";
const char* const kEffectFireStoneExplode = "fireStoneExplode";
const char* const kEffectWaterStoneExplode = "waterStoneExplode";
const char* const kEffectWoodStoneExplode = "woodStoneExplode";
const char* const kEffectHPStoneExplode = "HPStoneExplode";
const char* const kEffectPetRoration = "petRotationEffect";
const char* const kEffectPetLevelUp = "petLevelUpEffect";
const char* const kEffectPetFlower = "petFlowerEffect";
const char* const kEffectPetGather = "petGatherEffect";
// The string is the dictionary key and need not match the sheet: this one reads the sheet
// "sumonLight". Changing either string alone is fine only if its other users follow.
const char* const kEffectSummonLight = "SummonLight";
const char* const kEffectBattleClearFire = "battleclear_fire";
const char* const kEffectGacha_scroll = "Gacha_scrollEffect";
const char* const kEffectGacha_Pearl = "Gacha_PearlEffect";
const char* const kEffecSkillReleseNotify = "SkillReleseNotify";
const char* const kEffectGacha_goldenPearl = "Gacha_goldenPearlEffect";
const char* const kEffectGacha_silverPearl = "Gacha_silverPearlEffect";
const char* const kEffectGacha_bluePearl = "Gacha_bluePearlEffect";
const char* const kEffectGacha_greenPearl = "Gacha_greenPearlEffect";
const char* const kEffectGacha_purplePearl = "Gacha_purplePearlEffect";
const char* const kEffectfightSuccessBG = "fight_successfullyBg";
const char* const kEffectfightSuccessLabel = "fight_win";
const char* const kEffectEquipskill = "skillReleaseEquipBg";
const char* const kEffectloadingAni = "loadingAni";
const char* const kEffectbeInJuredEffect = "beInjuredEffect";

namespace {

// One row of the table. The constructor makes a ZyEffectData from it and keeps that under the
// name.
struct EffectRow {
    // The address of one of the constants above, hence *row.name where the key is needed.
    const char* const* name;
    const char* sheet;
    // Must take exactly one int, the frame number counted from 1. It is empty in rows whose frame
    // count is 0.
    const char* format;
    int frames;
    float fps;
};

// The first row, for example, means Xuetiao_001.png to Xuetiao_016.png from the sheet addBlood at
// 30 frames a second, about half a second in all. The five coloured pearls share the sheet
// Gacha_PearlEffect, which also has a row of its own without frames, so it can be loaded by
// itself. Rows are found by name, so their order does not matter.
const EffectRow kEffectTable[] = {
    {&kEffectAddBlood, "addBlood", "Xuetiao_%03d.png", 16, 30},
    {&kEffectLightAttack, "lightAttack", "shandian_%02d.png", 15, 20},
    {&kEffectDarkAttack, "darkAttack", "dark_%02d.png", 12, 15},
    {&kEffectFireAttack, "fireAttack", "fire_%02d.png", 15, 20},
    {&kEffectWaterAttack, "waterAttack", "Bing_%02d.png", 7, 15},
    {&kEffectWoodAttack, "woodAttack", "Feng_%05d.png", 9, 20},
    {&kEffectFireBlink, "fireBlink", "huozhu_%02d.png", 15, 10},
    {&kEffectWaterBlink, "waterBlink", "shuizhu_%02d.png", 15, 10},
    {&kEffectWoodBlink, "woodBlink", "muzhu_%02d.png", 15, 10},
    {&kEffectLightBlink, "lightBlink", "guangzhu_%02d.png", 15, 10},
    {&kEffectDarkBlink, "darkBlink", "anzhu_%02d.png", 15, 10},
    {&kEffectDarkStoneExplode, "darkStoneExplode", "dark%02d.png", 5, 20},
    {&kEffectLightStoneExplode, "lightStoneExplode", "light%02d.png", 5, 20},
    {&kEffectFireStoneExplode, "fireStoneExplode", "fire%02d.png", 5, 20},
    {&kEffectWaterStoneExplode, "waterStoneExplode", "water%02d.png", 5, 20},
    {&kEffectWoodStoneExplode, "woodStoneExplode", "tree%02d.png", 5, 20},
    {&kEffectHPStoneExplode, "hpStoneExplode", "blood%02d.png", 5, 20},
    {&kEffectPetRoration, "petRotationEffect", "Rotation%02d.png", 10, 20},
    {&kEffectPetLevelUp, "petLevelUpEffect", "up%02d.png", 12, 20},
    {&kEffectPetFlower, "petFlowerEffect", "Flower%02d.png", 13, 20},
    {&kEffectPetGather, "petGatherEffect", "Gather%02d.png", 12, 20},
    {&kEffectSummonLight, "sumonLight", "born%d.png", 6, 20},
    {&kEffectBattleClearFire, "battleclear_fire", "fire%04d.png", 15, 10},
    {&kEffectGacha_scroll, "Gacha_scrollEffect", "Gacha_scroll_%02d.png", 38, 13},
    {&kEffectGacha_Pearl, "Gacha_PearlEffect", "", 0, 0},
    {&kEffecSkillReleseNotify, "SkillReleseNotify", "", 0, 0},
    {&kEffectGacha_goldenPearl, "Gacha_PearlEffect", "goldenPearl_%02d.png", 19, 11},
    {&kEffectGacha_silverPearl, "Gacha_PearlEffect", "silverPearl_%02d.png", 19, 11},
    {&kEffectGacha_bluePearl, "Gacha_PearlEffect", "bluePearl_%02d.png", 19, 11},
    {&kEffectGacha_greenPearl, "Gacha_PearlEffect", "greenPearl_%02d.png", 19, 11},
    {&kEffectGacha_purplePearl, "Gacha_PearlEffect", "purplePearl_%02d.png", 19, 11},
    {&kEffectfightSuccessBG, "fight_successfullyBg", "successfully_%02d.png", 15, 15},
    {&kEffectfightSuccessLabel, "fight_win", "win_%d.png", 9, 15},
    {&kEffectEquipskill, "skillReleaseEquipBg", "fazhen_%02d.png", 17, 15},
    {&kEffectloadingAni, "loadingAni", "fabao_%02d.png", 11, 5},
    {&kEffectbeInJuredEffect, "beInjuredEffect", "beInjuredEffecet%02d.png", 6, 15},
};

// Loading and removing both build the name here, so the cache is asked to drop the same list that
// it was given.
std::string plistOf(const ZyEffectData* data) {
    return ZySafeFormat("%s.plist", data->getSheetBase());
}

}  // namespace

// The strings are held by counted pointers, so they live as long as the entry.
ZyEffectData* ZyEffectData::create(const std::string& sheetBase, const std::string& frameFormat,
                                   int frameCount, float framesPerSecond) {
    auto* data = new ZyEffectData();
    data->m_sheetBase = engine::String::create(sheetBase);
    data->m_frameFormat = engine::String::create(frameFormat);
    data->m_frameCount = frameCount;
    data->m_framesPerSecond = framesPerSecond;
    return engine::finishCreate(data, true);
}

// The dictionary is a raw pointer, so it is retained here and released in the destructor. It is
// filled once and not changed afterwards.
ZyEffectManager::ZyEffectManager() : m_effects(engine::Dictionary::create()) {
    m_effects->retain();
    for (const EffectRow& row : kEffectTable)
        m_effects->setObject(ZyEffectData::create(row.sheet, row.format, row.frames, row.fps),
                             *row.name);
}

ZyEffectManager::~ZyEffectManager() { m_effects->release(); }

// A null name gives null just like an unknown one, which lets the two resource methods ignore both
// without an error.
ZyEffectData* ZyEffectManager::getEffectData(const char* effectName) const {
    return effectName ? m_effects->objectForKeyAs<ZyEffectData>(effectName) : nullptr;
}

// Works for sheet-only effects too, which getAnimation() refuses before it loads anything.
void ZyEffectManager::addAnimationResources(const char* effectName) {
    if (ZyEffectData* data = getEffectData(effectName))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistOf(data));
}

// Works on the whole sheet, not on one effect's frames: removing the golden pearl also takes away
// the frames of the other four colours. Call it when no effect on that sheet is needed any more.
void ZyEffectManager::removeAnimationResources(const char* effectName) {
    ZyEffectData* data = getEffectData(effectName);
    if (!data) return;
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistOf(data));
    // The frame list and its texture sit in two separate caches, so both have to be cleared.
    engine::TextureCache::getInstance()->removeTextureForKey(
        ZySafeFormat("%s.png", data->getSheetBase()));
}

engine::Animate* ZyEffectManager::getAnimation(const char* effectName) {
    // Unlike getEffectData(), a null name counts as a caller's mistake here and is reported.
    if (!ZY_ASSERT(effectName)) return nullptr;
    ZyEffectData* data = getEffectData(effectName);
    // Sheet-only effects have no frames and no speed: no animation rather than a delay of 1/0.
    if (!data || data->getFrameCount() <= 0 || data->getFramesPerSecond() <= 0) return nullptr;
    // Must come before the lookups below, which find frames only in the cache.
    addAnimationResources(effectName);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::Animation* animation = engine::Animation::create();
    // A copy of its own, so the pointer passed in the loop stays valid throughout.
    const std::string format = data->getFrameFormat()->getString();
    for (int i = 1; i <= data->getFrameCount(); ++i) {
        // A missing frame is left out, not replaced: the animation gets shorter and the others
        // keep their speed.
        if (engine::SpriteFrame* frame = cache->spriteFrameByName(ZySafeFormat(format.c_str(), i)))
            animation->addSpriteFrame(frame);
    }
    // Seconds for each frame: 20 a second gives 0.05, so the 15 frames of the fire attack last
    // 0.75 s.
    animation->setDelayPerUnit(1.0f / data->getFramesPerSecond());
    return engine::Animate::create(animation, false);
}

engine::Animate* ZyEffectManager::getAttackEffect(int property) {
    // The position is the element number, so the order is part of the contract, and the range
    // check below must grow with the list.
    static const char* const* const kAttacks[] = {&kEffectWaterAttack, &kEffectFireAttack,
                                                  &kEffectWoodAttack, &kEffectLightAttack,
                                                  &kEffectDarkAttack};
    if (property < 0 || property > 4) return nullptr;
    return getAnimation(*kAttacks[property]);
}

engine::Animate* ZyEffectManager::getStoneBlinkEffect(int stoneType) {
    // Fire comes first here but water in the attack list, so the two numberings cannot be
    // exchanged: water is element 0 but stone 2.
    static const char* const* const kBlinks[] = {&kEffectFireBlink, &kEffectWaterBlink,
                                                 &kEffectWoodBlink, &kEffectLightBlink,
                                                 &kEffectDarkBlink};
    if (stoneType < 1 || stoneType > 5) return nullptr;
    // Stones count from 1 and the list from 0.
    return getAnimation(*kBlinks[stoneType - 1]);
}

// Shares the loader library that ZyLayout builds on first use, so layouts read here know the same
// node types as those read through it elsewhere.
engine::Node* ZyEffectManager::GET_CCBI_Node(const std::string& file) {
    engine::LayoutReader* reader =
        engine::LayoutReader::create(ZyLayout::sharedInstance()->getLoaderLibrary());
    return reader ? reader->read(file) : nullptr;
}
