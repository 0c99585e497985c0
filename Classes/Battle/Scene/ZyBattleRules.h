// The battle screen's decisions as plain functions over the battle's models, so that the screen,
// the team controller and their tests share one form of each.
#pragma once

#include <set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include "Battle/Skill/ZySkillEffect.h"
class ZyPetModel;

// Display strings of the cast checks and the screen's own refusal.
enum ZyCastRefusal : int {
    kCastAllowed = 0,
    kCastRefusedDuplicate = 358,
    kCastRefusedHPFull = 359,
    kCastRefusedNoStone = 360,
    kCastRefusedOneHP = 442,
    kCastRefusedNoElementTarget = 487,
};

// What the team-side cast check looks at.
struct ZyCastState {
    std::set<int> teamEffectTypes;
    std::set<int> enemyEffectTypes;
    int currentHP = 0;
    int maxHP = 0;
    bool hasOriginalStone = false;   // a stone of getOriginalStoneType on the board
    bool hasOriginalStone2 = false;  // a stone of getOriginalStoneType2 on the board
};

// The number an effect's base takes at release.
enum ZyBaseNumberKind : int {
    kBaseNone = 0,
    kBaseAttack,    // the caster's total attack
    kBaseHP,        // the caster's HP
    kBaseHPBand,    // isHPEffectDamage over the team's HP
    kBaseRecovery,  // the caster's recovery
};

// Where a release goes after the cut-in.
enum ZyReleaseRoute : int {
    kReleaseNothing = 0,
    kReleaseLasting,      // joins the team effects with its icon
    kReleaseOnce,         // acts on the team or the board once
    kReleaseHit,          // hits the enemies
    kReleaseSelfThenHit,  // acts on the team, then hits the enemies
};

// How the player leaves a battle without a victory.
enum ZyBattleExit : int {
    kBattleExitWorldMap = 0,
    kBattleExitActivity = 1,
};

// What the revive offer's confirm does.
enum ZyReviveRoute : int {
    kReviveNow = 0,    // the tutorial: no request and no stones
    kReviveByRequest,  // "user.buyBack"
    kReviveInShop,     // the stone shop first
};

// One enemy hit by a team attack: its index on the floor and its point on screen.
struct ZyAttackTarget {
    int index = 0;
    engine::Point point;
};

class ZyBattleRules {
public:
    static constexpr int kRuinDefendType = 8;
    static constexpr int kFixedDamageType = 4;
    static constexpr int kAddRecoveryType = 18;
    static constexpr int kTimeStopType = 22;
    static constexpr int kIconTop = -80;
    static constexpr int kIconStep = 30;
    static constexpr float kSkillPause = 0.5f;

    // Whether the opening story plays (outside the tutorial).
    static bool shouldPlayOpeningStory(bool storySwitch, bool hasStage, bool stageCleared,
                                       bool resuming, bool hasScript);
    // The victory tip among `count` tips for a draw of lrand48; -1 without tips. Every tip can
    // be chosen, and one or none never divides by zero.
    static int victoryTipIndex(int count, long draw);
    // The sub share's shift, −25..24, when the main share also flew.
    static int subShareJitter(long draw) { return static_cast<int>(draw % 50) - 25; }
    // The targets of a share: the list, or the last target when the list is empty.
    static std::vector<ZyAttackTarget> targetsOrLast(const std::vector<ZyAttackTarget>& list,
                                                     const ZyAttackTarget& last);

    // The team side's check, by effect type: kCastAllowed or the refusal's display string.
    static int castRefusal(int type, const ZyCastState& state);
    // The screen's own check after it: a fixed-damage effect with an element needs an alive
    // enemy of that element.
    static bool fixedDamageHasTarget(int type, int element, const std::vector<int>& aliveElements);
    static ZyBaseNumberKind baseNumberKind(int type);
    static ZyReleaseRoute releaseRoute(int type, int remainingTurns);
    // The pause before finishAttackSkill: none after a time stop.
    static float pauseAfterRelease(int type) { return type == kTimeStopType ? 0 : kSkillPause; }
    // The skill a tap on face 1 (the unit) or 2 (its equipment) chooses.
    static int skillIndexForFace(int face) { return face - 1; }
    // The design y of the icon of the n-th lasting effect (0 first).
    static int iconSlotY(int n) { return kIconTop - kIconStep * (n + 1); }
    // The recovery under an added-recovery effect and back at its end; a value of 0 or less
    // leaves the recovery as it is both ways, so the end never divides by zero.
    static int boostedRecovery(int recovery, float value);
    static int restoredRecovery(int recovery, float value);

    // The pass over the alive enemies' defence breaks at the end of the team's attacks, when
    // enemies remain: each enemy's effect turns in order; 1 empties the list; 2 or more renew
    // it (emptied once in the pass) when it held effects, and join it only after that renewal.
    static void passRuinDefend(std::vector<engine::RefPtr<ZySkillEffect>>& pending,
                               const std::vector<ZySkillEffect*>& enemyBreaks);

    // The auto switch answers only between turns and once the floor's fight has begun.
    static bool canSwitchAuto(bool hasController, bool turnInProgress, bool hasBanner,
                              bool fightBegun);
    static ZyBattleExit exitFor(bool hasStage, int stageKind);
    static ZyReviveRoute reviveRoute(bool tutorial, int stones, int price);
    // The story scripts of a tutorial step in the order they are tried; empty for none.
    static std::vector<const char*> tutorialScripts(int step);
    // The step a tutorial victory sets: 512 from the banner, else 307, 514 or 813 by the stage.
    static int tutorialVictoryStep(int step, bool fromBanner);
};
