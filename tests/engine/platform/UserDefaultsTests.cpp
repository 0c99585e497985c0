// User defaults: flush and relaunch, defaults and kinds, the protected store, damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefaults.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
// Reads the file in one go by streaming its buffer. A file that cannot be opened gives an empty
// string and no error, so a caller that needs the file to exist has to check that separately.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Asks for the instance on every use, so no test keeps a pointer across rig.relaunch().
UserDefaults* defaults() { return UserDefaults::getInstance(); }
}  // namespace

TEST(UserDefaults, FlushedValuesSurviveARelaunchAndUnflushedOnesAreLost) {
    test::Rig rig;
    defaults()->setStringForKey("UserRecord.username", "r\xC3\xBCne \"dash\"");
    // The smallest 32-bit int, written as a sum because 2147483648 does not fit an int before the
    // minus sign is applied.
    defaults()->setIntegerForKey("int", -2147483647 - 1);
    defaults()->setBoolForKey("UserRecord.wasInBattle", true);
    // Neither 0.1f nor 0.1 is exact in binary and the reads below compare with EXPECT_EQ, so the
    // file has to carry enough digits to give back the very same float and double.
    defaults()->setFloatForKey("float", 0.1f);
    defaults()->setDoubleForKey("double", 0.1);
    ASSERT_TRUE(defaults()->flush());
    defaults()->setIntegerForKey("int", 5);        // changed after the flush
    defaults()->setStringForKey("late", "never");  // added after the flush

    rig.relaunch();
    EXPECT_EQ(defaults()->getStringForKey("UserRecord.username"), "r\xC3\xBCne \"dash\"");
    EXPECT_EQ(defaults()->getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_TRUE(defaults()->getBoolForKey("UserRecord.wasInBattle"));
    EXPECT_EQ(defaults()->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(defaults()->getDoubleForKey("double"), 0.1);
    EXPECT_EQ(defaults()->getStringForKey("late", "gone"), "gone");

    // A removal has to be flushed like any other change. After the relaunch the key is unknown
    // again and the default 9 comes back.
    defaults()->removeKey("int");
    defaults()->flush();
    rig.relaunch();
    EXPECT_EQ(defaults()->getIntegerForKey("int", 9), 9);
}

TEST(UserDefaults, AnyByteStringReadsBackByteForByte) {
    // A lone Latin-1 byte, a stray continuation byte, a NUL with control characters, and an
    // encoded surrogate next to a cut-off sequence. The literals around \xbd are split because a
    // following b would be read as another hex digit, and the length 6 keeps the text from ending
    // at its NUL.
    const std::string texts[] = {"Jos\xe9 b",
                                 "a\xbd"
                                 "b",
                                 std::string("n\0ul\x01\x7f", 6),
                                 "\xf0\x9f\x98\x80 \xed\xa0\x80 \xc3"};
    test::Rig rig;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the relaunch. The bad byte sits inside otherwise valid JSON, which must load and not
    // count as damaged.
    std::ofstream(rig.writablePath() + UserDefaults::kFileName) << "{\"name\": \"a\xbd"
                                                                   "b\"}";
    rig.relaunch();
    ASSERT_EQ(defaults()->getStringForKey("name"),
              "a\xbd"
              "b");
    for (const std::string& text : texts) {
        // The text is the key as well as the value, so both sides of an entry must survive, in the
        // plain and in the protected store.
        defaults()->setStringForKey(text, text);
        defaults()->setProtectedString(text, text);
    }
    ASSERT_TRUE(defaults()->flush());
    rig.relaunch();
    // This value came from the handwritten file, so it has now been through a load, a flush and a
    // second load.
    EXPECT_EQ(defaults()->getStringForKey("name"),
              "a\xbd"
              "b");
    for (const std::string& text : texts) {
        EXPECT_EQ(defaults()->getStringForKey(text), text);
        EXPECT_EQ(defaults()->getProtectedString(text), text);
    }
}

TEST(UserDefaults, MissingKeysAndOtherKindsGiveTheDefault) {
    test::Rig rig;
    defaults()->setStringForKey("text", "12");
    defaults()->setIntegerForKey("int", 3);
    defaults()->setDoubleForKey("double", 2.75);
    defaults()->setDoubleForKey("huge", 1e300);
    defaults()->setBoolForKey("bool", true);

    EXPECT_EQ(defaults()->getStringForKey("none", "d"), "d");
    EXPECT_EQ(defaults()->getIntegerForKey("none", 7), 7);
    EXPECT_TRUE(defaults()->getBoolForKey("none", true));
    EXPECT_EQ(defaults()->getFloatForKey("none", 1.5f), 1.5f);
    EXPECT_EQ(defaults()->getDoubleForKey("none", 2.5), 2.5);

    EXPECT_EQ(defaults()->getIntegerForKey("text", -1), -1);  // text is not parsed
    EXPECT_EQ(defaults()->getStringForKey("int", "d"), "d");
    // A double is cut towards zero, not rounded: 2.75 gives 2.
    EXPECT_EQ(defaults()->getIntegerForKey("double", -1), 2);
    EXPECT_EQ(defaults()->getIntegerForKey("huge", -1), -1);  // out of range: no throw, default
    EXPECT_EQ(defaults()->getDoubleForKey("int"), 3.0);
    EXPECT_EQ(defaults()->getIntegerForKey("bool"), 1);
    EXPECT_TRUE(defaults()->getBoolForKey("int"));
    EXPECT_FALSE(defaults()->getBoolForKey("text", false));
}

TEST(UserDefaults, ProtectedStringsLiveInTheirOwnOwnerOnlyFile) {
    test::Rig rig;
    defaults()->setStringForKey("UserRecord.username", "player");
    defaults()->setProtectedString("UserRecord.password", "hunter2");
    EXPECT_EQ(defaults()->getProtectedString("UserRecord.password"), "hunter2");
    // The two stores do not share keys: one set as protected is unknown to the plain getter.
    EXPECT_EQ(defaults()->getStringForKey("UserRecord.password", "none"), "none");
    ASSERT_TRUE(defaults()->flush());

    std::string plain = rig.writablePath() + UserDefaults::kFileName;
    std::string secret = rig.writablePath() + UserDefaults::kProtectedFileName;
    EXPECT_EQ(slurp(plain).find("hunter2"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode. What is left must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    rig.relaunch();
    EXPECT_EQ(defaults()->getProtectedString("UserRecord.password"), "hunter2");
    EXPECT_EQ(defaults()->getProtectedString("other", "d"), "d");
    defaults()->removeProtectedKey("UserRecord.password");
    defaults()->flush();
    rig.relaunch();
    EXPECT_EQ(defaults()->getProtectedString("UserRecord.password", "d"), "d");
}

// The inputs are an object that is cut off, valid JSON whose top level is an array, bytes that are
// not JSON, and deep nesting. All four must end the same way: defaults, a log line and a copy of
// the bytes.
TEST(UserDefaults, ADamagedFileIsKeptAsideAndNotOverwritten) {
    // Nested past the parser's own limit, a file would make it throw.
    for (const std::string& bytes : {std::string("{\"a\": 1"), std::string("[1, 2]"),
                                     std::string("\xff\xfe garbage"), std::string(2000, '[')}) {
        test::Rig rig;
        std::string path = rig.writablePath() + UserDefaults::kFileName;
        std::ofstream(path) << bytes;
        // The file is written after the rig starts and without a relaunch, so this relies on the
        // store reading it no earlier than its first use.
        EXPECT_EQ(defaults()->getIntegerForKey("a", 4), 4) << bytes;
        EXPECT_TRUE(rig.logContains("prefs.json is unreadable")) << bytes;
        defaults()->setIntegerForKey("b", 2);
        ASSERT_TRUE(defaults()->flush());
        // The flush writes a new file under the usual name, while the old bytes stay unchanged
        // under the added suffix.
        EXPECT_EQ(slurp(path + ".corrupt"), bytes);
        rig.relaunch();
        EXPECT_EQ(defaults()->getIntegerForKey("b"), 2);
    }
}

TEST(UserDefaults, ARelaunchKeepsTheBundledFilesAndTheWallClockGoesOn) {
    test::Rig rig;
    rig.addFile("bundled.txt", "data");
    rig.advance(90);
    int64_t before = Clock::getInstance()->wallSeconds();
    rig.relaunch();
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("bundled.txt"));
    // The 90 seconds advanced before the relaunch still count, while the frame counter starts
    // again at 0.
    EXPECT_EQ(Clock::getInstance()->wallSeconds(), before);
    EXPECT_EQ(rig.frame(), 0u);
}
