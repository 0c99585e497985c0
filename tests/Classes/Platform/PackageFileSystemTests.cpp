// Package archives built by the test-side writer: mounting, refusing corrupt files, member
// look-up, bounded streams and the bitmap-font page rule.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "PackageWriter.h"
#include "Platform/PackageFileSystem.h"
#include "engine/test/Rig.h"
#include "engine/text/BitmapFont.h"

using packagetest::PackageWriter;

namespace {
// A missing stream becomes a marker text, so the comparison fails with a readable message instead
// of crashing on null.
std::string read(DataStream* s) { return s ? s->ReadAll() : std::string("<none>"); }

// The order matters to the corruption cases, which reach members by index: blocks[0] is the logo
// and blocks[1] the table.
PackageWriter sample() {
    PackageWriter w;
    w.add("ui/Logo.png", "LOGO-BYTES");
    w.add("data/table.json", "{\"a\":1}", false);  // length from size B
    w.add("empty.txt", "");
    return w;
}
}  // namespace

TEST(PackageHash, MatchesTheWritersIndependentHashAndThePublishedKeys) {
    // Well-known keys of the published algorithm (hash type 3 of the two table names).
    EXPECT_EQ(PackageFileSystem::HashString("(hash table)", 3), 0xC3AF3770u);
    EXPECT_EQ(PackageFileSystem::HashString("(block table)", 3), 0xEC83B3A3u);
    // Holding the writer's hash to the same published key shows that the agreement checked below
    // is not one mistake made twice.
    EXPECT_EQ(packagetest::hashName("(hash table)", 3), 0xC3AF3770u);
    // Names that could break a hash: empty, with bytes above 0x7F where a signed char would go
    // negative, very long, and in mixed case.
    const std::string names[] = {"",
                                 "a",
                                 "ui\\logo.png",
                                 "plot\\tutorial01s.xml",
                                 "\xE4\xB8\xAD.png",
                                 std::string(300, 'z'),
                                 "MiXeD\\Case.PNG"};
    for (const std::string& n : names) {
        for (uint32_t type = 0; type < 5; ++type)
            EXPECT_EQ(PackageFileSystem::HashString(n, type), packagetest::hashName(n, type))
                << n << type;
    }
    // Types run from 0 to 4; one past the end gives 0 rather than reading beyond the table.
    EXPECT_EQ(PackageFileSystem::HashString("a", 5), 0u);
}

TEST(PackageHash, CaseAndSlashDirectionGiveOneKey) {
    EXPECT_EQ(PackageFileSystem::NormalizeName("Dir/Sub/File.PNG"), "dir\\sub\\file.png");
    EXPECT_EQ(PackageFileSystem::KeyForName("Dir/File.PNG"),
              PackageFileSystem::KeyForName("dir\\file.png"));
    EXPECT_NE(PackageFileSystem::KeyForName("dir/file.png"),
              PackageFileSystem::KeyForName("dir/file.pn"));
    // The key packs two hashes of the normalized name: type 1 in the upper 32 bits, type 2 in the
    // lower.
    uint64_t key = PackageFileSystem::KeyForName("a/B");
    EXPECT_EQ(key >> 32, packagetest::hashName("a\\b", 1));
    EXPECT_EQ(key & 0xFFFFFFFFu, packagetest::hashName("a\\b", 2));
}

TEST(PackageFileSystem, VersionOneAndTwoMountAndServeTheirMembers) {
    engine::test::Rig rig;
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    // The low byte of the magic goes into the file name, because two archives under one path would
    // replace each other and the count would be 1.
    for (uint32_t magic : {PackageArchive::kMagicV1, PackageArchive::kMagicV2}) {
        PackageWriter w = sample();
        w.magic = magic;
        std::string path =
            w.write(rig.writablePath() + "v" + std::to_string(magic & 0xFF) + ".zyf");
        EXPECT_TRUE(fs->AddPackage(path));
    }
    EXPECT_EQ(fs->getPackageCount(), 2u);
    EXPECT_TRUE(PackageFileSystem::hasMountedPackage());
    EXPECT_EQ(read(fs->Open("ui/Logo.png")), "LOGO-BYTES");
    // Look-up ignores case and slash direction, since the name is normalized before hashing.
    EXPECT_EQ(read(fs->Open("UI\\LOGO.PNG")), "LOGO-BYTES");
    EXPECT_EQ(read(fs->Open("data/table.json")), "{\"a\":1}");
    EXPECT_EQ(read(fs->Open("empty.txt")), "");
    EXPECT_EQ(fs->Open("not/there.png"), nullptr);
}

TEST(PackageFileSystem, CorruptOrForeignFilesAreRefusedAndNothingIsMounted) {
    engine::test::Rig rig;
    const std::string full = sample().build();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Takes the valid sample, applies one change and builds it, so each case is wrong in a single
    // respect.
    auto lying = [&](const char* what, auto change) {
        PackageWriter w = sample();
        change(w);
        cases.push_back({what, w.build()});
    };
    lying("version 3", [](PackageWriter& w) { w.magic = 0x4F525603; });
    lying("foreign magic", [](PackageWriter& w) { w.magic = 0x1A51504D; });
    cases.push_back({"empty file", ""});
    cases.push_back({"short header", full.substr(0, 31)});
    // The loss of a single byte at the end must already be enough for a refusal.
    cases.push_back({"tables cut off", full.substr(0, full.size() - 1)});
    // Counts and offsets near the 32-bit limit are chosen because a bounds check done in 32 bits
    // could wrap and let them pass.
    lying("huge hash count", [](PackageWriter& w) {
        w.lieHashCount = true;
        w.hashCount = 0xFFFFFFFF;
    });
    lying("huge block count", [](PackageWriter& w) {
        w.lieBlockCount = true;
        w.blockCount = 0x10000000;
    });
    lying("hash table past the end", [](PackageWriter& w) {
        w.lieHashOffset = true;
        w.hashOffset = 0xFFFFFFF0;
    });
    lying("block table past the end", [](PackageWriter& w) {
        w.lieBlockOffset = true;
        w.blockOffset = 0x7FFFFFFF;
    });
    // Added to an offset of 16 or more in 32 bits, this size wraps to a small number: 0xFFFFFFF0 +
    // 0x10 is 0.
    lying("member past the end", [](PackageWriter& w) { w.blocks[0].sizeA = 0xFFFFFFF0; });
    // This member takes its length from size B, so that is the field set here. In 32 bits the end
    // would be 0xFFFFFFFF + 2 = 1, which looks well inside the file.
    lying("member offset past the end", [](PackageWriter& w) {
        w.blocks[1].offset = 0xFFFFFFFF;
        w.blocks[1].sizeB = 2;
    });
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    for (const Case& c : cases) {
        std::string path = rig.writablePath() + "bad.zyf";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        EXPECT_FALSE(fs->AddPackage(path)) << c.what;
        PackageArchive* a = PackageArchive::create();
        // The same bytes are tried from memory as well, so both ways into the parser must refuse
        // them.
        EXPECT_FALSE(a->OpenPackageData(c.bytes)) << c.what;
        // A refused archive keeps no partly read tables.
        EXPECT_TRUE(a->hashEntries().empty() && a->blocks().empty()) << c.what;
    }
    EXPECT_FALSE(fs->AddPackage(rig.writablePath() + "missing.zyf"));
    EXPECT_FALSE(fs->AddPackage(rig.writablePath()));  // a directory
    EXPECT_EQ(fs->getPackageCount(), 0u);
    EXPECT_FALSE(PackageFileSystem::hasMountedPackage());
}

TEST(PackageFileSystem, NamedPipeIsRefusedWithoutWaitingForAWriter) {
    engine::test::Rig rig;
    std::string path = rig.writablePath() + "pipe.zyf";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until someone opens it for writing. It runs on
    // another thread so that the test can notice that and report it.
    auto opened =
        std::async(std::launch::async, [&] { return PackageSource::openFile(path) != nullptr; });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // A non-blocking open for writing succeeds when a reader is waiting, and releases it. That
        // has to happen before FAIL returns, because the destructor of a future from std::async
        // waits for its task.
        int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // lets the open return
        opened.wait();
        if (writer >= 0) ::close(writer);
        FAIL() << "opening a named pipe waited for a writer";
    }
    EXPECT_FALSE(opened.get());
    // Called on this thread only after the open is known not to block.
    EXPECT_FALSE(PackageFileSystem::sharedFileSystem()->AddPackage(path));
    EXPECT_EQ(PackageFileSystem::sharedFileSystem()->getPackageCount(), 0u);
}

TEST(PackageFileSystem, LaterDuplicateHashEntryDecides) {
    engine::test::Rig rig;
    PackageWriter w;
    w.add("dup.txt", "first");
    // Differs from the first name in case alone, so both give one key. Both blocks stay in the
    // archive, but the single hash entry points to the second.
    w.add("Dup.TXT", "second");
    PackageArchive* a = PackageArchive::create();
    ASSERT_TRUE(a->OpenPackageData(w.build()));
    EXPECT_EQ(a->hashEntries().size(), 1u);
    EXPECT_EQ(a->blocks().size(), 2u);
    EXPECT_EQ(read(a->FileOpen("dup.txt")), "second");
}

TEST(PackageFileSystem, BlockIndexOutOfRangeFallsThroughToTheNextArchiveThenThePlainFile) {
    engine::test::Rig rig;
    const std::string dir = rig.writablePath();
    std::filesystem::create_directories(dir + "Some/Dir");
    std::string plain = dir + "Some/Dir/Plain.TXT";
    FILE* f = std::fopen(plain.c_str(), "wb");
    std::fputs("plain file", f);
    std::fclose(f);

    PackageWriter broken;  // "a/x" points at block 7 of 1; so does the plain file's name
    broken.add("a/x", "unused");
    broken.hashes[0].blockIndex = 7;
    // The plain file's own path is given a hash entry with a bad index too, so reaching the file
    // proves that such a hit counts as not found and does not end the search.
    broken.hashes.push_back({packagetest::hashName(packagetest::storedName(plain), 1),
                             packagetest::hashName(packagetest::storedName(plain), 2), 9});
    PackageWriter good;
    good.add("a/x", "from b");
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    ASSERT_TRUE(fs->AddPackage(broken.write(dir + "a.zyf")));
    ASSERT_TRUE(fs->AddPackage(good.write(dir + "b.zyf")));
    EXPECT_EQ(read(fs->Open("a/x")), "from b");
    // The plain fallback opens the name as given, with its forward slashes and capitals.
    EXPECT_EQ(read(fs->Open(plain)), "plain file");
    // The name is not normalized for the plain file, so lower case misses it. This relies on a
    // file system that tells case apart.
    EXPECT_EQ(fs->Open(dir + "some/dir/plain.txt"), nullptr);
}

TEST(PackageFileSystem, SecondMountUnderOnePathReplacesTheFirst) {
    engine::test::Rig rig;
    std::string path = rig.writablePath() + "data1.zyf";
    PackageWriter first;
    first.add("m", "old");
    first.add("only-old", "x");
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    ASSERT_TRUE(fs->AddPackage(first.write(path)));
    DataStream* open = fs->Open("m");
    // The stream has to outlive the remount below, so the test takes a reference of its own and
    // gives it back after reading.
    open->retain();
    PackageWriter second;
    second.add("m", "new!");
    // Removing the file first leaves the old contents to the stream that has them open; writing
    // over it in place would change the bytes under that stream.
    std::filesystem::remove(path);  // a new file under the old name
    ASSERT_TRUE(fs->AddPackage(second.write(path)));
    EXPECT_EQ(fs->getPackageCount(), 1u);
    EXPECT_EQ(read(fs->Open("m")), "new!");
    // The new archive replaces the old one whole; members are not merged.
    EXPECT_EQ(fs->Open("only-old"), nullptr);
    EXPECT_EQ(read(open), "old");  // a stream keeps the file it was opened on
    open->release();
    // A failed remount keeps what was mounted.
    std::filesystem::remove(path);
    // Leaves an empty file under the mounted path, which is refused as a package.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fclose(f);
    EXPECT_FALSE(fs->AddPackage(path));
    EXPECT_EQ(read(fs->Open("m")), "new!");
}

TEST(PackageFileSystem, StreamsStayInsideTheirMemberAndKeepTheirOwnPositions) {
    engine::test::Rig rig;
    PackageWriter w;
    w.add("one", "0123456789");
    w.add("two", "abcdef", false);
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    ASSERT_TRUE(fs->AddPackage(w.write(rig.writablePath() + "s.zyf")));
    DataStream* one = fs->Open("one");
    DataStream* two = fs->Open("two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->Size(), 10);
    EXPECT_EQ(two->Size(), 6);
    char buf[64];
    EXPECT_EQ(one->Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(two->Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "ab");
    // 64 bytes are asked for and 6 are left, so the read stops at the member's end and returns the
    // short count.
    EXPECT_EQ(one->Read(buf, sizeof buf), 6u);  // never into the trailer or the next member
    EXPECT_EQ(std::string(buf, 6), "456789");
    EXPECT_EQ(one->Read(buf, sizeof buf), 0u);
    // Continues at position 2, untouched by the reads on the other stream in between.
    EXPECT_EQ(two->Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "cde");

    // One step and the position expected after it. A refused seek must leave the position where it
    // was.
    struct Seek {
        int64_t offset;
        int whence;
        bool ok;
        int64_t at;
    };
    // The rows build on each other: -3 from the end gives 7, +2 gives 9, and another +2 would be
    // 11, beyond the size of 10, so 9 stays. Position 10 itself is allowed. The extreme offsets
    // check that the sum does not overflow, and 42 is no valid whence.
    const Seek seeks[] = {
        {0, SEEK_SET, true, 0},          {10, SEEK_SET, true, 10},        {11, SEEK_SET, false, 10},
        {-1, SEEK_SET, false, 10},       {-3, SEEK_END, true, 7},         {2, SEEK_CUR, true, 9},
        {2, SEEK_CUR, false, 9},         {-9, SEEK_CUR, true, 0},         {1, SEEK_END, false, 0},
        {INT64_MIN, SEEK_CUR, false, 0}, {INT64_MAX, SEEK_END, false, 0}, {0, 42, false, 0},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(one->Seek(s.offset, s.whence), s.ok) << s.offset << "/" << s.whence;
        EXPECT_EQ(one->Tell(), s.at) << s.offset << "/" << s.whence;
    }
    // ReadAll starts at the current position, here 8, and not at the beginning.
    ASSERT_TRUE(one->Seek(-2, SEEK_END));
    EXPECT_EQ(one->ReadAll(), "89");
    EXPECT_EQ(one->Read(nullptr, 5), 0u);
}

TEST(PackageFileSystem, MountedPackageKeepsFontPageNamesAsWritten) {
    engine::test::Rig rig;
    // Two fonts with the same contents, so that one can be loaded before the mount and the other
    // freshly after it.
    rig.addFile("fonts/score.fnt", "common lineHeight=20\npage id=0 file=\"score.png\"\n");
    rig.addFile("fonts/other.fnt", "common lineHeight=20\npage id=0 file=\"score.png\"\n");
    PackageFileSystem* fs = PackageFileSystem::sharedFileSystem();
    auto* fonts = engine::BitmapFontCache::getInstance();
    // The function is handed over, not its present result, so the rule changes once a package is
    // mounted without being set again.
    fonts->setPageNamesVerbatim(&PackageFileSystem::hasMountedPackage);  // as the shell does
    EXPECT_EQ(fonts->fontForFile("fonts/score.fnt")->getPageFile(0), "fonts/score.png");
    PackageWriter w;
    w.add("x", "y");
    ASSERT_TRUE(fs->AddPackage(w.write(rig.writablePath() + "data1.zyf")));
    // Without a package the page name was joined to the font's folder; now it stays exactly as the
    // font file spells it.
    EXPECT_EQ(fonts->fontForFile("fonts/other.fnt")->getPageFile(0), "score.png");
}
