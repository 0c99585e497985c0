// JSON field readers over every JSON kind, including numbers JsonCpp cannot give as an int.
#include <gtest/gtest.h>
#include <json/reader.h>

#include <climits>
#include <cmath>
#include <iomanip>

#include "Global/Utils/JsonReaders.h"
#include "engine/base/Values.h"
#include "engine/test/Rig.h"

namespace {
// Values come from the parser, so they carry the kinds a server answer gives.
Json::Value parse(const std::string& json) {
    Json::Value root;
    Json::Reader reader;
    // The text is wrapped in a one-element array, so a bare scalar such as 7 or null is read as an
    // element, and root[0] hands back just that value.
    EXPECT_TRUE(reader.parse("[" + json + "]", root)) << json;
    return root[0];
}

// Run after a conversion because the tests reuse one stream: text or an error flag left behind
// would spoil the next case. good() also rules out the end-of-file flag, which a read that reaches
// the end of its text sets.
void expectClean(const std::stringstream& ss) {
    EXPECT_TRUE(ss.good());
    EXPECT_EQ(ss.str(), "");
}
}  // namespace

// Each value goes through both readers on the same stream, so a reader that left something behind
// would show up in the next check as well as in expectClean.
TEST(JsonReaders, IntAndFloatOfEveryKind) {
    engine::test::Rig rig;
    struct Case {
        const char* json;
        int asInt;
        float asFloat;
    };
    // A number whose whole part does not fit an int gives 0 from both readers, even where a float
    // could hold it: 3000000000 reads as 0.0f. Texts are read from the front as far as they make a
    // number, and each reader has its own limit: "2147483648" is 0 as an int but 2147483648.0f as
    // a float, while "1e50" is 1 as an int, which stops at the e, and 0 as a float, which cannot
    // hold it.
    const Case cases[] = {
        {"7", 7, 7.0f},
        {"-7", -7, -7.0f},
        {"2147483647", 2147483647, 2147483647.0f},
        {"-2147483648", INT_MIN, -2147483648.0f},
        {"3000000000", 0, 0.0f},   // unsigned kind
        {"-3000000000", 0, 0.0f},  // signed 64-bit kind
        {"18446744073709551615", 0, 0.0f},
        {"3.9", 3, 3.9f},
        {"-3.9", -3, -3.9f},
        {"2147483647.5", 2147483647, 2147483647.5f},
        {"1e300", 0, 0.0f},  // out of both ranges
        {"\"12abc\"", 12, 12.0f},
        {"\"  42\"", 42, 42.0f},
        {"\"+5\"", 5, 5.0f},
        {"\"abc\"", 0, 0.0f},
        {"\"\"", 0, 0.0f},
        {"\"1.5x\"", 1, 1.5f},
        {"\"0x1A\"", 0, 0.0f},
        {"\"2147483648\"", 0, 2147483648.0f},
        {"\"1e50\"", 1, 0.0f},
        {"true", 0, 0.0f},
        {"false", 0, 0.0f},
        {"null", 0, 0.0f},
        {"[1]", 0, 0.0f},
        {"{\"a\":1}", 0, 0.0f},
    };
    std::stringstream ss;
    for (const Case& c : cases) {
        Json::Value v = parse(c.json);
        EXPECT_EQ(convertValueToInt(ss, v), c.asInt) << c.json;
        expectClean(ss);
        EXPECT_FLOAT_EQ(convertValueToFloat(ss, v), c.asFloat) << c.json;
        expectClean(ss);
    }
}

// Prices keep the fraction the answer wrote: 0.29 narrowed to a float is 0.28999999.
TEST(JsonReaders, DoublesKeepTheirFractionWithinTheIntRange) {
    engine::test::Rig rig;
    struct Case {
        const char* json;
        double value;
    };
    // The limit is the int range although a double reaches much further: 2147483647.5 is kept
    // because its whole part is still an int, while 3000000000 gives 0. A text may carry a tail,
    // so "0.57 yuan" reads as 0.57.
    const Case cases[] = {
        {"0.29", 0.29},
        {"\"1.13\"", 1.13},
        {"6.5", 6.5},
        {"-2.5", -2.5},
        {"30", 30},
        {"\"0.57 yuan\"", 0.57},
        {"2147483647.5", 2147483647.5},
        {"1e300", 0},
        {"\"1e50\"", 0},
        {"3000000000", 0},
        {"\"abc\"", 0},
        {"null", 0},
        {"true", 0},
        {"[0.5]", 0},
    };
    std::stringstream ss;
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(convertValueToDouble(ss, parse(c.json)), c.value) << c.json;
        expectClean(ss);
    }
    // JSON has no spelling for not-a-number, so this value is built directly instead of going
    // through parse.
    EXPECT_DOUBLE_EQ(convertValueToDouble(ss, Json::Value(std::nan(""))), 0);
}

// The parser stores a small positive number as the signed kind, so an unsigned 5 has to be built
// in code. It must read as 5: the reader has to judge an unsigned value by its size, not refuse
// the kind.
TEST(JsonReaders, SmallUnsignedBuiltInCodeReadsAsItsValue) {
    engine::test::Rig rig;
    std::stringstream ss;
    EXPECT_EQ(convertValueToInt(ss, Json::Value(5u)), 5);
    EXPECT_EQ(convertValueToInt(ss, Json::Value(Json::Int64(-3000000000LL))), 0);
    EXPECT_EQ(convertValueToInt(ss, Json::Value(std::nan(""))), 0);
    EXPECT_FLOAT_EQ(convertValueToFloat(ss, Json::Value(std::nan(""))), 0.0f);
}

// The value is cut to an int before the division, so a fraction is lost: 99.9 becomes 99 and then
// 0.99. A number outside the int range is already 0 when it is divided.
TEST(JsonReaders, PercentDividesTheIntByAHundred) {
    engine::test::Rig rig;
    std::stringstream ss;
    EXPECT_FLOAT_EQ(convertValueToPercent(ss, parse("\"150\"")), 1.5f);
    EXPECT_FLOAT_EQ(convertValueToPercent(ss, parse("35")), 0.35f);
    EXPECT_FLOAT_EQ(convertValueToPercent(ss, parse("99.9")), 0.99f);
    EXPECT_FLOAT_EQ(convertValueToPercent(ss, parse("3000000000")), 0.0f);
    expectClean(ss);
}

TEST(JsonReaders, StrOfEveryKind) {
    engine::test::Rig rig;
    struct Case {
        const char* json;
        const char* text;  // null: no object
    };
    // Null gives an empty string object, whereas booleans, arrays, objects and whole numbers
    // outside the int range give no object at all, so callers have to tell the two apart. Reals
    // print with a stream's default six significant digits: 3.14159265 becomes 3.14159 and 1e20
    // becomes 1e+20.
    const Case cases[] = {
        {"null", ""},
        {"7", "7"},
        {"-7", "-7"},
        {"1.5", "1.5"},
        {"0.1", "0.1"},
        {"3.14159265", "3.14159"},
        {"1e20", "1e+20"},
        {"\"x y\"", "x y"},
        {"true", nullptr},
        {"false", nullptr},
        {"[]", nullptr},
        {"{}", nullptr},
        {"3000000000", nullptr},
        {"-3000000000", nullptr},
    };
    std::stringstream ss;
    for (const Case& c : cases) {
        engine::String* s = convertValueToStr(ss, parse(c.json));
        if (c.text) {
            // A fatal check, since the next line dereferences the string.
            ASSERT_NE(s, nullptr) << c.json;
            EXPECT_EQ(s->getString(), c.text) << c.json;
        } else {
            EXPECT_EQ(s, nullptr) << c.json;
        }
        expectClean(ss);
    }
}

TEST(JsonReaders, StreamIsResetWhateverTheCallerLeftInIt) {
    engine::test::Rig rig;
    std::stringstream ss;
    // Each leftover would change a result if it survived: in hexadecimal "10" would read as 16,
    // with a precision of 2 the real below would print as 3.1, and the fail flag would stop the
    // extraction altogether.
    ss << std::hex << std::setprecision(2) << "junk";
    ss.setstate(std::ios::failbit);
    EXPECT_EQ(convertToInt(ss, "10"), 10);
    expectClean(ss);
    ss << "junk";
    EXPECT_EQ(convertValueToStr(ss, parse("3.14159"))->getString(), "3.14159");
    expectClean(ss);
    // A failed extraction sets the fail flag on the stream, so the reader has to clear up after
    // itself here too, not just before it starts.
    EXPECT_EQ(convertToInt(ss, "nope"), 0);
    expectClean(ss);
    // Leading blanks are skipped and reading stops at the next one, so the 34 is ignored.
    EXPECT_EQ(convertToInt(ss, " -12 34"), -12);
}
