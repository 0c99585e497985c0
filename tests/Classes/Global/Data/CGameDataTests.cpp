// Display strings read from "disstr.xml" through the engine's file utilities.
#include <gtest/gtest.h>

#include <cstdio>

#include "Global/Data/CGameData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace {
// The exact text that is logged. If it were reworded, the checks that it is absent would still
// pass, so both places have to change together.
const char* kFailed = "CGameData::ParseDisStrFile : Failed to read disstr.xml";

// Replaces the file in memory and parses it into the shared table without clearing that first.
// Entries from an earlier call therefore stay, and several tests build on this.
CGameData* parse(engine::test::Rig& rig, const std::string& xml) {
    rig.addFile("disstr.xml", xml);
    CGameData::sharedInstance()->ParseDisStrFile();
    return CGameData::sharedInstance();
}
}  // namespace

// An ID is read as a leading number: "12abc" gives 12, " -3" gives -3 and a missing ID gives 0.
// Attribute order and extra attributes do not matter. Elements with another name, nested entries
// and commented ones are skipped.
TEST(CGameData, EntriesByIdWithTheLaterDuplicateWinning) {
    engine::test::Rig rig;
    CGameData* data = parse(rig,
                            "<?xml version='1.0' encoding='UTF-8'?>\n"
                            "<anything>\n"
                            "  <Str ID='1' Desp='first'/>\n"
                            "  <Str Desp='reversed' ID='2' extra='x'/>\n"
                            "  <Str ID='1' Desp='second'/>\n"
                            "  <Str ID='12abc' Desp='twelve'/>\n"
                            "  <Str ID=' -3' Desp='minus three'/>\n"
                            "  <Str Desp='no id'/>\n"
                            "  <Str ID='4'/>\n"
                            "  <Str ID='5' Desp='a &amp; b &lt; &#x4E2D;'/>\n"
                            "  <Str ID='6' Desp='\xE4\xB8\xAD\xE6\x96\x87'/>\n"
                            "  <Other ID='7' Desp='not an entry'/>\n"
                            "  <Str ID='8' Desp='outer'><Str ID='9' Desp='nested'/></Str>\n"
                            "  <!-- <Str ID='10' Desp='comment'/> -->\n"
                            "</anything>\n");
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {1, "second"},
        {2, "reversed"},
        {12, "twelve"},
        {-3, "minus three"},
        {0, "no id"},
        {4, ""},
        {5, "a & b < \xE4\xB8\xAD"},
        {6, "\xE4\xB8\xAD\xE6\x96\x87"},
        {7, ""},
        {8, "outer"},
        {9, ""},
        {10, ""},
        {999, ""},
    };
    for (const Case& c : cases) {
        // An unknown id yields an empty string and not null, so callers can use the result
        // directly.
        ASSERT_NE(data->GetDisStr(c.id), nullptr);
        EXPECT_STREQ(data->GetDisStr(c.id), c.text) << c.id;
    }
    // The stored ids are 1, 2, 12, -3, 0, 4, 5, 6 and 8. Id 4 has no text but counts as an entry,
    // which the empty string alone could not show.
    EXPECT_EQ(data->count(), 9u);
    EXPECT_FALSE(rig.logContains(kFailed));
}

TEST(CGameData, ReparseKeepsIdsTheNewFileLacksAndClearEmpties) {
    engine::test::Rig rig;
    CGameData* data = parse(rig, "<r><Str ID='1' Desp='one'/><Str ID='2' Desp='two'/></r>");
    // The second file overwrites id 2 and leaves id 1 as it was, since parsing merges into the
    // table.
    parse(rig, "<r><Str ID='2' Desp='deux'/></r>");
    EXPECT_STREQ(data->GetDisStr(1), "one");
    EXPECT_STREQ(data->GetDisStr(2), "deux");
    data->ClearDisStr();
    EXPECT_STREQ(data->GetDisStr(1), "");
    EXPECT_EQ(data->count(), 0u);
}

TEST(CGameData, UnreadableFileLogsAndLeavesTheTable) {
    engine::test::Rig rig;
    CGameData* data = parse(rig, "<r><Str ID='1' Desp='one'/></r>");
    // The length is given because the first byte is zero and would end a plain C string at once.
    const std::string bad[] = {"", std::string("\x00\x01\x02", 3)};
    for (const std::string& bytes : bad) {
        // Cleared on each pass, so that a message from the one before cannot satisfy the check.
        engine::clearLog();
        parse(rig, bytes);
        EXPECT_TRUE(rig.logContains(kFailed)) << bytes;
        EXPECT_STREQ(data->GetDisStr(1), "one");
    }
    // Text without any element is a document without a root: it adds nothing, silently.
    for (const char* rootless : {"not xml at all", "<?xml version='1.0'?><!-- none -->"}) {
        engine::clearLog();
        parse(rig, rootless);
        EXPECT_FALSE(rig.logContains(kFailed)) << rootless;
        EXPECT_STREQ(data->GetDisStr(1), "one");
    }
    engine::clearLog();
    // A missing file is reported like an unreadable one, and the earlier entry survives here too.
    engine::FileUtils::getInstance()->removeMemoryFile("disstr.xml");
    data->ParseDisStrFile();
    EXPECT_TRUE(rig.logContains(kFailed));
    EXPECT_STREQ(data->GetDisStr(1), "one");
}

TEST(CGameData, BrokenDocumentIsRecoveredUpToTheFault) {
    engine::test::Rig rig;
    // The text stops inside the third entry. The two complete ones before it are kept.
    CGameData* data = parse(rig, "<r><Str ID='1' Desp='one'/><Str ID='2' Desp='two'/><Str ID=");
    EXPECT_STREQ(data->GetDisStr(1), "one");
    EXPECT_STREQ(data->GetDisStr(2), "two");
}

TEST(CGameData, EntitiesAreNotExpandedAndNothingExternalIsRead) {
    engine::test::Rig rig;
    // The file really exists, so if its text does not turn up, it was not read, and a wrong path
    // is no explanation.
    std::string secret = rig.writablePath() + "secret.txt";
    FILE* f = std::fopen(secret.c_str(), "wb");
    std::fputs("TOP SECRET", f);
    std::fclose(f);
    // Covers a plain entity, one built from eight references to another, and an external one. The
    // external reference stands in element content because XML forbids it in attribute values.
    CGameData* data = parse(
        rig,
        "<?xml version='1.0'?>\n"
        "<!DOCTYPE r [\n"
        "  <!ENTITY inner 'EXPANDED'>\n"
        "  <!ENTITY lol '&inner;&inner;&inner;&inner;&inner;&inner;&inner;&inner;'>\n"
        "  <!ENTITY ext SYSTEM 'file://" +
            secret +
            "'>\n"
            "]>\n"
            "<r><Str ID='1' Desp='a&inner;b'/><Str ID='2' Desp='&lol;'/><Str ID='3'>&ext;</Str>"
            "<Str ID='4' Desp='after'/></r>\n");
    // References to declared entities stay as written, unlike the predefined &amp; and the
    // character reference, which the first test sees decoded.
    EXPECT_STREQ(data->GetDisStr(1), "a&inner;b");
    EXPECT_STREQ(data->GetDisStr(2), "&lol;");
    // Parsing goes on after the entity references, so later entries are not lost.
    EXPECT_STREQ(data->GetDisStr(4), "after");
    for (int id = 0; id < 5; ++id) {
        EXPECT_EQ(std::string(data->GetDisStr(id)).find("EXPANDED"), std::string::npos);
        EXPECT_EQ(std::string(data->GetDisStr(id)).find("SECRET"), std::string::npos);
    }
}

// The format comes from a data file, and a %s that met an int would make printf read it as a
// pointer. The format is therefore compared with the arguments first, and on a mismatch the text
// comes back unformatted.
TEST(CGameData, FormattedDisplayStringsAreChecked) {
    engine::test::Rig rig;
    parse(rig, "<r><Str ID='1' Desp='%d/6'/><Str ID='2' Desp='%s%s%s%n'/></r>");
    EXPECT_EQ(ZyFormatDisStr(1, 4), "4/6");
    EXPECT_EQ(ZyFormatDisStr(2, 4), "%s%s%s%n");  // a tampered file meets an int
    EXPECT_EQ(ZyFormatDisStr(3, 4), "");          // unknown id: "" with one mismatch report
}
