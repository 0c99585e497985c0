// Property files: byte layout, in-place rewrites, torn files, cut writes and the user switches.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Global/Data/ZyDictionaryHelper.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLabel.h"
#include "engine/test/Rig.h"

namespace {

// A missing file gives a marker text, so a comparison can tell it from a file that exists but is
// empty.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes behind the helper's back, replacing the old content, so tests can plant records the
// helper would never produce. The stream is flushed and closed when the function returns.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Stops each write after the twin is complete and before it replaces the file, as a kill would.
class CutBeforeRename : public ZyUserInfoHelper {
protected:
    // Returning false makes setProperty report failure, and the finished twin stays on disk for
    // the test to read.
    bool commitTempFile() override { return false; }
};

// The record that gets rewritten sits in the middle, so damage to the one before it or the one
// after it would show.
const std::string kThree = "1 A 3 one 6 UserId 2 42 1 C 5 three ";

}  // namespace

TEST(ZyDictionaryHelper, FirstRecordIsTheFourteenByteLayout) {
    engine::test::Rig rig;
    ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
    ASSERT_FALSE(exists(info->getFilePath()));
    EXPECT_EQ(info->getFilePath(), rig.writablePath() + "UserInfo");
    EXPECT_EQ(info->getTempFilePath(), rig.writablePath() + "UserInfoTemp");

    EXPECT_TRUE(info->setProperty("UserId", "42"));
    // A record is key length, key, value length and value, each followed by one space. "6 UserId 2
    // 42 " is 2 + 7 + 2 + 3 = 14 bytes. A second key is added behind it without changing these
    // bytes.
    EXPECT_EQ(readBytes(info->getFilePath()), "6 UserId 2 42 ");
    EXPECT_EQ(readBytes(info->getFilePath()).size(), 14u);
    // The write goes through the twin, which replaces the real file by a rename, so no twin is
    // left after success.
    EXPECT_FALSE(exists(info->getTempFilePath()));
    EXPECT_STREQ(info->getUserId()->getCString(), "42");

    EXPECT_TRUE(info->setProperty("UserEId", "e-7"));
    EXPECT_EQ(readBytes(info->getFilePath()), "6 UserId 2 42 7 UserEId 3 e-7 ");
}

TEST(ZyDictionaryHelper, RewriteChangesOnlyTheMatchingRecord) {
    struct Case {
        const char* value;
        const char* file;
    };
    // The rows cover a shorter, a longer, an empty and an unchanged value. The empty one leaves
    // two spaces after the 0: one ends the length and one ends the value of no bytes.
    const Case cases[] = {
        {"7", "1 A 3 one 6 UserId 1 7 1 C 5 three "},
        {"123456789012", "1 A 3 one 6 UserId 12 123456789012 1 C 5 three "},
        {"", "1 A 3 one 6 UserId 0  1 C 5 three "},
        {"42", "1 A 3 one 6 UserId 2 42 1 C 5 three "},
    };
    for (const Case& c : cases) {
        engine::test::Rig rig;
        ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
        writeBytes(info->getFilePath(), kThree);
        EXPECT_TRUE(info->setProperty("UserId", c.value)) << c.value;
        EXPECT_EQ(readBytes(info->getFilePath()), c.file) << c.value;
        EXPECT_EQ(info->getProperty("UserId"), c.value);
        EXPECT_EQ(info->getProperty("C"), "three");
        EXPECT_FALSE(exists(info->getTempFilePath()));
    }
}

TEST(ZyDictionaryHelper, UpdateOfAMissingKeyChangesNothing) {
    engine::test::Rig rig;
    ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
    // updataProperty only changes records that exist. It does not add a key or create the file,
    // while setProperty does both.
    EXPECT_FALSE(info->updataProperty("UserId", "1"));  // no file
    EXPECT_FALSE(exists(info->getFilePath()));
    writeBytes(info->getFilePath(), kThree);
    EXPECT_FALSE(info->updataProperty("Nope", "1"));
    EXPECT_EQ(readBytes(info->getFilePath()), kThree);
    EXPECT_TRUE(info->isPropertyExist("C"));
    EXPECT_FALSE(info->isPropertyExist("Nope"));
    // Keys are compared case by case, so "c" does not find "C".
    EXPECT_FALSE(info->isPropertyExist("c"));
}

TEST(ZyDictionaryHelper, KeysAndValuesAreReadByLength) {
    // The values contain the separators themselves, and the last one looks like records of its
    // own. Only reading by length keeps them whole. The explicit size 8 keeps the zero byte inside
    // the string; without it the text would end after "nul".
    const std::string values[] = {
        "a b", "line1\nline2", " ", " 12 34 ", std::string("nul\0byte", 8), "5 x 5 y "};
    engine::test::Rig rig;
    ZyUserSettingHelper* file = ZyUserSettingHelper::sharedInstance();
    int n = 0;
    for (const std::string& v : values) {
        std::string key = "key " + std::to_string(n++) + "\n";
        EXPECT_TRUE(file->setProperty(key, v));
    }
    // The counter starts again so that the second loop builds the same keys in the same order.
    n = 0;
    for (const std::string& v : values) {
        std::string key = "key " + std::to_string(n++) + "\n";
        EXPECT_EQ(file->getProperty(key), v) << key;
    }
    // Rewriting one in the middle keeps the ones after it readable.
    EXPECT_TRUE(file->setProperty("key 2\n", "now longer\n\n"));
    EXPECT_EQ(file->getProperty("key 2\n"), "now longer\n\n");
    EXPECT_EQ(file->getProperty("key 5\n"), "5 x 5 y ");
}

TEST(ZyDictionaryHelper, BooleansAreTextAndOnlyFalseIsFalse) {
    struct Case {
        const char* stored;  // null: no record
        bool fallback;
        bool expected;
    };
    // Any stored text except "false" is true, even "0" and "no". An empty value is treated like a
    // missing record and gives the caller's default.
    const Case cases[] = {
        {"true", false, true}, {"false", true, false},  {"0", false, true},
        {"no", false, true},   {"", true, true},        {"", false, false},
        {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        // Each row gets a new Rig, since the rows without a record would otherwise find the "k"
        // stored by an earlier row.
        engine::test::Rig rig;
        ZyUserSettingHelper* file = ZyUserSettingHelper::sharedInstance();
        if (c.stored) file->setProperty("k", c.stored);
        EXPECT_EQ(file->getBoolProperty("k", c.fallback), c.expected)
            << (c.stored ? c.stored : "(none)") << " default " << c.fallback;
    }
    engine::test::Rig rig;
    ZyUserSettingHelper* file = ZyUserSettingHelper::sharedInstance();
    file->setBoolProperty("on", true);
    file->setBoolProperty("off", false);
    EXPECT_EQ(readBytes(file->getFilePath()), "2 on 4 true 3 off 5 false ");
}

TEST(ZyDictionaryHelper, TornOrLyingRecordsEndTheScan) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each row starts with one good record and then breaks differently. One length is too big for
    // a 64-bit integer, and another is a plausible number that reaches far past the end of the
    // file. A scan that trusted either would read or allocate beyond the data.
    const Case cases[] = {
        {"value cut short", "6 UserId 2 42 7 UserEId 10 abc"},
        {"key cut short", "6 UserId 2 42 7 User"},
        {"length without bytes", "6 UserId 2 42 7"},
        {"huge length", "6 UserId 2 42 7 UserEId 99999999999999999999999 x"},
        {"length past the file", "6 UserId 2 42 7 UserEId 4000000000 x"},
        {"no digits", "6 UserId 2 42 x UserEId 1 y "},
    };
    for (const Case& c : cases) {
        engine::test::Rig rig;
        ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
        writeBytes(info->getFilePath(), c.bytes);
        // A broken tail does not cost the good records before it; it only ends the scan, so the
        // damaged key counts as absent.
        EXPECT_EQ(info->getProperty("UserId"), "42") << c.name;
        EXPECT_EQ(info->getProperty("UserEId"), "") << c.name;
        EXPECT_FALSE(info->isPropertyExist("UserEId")) << c.name;
        // A new record goes after the last good one, where later scans can find it.
        EXPECT_TRUE(info->setProperty("UserEId", "9")) << c.name;
        // The damaged bytes are dropped when the new record is written, so the file is well formed
        // again.
        EXPECT_EQ(readBytes(info->getFilePath()), "6 UserId 2 42 7 UserEId 1 9 ") << c.name;
    }
}

TEST(ZyDictionaryHelper, CutWriteLeavesTheOldFile) {
    engine::test::Rig rig;
    // A separate object that works on the same path as the shared helper. It is made with new, so
    // the test has to release it itself.
    CutBeforeRename* cut = new CutBeforeRename();
    writeBytes(cut->getFilePath(), "6 UserId 2 42 ");

    EXPECT_FALSE(cut->setProperty("UserId", "4300"));
    EXPECT_FALSE(cut->setProperty("UserEId", "e"));
    EXPECT_EQ(readBytes(cut->getFilePath()), "6 UserId 2 42 ");
    // Each attempt copies from the real file and not from the earlier twin. That is why UserId is
    // still 42 here and the 4300 of the first attempt is gone.
    EXPECT_EQ(readBytes(cut->getTempFilePath()), "6 UserId 2 42 7 UserEId 1 e ");
    EXPECT_EQ(cut->getProperty("UserId"), "42");
    cut->release();

    // The next start ignores the stale twin and writes over it.
    ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
    EXPECT_EQ(info->getProperty("UserEId"), "");
    EXPECT_TRUE(info->setProperty("UserId", "44"));
    EXPECT_EQ(readBytes(info->getFilePath()), "6 UserId 2 44 ");
    EXPECT_FALSE(exists(info->getTempFilePath()));
}

TEST(ZyDictionaryHelper, UnwritableTwinRefusesTheWrite) {
    engine::test::Rig rig;
    ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
    writeBytes(info->getFilePath(), "6 UserId 2 42 ");
    // A directory at the twin's path cannot be opened for writing, so the twin cannot be made.
    // Both the rewrite and the new record must then fail without falling back to writing the real
    // file directly.
    ASSERT_EQ(::mkdir(info->getTempFilePath().c_str(), 0700), 0);
    EXPECT_FALSE(info->setProperty("UserId", "43"));
    EXPECT_FALSE(info->setProperty("New", "1"));
    EXPECT_EQ(readBytes(info->getFilePath()), "6 UserId 2 42 ");
    ::rmdir(info->getTempFilePath().c_str());
}

TEST(ZyDictionaryHelper, RewritesKeepTheModeAndNeverFollowALink) {
    engine::test::Rig rig;
    ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
    // Keeps only the permission bits, and gives 0 for a missing file, which matches neither
    // expected mode.
    auto modeOf = [](const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    ASSERT_TRUE(info->setProperty("UserId", "42"));
    EXPECT_EQ(modeOf(info->getFilePath()), 0600u);  // a new file is private
    // 0640 differs from the 0600 of a new file, so the check after the rewrite shows that the mode
    // was carried over to the replacement.
    ASSERT_EQ(::chmod(info->getFilePath().c_str(), 0640), 0);
    ASSERT_TRUE(info->setProperty("UserId", "43"));
    EXPECT_EQ(modeOf(info->getFilePath()), 0640u);

    // A twin that is a link to another file: the write goes to a fresh twin, not the target.
    std::string target = rig.writablePath() + "elsewhere";
    writeBytes(target, "keep");
    ASSERT_EQ(::symlink(target.c_str(), info->getTempFilePath().c_str()), 0);
    ASSERT_TRUE(info->setProperty("UserId", "44"));
    EXPECT_EQ(readBytes(target), "keep");
    EXPECT_EQ(readBytes(info->getFilePath()), "6 UserId 2 44 ");
    struct stat st;
    // lstat looks at the path itself. With stat, a link renamed into place would pass as the
    // regular file it points to.
    EXPECT_EQ(::lstat(info->getFilePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(ZyDictionaryHelper, RemoveFileEmptiesEveryRead) {
    engine::test::Rig rig;
    ZyUserInfoHelper* info = ZyUserInfoHelper::sharedInstance();
    info->setProperty("UserId", "42");
    // Plants a leftover twin, as a cut write would leave, because removeFile has to delete both
    // files.
    writeBytes(info->getTempFilePath(), "junk");
    info->removeFile();
    EXPECT_FALSE(exists(info->getFilePath()));
    EXPECT_FALSE(exists(info->getTempFilePath()));
    EXPECT_EQ(info->getProperty("UserId"), "");
    // Without a record getUserId still gives a string object with no text, so callers can use
    // getCString without a null check.
    EXPECT_STREQ(info->getUserId()->getCString(), "");
    EXPECT_TRUE(info->getBoolProperty("UserId", true));
}

TEST(ZyDictionaryHelper, NothingIsCachedBetweenObjects) {
    engine::test::Rig rig;
    ZyUserInfoHelper* shared = ZyUserInfoHelper::sharedInstance();
    EXPECT_EQ(shared->getProperty("UserTutorialStep"), "");
    // Two helper objects share one file. A write through either one, or straight to the disk, must
    // show in the next read of the other, so getProperty has to go back to the file every time.
    auto* other = new ZyUserInfoHelper();
    other->setProperty("UserTutorialStep", "300");
    EXPECT_EQ(shared->getProperty("UserTutorialStep"), "300");
    writeBytes(shared->getFilePath(), "16 UserTutorialStep 4 9999 ");
    EXPECT_EQ(other->getProperty("UserTutorialStep"), "9999");
    other->release();
}

TEST(ZyUserSettingData, FirstStartUsesDefaultsAndStoresTheShadowSwitch) {
    engine::test::Rig rig;
    SceneManager::sharedInstance();  // the UI port the record sets the shadow switch through
    // Switched off first, so that finding it on below proves that creating the settings applied
    // the default.
    ZyLabel::setShadowEnable(false);
    ZyUserSettingData* settings = ZyUserSettingData::create();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->getBaseMoveTime(), 4.5f);
    EXPECT_FLOAT_EQ(settings->getMoveTimeBonus(), 0.0f);
    EXPECT_TRUE(settings->isBGMEnable());
    EXPECT_TRUE(settings->isEffectEnable());
    EXPECT_FALSE(settings->isStoryEnable());
    EXPECT_TRUE(ZyLabel::isShadowEnable());
    ZyUserSettingHelper* file = ZyUserSettingHelper::sharedInstance();
    // Only the shadow switch is written on the first start. The other defaults stay in memory and
    // get no record until a setter stores them.
    EXPECT_EQ(readBytes(file->getFilePath()), "29 UserSetting_LabelShadowEnable 4 true ");
}

TEST(ZyUserSettingData, StoredSwitchesWinAndSettersStoreThem) {
    engine::test::Rig rig;
    SceneManager::sharedInstance();  // the UI port the record sets the shadow switch through
    ZyUserSettingHelper* file = ZyUserSettingHelper::sharedInstance();
    // The records must exist before create, which reads them. The effect switch is left out on
    // purpose, so it has to come up with its default, true.
    file->setBoolProperty("UserSetting_BgMusicEnable", false);
    file->setBoolProperty("UserSetting_StoryEnable", true);
    file->setBoolProperty("UserSetting_LabelShadowEnable", false);

    ZyUserSettingData* settings = ZyUserSettingData::create();
    EXPECT_FALSE(settings->isBGMEnable());
    EXPECT_TRUE(settings->isEffectEnable());
    EXPECT_TRUE(settings->isStoryEnable());
    EXPECT_FALSE(ZyLabel::isShadowEnable());
    EXPECT_EQ(file->getProperty("UserSetting_LabelShadowEnable"), "false");

    settings->setEffectEnable(false);
    settings->setBGMEnable(true);
    settings->setStoryEnable(false);
    settings->setMoveTimeBonus(2.0f);
    // A second object reads the file afresh, so it sees only what the setters stored. The three
    // switches come back, while the move time bonus was never written and is 0 again.
    ZyUserSettingData* again = ZyUserSettingData::create();
    EXPECT_TRUE(again->isBGMEnable());
    EXPECT_FALSE(again->isEffectEnable());
    EXPECT_FALSE(again->isStoryEnable());
    EXPECT_FLOAT_EQ(again->getMoveTimeBonus(), 0.0f);
    // The shadow switch is static state in ZyLabel and was turned off by this test, so it is put
    // back on before the test ends.
    ZyLabel::setShadowEnable(true);
}
