// The battle screen's decisions: the opening story, the victory tip, the share targets, the cast
// checks, the release routes, the defence-break pass, the auto switch, the exits and the revive.
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Scene/ZyBattleRules.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "engine/test/Rig.h"

TEST(ZyBattleRules, OpeningStoryTable) {
    struct Row {
        bool storySwitch, hasStage, cleared, resuming, script, plays;
    };
    // The rows fit one rule: a script exists, the battle is not resumed, and either the switch is
    // on, the stage has no record or it is not cleared yet. Each refusal row fails on just one of
    // these parts.
    const Row rows[] = {
        {false, true, true, false, true, false},   // a replay with the switch off
        {true, true, true, false, true, true},     // a replay with the switch on
        {false, true, false, false, true, true},   // the first play
        {false, false, false, false, true, true},  // no stage record
        {true, true, false, true, true, false},    // a resumed battle never
        {true, true, false, false, false, false},  // no script
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZyBattleRules::shouldPlayOpeningStory(r.storySwitch, r.hasStage, r.cleared,
                                                        r.resuming, r.script),
                  r.plays)
            << r.storySwitch << r.hasStage << r.cleared << r.resuming << r.script;
}

TEST(ZyBattleRules, VictoryTipIsSafeAndReachesEveryTip) {
    // With no tips the answer is -1, which is not a valid index, so a caller must test for it
    // before reading a tip.
    EXPECT_EQ(ZyBattleRules::victoryTipIndex(0, 12345), -1);
    EXPECT_EQ(ZyBattleRules::victoryTipIndex(1, 12345), 0);
    bool seen[3] = {};
    // Thirty consecutive draws over three tips must stay within 0 to 2 and hit each index at least
    // once.
    for (long draw = 0; draw < 30; ++draw) {
        const int index = ZyBattleRules::victoryTipIndex(3, draw);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        seen[index] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(ZyBattleRules, ShareTargetsFallBackToTheLastAndJitterStaysInRange) {
    // The fallback carries index 2, which neither entry of the list has, so the check below can
    // tell where the target came from.
    const ZyAttackTarget last{2, engine::Point(10, 20)};
    const std::vector<ZyAttackTarget> two{{0, engine::Point(1, 1)}, {1, engine::Point(2, 2)}};
    EXPECT_EQ(ZyBattleRules::targetsOrLast(two, last).size(), 2u);
    const auto fallback = ZyBattleRules::targetsOrLast({}, last);
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0].index, 2);
    // The draw is taken modulo 50 and shifted down by 25: 0 gives -25, 49 gives 24, and 50 wraps
    // round to -25. The upper end is therefore 24, not 25.
    EXPECT_EQ(ZyBattleRules::subShareJitter(0), -25);
    EXPECT_EQ(ZyBattleRules::subShareJitter(49), 24);
    EXPECT_EQ(ZyBattleRules::subShareJitter(50), -25);
}

TEST(ZyBattleRules, CastChecksByType) {
    // The idle state passes the checks asked of it. The other states are copies with one field
    // changed, so a refusal can be traced to that field; secondStone builds on noStones and adds
    // only the other stone.
    ZyCastState idle;
    idle.currentHP = 500;
    idle.maxHP = 1000;
    idle.hasOriginalStone = true;
    ZyCastState full = idle;
    full.currentHP = 1000;
    ZyCastState oneHP = idle;
    oneHP.currentHP = 1;
    ZyCastState noStones = idle;
    noStones.hasOriginalStone = false;
    ZyCastState secondStone = noStones;
    secondStone.hasOriginalStone2 = true;
    ZyCastState teamHas18 = idle;
    teamHas18.teamEffectTypes = {18};
    ZyCastState enemiesHave8 = idle;
    enemiesHave8.enemyEffectTypes = {8};
    struct Row {
        int type;
        const ZyCastState* state;
        int refusal;
    };
    // Duplicates are looked up on one side only: 18 among the team's effects, 8 among the
    // enemies', which is why 8 is allowed while the team has 18. Types 14 and 16 need missing HP,
    // and 11 needs more than 1 HP. Types 20 and 21 need the first stone; 24 is content with the
    // second, which does not help 20.
    const Row rows[] = {
        {18, &teamHas18, kCastRefusedDuplicate},
        {19, &teamHas18, kCastAllowed},
        {8, &enemiesHave8, kCastRefusedDuplicate},
        {7, &enemiesHave8, kCastAllowed},
        {8, &teamHas18, kCastAllowed},
        {14, &full, kCastRefusedHPFull},
        {16, &full, kCastRefusedHPFull},
        {15, &idle, kCastAllowed},
        {20, &noStones, kCastRefusedNoStone},
        {23, &idle, kCastAllowed},
        {21, &noStones, kCastRefusedNoStone},
        {24, &secondStone, kCastAllowed},
        {20, &secondStone, kCastRefusedNoStone},
        {11, &oneHP, kCastRefusedOneHP},
        {11, &idle, kCastAllowed},
        {2, &full, kCastAllowed},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZyBattleRules::castRefusal(r.type, *r.state), r.refusal) << r.type;

    // For type 4 an index of -1 passes even with an empty list, while a real index must be in the
    // list: 2 is in {0, 2}, 3 is not. Type 5 passes without its index being listed.
    EXPECT_TRUE(ZyBattleRules::fixedDamageHasTarget(4, -1, {}));
    EXPECT_TRUE(ZyBattleRules::fixedDamageHasTarget(4, 2, {0, 2}));
    EXPECT_FALSE(ZyBattleRules::fixedDamageHasTarget(4, 3, {0, 2}));
    EXPECT_TRUE(ZyBattleRules::fixedDamageHasTarget(5, 3, {}));
}

TEST(ZyBattleRules, ReleaseBaseRouteAndPause) {
    const std::pair<int, ZyBaseNumberKind> bases[] = {
        {1, kBaseAttack}, {2, kBaseAttack},    {3, kBaseAttack}, {9, kBaseAttack}, {5, kBaseHP},
        {6, kBaseHPBand}, {14, kBaseRecovery}, {4, kBaseNone},   {15, kBaseNone}};
    for (const auto& b : bases) EXPECT_EQ(ZyBattleRules::baseNumberKind(b.first), b.second);

    // A heal with turns lasts (and heals nothing now); without turns it acts once.
    EXPECT_EQ(ZyBattleRules::releaseRoute(14, 2), kReleaseLasting);
    // Turns decide the route for 14 but not for every type: 1 with 3 turns still acts on its owner
    // and then hits, 8 with 2 turns hits, and 12 and 29 do nothing despite their 2 turns.
    EXPECT_EQ(ZyBattleRules::releaseRoute(14, 0), kReleaseOnce);
    EXPECT_EQ(ZyBattleRules::releaseRoute(27, 1), kReleaseLasting);
    EXPECT_EQ(ZyBattleRules::releaseRoute(1, 3), kReleaseSelfThenHit);
    EXPECT_EQ(ZyBattleRules::releaseRoute(11, 0), kReleaseSelfThenHit);
    EXPECT_EQ(ZyBattleRules::releaseRoute(8, 2), kReleaseHit);
    EXPECT_EQ(ZyBattleRules::releaseRoute(12, 2), kReleaseNothing);
    EXPECT_EQ(ZyBattleRules::releaseRoute(29, 2), kReleaseNothing);
    EXPECT_FLOAT_EQ(ZyBattleRules::pauseAfterRelease(22), 0);
    EXPECT_FLOAT_EQ(ZyBattleRules::pauseAfterRelease(20), 0.5f);

    // Faces count from 1 and skills from 0, so the index is the face less one.
    EXPECT_EQ(ZyBattleRules::skillIndexForFace(1), 0);
    EXPECT_EQ(ZyBattleRules::skillIndexForFace(2), 1);
    // The column runs downwards from -110; slot 2 lies 60 lower, which makes 30 a slot.
    EXPECT_EQ(ZyBattleRules::iconSlotY(0), -110);
    EXPECT_EQ(ZyBattleRules::iconSlotY(2), -170);
}

TEST(ZyBattleRules, AddedRecoveryGoesBackAndNeverDividesByZero) {
    // Both ways truncate: 1001 * 1.5 = 1501.5 becomes 1501, and 1501 / 1.5 = 1000.67 becomes 1000.
    // One point is lost on the round trip, and the test pins that.
    const int boosted = ZyBattleRules::boostedRecovery(1001, 1.5f);
    EXPECT_EQ(boosted, 1501);
    EXPECT_EQ(ZyBattleRules::restoredRecovery(boosted, 1.5f), 1000);
    // A multiplier of 0 leaves the recovery as it was in both directions, and a negative one does
    // so on the way back. Boosting by 0 must not give 0, since that could not be divided back.
    EXPECT_EQ(ZyBattleRules::boostedRecovery(1001, 0), 1001);
    EXPECT_EQ(ZyBattleRules::restoredRecovery(1001, 0), 1001);
    EXPECT_EQ(ZyBattleRules::restoredRecovery(1001, -2), 1001);
    // A server's outsized multiplier saturates instead of overflowing.
    EXPECT_EQ(ZyBattleRules::boostedRecovery(1000000, 1e6f), INT_MAX);
    // Dividing by a tiny multiplier overflows just as multiplying by a huge one does: 1000000 /
    // 0.000001 is about 10^12, far beyond an int.
    EXPECT_EQ(ZyBattleRules::restoredRecovery(1000000, 1e-6f), INT_MAX);
}

TEST(ZyBattleRules, DefenceBreakPassTable) {
    engine::test::Rig rig;
    auto effect = [](int turns) {
        ZySkillEffect* e = ZySkillEffect::create();
        e->setEffectTime(turns);
        return e;
    };
    // One object serves all rows, so its address tells whether a pass kept the pending break or
    // put another in its place.
    ZySkillEffect* old = effect(3);
    struct Row {
        std::vector<int> turns;  // the alive enemies' breaks, in order
        bool pendingHeld;
        size_t pendingAfter;
        bool keepsOld;
    };
    // Breaks with more than 1 turn left replace a held one, and {3, 2} leaves both. With nothing
    // held, a break of 2 adds nothing. A break on its last turn clears the held one, and order
    // matters: {1, 2} ends empty while {2, 1, 2} ends with one. A break of 0 turns leaves the old
    // one in place.
    const Row rows[] = {
        {{1}, true, 0, false},    {{1}, false, 0, false},      {{2}, true, 1, false},
        {{2}, false, 0, false},   {{0}, true, 1, true},        {{-1}, false, 0, false},
        {{3, 2}, true, 2, false}, {{2, 1, 2}, true, 1, false}, {{1, 2}, true, 0, false},
    };
    for (const Row& r : rows) {
        // The list is rebuilt for each row because the pass changes it in place.
        std::vector<engine::RefPtr<ZySkillEffect>> pending;
        if (r.pendingHeld) pending.emplace_back(old);
        std::vector<ZySkillEffect*> breaks;
        for (int t : r.turns) breaks.push_back(effect(t));
        ZyBattleRules::passRuinDefend(pending, breaks);
        EXPECT_EQ(pending.size(), r.pendingAfter) << r.turns.size() << " held " << r.pendingHeld;
        // The emptiness test must come first, as front() on an empty vector is undefined. An
        // emptied list and a replaced break both count as not keeping the old one.
        const bool hasOld = !pending.empty() && pending.front().get() == old;
        EXPECT_EQ(hasOld, r.keepsOld);
    }
}

TEST(ZyBattleRules, AutoSwitchExitsAndReviveRoutes) {
    // The first flag must be set and the second clear. The third then blocks the switch unless the
    // fourth is set too.
    EXPECT_TRUE(ZyBattleRules::canSwitchAuto(true, false, false, false));
    EXPECT_TRUE(ZyBattleRules::canSwitchAuto(true, false, true, true));
    EXPECT_FALSE(ZyBattleRules::canSwitchAuto(true, false, true, false));
    EXPECT_FALSE(ZyBattleRules::canSwitchAuto(true, true, false, false));
    EXPECT_FALSE(ZyBattleRules::canSwitchAuto(false, false, false, false));

    // The activity exit needs both the flag and a nonzero number; either one alone leads to the
    // world map.
    EXPECT_EQ(ZyBattleRules::exitFor(true, 1), kBattleExitActivity);
    EXPECT_EQ(ZyBattleRules::exitFor(true, 0), kBattleExitWorldMap);
    EXPECT_EQ(ZyBattleRules::exitFor(false, 1), kBattleExitWorldMap);

    // Exactly the price is enough, so 6 of 6 goes to the request and 5 of 6 to the shop. A true
    // first argument revives at once, even with 0 in hand.
    EXPECT_EQ(ZyBattleRules::reviveRoute(false, 6, 6), kReviveByRequest);
    EXPECT_EQ(ZyBattleRules::reviveRoute(false, 5, 6), kReviveInShop);
    EXPECT_EQ(ZyBattleRules::reviveRoute(true, 0, 6), kReviveNow);
}
