// Property lists: every value kind, malformed files, entities that must stay unexpanded, writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <limits>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/PropertyList.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// The body goes in unescaped, so callers can pass broken markup on purpose and must write their
// own entities. The doctype sits between the XML declaration and the root element, the only place
// XML allows one.
std::string plist(const std::string& body, const std::string& doctype = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "<plist version=\"1.0\">" +
           body + "</plist>";
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t linesWith(const test::Rig& rig, const std::string& text) {
    std::size_t n = 0;
    for (auto& l : rig.logLines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST(PropertyList, ReadsEveryKindInFileOrder) {
    test::Rig rig;
    // The raw string begins with a newline and indents its entries, so white space between
    // elements has to be accepted here, while other loose text in a dict is an error in the
    // malformed cases below.
    Dictionary* d = PropertyList::readDictionary(plist(R"(
<dict>
  <key>zeta</key><string>  two  words &amp; &lt;more&gt; </string>
  <key>alpha</key><integer> -42 </integer>
  <key>real</key><real>0.25</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>list</key><array><integer>1</integer><dict/><array/><string></string></array>
  <key>cdata</key><string><![CDATA[a<b]]></string>
  <key>big</key><integer>3000000000</integer>
  <key>blob</key><data>AAEC</data>
  <!-- a comment -->
  <key>alpha</key><integer>7</integer>
</dict>)"));
    ASSERT_NE(d, nullptr);
    // Ten entries give nine keys: the second alpha replaces the value of the first but keeps its
    // place after zeta.
    std::vector<std::string> keys{"zeta", "alpha", "real", "yes", "no",
                                  "list", "cdata", "big",  "blob"};
    EXPECT_EQ(d->allKeys(), keys);
    // White space inside a string is content and survives untrimmed, whereas the padded " -42 "
    // above must still parse as an integer.
    EXPECT_EQ(d->objectForKeyAs<String>("zeta")->getString(), "  two  words & <more> ");
    EXPECT_EQ(d->objectForKeyAs<Integer>("alpha")->getValue(), 7);  // the later entry wins
    EXPECT_EQ(d->objectForKeyAs<Double>("real")->getValue(), 0.25);
    EXPECT_TRUE(d->objectForKeyAs<Boolean>("yes")->getValue());
    EXPECT_FALSE(d->objectForKeyAs<Boolean>("no")->getValue());
    Array* list = d->objectForKeyAs<Array>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(list->objectAtIndexAs<Integer>(0)->getValue(), 1);
    EXPECT_EQ(list->objectAtIndexAs<Dictionary>(1)->count(), 0u);
    EXPECT_EQ(list->objectAtIndexAs<Array>(2)->count(), 0u);
    EXPECT_EQ(list->objectAtIndexAs<String>(3)->getString(), "");
    EXPECT_EQ(d->objectForKeyAs<String>("cdata")->getString(), "a<b");
    // 3000000000 is above 2147483647, the largest 32-bit signed value, so it arrives as a Double,
    // which holds it exactly.
    EXPECT_EQ(d->objectForKeyAs<Double>("big")->getValue(), 3000000000.0);
    // The content of a data element is kept as its text, not decoded to bytes.
    EXPECT_EQ(d->objectForKeyAs<String>("blob")->getString(), "AAEC");
    // Neither the repeated key nor the comment nor the data element counts as a problem worth
    // logging.
    EXPECT_TRUE(rig.logLines().empty());
}

TEST(PropertyList, MalformedInputGivesNullAndOneLogLine) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry breaks one rule. The long integer, about 1e20, passes the 64-bit limit of about
    // 9.2e18 and is refused, unlike 3000000000 above, which only changes type.
    const Case cases[] = {
        {"empty", ""},
        {"not xml", "hello"},
        {"unclosed", "<plist><dict><key>a</key>"},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"unknown element", plist("<set/>")},
        {"bad integer", plist("<integer>12x</integer>")},
        {"integer past 64 bits", plist("<integer>99999999999999999999</integer>")},
        {"bad real", plist("<real>one</real>")},
        {"non-finite real", plist("<real>inf</real>")},
        {"empty plist", plist("")},
        {"two roots", plist("<true/><false/>")},
        {"element in a string", plist("<string>a<b/></string>")},
        {"text in a dict", plist("<dict>loose<key>a</key><true/></dict>")},
        {"content in true", plist("<true>1</true>")},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the log lines of one from being counted in the next.
        test::Rig rig;
        EXPECT_EQ(PropertyList::read(c.bytes, "bad.plist"), nullptr) << c.what;
        EXPECT_EQ(rig.logLines().size(), 1u) << c.what;
        // Together with the total of one above, this means the only line logged is the one naming
        // the file.
        EXPECT_EQ(linesWith(rig, "bad.plist"), 1u) << c.what;
    }
}

TEST(PropertyList, RootThatIsNoDictionaryIsRefusedByReadDictionary) {
    test::Rig rig;
    // The same bytes are accepted by read, so the refusal below comes from the root's type and not
    // from parsing.
    EXPECT_NE(PropertyList::read(plist("<array/>")), nullptr);
    EXPECT_EQ(PropertyList::readDictionary(plist("<array/>"), "a.plist"), nullptr);
    EXPECT_EQ(linesWith(rig, "a.plist"), 1u);
}

TEST(PropertyList, EntitiesAreNeitherFetchedNorExpanded) {
    test::Rig rig;
    std::string secretPath = rig.writablePath() + "secret.txt";
    std::string dtdPath = rig.writablePath() + "evil.dtd";
    // Both files really exist with recognisable text, so a parser that opened either would show it
    // in the strings checked below.
    std::ofstream(secretPath) << "SECRET";
    std::ofstream(dtdPath) << "<!ENTITY fromDtd \"DTD-TEXT\">";
    // The entity fromDtd is declared only in the external DTD, the others in the internal subset.
    // Expanding lol would give INNER four times over.
    std::string doctype = "<!DOCTYPE plist SYSTEM \"file://" + dtdPath +
                          "\" [\n"
                          "  <!ENTITY file SYSTEM \"file://" +
                          secretPath +
                          "\">\n"
                          "  <!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">\n"
                          "  <!ENTITY inner \"INNER\">\n"
                          "  <!ENTITY lol \"&inner;&inner;&inner;&inner;\">\n"
                          "]>\n";
    Dictionary* d = PropertyList::readDictionary(plist(R"(<dict>
        <key>file</key><string>a&file;b</string>
        <key>net</key><string>a&net;b</string>
        <key>inner</key><string>a&lol;b</string>
        <key>dtd</key><string>a&fromDtd;b</string>
      </dict>)",
                                                       doctype));
    // Such a document is still read; only the references inside it come to nothing, which leaves
    // "ab" from "a&file;b".
    ASSERT_NE(d, nullptr);
    for (const char* key : {"file", "net", "inner", "dtd"})
        EXPECT_EQ(d->objectForKeyAs<String>(key)->getString(), "ab") << key;
}

TEST(PropertyList, WritesWhatItReadsBack) {
    test::Rig rig;
    Dictionary* root = Dictionary::create();
    // An XML parser turns a literal CR LF into a single LF, so the carriage return survives only
    // if it is written as a character reference. The last two characters take three and four bytes
    // in UTF-8.
    root->setObject(String::create("a & b <c> \"q\" \r\n\tx \xE4\xB8\xAD \xF0\x9F\x98\x80"),
                    "text");
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int expression.
    root->setObject(Integer::create(-2147483647 - 1), "min");
    // 0.1 has no exact binary form, so the exact comparison below needs text that parses back to
    // the same double, not just a near one.
    root->setObject(Double::create(0.1), "tenth");
    root->setObject(Boolean::create(true), "on");
    Array* frames = Array::create();
    frames->addObject(Dictionary::create());
    frames->addObject(Array::create());
    frames->addObject(Boolean::create(false));
    // The ampersand makes the key need escaping too, not only string values.
    root->setObject(frames, "frames & more");

    std::string path = rig.writablePath() + "out.plist";
    ASSERT_TRUE(PropertyList::writeFile(root, path));
    Dictionary* back = PropertyList::readDictionaryFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->allKeys(), root->allKeys());
    EXPECT_EQ(back->objectForKeyAs<String>("text")->getString(),
              root->objectForKeyAs<String>("text")->getString());
    EXPECT_EQ(back->objectForKeyAs<Integer>("min")->getValue(), -2147483647 - 1);
    EXPECT_EQ(back->objectForKeyAs<Double>("tenth")->getValue(), 0.1);
    EXPECT_TRUE(back->objectForKeyAs<Boolean>("on")->getValue());
    Array* f = back->objectForKeyAs<Array>("frames & more");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->count(), 3u);
    // Empty containers must come back as objects of their own type, not as null or missing
    // elements.
    EXPECT_NE(f->objectAtIndexAs<Dictionary>(0), nullptr);
    EXPECT_NE(f->objectAtIndexAs<Array>(1), nullptr);
    EXPECT_FALSE(f->objectAtIndexAs<Boolean>(2)->getValue());
    struct stat st;
    // A failing stat shows that no temporary remains beside the finished file.
    EXPECT_NE(::stat((path + ".tmp").c_str(), &st), 0);
}

TEST(PropertyList, WriteRefusesWhatItCannotCarryAndKeepsTheOldFile) {
    test::Rig rig;
    std::string path = rig.writablePath() + "keep.plist";
    Dictionary* good = Dictionary::create();
    good->setObject(Integer::create(1), "v");
    ASSERT_TRUE(PropertyList::writeFile(good, path));

    struct Case {
        const char* what;
        Object* value;
    };
    // The explicit length 3 matters: built from a plain C string, the text would stop at the NUL
    // and become "a", which can be written. The IntSet stands for an object of a kind with no
    // property list element.
    const Case cases[] = {
        {"control character", String::create(std::string("a\x01", 2))},
        {"invalid UTF-8", String::create("\xff\xfe")},
        {"embedded NUL", String::create(std::string("a\0b", 3))},
        {"infinite real", Double::create(std::numeric_limits<double>::infinity())},
        {"other object", IntSet::create()},
    };
    for (const Case& c : cases) {
        // The rig is shared here because the good file must outlast every case, so the log is
        // emptied by hand.
        clearLog();
        Dictionary* bad = Dictionary::create();
        bad->setObject(c.value, "v");
        EXPECT_FALSE(PropertyList::writeFile(bad, path)) << c.what;
        EXPECT_EQ(rig.logLines().size(), 1u) << c.what;
    }
    Dictionary* back = PropertyList::readDictionaryFile(path);
    ASSERT_NE(back, nullptr);
    // Each refused dictionary used this same key, so finding 1 shows that none of them replaced
    // the file.
    EXPECT_EQ(back->objectForKeyAs<Integer>("v")->getValue(), 1);
}

TEST(PropertyList, ReadFileUsesTheSearchOrder) {
    test::Rig rig;
    rig.addFile("sheet.plist", plist("<dict><key>texture</key><string>sheet.png</string></dict>"));
    // A bare name is resolved through the search order, unlike the full paths built from
    // writablePath in the tests above.
    Dictionary* d = PropertyList::readDictionaryFile("sheet.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectForKeyAs<String>("texture")->getString(), "sheet.png");
    EXPECT_EQ(PropertyList::readFile("missing.plist"), nullptr);
}
