// The labels' line cutter.
#include <gtest/gtest.h>

#include "Global/UI/ZyAutoCut.h"
#include "engine/scene/Director.h"
#include "engine/test/Rig.h"

namespace {
const char* kZhong = "\xE4\xB8\xAD";  // one three-byte character
}

namespace {
struct CutCase {
    std::string text;
    int size, width;
    std::vector<std::string> lines;
};

// The cutter appends to what the list holds already.
void expectCuts(const std::vector<CutCase>& cases) {
    for (const CutCase& c : cases) {
        std::vector<std::string> lines{"kept"};
        ZyAutoCut(c.text, "JLinXin.ttf", c.size, c.width, lines);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines, expected) << c.text << " at " << c.size << "/" << c.width;
    }
}
}  // namespace

TEST(ZyAutoCut, BreaksAtLineFeedsAndPastTheWidth) {
    engine::test::Rig rig;
    const std::string z = kZhong;
    // Headless metrics: a single-byte character is half the size wide, a multi-byte one the size.
    expectCuts({
        {"abc", 20, 19, {}},  // width below the size: no budget
        {"abc", 20, 0, {}},
        {"abc", 0, 100, {}},
        {"", 20, 100, {}},
        {"a\nb", 20, 100, {"a", "b"}},
        {"a\\nb", 20, 100, {"a", "b"}},
        {"a\n", 20, 100, {"a"}},
        {"a\n\nb", 20, 100, {"a", "", "b"}},
        {"\n", 20, 100, {""}},
        {"a\\", 20, 100, {"a\\"}},
        {"a\\x", 20, 100, {"a\\x"}},
        {"abcdef", 20, 40, {"abcd", "ef"}},  // "abcde" is 50 > 40 + 5
        {"abcdef", 10, 20, {"abcde", "f"}},  // 25 is within the 5-point tolerance
        {"abcdef\ng", 10, 20, {"abcde", "f", "g"}},
        {z + z + z, 20, 40, {z + z, z}},
        {z + z, 50, 60, {z, z}},  // each line keeps its first character
        {"ab" + z + "cd", 10, 20, {"ab" + z + "c", "d"}},
    });
}

TEST(ZyAutoCut, MeasuresAtTheContentScaleOnlyOncePastTheBudget) {
    engine::test::Rig rig;
    engine::Director::getInstance()->setContentScaleFactor(3);
    const std::string z = kZhong;
    expectCuts({
        // "ab" measured at 3 x 10 would be 30 > 25, but it is within the budget of 2 units.
        {"abcd", 10, 20, {"ab", "cd"}},
        // Each character is 60 wide at 3 x 20, more than 25: each makes a line of its own.
        {z + z + "a", 20, 20, {z, z, "a"}},
    });
}
