// The battle screen's decisions.
#include "Battle/Scene/ZyBattleRules.h"

#include <algorithm>

#include "Global/Utils/ZyNumbers.h"

// Turns plain facts about a battle into decisions: a flag, an index, a route, a display string's
// number or a list of scripts. Nothing is remembered between calls, and passRuinDefend alone
// changes an argument, the caller's pending list. The tutorial pair fits together: each step that
// tutorialVictoryStep can return has its own case in tutorialScripts.
bool ZyBattleRules::shouldPlayOpeningStory(bool storySwitch, bool hasStage, bool stageCleared,
                                           bool resuming, bool hasScript) {
    if (!storySwitch && hasStage && stageCleared) return false;
    if (resuming) return false;
    return hasScript;
}

int ZyBattleRules::victoryTipIndex(int count, long draw) {
    if (count <= 0) return -1;
    // The remainder takes the sign of the dividend, so a negative draw would give a negative
    // index: -7 % 3 is -1, while 7 % 3 is 1.
    if (draw < 0) draw = -draw;
    return static_cast<int>(draw % count);
}

std::vector<ZyAttackTarget> ZyBattleRules::targetsOrLast(const std::vector<ZyAttackTarget>& list,
                                                         const ZyAttackTarget& last) {
    if (!list.empty()) return list;
    return {last};
}

int ZyBattleRules::castRefusal(int type, const ZyCastState& state) {
    switch (type) {
    case 17:
    case 18:
    case 19:
    case 26:
    case 27: return state.teamEffectTypes.count(type) ? kCastRefusedDuplicate : kCastAllowed;
    case 7:
    case 8: return state.enemyEffectTypes.count(type) ? kCastRefusedDuplicate : kCastAllowed;
    case 14:
    case 15:
    // The comparison also refuses when both numbers are 0, as in a ZyCastState left at its
    // defaults.
    case 16: return state.currentHP >= state.maxHP ? kCastRefusedHPFull : kCastAllowed;
    case 20:
    case 23: return state.hasOriginalStone ? kCastAllowed : kCastRefusedNoStone;
    case 21:
    case 24:
        return state.hasOriginalStone || state.hasOriginalStone2 ? kCastAllowed
                                                                 : kCastRefusedNoStone;
    case 11: return state.currentHP == 1 ? kCastRefusedOneHP : kCastAllowed;
    default: return kCastAllowed;
    }
}

bool ZyBattleRules::fixedDamageHasTarget(int type, int element,
                                         const std::vector<int>& aliveElements) {
    // Other effect types and element -1 pass without a look at the list, so an empty list refuses
    // only a fixed-damage effect that names an element.
    if (type != kFixedDamageType || element == -1) return true;
    return std::find(aliveElements.begin(), aliveElements.end(), element) != aliveElements.end();
}

ZyBaseNumberKind ZyBattleRules::baseNumberKind(int type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 9: return kBaseAttack;
    case 5: return kBaseHP;
    case 6: return kBaseHPBand;
    case 14: return kBaseRecovery;
    default: return kBaseNone;
    }
}

ZyReleaseRoute ZyBattleRules::releaseRoute(int type, int remainingTurns) {
    // The ranges do not overlap, so the order of the tests is free. Types 12 and 13, and those
    // below 1 or above 27, fall through to kReleaseNothing.
    if (type >= 14 && type <= 27) return remainingTurns > 0 ? kReleaseLasting : kReleaseOnce;
    if (type == 1 || type == 11) return kReleaseSelfThenHit;
    if (type >= 2 && type <= 10) return kReleaseHit;
    return kReleaseNothing;
}

int ZyBattleRules::boostedRecovery(int recovery, float value) {
    // Written as a negated test so that a NaN value also returns the recovery unchanged; value <=
    // 0 would let it through.
    if (!(value > 0)) return recovery;
    return ZyTruncateToInt(static_cast<float>(recovery) * value);
}

int ZyBattleRules::restoredRecovery(int recovery, float value) {
    if (!(value > 0)) return recovery;
    // The round trip can lose a little to truncation: 7 boosted by 1.5 is 10.5, kept as 10, and 10
    // / 1.5 comes back as 6.
    return ZyTruncateToInt(static_cast<float>(recovery) / value);
}

// With A pending and breaks of 3, 1 and 2 turns, the first replaces A, the second empties the list
// and the third still joins, because the renewal has already happened. Had the list started empty,
// none would join. The breaks are raw pointers, so the caller must keep them alive even when
// clear() drops the list's references.
void ZyBattleRules::passRuinDefend(std::vector<engine::RefPtr<ZySkillEffect>>& pending,
                                   const std::vector<ZySkillEffect*>& enemyBreaks) {
    bool renewed = false;
    for (ZySkillEffect* effect : enemyBreaks) {
        if (!effect) continue;
        const int turns = effect->getEffectTime();
        if (turns == 1) {
            pending.clear();
        } else if (turns >= 2) {
            if (!pending.empty()) {
                if (!renewed) {
                    pending.clear();
                    renewed = true;
                }
                pending.emplace_back(effect);
            } else if (renewed) {
                pending.emplace_back(effect);
            }
        }
    }
}

bool ZyBattleRules::canSwitchAuto(bool hasController, bool turnInProgress, bool hasBanner,
                                  bool fightBegun) {
    // A missing banner counts as a fight that has begun.
    return hasController && !turnInProgress && (!hasBanner || fightBegun);
}

ZyBattleExit ZyBattleRules::exitFor(bool hasStage, int stageKind) {
    return hasStage && stageKind == 1 ? kBattleExitActivity : kBattleExitWorldMap;
}

ZyReviveRoute ZyBattleRules::reviveRoute(bool tutorial, int stones, int price) {
    if (tutorial) return kReviveNow;
    return stones < price ? kReviveInShop : kReviveByRequest;
}

std::vector<const char*> ZyBattleRules::tutorialScripts(int step) {
    switch (step) {
    // 206 also lies in the 100 to 301 range below, so the exact cases must be tested before the
    // ranges.
    case 206: return {"plot/tutorial02o.xml", "plot/tutorial01s.xml"};
    case 506: return {"plot/tutorial03s.xml"};
    case 510: return {"plot/tutorial03o2.xml"};
    case 512: return {"plot/tutorial03o1.xml"};
    case 307: return {"plot/tutorial01o.xml"};
    case 514: return {"plot/tutorial02o.xml"};
    case 813: return {"plot/tutorial03o.xml"};
    default: break;
    }
    if (step >= 100 && step <= 301) return {"plot/tutorial01s.xml"};
    if (step >= 500 && step <= 505) return {"plot/tutorial02s.xml"};
    if (step >= 800 && step <= 808) return {"plot/tutorial03s.xml"};
    return {};
}

int ZyBattleRules::tutorialVictoryStep(int step, bool fromBanner) {
    if (fromBanner) return 512;
    if (step < 500) return 307;
    return step < 800 ? 514 : 813;
}
