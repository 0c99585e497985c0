// The random-name store: what "randomname.xml" adds to each list, and the names drawn from them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "Entry/ZyRandNameHelper.h"
#include "engine/test/Rig.h"

namespace {
using Names = std::vector<std::string>;
}

// Each case parses one document into an empty store and compares both lists whole and in order, so
// a stray, missing or reordered name fails it.
TEST(ZyRandNameHelper, ReadsTheDespOfEachChildUnderSurnamesAndSubnamesOnly) {
    struct Case {
        const char* xml;
        Names surnames, subnames;
    };
    // In the second case "Ash" counts as a direct child of Surnames, while "Deep" sits one level
    // lower and does not. The last case opens with a UTF-8 byte order mark and holds one
    // three-byte character, which must come through byte for byte.
    const Case cases[] = {
        {R"(<R><Surnames><N Desp="Ash"/><N Desp="Brook"/></Surnames>
               <Subnames><N Desp="vale"/></Subnames></R>)",
         {"Ash", "Brook"},
         {"vale"}},
        // Empty or missing values, other elements and nested lists add nothing.
        {R"(<R><Surnames><N Desp=""/><N/><N Desp="Ash"><N Desp="Deep"/></N></Surnames>
               <Other><N Desp="x"/></Other><Subnames>text<N Desp="mere"/></Subnames></R>)",
         {"Ash"},
         {"mere"}},
        // Recovery mode keeps what comes before a document cut short.
        {R"(<R><Surnames><N Desp="Elm"/><N Desp="Fr&amp;ost"/></Surnames><Subnames><N Desp="x"/>)",
         {"Elm", "Fr&ost"},
         {"x"}},
        {"", {}, {}},
        {"<R/>", {}, {}},
        {"\xEF\xBB\xBF<R><Subnames><N Desp=\"\xE5\xB0\x8F\"/></Subnames></R>",
         {},
         {"\xE5\xB0\x8F"}},
    };
    for (const Case& c : cases) {
        // A parse keeps the names already held, so without a new rig for each case the names of
        // one document would show up in the next.
        engine::test::Rig rig;
        ZyRandNameHelper* names = ZyRandNameHelper::sharedInstance();
        names->ParseDisStrData(c.xml);
        EXPECT_EQ(names->getSurnames(), c.surnames) << c.xml;
        EXPECT_EQ(names->getSubnames(), c.subnames) << c.xml;
    }
}

TEST(ZyRandNameHelper, ASeededDrawTakesTheSurnameFirstAndNeedsBothLists) {
    engine::test::Rig rig;
    ZyRandNameHelper* names = ZyRandNameHelper::sharedInstance();
    EXPECT_EQ(names->GetRandName(), "");
    names->ParseDisStrData(R"(<R><Surnames><N Desp="Ash"/><N Desp="Brook"/><N Desp="Cold"/>
                              </Surnames></R>)");
    EXPECT_EQ(names->GetRandName(), "");  // no given names
    // This document has no Surnames, so the draw below works only if the three surnames of the
    // first parse are still held.
    names->ParseDisStrData(R"(<R><Subnames><N Desp="vale"/><N Desp="wick"/></Subnames></R>)");
    // The fixed seed makes the draws repeatable. For the first name, 572184555 modulo 3 surnames
    // is 0, "Ash", and 1464659504 modulo 2 given names is 0, "vale". Drawing in the other order
    // would change which number meets which list.
    srand48(7);  // draws 572184555, 1464659504, then 2 and 0 modulo the lists
    EXPECT_EQ(names->GetRandName(), "Ashvale");
    EXPECT_EQ(names->GetRandName(), "Brookvale");
}

TEST(ZyRandNameHelper, AMissingFileLeavesTheListsEmptyWithOneLogLine) {
    engine::test::Rig rig;
    ZyRandNameHelper::sharedInstance()->ParseDisStrFile();
    EXPECT_TRUE(ZyRandNameHelper::sharedInstance()->getSurnames().empty());
    EXPECT_TRUE(
        rig.logContains("ZyRandNameHelper::ParseDisStrFile : Failed to read randomname.xml"));
}
