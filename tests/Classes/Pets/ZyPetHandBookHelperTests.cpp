// The handbook cache: skills joined from their table, the full-grown data source, versions, the
// bundled good-card list and the byte-index edits of the handbook file.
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

const char kSkills[] = R"({"version": 3, "skill_conf": [
    {"skill_id": 501, "skill_name": "Blaze", "skill_type": 101},
    {"skill_id": 502, "skill_name": "Guard", "skill_type": 301}]})";
}  // namespace

TEST(ZyPetHandBookHelper, SavedTableJoinsSkillsAndBuildsFullGrownCards) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    ASSERT_TRUE(helper->savePetSkillConf(testjson::parse(kSkills)));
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
    EXPECT_EQ((*ember)["skill"][0]["skill_name"].asString(), "Blaze");
    EXPECT_EQ((*ember)["l_skill"][0]["skill_name"].asString(), "Guard");
    EXPECT_EQ((*helper->getPetHandBook(9))["pet_name"].asString(), "New");  // later one wins
    EXPECT_EQ(helper->getPetHandBook(1234), nullptr);

    engine::Array* cards = helper->getALLPetDataSource();
    ASSERT_EQ(cards->count(), 4u);  // 20001 is no card of the catalogue
    auto* first = cards->objectAtIndexAs<ZyCardData>(0);
    EXPECT_EQ(first->getPetConfId(), 7);
    EXPECT_NE(dynamic_cast<ZyPetData*>(first), nullptr);
    EXPECT_EQ(first->getPetLevel(), 10);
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
    const Case cases[] = {
        {nullptr, -1},
        {"{\"version\": ", -1},
        {"[1, 2]", 0},
        {"{\"version\": 12}", 12},
        {"{\"version\": \"14\"} // cached", 14},
    };
    for (const Case& c : cases) {
        std::remove((getDocumentPath() + "petSkillConf").c_str());
        if (c.bytes) writeDocument("petSkillConf", c.bytes);
        EXPECT_EQ(helper->getSkillConfInfoVersion(), c.version) << (c.bytes ? c.bytes : "none");
    }
    EXPECT_EQ(helper->getHandBookInfoVersion(), -1);
}

TEST(ZyPetHandBookHelper, UnwritableFileLoadsNothing) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    ASSERT_TRUE(helper->savePetHandBook(testjson::parse(R"({"pet_conf": [{"pet_conf_id": 3}]})")));
    std::remove((getDocumentPath() + "petHandBook").c_str());
    ASSERT_EQ(::mkdir((getDocumentPath() + "petHandBook").c_str(), 0755), 0);
    EXPECT_FALSE(helper->savePetHandBook(testjson::parse(R"({"pet_conf": [{"pet_conf_id": 4}]})")));
    EXPECT_NE(helper->getPetHandBook(3), nullptr);
    EXPECT_EQ(helper->getPetHandBook(4), nullptr);
    ::rmdir((getDocumentPath() + "petHandBook").c_str());
}

TEST(ZyPetHandBookHelper, GoodCardsComeFromTheBundledList) {
    engine::test::Rig rig;
    rig.addFile("goodCardData", R"({"index": [5, "9"]})");
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    EXPECT_TRUE(helper->checkGoodCard(5));
    EXPECT_TRUE(helper->checkGoodCard(9));
    EXPECT_FALSE(helper->checkGoodCard(6));
}

TEST(ZyPetHandBookHelper, IndexedEditsRewriteOnlyTheirEntry) {
    engine::test::Rig rig;
    ZyPetHandBookHelper* helper = ZyPetHandBookHelper::sharedInstance();
    const std::string a = R"({"pet_conf_id":1,"is_own":"0","x":"is_own"})";
    const std::string b = R"({"pet_conf_id":2,"is_own":"0","n":"is_own":"0"})";
    writeDocument("petHandBook", a + b);

    // Without an index nothing changes.
    engine::Array* pets = engine::Array::create();
    ZyPetData* owned = ZyPetData::create();
    owned->setPetConfId(2);
    pets->addObject(owned);
    helper->updatePetIsGeted(pets);
    EXPECT_EQ(readDocument("petHandBook"), a + b);

    writeDocument("petHandBookIndex",
                  "{\"version\": \"4\", \"indexes\": [{\"petIndex\": 1, "
                  "\"startPos\": 0, \"length\": " +
                      std::to_string(a.size()) +
                      "}, {\"petIndex\": 2, "
                      "\"startPos\": " +
                      std::to_string(a.size()) + ", \"length\": " + std::to_string(b.size()) +
                      "}]}");
    helper->updatePetIsGeted(pets);
    const std::string b1 = R"({"pet_conf_id":2,"is_own":"1","n":"is_own":"0"})";
    EXPECT_EQ(readDocument("petHandBook"), a + b1);
    EXPECT_FALSE(documentExists("petHandBookTemp"));
    EXPECT_FALSE(documentExists("petHandBookIndexTemp"));

    EXPECT_TRUE(helper->updatePetHandBookData(1, "\"x\"", "\"longer key\""));
    EXPECT_FALSE(helper->updatePetHandBookData(1, "absent", "y"));
    const std::string a1 = R"({"pet_conf_id":1,"is_own":"0","longer key":"is_own"})";
    EXPECT_EQ(readDocument("petHandBook"), a1 + b1);
    // The rewritten index follows the new lengths, so a second edit lands where it should.
    Json::Value index = testjson::parse(readDocument("petHandBookIndex"));
    EXPECT_EQ(index["version"].asString(), "4");
    EXPECT_EQ(index["indexes"][1]["startPos"].asUInt(), a1.size());
    EXPECT_TRUE(helper->updatePetHandBookData(2, "\"n\"", "\"m\""));
    EXPECT_EQ(readDocument("petHandBook").substr(a1.size()),
              R"({"pet_conf_id":2,"is_own":"1","m":"is_own":"0"})");
}

TEST(ZyPetHandBookHelper, IndexRangesPastTheFileAreCut) {
    engine::test::Rig rig;
    writeDocument("petHandBook", R"({"is_own":"0"})");
    writeDocument("petHandBookIndex", R"({"indexes": [
        {"petIndex": 1, "startPos": -50, "length": 2147483647},
        {"petIndex": 1, "startPos": 9999999, "length": 10}]})");
    EXPECT_TRUE(ZyPetHandBookHelper::sharedInstance()->updatePetHandBookData(1, "\"0\"", "\"1\""));
    EXPECT_EQ(readDocument("petHandBook"), R"({"is_own":"1"})");
}
