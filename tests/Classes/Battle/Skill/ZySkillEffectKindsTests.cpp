// Every effect kind the factory makes, checked against a table of configurations and answers.
#include <gtest/gtest.h>

#include <json/json.h>

#include <stdlib.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../../JsonFixture.h"
#include "Battle/Skill/ZySkillAttackEffects.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Battle/Skill/ZySkillEnemyEffects.h"
#include "Battle/Skill/ZySkillLeaderEffects.h"
#include "Battle/Skill/ZySkillTeamEffects.h"
#include "engine/test/Rig.h"

namespace {

using testjson::parse;
using Args = std::vector<int>;

// One query of the effect interface. A query with arguments is asked at each of its probes when a
// case names no answers for it; a case names answers as [argument..., answer] rows.
struct Query {
    // Doubles as the key looked up in a case's expected answers. Overloads therefore need names of
    // their own, such as getSkillDamageOf beside getSkillDamage.
    const char* name;
    // Empty for a query without arguments; otherwise each entry must hold as many numbers as the
    // query's lambda reads.
    std::vector<Args> probes;
    // Integers, booleans, enums and floats all come back as a double, so one comparison serves the
    // whole table.
    std::function<double(const ZySkillEffect&, const Args&)> ask;
};

// Lets probes and JSON rows carry plain integers; the value is cast without a range check.
ZyPetProperty element(int value) { return static_cast<ZyPetProperty>(value); }

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<Query>& queries() {
    static const std::vector<Query> table = {
        {"getSkillDamage",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getSkillDamage(); }},
        {"getSkillDamageOf",
         {{1000}, {333}},
         [](const ZySkillEffect& e, const Args& a) { return e.getSkillDamage(a[0]); }},
        {"getSkillRecovery",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getSkillRecovery(); }},
        {"getSkillRecoveryOf",
         {{1000}, {333}},
         [](const ZySkillEffect& e, const Args& a) { return e.getSkillRecovery(a[0]); }},
        {"getAddActionTime",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getAddActionTime(); }},
        {"getStopTime", {}, [](const ZySkillEffect& e, const Args&) { return e.getStopTime(); }},
        {"getSkillAttackProperty",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getSkillAttackProperty(); }},
        {"getSkillAttackProperty2",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getSkillAttackProperty2(); }},
        {"canDefend", {}, [](const ZySkillEffect& e, const Args&) { return e.canDefend(); }},
        {"canProperty", {}, [](const ZySkillEffect& e, const Args&) { return e.canProperty(); }},
        {"handleHurtDamage",
         {{1000}, {7}},
         [](const ZySkillEffect& e, const Args& a) { return e.handleHurtDamage(a[0]); }},
        {"handleHurtDamageAt",
         {{900, 1000, 600}, {600, 1000, 600}, {500, 1000, 600}},
         [](const ZySkillEffect& e, const Args& a) {
             // This is the overload with three arguments. Its probes put the first number above,
             // at and below the third (900, 600 and 500 against 600), so a threshold there shows
             // on both sides.
             return e.handleHurtDamage(a[0], a[1], a[2]);
         }},
        {"handleDefendPoint",
         {{40}},
         [](const ZySkillEffect& e, const Args& a) { return e.handleDefendPoint(a[0]); }},
        {"getPlusOperatinTime",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getPlusOperatinTime(); }},
        {"getOriginalStoneType",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getOriginalStoneType(); }},
        {"getOriginalStoneType2",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getOriginalStoneType2(); }},
        {"getChangetoStoneType",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getChangetoStoneType(); }},
        {"getChangetoStoneType2",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getChangetoStoneType2(); }},
        {"getSkillValue",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getSkillValue(); }},
        {"getSkillValue2",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getSkillValue2(); }},
        {"isEffectAblePacked",
         {{1, 3}, {0, 45}, {2, 32}, {4, 9}},
         [](const ZySkillEffect& e, const Args& a) { return e.isEffectAble(element(a[0]), a[1]); }},
        {"isEffectAblePlain",
         {{1, 3}, {0, 5}, {2, 2}, {4, 9}},
         [](const ZySkillEffect& e, const Args& a) {
             // The conversion to ZyPetType selects the enum overload; the packed query above
             // passes the plain int and so reaches the other one.
             return e.isEffectAble(element(a[0]), ZyPetType(a[1]));
         }},
        {"isHPEffectAble",
         {{1000, 1000}, {1000, 300}, {1000, 800}},
         [](const ZySkillEffect& e, const Args& a) { return e.isHPEffectAble(a[0], a[1]); }},
        {"isHPEffectDamage",
         {{1000, 800}, {1000, 1}},
         [](const ZySkillEffect& e, const Args& a) { return e.isHPEffectDamage(a[0], a[1]); }},
        {"isEffectHP", {}, [](const ZySkillEffect& e, const Args&) { return e.isEffectHP(); }},
        {"isEffectAttack",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.isEffectAttack(); }},
        {"isEffectReturn",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.isEffectReturn(); }},
        {"getComboMulti",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getComboMulti(); }},
        {"getMulti", {}, [](const ZySkillEffect& e, const Args&) { return e.getMulti(); }},
        {"getEffectTime",
         {},
         [](const ZySkillEffect& e, const Args&) { return e.getEffectTime(); }},
    };
    return table;
}

// Answers compare as floats: the reals are single precision, the integers small.
void expectAnswer(double expected, double actual, const std::string& what) {
    // A decimal such as 0.1 differs between double and float. Rounding the expected number to
    // float first gives it the same error as the answer, after which exact equality is fair.
    // Integers survive this unchanged up to 2^24.
    EXPECT_EQ(static_cast<double>(static_cast<float>(expected)), actual) << what;
}

// Gives null for an id the factory cannot make, so callers either assert on the result or use ids
// they know. The id is stored before the configuration is read, the same order as for every effect
// built by hand in these tests.
ZySkillEffect* makeKind(int id, const Json::Value& config) {
    ZySkillEffect* effect = ZySkillEffectFactory::sharedInstance()->createSkillEffect(id);
    if (!effect) return nullptr;
    effect->setFactoryTypeId(id);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(effect->initWithData(config));
    return effect;
}

// Checks `effect` against the case; queries the case does not name must answer as the base does
// for the same configuration.
void checkAnswers(const ZySkillEffect& effect, const ZySkillEffect& base, const Json::Value& expect,
                  const std::string& who) {
    // Every query is asked, named or not. A kind that changes an answer its case does not mention
    // therefore fails against the base.
    for (const Query& q : queries()) {
        // On a const value a missing key reads as null instead of being inserted, and null is what
        // marks a query the case leaves out.
        const Json::Value& named = expect[q.name];
        std::string what = who + " " + q.name;
        if (named.isNull()) {
            // A query without arguments is asked once here, and the probe loop below then runs
            // zero times; for the others it is the reverse.
            if (q.probes.empty()) {
                expectAnswer(q.ask(base, {}), q.ask(effect, {}), what + " (base answer)");
            }
            for (const Args& probe : q.probes) {
                std::string at = what + " at";
                for (int v : probe) at += " " + std::to_string(v);
                expectAnswer(q.ask(base, probe), q.ask(effect, probe), at + " (base answer)");
            }
        } else if (!named.isArray()) {
            // A plain value suits only queries without arguments, since the lambda gets an empty
            // list; one that reads a[0] needs its answers as rows.
            expectAnswer(named.asDouble(), q.ask(effect, {}), what);
        } else {
            // The last element of a row is the answer and those before it are the arguments:
            // [1000, 2000] asks with 1000 and expects 2000.
            for (const Json::Value& row : named) {
                Args args;
                std::string at = what + " at";
                for (unsigned i = 0; i + 1 < row.size(); ++i) {
                    args.push_back(row[i].asInt());
                    at += " " + std::to_string(row[i].asInt());
                }
                expectAnswer(row[row.size() - 1].asDouble(), q.ask(effect, args), at);
            }
        }
    }
}

}  // namespace

TEST(ZySkillEffectKinds, EveryIdAnswersItsTable) {
    engine::test::Rig rig;
    // Held as a copy, so the references taken in the loop point into a value this test owns.
    Json::Value cases = testjson::fixture("Battle/Skill/effectKinds.json")["cases"];
    ASSERT_TRUE(cases.isArray());
    std::set<int> idsSeen;
    for (const Json::Value& c : cases) {
        int id = c["id"].asInt();
        std::string who = c["name"].asString() + " (id " + std::to_string(id) + ")";
        SCOPED_TRACE(who);
        idsSeen.insert(id);
        ZySkillEffect* effect = makeKind(id, c["effect"]);
        // This ends the whole test, the coverage check at the bottom included, because nothing
        // after it could use a null effect.
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getSkillEffectType(), c["type"].asInt());
        // Kinds that keep the base's type name may leave out "label"; the default is the base's
        // own text, trailing space included.
        EXPECT_STREQ(effect->getSkillTypeName(), c.get("label", "root class. ").asCString());
        // A plain base effect with the same id and configuration supplies the answers for queries
        // the case does not name. It is not given the case's base number, so a case that sets one
        // must name each answer that number changes.
        ZySkillEffect* base = ZySkillEffect::create();
        base->setFactoryTypeId(id);
        base->initWithData(c["effect"]);
        if (c.isMember("base")) effect->setBaseNum(c["base"].asInt());
        checkAnswers(*effect, *base, c["expect"], who);
        // A copy keeps the kind and every parameter, the base number included.
        ZySkillEffect* copy = effect->copy();
        EXPECT_EQ(copy->getSkillEffectType(), effect->getSkillEffectType());
        EXPECT_STREQ(copy->getSkillTypeName(), effect->getSkillTypeName());
        // The copy goes through the same table after the base number was set, so a field forgotten
        // in copying shows up as a wrong answer.
        checkAnswers(*copy, *base, c["expect"], who + " copy");
    }
    // The table covers every id the factory makes.
    ZySkillEffectFactory* factory = ZySkillEffectFactory::sharedInstance();
    // Guards against a new kind without a case. The scan stops at 1000, so an id above that would
    // not be noticed here.
    for (int id = 0; id <= 1000; ++id) {
        if (factory->hasCreater(id)) {
            EXPECT_TRUE(idsSeen.count(id)) << "no case for id " << id;
        }
    }
}

TEST(ZySkillEffectKinds, RandomMultipleDrawsOncePerDamageQuery) {
    engine::test::Rig rig;
    struct Case {
        float upper, lower;
        long r;
        int damage;
    };
    // The range starts at "skill_value2" and spans the distance between the two values.
    const Case cases[] = {
        {5, 3, 0, 3000},        {5, 3, 2147483647L, 4999}, {5, 3, 1073741824L, 4000},
        {3, 5, 0, 5000},        {3, 5, 2147483647L, 6999}, {4, 4, 2147483647L, 4000},
        {0, 0, 1073741824L, 0},
    };
    // The draw is passed in, so the arithmetic is checked without the generator. 2147483647 is the
    // largest value lrand48 gives and 1073741824 is half its range: with 5 and 3 the multiple is 3
    // + 2 * 0.5 = 4 at the half, and just under 5 at the top, hence 4999. With 3 and 5 the range
    // starts at 5 and runs up towards 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.upper) + " " + std::to_string(c.lower) + " at " +
                     std::to_string(c.r));
        EXPECT_EQ(ZySkillAttackRandMultiEffect::damageForDraw(1000, c.upper, c.lower, c.r),
                  c.damage);
    }

    ZySkillEffect* e = makeKind(100, parse(R"({"skill_value": 5, "skill_value2": "3"})"));
    e->setBaseNum(1000);
    // The first three draws are recorded and the seed is set again, so the effect meets the same
    // sequence.
    srand48(42);
    long r1 = lrand48(), r2 = lrand48(), r3 = lrand48();
    srand48(42);
    EXPECT_EQ(e->getSkillDamage(), ZySkillAttackRandMultiEffect::damageForDraw(1000, 5, 3, r1));
    EXPECT_EQ(e->getSkillDamage(), ZySkillAttackRandMultiEffect::damageForDraw(1000, 5, 3, r2));
    // Two queries must have used exactly two draws; a query that drew twice or not at all would
    // leave another number next in line.
    EXPECT_EQ(lrand48(), r3);
}

TEST(ZySkillEffectKinds, ResumedEffectsTakeTheirBaseNumberBackFromTheSavedDamage) {
    engine::test::Rig rig;
    struct Case {
        int id;
        const char* config;
        int savedDamage, damage;
    };
    // For 104 the saved damage is divided by the multiplier with truncation: 1000 / 3 gives 333,
    // and 333 * 3 gives 999. For 101 the saved number is taken as the base itself, so 900 becomes
    // 900 * 1.5 = 1350.
    const Case cases[] = {
        {104, R"({"skill_value": 2})", 1200, 1200},
        {104, R"({"skill_value": 3})", 1000, 999},
        // Without a multiplier the saved damage cannot be divided back: the poison stays at 0.
        {104, R"({})", 1200, 0},
        {104, R"({"skill_value": "abc"})", 1200, 0},
        {101, R"({"skill_value": 1.5})", 900, 1350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        ZySkillEffect* e = makeKind(c.id, parse(c.config));
        // Stands in for setBaseNum: the damage asked for next rests on the saved number alone.
        e->restoreBaseNum(c.savedDamage);
        EXPECT_EQ(e->getSkillDamage(), c.damage);
    }
}

TEST(ZySkillEffectKinds, BoardChangesOutsideTheirIdsChangeNothing) {
    engine::test::Rig rig;
    const char* config =
        R"({"skill_affect_profer": 2, "skill_affect_profer2": 3, "skill_value": 4, "skill_value2": 5})";
    // The single change knows ids 110-118 but for 112 and 117; the double change only those two.
    const int ids[][2] = {{117, 110}, {112, 115}, {119, 119}, {-1, -1}};
    // The first id of a pair goes to the single change and the second to the double one. The first
    // two pairs give each kind an id that belongs to the other; the last two belong to neither.
    for (const auto& id : ids) {
        SCOPED_TRACE(std::to_string(id[0]) + " " + std::to_string(id[1]));
        ZySkillEffect* one = ZySkillChangeStoneBoardEffect::create();
        one->setFactoryTypeId(id[0]);
        one->initWithData(parse(config));
        ZySkillEffect* two = ZySkillChangeMultiStoneEffect::create();
        two->setFactoryTypeId(id[1]);
        two->initWithData(parse(config));
        // Both answer -2 although the configuration names stones, so the stones are used only
        // under an id the kind knows.
        for (ZySkillEffect* e : {one, two}) {
            EXPECT_EQ(e->getOriginalStoneType(), -2);
            EXPECT_EQ(e->getChangetoStoneType(), -2);
        }
        // Only the double change is asked for its second pair of stones.
        EXPECT_EQ(two->getOriginalStoneType2(), -2);
        EXPECT_EQ(two->getChangetoStoneType2(), -2);
    }
}

TEST(ZySkillEffectKinds, RecoveryBuffIsDividedBackAtItsEnd) {
    engine::test::Rig rig;
    struct Case {
        const char* value;
        int recovery, during, after;
    };
    const Case cases[] = {
        // The truncations do not always give the old recovery back.
        {"1.5", 1001, 1501, 1000},
        {"2", 1000, 2000, 1000},
        // A multiplier of 0 cannot be divided back: the buff leaves the recovery alone.
        {"0", 1001, 1001, 1001},
        {"none", 1001, 1001, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cast also checks that the factory answers 136 with this very class. The value is
        // sent in quotes, so even the numbers arrive as strings, and "none" behaves like 0.
        auto* e = dynamic_cast<ZySkillAddRecoveryStatusEffect*>(makeKind(
            136,
            parse(std::string(R"({"skill_affect_time": 3, "skill_value": ")") + c.value + "\"}")));
        ASSERT_NE(e, nullptr);
        int during = e->applyToRecovery(c.recovery);
        EXPECT_EQ(during, c.during);
        // The end of the buff gets only the boosted number, not the original. With 1.5 that means
        // 1501 / 1.5 = 1000.67, cut to 1000, one less than at the start.
        EXPECT_EQ(e->revertRecovery(during), c.after);
    }
}

TEST(ZySkillEffectKinds, ComboMultipleGrowsByHalvesUpToTheCap) {
    engine::test::Rig rig;
    struct Case {
        const char* config;
        int combos;
        float multi;
    };
    const char* capped = R"({"skill_value": 3, "skill_value2": 6, "skill_affect_time": 1.5})";
    const char* uncapped = R"({"skill_value": 3, "skill_value2": -1, "skill_affect_time": "1.5"})";
    // In this kind skill_affect_time holds the first multiplier, reached at skill_value combos;
    // each further combo adds 0.5 until skill_value2. So 5 combos give 1.5 + 2 * 0.5 = 2.5, and 8
    // stay at the 3.0 of 6. With -1 as the upper count nothing is added, and 9 combos still give
    // 1.5. Below the first count, or without a configuration, the answer is 0.
    const Case cases[] = {
        {capped, 2, 0.0f},  {capped, 3, 1.5f},   {capped, 5, 2.5f},   {capped, 6, 3.0f},
        {capped, 8, 3.0f},  {uncapped, 2, 0.0f}, {uncapped, 3, 1.5f}, {uncapped, 9, 1.5f},
        {R"({})", 0, 0.0f}, {R"({})", 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " at " + std::to_string(c.combos));
        auto* e = dynamic_cast<ZySkillComboAttackMultiEffect*>(makeKind(218, parse(c.config)));
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->multiplierForCombos(c.combos), c.multi);
    }
}

namespace {

// The first `n` draws of lrand48 after seeding it with `seed`; leaves it seeded again.
std::vector<long> drawsAfterSeed(long seed, int n) {
    srand48(seed);
    std::vector<long> draws;
    for (int i = 0; i < n; ++i) draws.push_back(lrand48());
    // The generator is shared by the whole process. Seeding it again makes the caller's next draw
    // equal draws[0], provided nothing else draws in between.
    srand48(seed);
    return draws;
}

}  // namespace

TEST(ZySkillEffectKinds, ChancesFireOnAtLeastTheDrawAndDrawOnceEach) {
    engine::test::Rig rig;
    const int kDraws = 2000;
    struct Case {
        float chance;
        int atMost;  // fires when the draw mod 100 is at most this
    };
    // A chance of 0 still fires on a draw of 0: once in 100.
    const Case cases[] = {{0.0f, 0},   {30.0f, 30},  {30.9f, 30},
                          {99.0f, 99}, {250.0f, 99}, {-1.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        // One draw more than the loop uses is recorded, so the number that must come next is known
        // too.
        std::vector<long> draws = drawsAfterSeed(7, kDraws + 1);
        int fired = 0, expected = 0;
        for (int i = 0; i < kDraws; ++i) {
            bool fires = ZySkillChanceFires(c.chance);
            EXPECT_EQ(fires, draws[i] % 100 <= c.atMost) << "draw " << i;
            fired += fires;
            expected += draws[i] % 100 <= c.atMost;
        }
        // A call that skipped its draw, for instance at a chance of 250 where the outcome is
        // certain, would leave the generator at another place and fail here.
        EXPECT_EQ(lrand48(), draws[kDraws]);
        EXPECT_EQ(fired, expected);
        // With a 1 in 100 chance, 2000 draws should give about 20 hits; having none would mean the
        // draw of 0 is not counted.
        if (c.atMost == 0) {
            EXPECT_GT(fired, 0);
        }
        if (c.atMost == 99) {
            EXPECT_EQ(fired, kDraws);
        }
    }

    // The random counter fires on a draw mod 100 at or below its chance, one draw a time.
    auto* counter = dynamic_cast<ZySkillCounterRandAttackEffect*>(
        makeKind(212, parse(R"({"skill_value": 2, "skill_value2": 30})")));
    ASSERT_NE(counter, nullptr);
    std::vector<long> draws = drawsAfterSeed(11, kDraws + 1);
    int fired = 0;
    for (int i = 0; i < kDraws; ++i) {
        bool fires = counter->drawsCounter();
        EXPECT_EQ(fires, draws[i] % 100 <= 30) << "draw " << i;
        fired += fires;
    }
    EXPECT_EQ(lrand48(), draws[kDraws]);
    // 31 of 100 values fire, so about 620 of the 2000 are expected; the bounds are 500 and 800.
    EXPECT_GT(fired, kDraws / 4);
    EXPECT_LT(fired, kDraws * 2 / 5);
}

TEST(ZySkillEffectKinds, RageAppliesAtOrBelowItsHpPercentage) {
    engine::test::Rig rig;
    // The threshold comes from skill_value2: 30 percent of the total HP.
    auto* rage = dynamic_cast<ZySkillHPAttackUpEffect*>(makeKind(
        403, parse(R"({"skill_value": 50, "skill_value2": 30, "skill_affect_time": 8000})")));
    ASSERT_NE(rage, nullptr);
    struct Case {
        int cur, total;
        bool applies;
    };
    // 301 of 1000 is 30.1 percent and must not count, so the percentage may not be cut to a whole
    // number before comparing. 300 of 1000 and 3 of 10 sit exactly on the limit and do count. A
    // total of 0 gives false whatever the current HP.
    const Case cases[] = {{310, 1000, false}, {301, 1000, false}, {300, 1000, true}, {3, 10, true},
                          {0, 1000, true},    {0, 0, false},      {5, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(rage->appliesAtHp(c.cur, c.total), c.applies) << c.cur << " of " << c.total;
    }
}

TEST(ZySkillEffectKinds, ChargeKeepsItsStrikesThroughTheTurnCountdown) {
    engine::test::Rig rig;
    ZySkillEffects* enemyEffects = ZySkillEffects::create();
    const char* config = R"({"skill_value": 100, "skill_value2": 5000, "skill_affect_time": %d})";
    // Puts the number of strikes into the text and returns a copy of the parsed effect, so the
    // countdown below also shows that a copy keeps the kind's behaviour.
    auto charge = [&](int turns) {
        std::string text(config);
        text.replace(text.find("%d"), 2, std::to_string(turns));
        return makeKind(402, parse(text))->copy();
    };
    ZySkillEffect* twoStrikes = charge(2);
    ZySkillEffect* noStrikes = charge(0);
    enemyEffects->addSkillEffect(twoStrikes);
    enemyEffects->addSkillEffect(noStrikes);
    // The end of the turn in which it charged: a charge of 0 strikes leaves, the other stays.
    enemyEffects->reduceSkillEffectTime();
    ASSERT_EQ(enemyEffects->count(), 1u);
    // Compared by address: the list holds the very object that was added.
    EXPECT_EQ(enemyEffects->effectAtIndex(0), twoStrikes);
    EXPECT_EQ(twoStrikes->getEffectTime(), 2);
    EXPECT_EQ(static_cast<int>(twoStrikes->getSkillValue2()), 5000);
}
