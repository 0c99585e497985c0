// Skill records, the effect base, the active-effect list and the effect factory.
#include <gtest/gtest.h>

#include <json/json.h>

#include <fstream>
#include <map>
#include <string>

#include "../../JsonFixture.h"
#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillAttackEffects.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "Battle/Skill/ZySkillEnemyEffects.h"
#include "Battle/Skill/ZySkillTeamEffects.h"
#include "engine/base/Log.h"
#include "engine/test/Rig.h"

namespace {

using testjson::parse;

// Takes a bare file name and adds the skill folder. The inner call must stay qualified, since an
// unqualified one would find this function instead of the shared loader.
Json::Value fixture(const char* name) {
    return testjson::fixture(std::string("Battle/Skill/") + name);
}

// Builds the base kind directly, without the factory, so no factory type id is set. The load is
// checked with EXPECT because gtest's ASSERT macros can't be used in a function that returns a
// value.
ZySkillEffect* effectFrom(const std::string& config) {
    ZySkillEffect* effect = ZySkillEffect::create();
    EXPECT_TRUE(effect->initWithData(parse(config)));
    return effect;
}

// An effect of the kind of factory id `id` with a given number of turns.
ZySkillEffect* timedEffect(int id, int turns) {
    // The result is used without a null check, so pass an id the factory knows; an unregistered
    // one gives null.
    ZySkillEffect* effect = ZySkillEffectFactory::sharedInstance()->createSkillEffect(id);
    // The id goes in before the data because a kind's loader may read it while it loads.
    effect->setFactoryTypeId(id);
    // The turn count is the one key given; the base reads other missing keys as 0.
    effect->initWithData(parse("{\"skill_affect_time\": " + std::to_string(turns) + "}"));
    return effect;
}

// Keeps removed effects in the order they were reported. The pointers are stored without a retain,
// so use them to compare identity and don't call through them.
struct RecordingObserver : ZySkillEffectsObserver {
    std::vector<ZySkillEffect*> removed;
    void removeSkillEffectNotify(ZySkillEffect* effect) override { removed.push_back(effect); }
};

}  // namespace

TEST(ZySkill, ReadsNumbersOrNumericTextsAndWritesThemBack) {
    engine::test::Rig rig;
    Json::Value skills = fixture("skills.json");
    struct Case {
        const char* name;
        int id, level, levelMax, downTime, type;
        const char* skillName;  // null: no text object
        const char* tags;
    };
    const Case cases[] = {
        {"numbers", 3101, 3, 10, 8, 100, "Flame Burst", "Deals fire damage"},
        {"texts", 3102, 2, 5, 12, 108, "Tide", ""},
        {"mistyped", 0, 0, 0, 4, 126, nullptr, ""},
    };
    // Each record is checked twice, as first loaded and after being saved and loaded again, so a
    // key that is read but not written back shows up as a failure on the second pass.
    for (const Case& c : cases) {
        ZySkill* skill = ZySkill::createWithData(skills[c.name]);
        ASSERT_NE(skill, nullptr);
        Json::Value saved;
        ASSERT_TRUE(skill->saveData(saved));
        ZySkill* again = ZySkill::createWithData(saved);
        for (ZySkill* s : {skill, again}) {
            SCOPED_TRACE(std::string(c.name) + (s == again ? " after a round trip" : ""));
            EXPECT_EQ(s->getSkillId(), c.id);
            EXPECT_EQ(s->getSkillLevel(), c.level);
            EXPECT_EQ(s->getSkillLevelMax(), c.levelMax);
            EXPECT_EQ(s->getSkillDownTime(), c.downTime);
            // The running cool-down starts at the full cool-down on loading, 8 for the first
            // record.
            EXPECT_EQ(s->getCurDownTime(), c.downTime);
            EXPECT_EQ(s->getSkillType(), c.type);
            // Missing tags and empty tags count as the same here: a null text object is compared
            // as "".
            EXPECT_EQ(s->getShortTags() ? s->getShortTags()->getString() : "", c.tags);
            // The effect node is kept as it came, so it must equal the fixture's own node even
            // after the round trip.
            EXPECT_EQ(s->getEffectConfig(), skills[c.name]["effect"]);
        }
        if (c.skillName) {
            ASSERT_NE(skill->getSkillName(), nullptr);
            EXPECT_EQ(skill->getSkillName()->getString(), c.skillName);
        } else {
            EXPECT_EQ(skill->getSkillName(), nullptr);
        }
        EXPECT_TRUE(saved["skill_id"].isUInt());
        EXPECT_TRUE(saved["skill_level_max"].isInt());
    }
    // A malformed negative id reads back as itself.
    Json::Value saved;
    // Of the text "-2}3" the leading number counts and the rest is dropped, giving -2. The sign
    // must then survive the save and the second load.
    ASSERT_TRUE(
        ZySkill::createWithData(testjson::parse(R"({"skill_id": "-2}3"})"))->saveData(saved));
    EXPECT_EQ(ZySkill::createWithData(saved)->getSkillId(), -2);
    ZySkill* fresh = ZySkill::create();
    // A skill that was created but not loaded has type -1, so it can't be mistaken for one whose
    // type was read as 0.
    EXPECT_EQ(fresh->getSkillType(), -1);
    // Data that is not an object still yields a skill, with id 0, and not a null pointer.
    EXPECT_EQ(ZySkill::createWithData(Json::Value("not an object"))->getSkillId(), 0);
}

TEST(ZySkillEffect, BaseKeysTable) {
    engine::test::Rig rig;
    struct Case {
        const char* config;
        int property, property2, rawType, type1, type2;
        bool allTargets, ignoreElement, ignoreDefence;
        int turns;
    };
    // Positive elements are stored one lower: 3 becomes 2 and "5" becomes 4, while 0 and -1 stay,
    // so 0 and 1 both end as 0. A pet type of 23 splits into 2 and 3, but 10 stays whole, and a
    // single type leaves the second at -1. Goal 5 means all targets without defence, 2 ignores the
    // element, and 6 does both all targets and ignoring the element.
    const Case cases[] = {
        {R"({"skill_affect_profer": 3, "skill_affect_profer2": "5"})", 2, 4, 0, 0, -1, false, false,
         false, 0},
        {R"({"skill_affect_profer": 0, "skill_affect_profer2": 1})", 0, 0, 0, 0, -1, false, false,
         false, 0},
        {R"({"skill_affect_profer": -1, "skill_affect_profer2": "-1"})", -1, -1, 0, 0, -1, false,
         false, false, 0},
        {R"({"skill_affect_type": 7})", 0, 0, 7, 7, -1, false, false, false, 0},
        {R"({"skill_affect_type": "10"})", 0, 0, 10, 10, -1, false, false, false, 0},
        {R"({"skill_affect_type": 23})", 0, 0, 23, 2, 3, false, false, false, 0},
        {R"({"skill_affect_goal": 5})", 0, 0, 0, 0, -1, true, false, true, 0},
        {R"({"skill_affect_goal": 2})", 0, 0, 0, 0, -1, false, true, false, 0},
        {R"({"skill_affect_goal": "6", "skill_affect_time": "3"})", 0, 0, 0, 0, -1, true, true,
         false, 3},
        // Missing keys read as 0: element water, not "none".
        {R"({})", 0, 0, 0, 0, -1, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        ZySkillEffect* e = effectFrom(c.config);
        EXPECT_EQ(e->getSkillAttackProperty(), c.property);
        EXPECT_EQ(e->getSkillAttackProperty2(), c.property2);
        EXPECT_EQ(e->getSkillAttackpetType(), c.rawType);
        EXPECT_EQ(e->getAffectPetType(), c.type1);
        EXPECT_EQ(e->getAffectPetType2(), c.type2);
        EXPECT_EQ(e->isAllTargets(), c.allTargets);
        // The two getters run in opposite senses: canProperty is true when the element is ignored,
        // canDefend is false when defence is ignored.
        EXPECT_EQ(e->canProperty(), c.ignoreElement);
        EXPECT_EQ(e->canDefend(), !c.ignoreDefence);
        EXPECT_EQ(e->getEffectTime(), c.turns);
        EXPECT_EQ(e->getConfig(), parse(c.config));
    }
    // Before loading, the element is -2 and the raw type -1, which differs from the 0 that a
    // loaded effect gives for missing keys.
    ZySkillEffect* unloaded = ZySkillEffect::create();
    EXPECT_EQ(unloaded->getSkillAttackProperty(), -2);
    EXPECT_EQ(unloaded->getSkillAttackpetType(), -1);
}

TEST(ZySkillEffect, BaseAnswersAreNeutral) {
    engine::test::Rig rig;
    // The value of 300 is there to show that the base does not use it: getSkillValue still answers
    // 0.
    ZySkillEffect* e = effectFrom(R"({"skill_affect_profer": 2, "skill_value": 300})");
    EXPECT_EQ(e->getSkillEffectType(), -1);
    EXPECT_STREQ(e->getSkillTypeName(), "root class. ");
    // A base number is set so that the zero damage below comes from the base kind's answer and not
    // from a missing input.
    e->setBaseNum(1000);
    EXPECT_EQ(e->getSkillDamage(), 0);
    EXPECT_EQ(e->getSkillDamage(500), 0);
    EXPECT_EQ(e->getSkillRecovery(500), 0);
    // Damage and defence pass through unchanged, whereas damage dealt and recovery are 0 and the
    // multipliers are 1, so a kind need override just what it alters.
    EXPECT_EQ(e->handleHurtDamage(700), 700);
    EXPECT_EQ(e->handleHurtDamage(700, 1000, 100), 700);
    EXPECT_EQ(e->handleDefendPoint(33), 33);
    EXPECT_EQ(e->getChangetoStoneType(), 0);
    EXPECT_FLOAT_EQ(e->getSkillValue(), 0.0f);
    EXPECT_FLOAT_EQ(e->getPlusOperatinTime(), 0.0f);
    EXPECT_FLOAT_EQ(e->getComboMulti(), 1.0f);
    EXPECT_FLOAT_EQ(e->getMulti(), 1.0f);
    // The cast picks the overload taking a ZyPetType; the plain 2 on the next check picks the one
    // taking an int.
    EXPECT_FALSE(e->isEffectAble(kPetPropertyFire, ZyPetType(2)));
    EXPECT_FALSE(e->isEffectAble(kPetPropertyFire, 2));
    EXPECT_FALSE(e->isHPEffectAble(100, 10));
}

namespace {
// A limited kind answering with the two filters, as the element- and type-limited kinds do.
struct FilteredEffect : ZySkillEffect {
    // Both overloads are overridden together. With just one, C++ name hiding would make the other
    // unreachable through a FilteredEffect pointer, which the test below uses.
    bool isEffectAble(ZyPetProperty p, int packed) const override {
        return matchesPackedFilter(p, packed);
    }
    bool isEffectAble(ZyPetProperty p, ZyPetType t) const override {
        return matchesPlainFilter(p, t);
    }
};
}  // namespace

TEST(ZySkillEffect, PackedAndPlainFilters) {
    engine::test::Rig rig;
    struct Case {
        const char* config;
        ZyPetProperty property;
        int petType;
        bool packed, plain;
    };
    // Water and none, pet types 2 and 3.
    const char* waterTypes23 =
        R"({"skill_affect_profer": 1, "skill_affect_profer2": -1, "skill_affect_type": 23})";
    // With -2 the element filter accepts anything: dark with pet type 9 passes although the type
    // filter is 5.
    const char* everyElement = R"({"skill_affect_profer": -2, "skill_affect_type": 5})";
    const char* everyType =
        R"({"skill_affect_profer": 2, "skill_affect_profer2": 3, "skill_affect_type": -2})";
    // A matching element or a matching type is enough, so water passes even with type 45. The
    // packed filter takes the digits apart: 32 holds 3 and 2 and matches the types 2 and 3. The
    // plain filter compares the number as one type, so 32 fails there while 2 and 3 pass.
    const Case cases[] = {
        {waterTypes23, kPetPropertyFire, 32, true, false},
        {waterTypes23, kPetPropertyFire, 45, false, false},
        {waterTypes23, kPetPropertyFire, 3, true, true},
        {waterTypes23, kPetPropertyFire, 2, true, true},
        {waterTypes23, kPetPropertyFire, 7, false, false},
        {waterTypes23, kPetPropertyWater, 45, true, true},
        {waterTypes23, kPetPropertyNone, 45, true, true},
        {everyElement, kPetPropertyDark, 9, true, true},
        {everyType, kPetPropertyFire, 45, true, true},
        {everyType, kPetPropertyWood, 45, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " element " + std::to_string(c.property) + " type " +
                     std::to_string(c.petType));
        auto* e = new FilteredEffect();
        e->initWithData(parse(c.config));
        EXPECT_EQ(e->isEffectAble(c.property, c.petType), c.packed);
        EXPECT_EQ(e->isEffectAble(c.property, ZyPetType(c.petType)), c.plain);
        // The effect came from a plain new, so the test owns that reference and gives it back on
        // each round.
        e->release();
    }
}

TEST(ZySkillEffect, CopiesKeepTheKind) {
    engine::test::Rig rig;
    ZySkillEffect* e = ZySkillPoisionEffect::create();
    e->setFactoryTypeId(104);
    e->initWithData(
        parse(R"({"skill_affect_type": 23, "skill_affect_time": 4, "skill_value": 12})"));
    // The time is changed from the loaded 4 to 2, so the copy shows whether it takes the current
    // state or reads the configuration afresh.
    e->setEffectTime(2);

    // Called through the base pointer, copy must still return the poison kind, type 9, and not a
    // plain base effect.
    ZySkillEffect* copy = e->copy();
    EXPECT_NE(copy, e);
    EXPECT_EQ(copy->getSkillEffectType(), 9);
    EXPECT_EQ(copy->getFactoryTypeId(), 104);
    EXPECT_EQ(copy->getEffectTime(), 2);
    EXPECT_EQ(copy->getAffectPetType(), 2);
    EXPECT_EQ(copy->getAffectPetType2(), 3);
    // The raw type does not travel with a copy: it stays at the unloaded -1 though the split types
    // 2 and 3 are carried over. Use the split values on copies.
    EXPECT_EQ(copy->getSkillAttackpetType(), -1);
    EXPECT_EQ(e->getSkillAttackpetType(), 23);
    EXPECT_EQ(copy->getConfig(), e->getConfig());
}

TEST(ZySkillEffects, CountdownTable) {
    engine::test::Rig rig;
    RecordingObserver observer;
    ZySkillEffects* list = ZySkillEffects::create();
    list->setObserver(&observer);
    // Ids 201, 218 and 402 stand for three countdown rules: the first ends on reaching 0, the
    // second counts on past 0, and the third keeps its number and ends if that number is 0.
    ZySkillEffect* twoTurns = timedEffect(201, 2);
    ZySkillEffect* noTurns = timedEffect(201, 0);
    ZySkillEffect* combo = timedEffect(218, 1);
    ZySkillEffect* charge = timedEffect(402, 2);
    ZySkillEffect* chargeAtZero = timedEffect(402, 0);
    for (ZySkillEffect* e : {twoTurns, noTurns, combo, charge, chargeAtZero})
        list->addSkillEffect(e);

    list->reduceSkillEffectTime();
    EXPECT_EQ(twoTurns->getEffectTime(), 1);
    // An effect added with 0 turns drops to -1 without being at 0 after a countdown, so it stays
    // in the list.
    EXPECT_EQ(noTurns->getEffectTime(), -1);
    EXPECT_EQ(combo->getEffectTime(), 0);
    EXPECT_EQ(charge->getEffectTime(), 2);
    ASSERT_EQ(observer.removed.size(), 1u);  // a charge standing at 0 ends
    EXPECT_EQ(observer.removed[0], chargeAtZero);
    EXPECT_EQ(list->count(), 4u);

    // The second round takes twoTurns from 1 to 0, which ends it; the combo goes from 0 to -1 and
    // stays.
    list->reduceSkillEffectTime();
    ASSERT_EQ(observer.removed.size(), 2u);
    EXPECT_EQ(observer.removed[1], twoTurns);
    EXPECT_EQ(list->count(), 3u);
    // Seven rounds have now passed: noTurns went from 0 to -7 and combo from 1 to -6, with no
    // further removal, while the charge still holds 2.
    for (int i = 0; i < 5; ++i) list->reduceSkillEffectTime();
    EXPECT_EQ(observer.removed.size(), 2u);
    EXPECT_EQ(noTurns->getEffectTime(), -7);
    EXPECT_EQ(combo->getEffectTime(), -6);
    EXPECT_EQ(charge->getEffectTime(), 2);

    std::set<int> types;
    // The set covers the three effects still listed; 32 comes from noTurns, as twoTurns of the
    // same kind is gone.
    list->gatherSkillEffectType(types);
    EXPECT_EQ(types, (std::set<int>{32, 43, 47}));

    // Clearing the list also notifies the observer, once per remaining effect and in the order
    // they were added, bringing the total from 2 to 5.
    list->removeAllEffects();
    EXPECT_EQ(list->count(), 0u);
    ASSERT_EQ(observer.removed.size(), 5u);
    EXPECT_EQ(observer.removed[2], noTurns);
    EXPECT_EQ(observer.removed[3], combo);
    EXPECT_EQ(observer.removed[4], charge);
}

TEST(ZySkillEffectFactory, EveryRegisteredIdMakesItsKind) {
    engine::test::Rig rig;
    struct Case {
        int firstId, lastId, type;
    };
    // Ranges include both ends and several ids may share a type, as 113 to 116 do with 20. The -1
    // for 213 is the base's own answer, so that id does make an effect.
    const Case table[] = {
        {100, 100, 2},  {101, 101, 3},  {102, 102, 4},  {103, 103, 5},  {104, 104, 9},
        {105, 105, 19}, {106, 106, 8},  {107, 107, 7},  {108, 108, 14}, {109, 109, 15},
        {110, 111, 20}, {112, 112, 21}, {113, 116, 20}, {117, 117, 21}, {118, 118, 20},
        {119, 119, 22}, {120, 120, 23}, {121, 121, 24}, {122, 122, 26}, {123, 123, 27},
        {124, 124, 6},  {132, 132, 11}, {133, 133, 16}, {134, 134, 1},  {135, 135, 17},
        {136, 136, 18}, {201, 201, 32}, {202, 202, 37}, {203, 203, 31}, {204, 204, 30},
        {205, 205, 29}, {206, 206, 33}, {207, 207, 34}, {208, 208, 35}, {209, 209, 36},
        {212, 212, 40}, {213, 213, -1}, {214, 214, 10}, {215, 215, 38}, {216, 216, 39},
        {217, 217, 41}, {218, 218, 43}, {219, 219, 29}, {220, 220, 42}, {250, 250, 25},
        {301, 301, 44}, {401, 401, 46}, {402, 402, 47}, {403, 403, 48},
    };
    std::map<int, int> expected;
    for (const Case& c : table)
        for (int id = c.firstId; id <= c.lastId; ++id) expected[id] = c.type;
    // A repeated id would overwrite its earlier entry in the map, so the count catches overlapping
    // rows. Update it when adding an id to the table.
    ASSERT_EQ(expected.size(), 53u);

    ZySkillEffectFactory* factory = ZySkillEffectFactory::sharedInstance();
    // The scan runs past the table on purpose, so gaps such as 125 to 131 are checked to give null
    // and a log line.
    for (int id = 0; id <= 1000; ++id) {
        SCOPED_TRACE(id);
        // Without clearing, the error logged for id 0 would still be there when the first
        // registered id expects an empty log.
        engine::clearLog();
        ZySkillEffect* e = factory->createSkillEffect(id);
        auto it = expected.find(id);
        if (it == expected.end()) {
            EXPECT_EQ(e, nullptr);
            EXPECT_TRUE(engine::logContains("Error SkillType = " + std::to_string(id)));
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->getSkillEffectType(), it->second);
            EXPECT_TRUE(engine::logLines().empty());
        }
    }
    EXPECT_EQ(factory->createSkillEffect(-1), nullptr);
}

TEST(ZySkillEffectFactory, RegistrationReplacesAndRemoves) {
    engine::test::Rig rig;
    ZySkillEffectFactory* factory = ZySkillEffectFactory::sharedInstance();
    // Id 126 has no default creater, so this shows a new entry being added; the one for 100 below
    // replaces an existing entry, turning type 2 into 16.
    factory->registerCreater(126, ZySkillStagnateEffectCreater::create());
    ASSERT_NE(factory->createSkillEffect(126), nullptr);
    EXPECT_EQ(factory->createSkillEffect(126)->getSkillEffectType(), 46);
    factory->registerCreater(100, ZySkillRecoveryFullEffectCreater::create());
    EXPECT_EQ(factory->createSkillEffect(100)->getSkillEffectType(), 16);
    factory->removeCreater(100);
    EXPECT_EQ(factory->createSkillEffect(100), nullptr);
    // Restoring the defaults also drops additions: 126 is unknown again and the removed 100 is
    // back with type 2.
    factory->initDefaultCreaters();
    EXPECT_EQ(factory->createSkillEffect(126), nullptr);
    EXPECT_EQ(factory->createSkillEffect(100)->getSkillEffectType(), 2);
}

namespace {
// A kind that reads its factory type id in its loader, as the board-change kinds do, and refuses
// a configuration holding "refuse".
struct IdReadingEffect : ZySkillEffect {
    // Starts at 0 so that a loader that ran before the id was set could not pass for one that saw
    // 111.
    int idSeenByLoader = 0;
    bool loadData(const Json::Value& json) override {
        idSeenByLoader = getFactoryTypeId();
        return !json.isMember("refuse");
    }
};
struct IdReadingEffectCreater : ZySkillEffectCreater {
    ZySkillEffect* createSkillEffect() override {
        return engine::finishCreate(new IdReadingEffect(), true);
    }
};
}  // namespace

TEST(ZySkill, MakesItsEffectWithTheIdSetFirst) {
    engine::test::Rig rig;
    auto* creater = new IdReadingEffectCreater();
    ZySkillEffectFactory::sharedInstance()->registerCreater(111, creater);
    // The factory holds its own reference after registering, so the test can drop the one from new
    // and the creater still works below.
    creater->release();
    ZySkill* board = ZySkill::createWithData(parse(R"({"skill_type": 111, "effect": {}})"));
    // The cast gives null both when no effect was made and when another kind was made, so the one
    // assertion covers both.
    auto* read = dynamic_cast<IdReadingEffect*>(board->createSkillEffect());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->idSeenByLoader, 111);
    // A kind whose loader refuses its configuration gives no effect.
    ZySkill* refused =
        ZySkill::createWithData(parse(R"({"skill_type": 111, "effect": {"refuse": 1}})"));
    EXPECT_EQ(refused->createSkillEffect(), nullptr);

    // The type is given as text here, and "218" must still lead to the factory entry for 218.
    ZySkill* skill = ZySkill::createWithData(parse(
        R"({"skill_type": "218", "skill_down_time": 5,
            "effect": {"skill_affect_profer": 2, "skill_affect_time": 3}})"));
    ZySkillEffect* e = skill->createSkillEffect();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getFactoryTypeId(), 218);
    EXPECT_EQ(e->getSkillEffectType(), 43);
    EXPECT_EQ(e->getSkillAttackProperty(), 1);
    EXPECT_EQ(e->getEffectTime(), 3);
    // Making an effect does not set its owner; code that needs one has to set it afterwards.
    EXPECT_EQ(e->getOwner(), nullptr);
    // Confirms that a normal cool-down raises no box, so the single box counted below comes from
    // the negative one.
    EXPECT_TRUE(rig.messageBoxes().empty());

    // A negative cool-down is reported and the effect is still made.
    skill->setCurDownTime(-1);
    EXPECT_NE(skill->createSkillEffect(), nullptr);
    ASSERT_EQ(rig.messageBoxes().size(), 1u);
    EXPECT_EQ(rig.messageBoxes()[0].title, "Assert error");

    // An unregistered type passes the factory's null on to the caller, so the result must be
    // checked before use.
    ZySkill* unknown = ZySkill::createWithData(parse(R"({"skill_type": 126, "effect": {}})"));
    EXPECT_EQ(unknown->createSkillEffect(), nullptr);
    EXPECT_TRUE(rig.logContains("Error SkillType = 126"));
}
