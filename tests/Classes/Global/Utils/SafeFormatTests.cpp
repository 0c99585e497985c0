// The checked formatter: matching texts format as printf would, mismatching ones stay as written.
#include <gtest/gtest.h>

#include <cstdint>

#include "Global/Utils/SafeFormat.h"
#include "engine/base/Values.h"
#include "engine/test/Rig.h"

namespace {
// An unscoped enum, to show that %d accepts an enumerator and prints its value, 2.
enum Colour { kRed = 2 };
}

TEST(SafeFormat, MatchingConversionsFormatAsPrintfWould) {
    engine::test::Rig rig;
    std::string name = "Ann";
    EXPECT_EQ(ZySafeFormat("%d/6", 3), "3/6");
    EXPECT_EQ(ZySafeFormat("%s has %d coins (%.1f%%)", name, 120, 12.5),
              "Ann has 120 coins (12.5%)");
    // A text argument may be a std::string, a C string or an engine::String pointer; %s takes all
    // three.
    EXPECT_EQ(ZySafeFormat("%s|%s", "lit", engine::String::create("obj")), "lit|obj");
    EXPECT_EQ(
        ZySafeFormat("[%5d][%-4d][%05.1f][%x][%X][%o][%c]", 42, 7, 3.14159, 255, 255u, 8, 'A'),
        "[   42][7   ][003.1][ff][FF][10][A]");
    // A star takes its own argument ahead of the value: 4 is the width for 9, and 2 the precision
    // for 1.0.
    EXPECT_EQ(ZySafeFormat("[%*d][%.*f]", 4, 9, 2, 1.0), "[   9][1.00]");
    // As in printf, a negative star width means left alignment, so -3 pads 1 on the right to three
    // places.
    EXPECT_EQ(ZySafeFormat("[%*d]", -3, 1), "[1  ]");
    // Integers are converted to the size the conversion names: 300 as %hhd keeps its low byte, 300
    // - 256 = 44, and -1 as %u wraps to 4294967295.
    EXPECT_EQ(ZySafeFormat("%lld %ld %hhd %u", int64_t(1) << 40, 5L, 300, -1),
              "1099511627776 5 44 4294967295");
    EXPECT_EQ(ZySafeFormat("%d %d %g", kRed, true, 0.5f), "2 1 0.5");
    // A null C string prints as nothing, where printf itself leaves the result undefined.
    EXPECT_EQ(ZySafeFormat("%s", static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(ZySafeFormat("no conversions, 100%%"), "no conversions, 100%");
    // Matching texts leave no trace in the log, the empty one from the null pointer included.
    EXPECT_TRUE(rig.logLines().empty());
}

TEST(SafeFormat, MismatchGivesTheTextUnformattedAndLogsOncePerText) {
    engine::test::Rig rig;
    struct Case {
        const char* text;
        std::string got;
    };
    // Its address is handed to %n below; it must still be 0 at the end, which shows that nothing
    // was written through the pointer.
    int n = 0;
    // The formatter runs in these initialisers, so each call has been made, and its mismatch
    // logged, before the loop compares the first result.
    const Case cases[] = {
        {"%s seconds", ZySafeFormat("%s seconds", 5)},  // a text for an int
        {"%d left", ZySafeFormat("%d left", "five")},   // an int for a text
        {"%d%n", ZySafeFormat("%d%n", 1, &n)},          // %n is never honoured
        {"%f", ZySafeFormat("%f", 1)},                  // an int for a real
        {"%d and %d", ZySafeFormat("%d and %d", 1)},    // too few arguments
        {"just %d", ZySafeFormat("just %d", 1, 2)},     // too many
        {"plain", ZySafeFormat("plain", 1)},
        {"%1$d", ZySafeFormat("%1$d", 1)},        // positional
        {"%ls", ZySafeFormat("%ls", "w")},        // wide
        {"%99999d", ZySafeFormat("%99999d", 1)},  // absurd width
        {"%*d", ZySafeFormat("%*d", 100000, 1)},
        {"%.*f", ZySafeFormat("%.*f", 1.5, 1.0)},  // precision must be an int
        {"%p", ZySafeFormat("%p", 1)},
        {"%y", ZySafeFormat("%y", 1)},
        {"cut %", ZySafeFormat("cut %", 1)},
        {"cut %l", ZySafeFormat("cut %l", 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.text);
    EXPECT_EQ(n, 0);
    // One line per distinct text. The repeat of "%s seconds" just below must add none, since a
    // text already reported is not logged again.
    EXPECT_EQ(rig.logLines().size(), std::size(cases));
    ZySafeFormat("%s seconds", 5);
    EXPECT_EQ(rig.logLines().size(), std::size(cases));
    EXPECT_TRUE(rig.logContains("\"%s seconds\" does not match its 1 argument(s)"));
}

TEST(SafeFormat, RemembersABoundedNumberOfReportsAndLogsTheStartOfLongTexts) {
    engine::test::Rig rig;
    // The number is part of the text, so these are 5000 different texts and each earns its own log
    // line, while the set of remembered ones stays within its limit.
    for (int i = 0; i < 5000; ++i) ZySafeFormat(("%s #" + std::to_string(i)).c_str(), i);
    EXPECT_LE(zyformat::reportsRemembered(), zyformat::kMaxReportedFormats);
    EXPECT_EQ(rig.logLines().size(), 5000u);
    ZySafeFormat("%s #4999", 1);  // still remembered
    EXPECT_EQ(rig.logLines().size(), 5000u);

    const std::string longText = "%s" + std::string(100000, 'x');
    EXPECT_EQ(ZySafeFormat(longText.c_str(), 1), longText);
    // The caller gets the long text back whole, but the log quotes just its start followed by
    // "...". The extra 100 leaves room for the words around the quotation.
    EXPECT_LT(rig.logLines().back().size(), zyformat::kMaxReportedLength + 100);
    EXPECT_NE(rig.logLines().back().find("xxx...\" does not match"), std::string::npos);
}

TEST(SafeFormat, ReportsStartAgainAfterAPurge) {
    {
        // The inner block destroys this rig before the next one is built. The same text is then
        // logged again, so the memory of reported texts must not outlive a rig; otherwise the
        // result of one test would depend on those run before it.
        engine::test::Rig rig;
        ZySafeFormat("%s", 1);
        EXPECT_EQ(rig.logLines().size(), 1u);
    }
    engine::test::Rig rig;
    ZySafeFormat("%s", 1);
    EXPECT_EQ(rig.logLines().size(), 1u);
}
