// Reading text ".fnt" files and the page-name hook.
#include <gtest/gtest.h>

#include "EngineData.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapFont.h"

using namespace engine;

namespace {}  // namespace

// Parses text font descriptions into a BitmapFont and checks its metrics, glyphs, kernings and
// page file names, both through the shared font cache and straight from a string. The cache reads
// a file at its first successful request and hands back the same pointer afterwards, so the tests
// change the file or the page-name hook after a load to see that the loaded font does not follow.
TEST(BitmapFont, ReadsInfoCommonPagesCharsAndKernings) {
    test::Rig rig;
    useEngineData();
    BitmapFont* f = BitmapFontCache::getInstance()->fontForFile("fonts/score.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getFace(), "Score Digits");
    EXPECT_EQ(f->getFontSize(), 24);
    EXPECT_EQ(f->getLineHeight(), 30);
    EXPECT_EQ(f->getBase(), 24);
    // The page name is joined to the directory of the font file, and a page the font does not have
    // reads as an empty string.
    EXPECT_EQ(f->getPageFile(0), "fonts/score.png");
    EXPECT_EQ(f->getPageFile(1), "");
    EXPECT_EQ(f->glyphCount(), 5u);
    const BitmapGlyph* one = f->glyph('1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x, 16);
    EXPECT_EQ(one->width, 8);
    EXPECT_EQ(one->height, 22);
    EXPECT_EQ(one->xOffset, 2);
    EXPECT_EQ(one->yOffset, 2);
    EXPECT_EQ(one->xAdvance, 10);
    EXPECT_EQ(f->glyph('Z'), nullptr);
    EXPECT_EQ(f->kerning('A', 'V'), -3);
    // Kerning belongs to the ordered pair: A before V gives -3, the reverse gives 0.
    EXPECT_EQ(f->kerning('V', 'A'), 0);
}

TEST(BitmapFont, PageNamesFollowTheVerbatimHookAtLoad) {
    test::Rig rig;
    const std::string fnt =
        "common lineHeight=20 base=16\n"
        "page id=0 file=\"digits.png\"\n"
        "page id=1 file=\"more/digits2.png\"\n"
        "page id=2 file=\"/opt/res/digits3.png\"\n";
    rig.addFile("ui/fonts/digits.fnt", fnt);
    rig.addFile("plain.fnt", fnt);
    BitmapFontCache* cache = BitmapFontCache::getInstance();
    bool mounted = false;
    // The hook reads the flag by reference, so flipping it later changes the answer for loads
    // still to come.
    cache->setPageNamesVerbatim([&] { return mounted; });

    BitmapFont* nextTo = cache->fontForFile("ui/fonts/digits.fnt");
    ASSERT_NE(nextTo, nullptr);
    EXPECT_EQ(nextTo->getPageFile(0), "ui/fonts/digits.png");
    EXPECT_EQ(nextTo->getPageFile(1), "ui/fonts/more/digits2.png");
    EXPECT_EQ(nextTo->getPageFile(2), "/opt/res/digits3.png");  // an absolute name stands
    mounted = true;
    // Each file loads once: the answer given at its load stands.
    EXPECT_EQ(cache->fontForFile("ui/fonts/digits.fnt"), nextTo);
    BitmapFont* verbatim = cache->fontForFile("plain.fnt");
    ASSERT_NE(verbatim, nullptr);
    EXPECT_EQ(verbatim->getPageFile(1), "more/digits2.png");
    // Emptying the cache forces a fresh read. The hook now answers true, so page 0 comes back as
    // digits.png without ui/fonts/ in front.
    cache->removeAllFonts();
    BitmapFont* reread = cache->fontForFile("ui/fonts/digits.fnt");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->getPageFile(0), "digits.png");
}

TEST(BitmapFont, EachFileIsReadOnce) {
    test::Rig rig;
    rig.addFile("a.fnt", "common lineHeight=20\npage id=0 file=\"a.png\"\nchar id=65 xadvance=9\n");
    BitmapFontCache* cache = BitmapFontCache::getInstance();
    BitmapFont* first = cache->fontForFile("a.fnt");
    ASSERT_NE(first, nullptr);
    // New content under the same name tells a cached font from a second read, which would give a
    // line height of 40.
    rig.addFile("a.fnt", "common lineHeight=40\npage id=0 file=\"b.png\"\n");
    EXPECT_EQ(cache->fontForFile("a.fnt"), first);
    EXPECT_EQ(first->getLineHeight(), 20);
    EXPECT_EQ(cache->fontCount(), 1u);
}

TEST(BitmapFont, BadFilesFailAndBadFieldsReadAsZero) {
    test::Rig rig;
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    // A font needs a common line with a line height other than zero and a page with a file name.
    // The accepted cases show that CRLF endings, tabs, a missing closing quote and stray bytes do
    // not fail it.
    const Case cases[] = {
        {"empty", "", false},
        {"no common", "page id=0 file=\"a.png\"\n", false},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"a.png\"\n", false},
        {"no page", "common lineHeight=10\n", false},
        {"page without file", "common lineHeight=10\npage id=0\n", false},
        {"crlf and odd spacing", "common  lineHeight=10\r\n\tpage id=0 file=\"a b.png\"\r\n", true},
        {"unterminated quote", "common lineHeight=10\npage id=0 file=\"a.png\n", true},
        {"binary noise", "\x01\x02=\"\"==\ncommon lineHeight=10\npage id=0 file=x.png\n", true},
    };
    for (const Case& c : cases) {
        BitmapFont* f = BitmapFont::createWithText(c.text, "t.fnt", false);
        EXPECT_EQ(f != nullptr, c.ok) << c.name;
    }
    // Bad values do not fail the font: x=abc reads as 0, and so does the width too large for an
    // int, which is not clamped. The char line without an id adds no glyph, hence a count of 1,
    // and the kerning line may lack its second character.
    BitmapFont* f = BitmapFont::createWithText(
        "common lineHeight=10\npage id=0 file=\"a b.png\"\n"
        "char id=66 x=abc width=99999999999999 xadvance=-4\nchar x=1\n"
        "kerning first=66 amount=2\n",
        "t.fnt", false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getPageFile(0), "a b.png");
    ASSERT_NE(f->glyph('B'), nullptr);
    EXPECT_EQ(f->glyph('B')->x, 0);
    EXPECT_EQ(f->glyph('B')->width, 0);
    EXPECT_EQ(f->glyph('B')->xAdvance, -4);
    EXPECT_EQ(f->glyphCount(), 1u);

    // The failure is not remembered: once the file exists, the same name loads.
    EXPECT_EQ(BitmapFontCache::getInstance()->fontForFile("missing.fnt"), nullptr);
    EXPECT_TRUE(rig.logContains("missing.fnt"));
    rig.addFile("missing.fnt", "common lineHeight=10\npage id=0 file=\"a.png\"\n");
    EXPECT_NE(BitmapFontCache::getInstance()->fontForFile("missing.fnt"), nullptr);
}
