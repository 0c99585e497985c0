// The experience-curve and monster caches, and the evolution-side caches.
#include <gtest/gtest.h>

#include <fstream>

#include "../DocumentFixture.h"
#include "../JsonFixture.h"
#include "Global/Utils/CommonFunctions.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/base/Values.h"
#include "engine/test/Rig.h"

namespace {
using testdocs::writeDocument;

// Curve 1: level l needs 10 * l, except level 5 which needs 100.
Json::Value expAnswer() {
    Json::Value answer;
    answer["version"] = 2;
    // Naming the absent members creates them, and the first append turns the null value into an
    // array. Position stands for level: element 0 is level 1 and element 4 is level 5.
    Json::Value& curve = answer["pet_exp"]["1"];
    for (int level = 1; level <= 99; ++level)
        curve.append(Json::Value())["pet_level_experience"] = level == 5 ? 100 : 10 * level;
    return answer;
}
}  // namespace

TEST(ZyPetExpHelper, PreviewRaisesLevelsOnlyPastTheirNeedAndStopsAt99) {
    engine::test::Rig rig;
    ZyPetExpHelper* helper = ZyPetExpHelper::sharedInstance();
    ASSERT_TRUE(helper->savePetExp(expAnswer()));
    // The level is the first argument and the curve the second. Curve 2 is not in the answer, so
    // its need is -1, which no real need can be mistaken for.
    EXPECT_EQ(helper->getPetLevelMaxExp(5, 1), 100);
    EXPECT_EQ(helper->getPetLevelMaxExp(5, 2), -1);
    struct Case {
        int curve, level, exp, added, level2, exp2;
    };
    // The exp column is progress inside the level. While the sum exceeds the need, the need is
    // taken off and the level rises: 0 + 135 at level 6 leaves 75 after 60, then 5 after 70, at
    // level 8. The step from 98 to 99 is different: level 98 needs 980, yet all 100000 is kept.
    // From 99 upwards the experience is just added, as the row for 120 shows.
    const Case cases[] = {
        {1, 5, 90, 10, 5, 100},  // equal to the need: no level up
        {1, 5, 90, 11, 6, 1},    //
        {1, 6, 0, 60 + 70 + 5, 8, 5},
        {1, 98, 0, 100000, 99, 100000},  // reaching 99 ends the walk
        {1, 99, 7, 100000, 99, 100007},
        {1, 120, 7, 3, 120, 10},
        {2, 5, 90, 500, 5, 90},  // unknown curve: unchanged
    };
    for (const Case& c : cases) {
        // Level and experience go in and come back through the same two variables, so each row is
        // copied first. Here the curve leads the arguments, unlike in getPetLevelMaxExp.
        int level = c.level, exp = c.exp;
        helper->getPreViewPetExp(c.curve, level, exp, c.added);
        EXPECT_EQ(level, c.level2) << c.level << "+" << c.added;
        EXPECT_EQ(exp, c.exp2) << c.level << "+" << c.added;
    }
    // Dropping the instance drops the curve held in memory, so the 30 for level 3 below can come
    // only from the file that savePetExp wrote.
    ZyPetExpHelper::purgeInstance();
    ZyPetExpHelper::sharedInstance()->readPetExp();
    EXPECT_EQ(ZyPetExpHelper::sharedInstance()->getPetLevelMaxExp(3, 1), 30);
    EXPECT_EQ(ZyPetExpHelper::sharedInstance()->getPetExpFileVersion(), 2);
}

TEST(ZyMonsterConfHelper, MonsterIdIsTheLastBossWithAPreview) {
    engine::test::Rig rig;
    ZyMonsterConfHelper* helper = ZyMonsterConfHelper::sharedInstance();
    EXPECT_EQ(helper->getMonsterID(1, 1), 0);  // no file
    // The text breaks off after the colon and cannot be parsed. A file that is there but
    // unreadable gives -1, while a missing one gave 0.
    writeDocument("DungeonMonster", "{\"dungeon_monster\": ");
    EXPECT_EQ(helper->getMonsterID(1, 1), -1);
    // Battle 1 is listed twice and battle 2 has its id as a string, so the lookup has to cope with
    // repeated entries and with both kinds of id.
    ASSERT_TRUE(helper->saveDungeonMonster(testjson::parse(R"({"version": 4, "dungeon_monster": {
        "1": {"dung_positions": [{"battle_id": 1, "boss": [30, 31, 32]},
                                 {"battle_id": "2", "boss": [40, 41]},
                                 {"battle_id": 1, "boss": [33]}]}}})")));
    EXPECT_EQ(helper->getMonsterID(1, 1), -1);  // no previews yet
    ASSERT_TRUE(helper->saveMonsterConf(
        testjson::parse(R"({"version": 5, "boss_preview": {"31": {"pet_profer": 12},
                                                          "40": {}, "41": {}}})")));
    // Of the bosses of battle 1 only 31 has a preview; 32 and the 33 of the second entry come
    // later but do not count. In battle 2 both have one, if an empty one, so the later 41 is
    // taken.
    EXPECT_EQ(helper->getMonsterID(1, 1), 31);
    EXPECT_EQ(helper->getMonsterID(1, 2), 41);
    // With both tables in place, an unknown battle or dungeon gives -1, the same answer as a
    // battle without previews.
    EXPECT_EQ(helper->getMonsterID(1, 3), -1);
    EXPECT_EQ(helper->getMonsterID(2, 1), -1);
    EXPECT_EQ((*helper->getMonsterConf(31))["pet_profer"].asInt(), 12);
    EXPECT_EQ(helper->getMonsterConfVersion(), 5);
    EXPECT_EQ(helper->getDungeonMonsterVersion(), 4);
}

TEST(ZyEvolveMaterialsInfoHelper, ChainsEndAtTheLastFormEvenWhenTheyLoop) {
    engine::test::Rig rig;
    ZyEvolveMaterialsInfoHelper* helper = ZyEvolveMaterialsInfoHelper::sharedInstance();
    // The rarity comes from the handbook's pet_start_lev, so that table is saved as well. 102 is
    // listed without the field.
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(
        R"({"pet_conf": [{"pet_conf_id": 103, "pet_start_lev": 5}, {"pet_conf_id": 102}]})")));
    // 101 leads to 102 and on to 103, which has no entry and so ends the chain. 201 and 202 lead
    // to each other, and 301 has an entry that leads nowhere.
    ASSERT_TRUE(helper->savePetEvolveInfo(testjson::parse(R"({"version": 8, "pet_evolve": {
        "101": {"evolve_out": 102, "evolve_material": [103]}, "102": {"evolve_out": "103"},
        "201": {"evolve_out": 202}, "202": {"evolve_out": 201}, "301": {}}})")));
    struct Case {
        int id, last, rarity;
    };
    // An id that leads nowhere is its own last form, even the unknown 999. Its rarity is then -1:
    // 103 gets -1 when asked directly, although 101 and 102 get 5 through it.
    const Case cases[] = {
        {101, 103, 5}, {102, 103, 5}, {103, 103, -1}, {301, 301, -1}, {999, 999, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper->getPetMaxEvolveConfID(c.id), c.last) << c.id;
        EXPECT_EQ(helper->getPetMaxEvolveRarity(c.id), c.rarity) << c.id;
    }
    int looped = helper->getPetMaxEvolveConfID(201);  // returns instead of looping forever
    EXPECT_TRUE(looped == 201 || looped == 202);

    // The chain queries above were answered although no record is held yet; the overload with an
    // id finds one only after the overload without arguments has read the file.
    EXPECT_EQ(helper->readPetEvolveInfo(101), nullptr);  // nothing read yet
    EXPECT_EQ(helper->readPetEvolveInfo(), 8);
    ASSERT_NE(helper->readPetEvolveInfo(101), nullptr);
    EXPECT_TRUE(helper->readPetEvolveInfo(101)->hasResult());
    EXPECT_EQ(helper->readPetEvolveInfo(101)->getMaterials()->count(), 1u);
    // An entry without evolve_out still makes a record, so hasResult, not a null test, tells
    // whether the pet evolves.
    EXPECT_FALSE(helper->readPetEvolveInfo(301)->hasResult());
}

TEST(ZyEvolveCaches, MissingAndBrokenFilesGiveTheirOwnDefaults) {
    engine::test::Rig rig;
    ZyReinforceMaterialsHelper* reinforce = ZyReinforceMaterialsHelper::sharedInstance();
    ZyEvolveMaterialsInfoHelper* evolve = ZyEvolveMaterialsInfoHelper::sharedInstance();
    ZyPetExtraEvolveInfoHelper* extra = ZyPetExtraEvolveInfoHelper::sharedInstance();
    // One row describes one state of the files. The read and version values are shared by several
    // helpers, while the other fields show where their defaults differ.
    struct Expect {
        int read, version, maxId, rarity, origin;
        bool extraArray, extraRecord;
    };
    auto check = [&](const Expect& e, const char* what) {
        EXPECT_EQ(reinforce->readPetReinforceInfo(), e.read) << what;
        EXPECT_EQ(reinforce->getPetReinforceVersion(), e.version) << what;
        EXPECT_EQ(evolve->readPetEvolveInfo(), e.read) << what;
        EXPECT_EQ(evolve->getPetEvolveInfoVersion(), e.version) << what;
        EXPECT_EQ(evolve->getPetMaxEvolveConfID(5), e.maxId) << what;
        EXPECT_EQ(evolve->getPetMaxEvolveRarity(5), e.rarity) << what;
        EXPECT_EQ(extra->getExtraEvolveOriginID(5), e.origin) << what;
        EXPECT_EQ(extra->GetAllExtraPetsConfIDArray() != nullptr, e.extraArray) << what;
        EXPECT_EQ(extra->readPetExtraEvolveInfo(5) != nullptr, e.extraRecord) << what;
        EXPECT_EQ(extra->getPetExtraEvolveInfoVersion(), e.version) << what;
    };
    EXPECT_FALSE(reinforce->isReinforceIndex(7));
    // Without a file the last form is 0, not the id itself as it is for an unlisted pet in a
    // readable table.
    check({0, -1, 0, 0, 0, false, false}, "no files");
    for (const char* name : {"PetReinforce", "PetEvolve", "PetExtraEvolve"})
        writeDocument(name, "{\"version\": 3,");
    // The version 3 in the broken text is not picked up. Reads, rarity and origin turn to -1, the
    // last form stays 0, and the array and the record are now objects instead of null.
    check({-1, -1, 0, -1, -1, true, true}, "broken files");
}

TEST(ZyEvolveCaches, ReinforceSetAndExtraEvolutions) {
    engine::test::Rig rig;
    ZyReinforceMaterialsHelper* reinforce = ZyReinforceMaterialsHelper::sharedInstance();
    ASSERT_TRUE(reinforce->savePetReinforceInfo(
        testjson::parse(R"({"version": 6, "pet_reinforce": [7, "8"]})")));
    EXPECT_FALSE(reinforce->isReinforceIndex(7));  // saving reads nothing
    EXPECT_EQ(reinforce->readPetReinforceInfo(), 6);
    EXPECT_TRUE(reinforce->isReinforceIndex(7));
    EXPECT_TRUE(reinforce->isReinforceIndex(8));
    EXPECT_FALSE(reinforce->isReinforceIndex(9));

    ZyPetExtraEvolveInfoHelper* extra = ZyPetExtraEvolveInfoHelper::sharedInstance();
    // Both entries evolve into 60, so the origin of 60 is ambiguous on purpose.
    ASSERT_TRUE(extra->savePetExtraEvolveInfo(testjson::parse(R"({"version": 2,
        "pet_extra_evolve": {"60": {"evolve_in": 50, "evolve_out": 60},
                             "61": {"evolve_in": 51, "evolve_out": 60}}})")));
    EXPECT_EQ(extra->getExtraEvolveOriginID(60), 51);  // the later entry wins
    // 50 is only ever an evolve_in, and the origin is looked up by evolve_out.
    EXPECT_EQ(extra->getExtraEvolveOriginID(50), -1);
    engine::Array* ids = extra->GetAllExtraPetsConfIDArray();
    ASSERT_NE(ids, nullptr);
    // The array lists the keys of the entries, 60 and 61, not their evolve_out values, which are
    // both 60.
    ASSERT_EQ(ids->count(), 2u);
    EXPECT_EQ(ids->objectAtIndexAs<engine::Integer>(0)->getValue(), 60);
    ASSERT_NE(extra->readPetExtraEvolveInfo(61), nullptr);
    EXPECT_TRUE(extra->readPetExtraEvolveInfo(61)->hasResult());
    // An id without an entry gives a record with no result rather than null once the file has been
    // read.
    EXPECT_FALSE(extra->readPetExtraEvolveInfo(62)->hasResult());

    writeDocument("PetExtraEvolve", "not json");
    // A file that no longer parses does not replace a loaded list: the same array object comes
    // back.
    EXPECT_EQ(extra->GetAllExtraPetsConfIDArray(), ids);
    EXPECT_EQ(ids->count(), 2u);  // left as it was
}
