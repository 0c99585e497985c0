// The resource manager.
#include "Global/Manager/ResourceManager.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Utils/SafeFormat.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

// Turns looks, type and property numbers into image names and display strings, and loads or drops
// the sheets, effects and sounds of a screen. The battle tables below feed both
// loadBattleSceneResource and removeBattleSceneResource, so an entry added to a table is picked up
// by both. The team panels are read by loadTeamCCBI, kept alive by one retain each until the
// destructor, and handed out in turn by nextTeamPanel.
const char* const kZyUnknownPetHead = "petHeadUnkown.png";

namespace {
const char* const kBattleSheets[] = {"skill_TypeIcon", "battle_UI", "auto_battle"};
// Holds the addresses of the effect names, not the names: each name is read only when a loop
// dereferences its entry, so the table does not depend on the names being initialised first.
const char* const* const kBattleEffects[] = {
    &kEffectFireStoneExplode,  &kEffectWaterStoneExplode, &kEffectWoodStoneExplode,
    &kEffectLightStoneExplode, &kEffectDarkStoneExplode,  &kEffectHPStoneExplode,
    &kEffectFireAttack,        &kEffectWaterAttack,       &kEffectWoodAttack,
    &kEffectLightAttack,       &kEffectDarkAttack,        &kEffectFireBlink,
    &kEffectWaterBlink,        &kEffectWoodBlink,         &kEffectLightBlink,
    &kEffectDarkBlink,         &kEffectAddBlood,          &kEffectbeInJuredEffect,
    &kEffecSkillReleseNotify};
const char* const kBattleSounds[] = {"AtkFire.wav",     "AtkWater.wav",   "AtkWood.wav",
                                     "AtkLight.wav",    "AtkDark.wav",    "HPAlert.wav",
                                     "HPDown.wav",      "HPUp.wav",       "Revival.wav",
                                     "StoneSwitch.wav", "StoneReady.wav", "TimeOut.wav"};
const int kComboSounds = 14;

// A sheet "<base>.png" with its frame list "<base>.plist".
void loadSheet(const char* base) {
    engine::TextureCache::getInstance()->addImage(ZySafeFormat("%s.png", base));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        ZySafeFormat("%s.plist", base));
}

// Undoes loadSheet in the opposite order: the frames go first, then the picture they were cut
// from.
void unloadSheet(const char* base) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
        ZySafeFormat("%s.plist", base));
    // Must be the same "%s.png" text that loadSheet hands to addImage; change the two together.
    engine::TextureCache::getInstance()->removeTextureForKey(ZySafeFormat("%s.png", base));
}

// Every battle sound, "Combo1.wav" to "Combo14.wav" and "NumJump.wav" included.
template <class F>
void eachBattleSound(F f) {
    // f receives a std::string in all three steps and runs 12 + 14 + 1 = 27 times.
    for (const char* s : kBattleSounds) f(std::string(s));
    for (int i = 1; i <= kComboSounds; ++i) f(ZySafeFormat("Combo%d.wav", i));
    f(std::string("NumJump.wav"));
}

engine::String* disStr(int id) {
    return engine::String::create(CGameData::sharedInstance()->GetDisStr(id));
}
}  // namespace

ResourceManager::~ResourceManager() {
    // The loop takes each slot by reference, so that setting panel to null clears the array
    // itself.
    for (engine::Node*& panel : m_teamPanels) {
        if (panel) panel->release();
        panel = nullptr;
    }
}

// Finds out whether the picture exists by loading it, so a head that is found is also in the
// texture cache afterwards. Looks 7 tries "petHead/petHead007.png"; a number above 999 simply gets
// more digits.
engine::String* ResourceManager::getPetHeadFile(int looks) {
    const std::string name = ZySafeFormat("petHead/petHead%03d.png", looks);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The previous setting is put back instead of a plain true, so a caller that had already
    // turned the notice off keeps it off.
    const bool notice = files->isMissingFileNotice();
    files->setMissingFileNotice(false);
    const bool found = engine::TextureCache::getInstance()->addImage(name) != nullptr;
    files->setMissingFileNotice(notice);
    return engine::String::create(found ? name : kZyUnknownPetHead);
}

// Goes through getPetHeadFile, so asking also tries to load the head picture.
bool ResourceManager::isPetUnknown(int looks) {
    return getPetHeadFile(looks)->getString() == kZyUnknownPetHead;
}

engine::String* ResourceManager::getPetFile(int looks) {
    return engine::String::create(ZySafeFormat("pet/pet%03d.png", looks));
}

engine::String* ResourceManager::getDungeonFile(int number) {
    return engine::String::create(ZySafeFormat("dungeon%03d.png", number));
}

engine::String* ResourceManager::getPetType(int type) {
    // Type 0 needs its own case: the sum used for 1..9 would give 301, while its string comes
    // after theirs, at 311.
    if (type == 0) return disStr(311);
    if (type >= 1 && type <= 9) return disStr(301 + type);
    return engine::String::create("unKnown");
}

engine::String* ResourceManager::getPetProperty(int property) {
    if (property >= 0 && property <= 4) return disStr(312 + property);
    return engine::String::create("");
}

void ResourceManager::loadTeamCCBI() {
    // A filled first slot stands for the whole set, so later calls return at once.
    if (m_teamPanels[0]) return;
    engine::LayoutReader* reader =
        engine::LayoutReader::create(ZyLayout::sharedInstance()->getLoaderLibrary());
    for (engine::Node*& panel : m_teamPanels) {
        panel = reader->read("pet_attackteam.ccbi", this);
        // The array holds plain pointers; this retain is what keeps a panel alive between screens,
        // and the destructor releases it.
        if (panel) panel->retain();
    }
}

// Hands out the current slot, then moves on: slot 5 is followed by slot 0. The index moves even
// when the slot is null, so a call before loadTeamCCBI shifts which panel comes first later.
engine::Node* ResourceManager::nextTeamPanel() {
    engine::Node* panel = m_teamPanels[m_nextPanel];
    m_nextPanel = (m_nextPanel + 1) % kTeamPanelCount;
    return panel;
}

// Looks a panel up without moving the rotation of nextTeamPanel; an index outside 0..5 gives null.
engine::Node* ResourceManager::getTeamPanel(int index) const {
    return index >= 0 && index < kTeamPanelCount ? m_teamPanels[index] : nullptr;
}

void ResourceManager::loadGloableResource() { loadSheet("zysecondborderUI"); }

void ResourceManager::loadPvEWorldMapSceneResource() {
    loadSheet("main");
    loadSheet("battleclear_reward");
    engine::TextureCache::getInstance()->addImage("pet_main_bg.png");
    engine::TextureCache::getInstance()->addImage("pet_main_border.png");
    loadSheet("zyteam_information");
    loadSheet("ZyLevels");
    loadSheet("homemap");
}

void ResourceManager::loadBattleSceneResource() {
    for (const char* sheet : kBattleSheets) loadSheet(sheet);
    for (const char* const* effect : kBattleEffects)
        ZyEffectManager::sharedInstance()->addAnimationResources(*effect);
    eachBattleSound(
        [](const std::string& s) { ZySoundManager::sharedInstance()->preloadEffect(s); });
}

void ResourceManager::removeBattleSceneResource() {
    // Compared as std::string because == on two char pointers would compare addresses, not text.
    for (const char* sheet : kBattleSheets)
        if (std::string(sheet) != "skill_TypeIcon") unloadSheet(sheet);
    for (const char* const* effect : kBattleEffects)
        ZyEffectManager::sharedInstance()->removeAnimationResources(*effect);
    eachBattleSound(
        [](const std::string& s) { ZySoundManager::sharedInstance()->unloadEffect(s); });
}

void ResourceManager::loadPetsManageSceneResource() { loadSheet("zyteam_information"); }
