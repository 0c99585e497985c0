// Every frame animation of the program by name: its sheet, frame names, count and speed.
#pragma once

#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

namespace engine {
class Animate;
class Dictionary;
class Node;
class String;
}  // namespace engine

// The effect names.
extern const char* const kEffectAddBlood;
extern const char* const kEffectLightAttack;
extern const char* const kEffectDarkAttack;
extern const char* const kEffectFireAttack;
extern const char* const kEffectWaterAttack;
extern const char* const kEffectWoodAttack;
extern const char* const kEffectFireBlink;
extern const char* const kEffectWaterBlink;
extern const char* const kEffectWoodBlink;
extern const char* const kEffectLightBlink;
extern const char* const kEffectDarkBlink;
extern const char* const kEffectDarkStoneExplode;
extern const char* const kEffectLightStoneExplode;
extern const char* const kEffectFireStoneExplode;
extern const char* const kEffectWaterStoneExplode;
extern const char* const kEffectWoodStoneExplode;
extern const char* const kEffectHPStoneExplode;
extern const char* const kEffectPetRoration;
extern const char* const kEffectPetLevelUp;
extern const char* const kEffectPetFlower;
extern const char* const kEffectPetGather;
extern const char* const kEffectSummonLight;
extern const char* const kEffectBattleClearFire;
extern const char* const kEffectGacha_scroll;
extern const char* const kEffectGacha_Pearl;
extern const char* const kEffecSkillReleseNotify;
extern const char* const kEffectGacha_goldenPearl;
extern const char* const kEffectGacha_silverPearl;
extern const char* const kEffectGacha_bluePearl;
extern const char* const kEffectGacha_greenPearl;
extern const char* const kEffectGacha_purplePearl;
extern const char* const kEffectfightSuccessBG;
extern const char* const kEffectfightSuccessLabel;
extern const char* const kEffectEquipskill;
extern const char* const kEffectloadingAni;
extern const char* const kEffectbeInJuredEffect;

// One effect: the sheet "<base>.png" with its frame list "<base>.plist", the frame-name format
// (a printf format of the 1-based frame number; empty for a sheet without frames of its own),
// the frame count and the frames per second.
class ZyEffectData : public engine::Object {
public:
    static ZyEffectData* create(const std::string& sheetBase, const std::string& frameFormat,
                                int frameCount, float framesPerSecond);

    engine::String* getSheetBase() const { return m_sheetBase; }
    engine::String* getFrameFormat() const { return m_frameFormat; }
    int getFrameCount() const { return m_frameCount; }
    float getFramesPerSecond() const { return m_framesPerSecond; }

private:
    ZyEffectData() = default;

    engine::RefPtr<engine::String> m_sheetBase;
    engine::RefPtr<engine::String> m_frameFormat;
    int m_frameCount = 0;
    float m_framesPerSecond = 0;
};

class ZyEffectManager : public engine::Object, public ZySingleton<ZyEffectManager> {
public:
    // Null for a name the table lacks.
    ZyEffectData* getEffectData(const char* effectName) const;

    // Loads (unloads) the effect's frame list, and with it its sheet, into (from) the caches.
    void addAnimationResources(const char* effectName);
    void removeAnimationResources(const char* effectName);

    // A new action over frames 1..count at 1 / fps seconds each, after loading the sheet; null
    // for an unknown name, a sheet-only effect (no frames) or when none of its frames is found.
    // A null name fails the internal check.
    engine::Animate* getAnimation(const char* effectName);
    // By element: 0 water, 1 fire, 2 wood, 3 light, 4 dark; null otherwise.
    engine::Animate* getAttackEffect(int property);
    // By stone: 1 fire, 2 water, 3 wood, 4 light, 5 dark; null otherwise.
    engine::Animate* getStoneBlinkEffect(int stoneType);

    // The node tree of a layout file, read with the game's loaders and no owner; null when the
    // file cannot be read.
    static engine::Node* GET_CCBI_Node(const std::string& file);

private:
    friend class engine::Singleton<ZyEffectManager>;
    ZyEffectManager();
    ~ZyEffectManager() override;

    engine::Dictionary* m_effects;
};
