// JSON texts and cache files: parsed, refused when broken or nested past the parser's limit.
#include <gtest/gtest.h>

#include <fstream>

#include "../../DocumentFixture.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFile.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "engine/test/Rig.h"

namespace {
using testdocs::writeDocument;

std::string nested(int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

std::string repeated(int times, const std::string& part) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}
}  // namespace

TEST(JsonFile, TextsParseOrAreRefusedWithoutThrowing) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"a": [1, "x"]} // a comment)", true},
        {"[" + nested(399, "[", "]") + "]", true},
        {"\"" + std::string(5000, '[') + "\"", true},  // brackets inside a text do not nest
        // A quote after an even run of backslashes ends the text, after an odd one it does not.
        {"[\"a\\\\\", " + nested(1000, "[", "]") + "]", false},
        {"\"\\\\\\\"" + std::string(1000, '[') + "\"", true},
        {nested(2000, "[", "]"), false},  // the parser itself would throw here
        // Brackets the parser reads past a comment that looks like the start of a text, or
        // between brackets that stand inside comments, count as they nest.
        {"//\"\n" + std::string(1000, '['), false},
        {"//\"\r" + std::string(1000, '['), false},
        {repeated(1001, "[/*]*/"), false},
        {"[/*/ ]*/ 1]", true},
        {"[1] /* " + std::string(2000, '['), true},  // an open comment runs to the end
        {"{\"a\":" + nested(1500, "{\"b\":", "}") + "1}", false},
        {"{\"a\": ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Json::Value root(7);
        EXPECT_EQ(parseJsonText(c.text, root), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_TRUE(root.isNull());
        }
    }
}

TEST(JsonFile, DeeplyNestedCachesReadAsUnreadable) {
    engine::test::Rig rig;
    Json::Value root;
    EXPECT_FALSE(readJsonFile(getDocumentPath() + "MapInfo", root));  // missing
    EXPECT_EQ(ZyMapInfoHelper::sharedInstance()->readAllMapInfo(), nullptr);
    EXPECT_TRUE(rig.logLines().empty());

    writeDocument("MapInfo", R"({"map_info": [{"map_id": 3, "chapter_id": 2}]})");
    ASSERT_TRUE(readJsonFile(getDocumentPath() + "MapInfo", root));
    EXPECT_EQ(root["map_info"][0]["map_id"].asInt(), 3);
    ASSERT_NE(ZyMapInfoHelper::sharedInstance()->readAllMapInfo(), nullptr);
    EXPECT_EQ(ZyMapInfoHelper::sharedInstance()->readAllMapInfo()->size(), 1u);

    writeDocument("MapInfo", "{\"map_info\": " + nested(5000, "[", "]") + "}");
    const ZyMapInfoHelper::ChapterMap* chapters =
        ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
    ASSERT_NE(chapters, nullptr);
    EXPECT_TRUE(chapters->empty());

    writeDocument("petHandBook",
                  "{\"pet_conf\": [{\"pet_conf_id\": 1, \"x\": " + nested(5000, "[", "]") + "}]}");
    ZyPetHandBookHelper::sharedInstance()->readPetHandBook();
    EXPECT_EQ(ZyPetHandBookHelper::sharedInstance()->getPetHandBook(1), nullptr);
}
