// The internal check's report.
#include <gtest/gtest.h>

#include "Global/Utils/ZyAssert.h"
#include "engine/test/Rig.h"

namespace {
int checkedHalf(int n) {
    // The macro yields the condition's value, so the caller can branch on it and return instead of
    // stopping.
    if (!ZY_ASSERT(n % 2 == 0)) return -1;
    return n / 2;
}
}  // namespace

TEST(ZyAssert, FailedCheckShowsPathFunctionAndLineAndCarriesOn) {
    engine::test::Rig rig;
    EXPECT_EQ(checkedHalf(4), 2);
    EXPECT_TRUE(rig.messageBoxes().empty());
    // This has to stay directly above the check: a line put between them would make the expected
    // number wrong.
    int line = __LINE__ + 1;
    bool ok = ZY_ASSERT(1 + 1 == 3);
    EXPECT_FALSE(ok);
    EXPECT_EQ(checkedHalf(3), -1);
    auto boxes = rig.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    // The path starts at Classes and loses its extension; TestBody is the method GoogleTest
    // generates for a test's body.
    EXPECT_EQ(boxes[0].text,
              "Classes/Global/Utils/ZyAssertTests function:TestBody line:" + std::to_string(line));
    EXPECT_NE(boxes[1].text.find(" function:checkedHalf line:"), std::string::npos);
}

TEST(ZyAssert, PathIsCutAtItsLastClassesComponent) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Just a whole component counts, so MyClasses is passed over, and a dot in a folder name such
    // as c.d is not taken for an extension. A null path leaves the path part empty and keeps the
    // rest of the report.
    const Case cases[] = {
        {"/build/x/Classes/Global/Data/ZyPlayerData.cpp", "Classes/Global/Data/ZyPlayerData"},
        {"jni/../../Classes/Pets/ZyAllPetList.cpp", "Classes/Pets/ZyAllPetList"},
        {"/a/Classes/b/MyClasses/c.d/File", "Classes/b/MyClasses/c.d/File"},
        {"plain.cpp", "plain"},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyAssertText(c.file, "f", 7), std::string(c.text) + " function:f line:7");
}
