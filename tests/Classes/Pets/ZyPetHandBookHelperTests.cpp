// The handbook cache: skills joined from their table, the full-grown data source, versions, the
// bundled good-card list and the edits of the handbook file's entries.
#include "Pets/ZyPetHandBookHelper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "../DocumentFixture.h"
#include "../JsonFixture.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Utils/CommonFunctions.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {
using testdocs::documentExists;
using testdocs::readDocument;
using testdocs::writeDocument;

// Handbook rows refer to these two by skill_id, 501 as a normal skill and 502 as a leader skill.
const char kSkills[] = R"({"version": 3, "skill_conf": [
    {"skill_id": 501, "skill_name": "Blaze", "skill_type": 101},
    {"skill_id": 502, "skill_name": "Guard", "skill_type": 301}]})";
}  // namespace

TEST(ZyPetHandBookHelper, SavedTableJoinsSkillsAndBuildsFullGrownCards) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    // The skill table is in place before the handbook is saved, so the ids in the handbook rows
    // can be resolved.
    ASSERT_TRUE(helper->savePetSkillConf(testjson::parse(kSkills)));
    // The rows are out of order on purpose, with id 9 twice, one id above the catalogue's range,
    // and a skill id, 999, that the skill table does not have.
    ASSERT_TRUE(helper->savePetHandBook(testjson::parse(R"({"version": 9, "pet_conf": [
        {"pet_conf_id": 20001, "pet_name": "Boost"},
        {"pet_conf_id": 7, "pet_name": "Ember", "skill": 501, "l_skill": 502, "pet_max_lev": 10,
         "pet_hp": 100, "pet_hp_max": 1000, "pet_attack": 10, "pet_attack_max": 100,
         "pet_return": 1, "pet_return_max": 10, "pet_growth_type": 2},
        {"pet_conf_id": 8, "pet_name": "Lost", "skill": 999, "l_skill": 0},
        {"pet_conf_id": 10000, "pet_name": "Charm"},
        {"pet_conf_id": 9, "pet_name": "Old"},
        {"pet_conf_id": 9, "pet_name": "New"}]})")));

    const Json::Value* ember = helper->getPetHandBook(7);
    ASSERT_NE(ember, nullptr);
    // The join puts an array holding the skill's entry where the number stood, hence the index 0
    // before the name.
    EXPECT_EQ((*ember)["skill"][0]["skill_name"].asString(), "Blaze");
    EXPECT_EQ((*ember)["l_skill"][0]["skill_name"].asString(), "Guard");
    EXPECT_EQ((*helper->getPetHandBook(9))["pet_name"].asString(), "New");  // later one wins
    EXPECT_EQ(helper->getPetHandBook(1234), nullptr);

    // Six rows become four cards: 20001 is left out and the two rows for 9 make one card. They
    // come in order of id, 7, 8, 9, 10000, not in the order of the table.
    engine::Array* cards = helper->getALLPetDataSource();
    ASSERT_EQ(cards->count(), 4u);  // 20001 is no card of the catalogue
    auto* first = cards->objectAtIndexAs<ZyCardData>(0);
    EXPECT_EQ(first->getPetConfId(), 7);
    EXPECT_NE(dynamic_cast<ZyPetData*>(first), nullptr);
    EXPECT_EQ(first->getPetLevel(), 10);
    // The card stands at its top level, 10, and its level-one fields are filled from the _max
    // values: 1000 rather than the 100 of pet_hp.
    EXPECT_EQ(first->getHpAtLevelOne(), 1000);
    EXPECT_EQ(first->getAtkAtLevelOne(), 100);
    EXPECT_EQ(first->getRecoveryAtLevelOne(), 10);
    ASSERT_NE(first->getSkill(), nullptr);
    EXPECT_NE(first->getLeaderSkill(), nullptr);

    // An unknown skill id stays a number and makes no skill.
    EXPECT_EQ(helper->getPetHandBook(8)->get("skill", 0).asInt(), 999);
    auto* lost = cards->objectAtIndexAs<ZyCardData>(1);
    EXPECT_EQ(lost->getPetConfId(), 8);
    EXPECT_EQ(lost->getSkill(), nullptr);
    EXPECT_NE(cards->objectAtIndexAs<ZyEquipData>(3), nullptr);  // 10000 is equipment here

    // The read after a save has nothing to do; a fresh run reads the same file.
    ZyPetHandBookHelper::purgeInstance();
    helper = ZyPetHandBookHelper::sharedInstance();
    // A new instance holds no entries until readPetHandBook is called, so the entry found after it
    // was loaded from the file.
    EXPECT_EQ(helper->getPetHandBook(7), nullptr);
    helper->readPetHandBook();
    ASSERT_NE(helper->getPetHandBook(7), nullptr);
    EXPECT_EQ(helper->getALLPetDataSource()->count(), 4u);
}

TEST(ZyPetHandBookHelper, VersionsAreMinusOneForMissingOrBrokenFiles) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    struct Case {
        const char* bytes;  // null: no file
        int version;
    };
    // Text that does not parse counts like no file, -1, but valid JSON that is not an object gives
    // 0. A version may be a number or a string of digits, and a comment after the closing brace
    // does no harm.
    const Case cases[] = {
        {nullptr, -1},
        {"{\"version\": ", -1},
        {"[1, 2]", 0},
        {"{\"version\": 12}", 12},
        {"{\"version\": \"14\"} // cached", 14},
    };
    for (const Case& c : cases) {
        // The file of the previous row goes first, so no row can pass on what an earlier one left
        // behind.
        std::remove((getDocumentPath() + "petSkillConf").c_str());
        if (c.bytes) writeDocument("petSkillConf", c.bytes);
        EXPECT_EQ(helper->getSkillConfInfoVersion(), c.version) << (c.bytes ? c.bytes : "none");
    }
    // This test writes only petSkillConf, so the handbook's version must still be that of a
    // missing file.
    EXPECT_EQ(helper->getHandBookInfoVersion(), -1);
}

TEST(ZyPetHandBookHelper, UnwritableFileLoadsNothing) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    ASSERT_TRUE(helper->savePetHandBook(testjson::parse(R"({"pet_conf": [{"pet_conf_id": 3}]})")));
    // The file has to go before a directory can take its name. A directory at that path cannot be
    // opened for writing, so the next save fails.
    std::remove((getDocumentPath() + "petHandBook").c_str());
    ASSERT_EQ(::mkdir((getDocumentPath() + "petHandBook").c_str(), 0755), 0);
    EXPECT_FALSE(helper->savePetHandBook(testjson::parse(R"({"pet_conf": [{"pet_conf_id": 4}]})")));
    // The failed save leaves the old table whole: 3 is still found and 4 is not, so memory never
    // gets ahead of the file.
    EXPECT_NE(helper->getPetHandBook(3), nullptr);
    EXPECT_EQ(helper->getPetHandBook(4), nullptr);
    ::rmdir((getDocumentPath() + "petHandBook").c_str());
}

TEST(ZyPetHandBookHelper, GoodCardsComeFromTheBundledList) {
    engine::test::Rig rig;
    // No read is called before the checks, so the helper loads this list by itself. Its ids may be
    // numbers or strings.
    rig.addFile("goodCardData", R"({"index": [5, "9"]})");
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    EXPECT_TRUE(helper->checkGoodCard(5));
    EXPECT_TRUE(helper->checkGoodCard(9));
    EXPECT_FALSE(helper->checkGoodCard(6));
}

// The entry is edited as its compact text, so a file the server wrote with spaces still matches
// the texts the screens pass; the file and the entries held change together.
TEST(ZyPetHandBookHelper, EditsChangeTheEntryInTheFileAndInMemory) {
    engine::test::Rig rig;
    // The spaces after the colons are the point here, as the edit texts have none. Entry 3 holds
    // is_own as an integer, so its compact text has no quotes around the 0.
    writeDocument("petHandBook", R"({"version": "4", "pet_conf": [
        {"pet_conf_id": 1, "is_own": "0", "pet_name": "Ash"},
        {"pet_conf_id": 2, "is_own": "0", "pet_name": "Bee", "skill": 501},
        {"pet_conf_id": 3, "is_own": 0}]})");
    writeDocument("petSkillConf", kSkills);
    // This file is planted so that its absence can be checked after the edit.
    writeDocument("petHandBookIndex", R"({"indexes": [{"petIndex": 2, "startPos": 0}]})");
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    helper->readPetHandBook();
    ASSERT_EQ(helper->getALLPetDataSource()->count(), 3u);
    // The compact text has its keys in alphabetical order and no spaces, so an edit text must be
    // written in that form to match.
    EXPECT_EQ(ZyPetHandBookHelper::compactText(*helper->getPetHandBook(1)),
              R"({"is_own":"0","pet_conf_id":1,"pet_name":"Ash"})");

    const std::string notOwn = "\"is_own\":\"0\"", own = "\"is_own\":\"1\"";
    EXPECT_TRUE(helper->updatePetHandBookData(2, notOwn, own));
    EXPECT_EQ((*helper->getPetHandBook(2))["is_own"], "1");
    // The entry in memory has the joined skill, while the file below keeps the plain 501. The edit
    // must not write the joined form out.
    EXPECT_EQ((*helper->getPetHandBook(2))["skill"][0]["skill_name"], "Blaze");  // joined again
    EXPECT_EQ((*helper->getPetHandBook(1))["is_own"], "0");
    EXPECT_FALSE(documentExists("petHandBookIndex"));
    Json::Value file = testjson::parse(readDocument("petHandBook"));
    EXPECT_EQ(file["version"], "4");
    EXPECT_EQ(file["pet_conf"][1]["is_own"], "1");
    EXPECT_EQ(file["pet_conf"][1]["skill"], 501);
    EXPECT_EQ(file["pet_conf"][0]["is_own"], "0");

    // In the first row entry 2 already holds "1", so the old text is gone. Replacing "Ash"} with
    // "Ash", would cut off the closing brace and leave text that does not parse. An empty old text
    // is refused as well.
    struct Case {
        int confId;
        const char* oldText;
        const char* newText;
    };
    // Nothing to replace, no such entry, an edit that breaks the entry, an integer "is_own".
    for (const Case& c : {Case{2, notOwn.c_str(), own.c_str()},
                          Case{9, notOwn.c_str(), own.c_str()}, Case{1, "\"Ash\"}", "\"Ash\","},
                          Case{3, notOwn.c_str(), own.c_str()}, Case{1, "", "x"}}) {
        // The whole file is compared as text, so even a rewrite that only changed the spacing
        // would show.
        const std::string before = readDocument("petHandBook");
        EXPECT_FALSE(helper->updatePetHandBookData(c.confId, c.oldText, c.newText)) << c.oldText;
        EXPECT_EQ(readDocument("petHandBook"), before) << c.oldText;
    }
    EXPECT_EQ((*helper->getPetHandBook(1))["pet_name"], "Ash");

    // Cards won in a battle: every entry they name, in one write.
    engine::Array* pets = engine::Array::create();
    // The three cards differ on purpose: 1 is not owned yet, 2 was marked by the edit above, and 3
    // has the integer that the text edit does not match.
    for (int confId : {1, 2, 3}) {
        ZyPetData* pet = ZyPetData::create();
        pet->setPetConfId(confId);
        pets->addObject(pet);
    }
    // The call returns nothing, so its effect is checked both in memory and in the file.
    helper->updatePetIsGeted(pets);
    EXPECT_EQ((*helper->getPetHandBook(1))["is_own"], "1");
    EXPECT_EQ(testjson::parse(readDocument("petHandBook"))["pet_conf"][0]["is_own"], "1");
    // The data source still has one card for each entry; the edits neither add nor lose any.
    EXPECT_EQ(helper->getALLPetDataSource()->count(), 3u);

    // The next run reads what was written.
    ZyPetHandBookHelper::purgeInstance();
    ZyPetHandBookHelper::sharedInstance()->readPetHandBook();
    EXPECT_EQ((*ZyPetHandBookHelper::sharedInstance()->getPetHandBook(2))["is_own"], "1");
}

TEST(ZyPetHandBookHelper, EditsWithoutAReadableHandbookChangeNothing) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    EXPECT_FALSE(helper->updatePetHandBookData(1, "\"0\"", "\"1\""));
    // The texts fail at different depths: one does not parse, one has no pet_conf, and in one
    // pet_conf is not a list.
    for (const char* bytes : {"{not json", R"({"version": 1})", R"({"pet_conf": 5})"}) {
        writeDocument("petHandBook", bytes);
        EXPECT_FALSE(helper->updatePetHandBookData(1, "\"0\"", "\"1\"")) << bytes;
        // A refused edit leaves even an unreadable file as it was, without replacing it by an
        // empty table.
        EXPECT_EQ(readDocument("petHandBook"), bytes);
    }
}
