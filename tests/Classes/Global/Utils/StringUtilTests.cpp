// String utilities: trimming, UTF-8 stepping, width, search and the hexadecimal reader.
#include <gtest/gtest.h>

#include "Global/Utils/StringUtil.h"
#include "engine/test/Rig.h"

namespace {
// Its bytes serve several tests: width 2, three bytes to step over, and a middle byte B8 that must
// not match alone.
const char* kZhong = "\xE4\xB8\xAD";  // one three-byte character
}

TEST(StringUtil, TrimTakesBlanksTabsAndReturnsButNotLineFeeds) {
    struct Case {
        std::string in;
        bool left, right;
        const char* out;
    };
    // A line feed is kept and also shields what stands before it: "  a b \n" loses its leading
    // blanks but keeps the one ahead of the line feed.
    const Case cases[] = {
        {" \t a b \r", true, true, "a b"}, {"  a b \n", true, true, "a b \n"},
        {" \t\r ", true, true, ""},        {"  a  ", true, false, "a  "},
        {"  a  ", false, true, "  a"},     {"  a  ", false, false, "  a  "},
        {"\n a", true, true, "\n a"},      {"", true, true, ""},
    };
    // Taken by value because trim edits its argument in place and returns a reference to that same
    // string.
    for (Case c : cases) {
        std::string& r = StringUtil::trim(c.in, c.left, c.right);
        EXPECT_EQ(&r, &c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(StringUtil, CharNextStepsByTheLeadByteAndStopsAtTheEnd) {
    struct Case {
        std::string text;
        long step;
    };
    // The step is in bytes. FE and FF begin no sequence and count as one byte. A sequence cut
    // short must stop at the terminating zero: E4 B8 announces three bytes but steps two, so a
    // loop over the text cannot run past its end.
    const Case cases[] = {
        {"ab", 1},
        {"\xC3\xA9x", 2},
        {"\xE4\xB8\xADx", 3},
        {"\xF0\x9F\x98\x80x", 4},
        {"\xF8\x80\x80\x80\x80x", 5},
        {"\xFC\x80\x80\x80\x80\x80x", 6},
        {"\xFE\x80x", 1},
        {"\xFF\x80x", 1},
        {"\x80\xBF\x80x", 3},  // continuation bytes skip to the next other byte
        {"\x80\xC3\xA9", 1},
        {"\xE4\xB8", 2},  // cut short: stops at the zero
        {"\xFC\x80", 2},
        {"", 0},
    };
    for (const Case& c : cases) {
        const char* p = c.text.c_str();
        EXPECT_EQ(StringUtil::CharNext(p) - p, c.step) << c.text;
    }
    EXPECT_EQ(StringUtil::CharNext(nullptr), nullptr);
}

TEST(StringUtil, WidthCountsOneOrTwoUnitsPerCharacter) {
    // One unit each for a and b and two for the three-byte character make 4. A four-byte character
    // also counts two, so with the exclamation mark the next line gives 3.
    EXPECT_EQ(StringUtil::getStringWidth((std::string("ab") + kZhong).c_str()), 4);
    EXPECT_EQ(StringUtil::getStringWidth("\xF0\x9F\x98\x80!"), 3);
    EXPECT_EQ(StringUtil::getStringWidth(""), 0);
    EXPECT_EQ(StringUtil::getStringWidth(nullptr), 0);
}

TEST(StringUtil, FindCharMatchesOnlyAtCharacterStarts) {
    const std::string mixed = std::string("a") + kZhong + "a";
    struct Case {
        std::string s;
        const char* pattern;
        int start;
        int found;
    };
    // Positions are byte offsets. In mixed the first a is at 0, the three-byte character at 1 to 3
    // and the second a at 4, so a search from 1 finds 4. B8 is inside that character and is not
    // found. An empty pattern matches at the start position, and a start below 0 or past the end
    // gives -1.
    const Case cases[] = {
        {"abc", "b", 0, 1},     {"abc", "c", 3, -1},   {"abc", "a", 5, -1},   {"abc", "a", -1, -1},
        {"abc", "x", 0, -1},    {"abc", "", 1, 1},     {"abc", "bcd", 0, -1}, {mixed, "a", 1, 4},
        {mixed, "\xB8", 0, -1}, {mixed, kZhong, 0, 1}, {"", "a", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::FindChar(c.s, c.pattern, c.start), c.found) << c.s;
    EXPECT_EQ(StringUtil::FindChar("abc", nullptr, 0), -1);
}

TEST(StringUtil, HexStringNeedsALowerCaseXElseReadsDecimal) {
    struct Case {
        const char* text;
        unsigned value;
    };
    // Digits are read from behind the lower-case x, whatever stands before it, and blanks among
    // them are skipped. A letter that is no hexadecimal digit still takes a place worth 0, so
    // "0x1G" is 0x10, or 16. "0X1F" has no lower-case x and is read as decimal, which ends at the
    // X with 0.
    const Case cases[] = {
        {"0x1A", 26},  {"0x 12 34", 0x1234}, {"0X1F", 0}, {"ab0x1F", 31}, {"0x1G", 16},
        {"0xff", 255}, {"42", 42},           {" 7z", 7},  {"", 0},        {"0x", 0},
        {"1X0x2", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(HexStringToWord(c.text), c.value) << c.text;
    EXPECT_EQ(HexStringToWord(nullptr), 0u);
    // Text that is already UTF-8 comes back byte for byte, and null becomes an empty string.
    EXPECT_EQ(ANSIToUTF8(kZhong), kZhong);
    EXPECT_EQ(ANSIToUTF8(nullptr), "");
}
