// The auto-update screen against a loopback update server, a writable and a resource directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLayer.h"
#include "LoopbackFileServer.h"
#include "Network/ZyHttpDownload.h"
#include "Network/ZyHttpDownloadLayer.h"
#include "Platform/MD5.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/test/Rig.h"

using testnet::LoopbackFileServer;

// A line is accepted when it has a name and either the delete mark or a full digest. What stands
// between name and digest may be a comma or plain spaces, and text after the digest is ignored.
// The digest must be 32 lower-case hex digits: four digits are too few, and 32 capital A's are
// refused although the length is right.
TEST(ZyHttpDownloadLayerList, LineParsing) {
    const std::string digest = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string line;
        bool ok;
        std::string name;
        bool remove;
    };
    const Case cases[] = {
        {"FileName:disstr.xml, MD5:" + digest, true, "disstr.xml", false},
        {"FileName:ui/a b.png  MD5:" + digest + " trailing", true, "ui/a b.png", false},
        {"FileName:old.png, *delete*", true, "old.png", true},
        {"FileName:x, MD5:" + digest, true, "x", false},
        {"FileName:, MD5:" + digest, false, "", false},  // no room for a name
        {"MD5:" + digest, false, "", false},
        {"FileName:x, MD5:0123", false, "", false},  // a short digest
        {"FileName:x, MD5:" + std::string(32, 'A'), false, "", false},
        {"FileName:plain line", false, "", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        ZyHttpDownloadLayer::UpdateLine entry;
        EXPECT_EQ(ZyHttpDownloadLayer::parseUpdateLine(c.line, &entry), c.ok) << c.line;
        // After a refusal only the return value counts, so the fields of the entry are not looked
        // at.
        if (!c.ok) continue;
        EXPECT_EQ(entry.name, c.name) << c.line;
        EXPECT_EQ(entry.remove, c.remove) << c.line;
        // A delete line carries no digest, so the field has to be empty there, not merely unused.
        EXPECT_EQ(entry.md5, c.remove ? "" : digest) << c.line;
    }
}

TEST(ZyHttpDownloadLayerList, NamesThatCouldLeaveTheWritableDirectoryAreRefused) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Two dots are refused as a whole path component, at the start, in the middle or at the end,
    // while "a..b.png" passes because the dots are part of a longer name. The name with a zero
    // byte is built with an explicit length of 3, since a plain literal would end at "a" and test
    // nothing.
    const Case cases[] = {
        {"disstr.xml", true},
        {"ui/pet/a.png", true},
        {"a..b.png", true},
        {"..", false},
        {"../a.png", false},
        {"ui/../../a.png", false},
        {"ui/..", false},
        {"/etc/passwd", false},
        {"ui\\..\\a.png", false},
        {std::string("a\0b", 3), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyHttpDownloadLayer::isSafeUpdateName(c.name), c.safe) << c.name;
}

// Indexes 0 and 9 reach strings 577 and 586, the two ends of a run of ten ids. An index past
// either end gives the first tip instead of an empty text, so 10 and -1 both answer "first".
TEST(ZyHttpDownloadLayerList, ShortTagsCoverTheTenTips) {
    engine::test::Rig rig;
    CGameData* strings = CGameData::sharedInstance();
    ASSERT_TRUE(strings->ParseDisStrData(
        "<DisStr><Str ID=\"577\" Desp=\"first\"/><Str ID=\"586\" Desp=\"last\"/></DisStr>"));
    EXPECT_EQ(ZyHttpDownloadLayer::getShortTags(0), "first");
    EXPECT_EQ(ZyHttpDownloadLayer::getShortTags(9), "last");
    EXPECT_EQ(ZyHttpDownloadLayer::getShortTags(10), "first");
    EXPECT_EQ(ZyHttpDownloadLayer::getShortTags(-1), "first");
}

namespace {

// Target for the finish callback. It counts the calls, so a test can tell one run from two, and
// remembers whether each call so far passed null.
struct Finish : engine::Object {
    int calls = 0;
    bool nullArgument = true;
    void onFinished(engine::Object* o) {
        ++calls;
        // The old value is part of the condition, so one call with an object leaves the flag false
        // for good, even if later calls pass null.
        nullArgument = nullArgument && o == nullptr;
    }
};

// The update server serves a folder; the application's own copies sit in a resource folder.
struct ZyHttpDownloadLayerUpdate : ::testing::Test {
    // Must stay the first member: the path strings below are initialised from it, and members are
    // initialised in the order of their declaration.
    engine::test::Rig rig;
    std::string served = rig.writablePath() + "served";
    std::string resources = rig.writablePath() + "resources";
    // Lies one level below the rig's own directory, so a list name starting with "../" would land
    // where a test can look for it. It ends in a slash because names are appended directly; the
    // two folders above get their slash in the helpers.
    std::string writable = rig.writablePath() + "writable/";
    // Owned by the fixture: made in SetUp and deleted in TearDown.
    LoopbackFileServer* server = nullptr;
    engine::RefPtr<Finish> finish = new Finish();
    engine::Node* scene = nullptr;  // the current screen, where alerts go

    void SetUp() override {
        // Gives up the reference that came with new, leaving the RefPtr as the only owner.
        finish->release();
        ::mkdir(served.c_str(), 0755);
        ::mkdir(resources.c_str(), 0755);
        ::mkdir(writable.c_str(), 0755);
        engine::FileUtils::getInstance()->setWritablePath(writable);
        engine::FileUtils::getInstance()->addSearchPath(resources + "/");
        server = new LoopbackFileServer(served);
        // The screen takes its server address from this global, so it has to be set before any
        // test creates a layer.
        kUpdateServer = server->url("");
        // The count is static and outlives a screen, so without the reset the failures of one test
        // would bring the next one closer to the alert.
        ZyHttpDownloadLayer::resetFailureCount();
        ZyLayer* root = ZyLayer::create();
        SceneManager::sharedInstance()->pushLayer(root);
        rig.stepFrames(1);
        scene = root;
    }
    void TearDown() override {
        // The shared downloader outlives a single test, so it is dropped first, while the server
        // it may still be talking to exists.
        ZyHttpDownload::purgeSharedHttpDownload();
        delete server;
    }

    // Serves a file and gives its list line.
    std::string serve(const std::string& name, const std::string& bytes) {
        // Creates the folder in front of the last slash, one level only: "ui/absent.bin" makes
        // "ui", but a name two folders deep would need its outer folder to exist. The result of
        // mkdir is ignored, so a folder already there does no harm.
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            ::mkdir((served + "/" + name.substr(0, slash)).c_str(), 0755);
        testnet::writeFile(served + "/" + name, bytes);
        // The digest is taken from the very bytes written, so a line from here matches its file. A
        // test that wants a mismatch has to write its own line.
        return "FileName:" + name + ", MD5:" + MD5Data(bytes.data(), bytes.size());
    }
    void resource(const std::string& name, const std::string& bytes) {
        testnet::writeFile(resources + "/" + name, bytes);
    }
    void list(const std::vector<std::string>& lines) {
        // The first line is not an update line and the line ends are CR LF, so the list tests also
        // cover both. The line must not count as a failure, or the tests that expect a count of
        // zero would break.
        std::string text = "# update list\r\n";
        for (const std::string& l : lines) text += l + "\r\n";
        testnet::writeFile(served + "/AutoPatch.PList", text);
    }
    // Makes the screen, registers the finish callback and steps until it ends or alerts.
    ZyHttpDownloadLayer* run() {
        ZyHttpDownloadLayer* layer = ZyHttpDownloadLayer::create();
        scene->addChild(layer);
        // No frame has run since the layer was added. Even if the update had already ended, the
        // callback would still come, because registering after the end calls it at once.
        layer->setUpdateFinishedCallback(
            finish, engine::selector<engine::ObjectSelector>(&Finish::onFinished));
        // Both ends must be waited for: a layer that shows the alert is not finished until its
        // button is pressed, so waiting for the finish alone would run into the time limit.
        EXPECT_TRUE(stepUntil([&] { return layer->isFinished() || layer->isAlertShown(); }));
        return layer;
    }
    // Frames run on (the screen has timed steps of its own) while downloads come in, up to a
    // wall-clock limit.
    bool stepUntil(const std::function<bool()>& pred) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // With no task queued for the main thread, the loop sleeps a millisecond to give the
            // download threads real time. Otherwise simulated frames would race ahead of the
            // network. Queued work is stepped without the pause.
            if (engine::Director::getInstance()->pendingMainThreadTasks() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rig.stepFrames(1);
        }
        return true;
    }
    bool exists(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
};

}  // namespace

TEST_F(ZyHttpDownloadLayerUpdate, ADeleteOnlyListDeletesAndEndsWithoutTheDownloadView) {
    testnet::writeFile(writable + "old.png", "old");
    ::mkdir((writable + "ui").c_str(), 0755);
    testnet::writeFile(writable + "ui/old.plist", "old");
    // Sits exactly where "../outside.txt" leads from the writable directory, so a delete that
    // followed the name would remove it.
    testnet::writeFile(rig.writablePath() + "outside.txt", "keep");
    list({"FileName:old.png, *delete*", "FileName:ui/old.plist, *delete*",
          "FileName:../outside.txt, *delete*"});
    ZyHttpDownloadLayer* layer = run();
    EXPECT_TRUE(layer->isFinished());
    EXPECT_FALSE(layer->isDownloadViewShown());
    EXPECT_FALSE(exists(writable + "old.png"));
    EXPECT_FALSE(exists(writable + "ui/old.plist"));
    EXPECT_TRUE(exists(rig.writablePath() + "outside.txt"));
    // Two of the three lines delete their files without a failure; the one counted is the refused
    // name.
    EXPECT_EQ(ZyHttpDownloadLayer::getFailureCount(), 1);
    EXPECT_EQ(finish->calls, 1);
    EXPECT_TRUE(finish->nullArgument);
    EXPECT_EQ(server->seen().size(), 1u);  // the list only
}

TEST_F(ZyHttpDownloadLayerUpdate, OnlyAbsentAndChangedFilesAreFetchedThenTheListIsCheckedAgain) {
    // The same bytes are put among the resources, so the digest of the local copy matches the line
    // and no request is needed. For changed.txt the two texts differ, and absent.bin has no local
    // copy at all.
    std::string same = serve("same.png", testnet::patterned(300, 1));
    resource("same.png", testnet::patterned(300, 1));
    std::string changed = serve("changed.txt", "new text");
    resource("changed.txt", "old text");
    std::string absent = serve("ui/absent.bin", testnet::patterned(5000, 2));
    // The last line has a well-formed digest, so it is the name alone that gets it refused.
    list({same, changed, absent, "FileName:../escape.bin, MD5:" + std::string(32, '0')});
    ZyHttpDownloadLayer* layer = run();
    EXPECT_TRUE(layer->isFinished());
    EXPECT_TRUE(layer->isDownloadViewShown());
    EXPECT_EQ(server->requestsFor("same.png"), 0);
    EXPECT_EQ(server->requestsFor("changed.txt"), 1);
    EXPECT_EQ(server->requestsFor("ui/absent.bin"), 1);
    EXPECT_EQ(server->requestsFor("AutoPatch.PList"), 1);  // the second pass reads the copy
    EXPECT_EQ(testnet::readFile(writable + "changed.txt"), "new text");
    EXPECT_EQ(testnet::readFile(writable + "ui/absent.bin"), testnet::patterned(5000, 2));
    EXPECT_FALSE(exists(rig.writablePath() + "escape.bin"));
    EXPECT_EQ(ZyHttpDownloadLayer::getFailureCount(), 1);  // the refused name, by its one line
    EXPECT_EQ(finish->calls, 1);
    EXPECT_TRUE(layer->getPendingFiles().empty());
    // Index 1 shows that same.png never entered the queue: changed.txt takes index 0 and
    // absent.bin follows it.
    EXPECT_TRUE(rig.logContains("CPP start download file: index 1 filename ui/absent.bin"));
    // Registered after the end, the callback runs at once; nothing runs twice.
    layer->setUpdateFinishedCallback(finish,
                                     engine::selector<engine::ObjectSelector>(&Finish::onFinished));
    // The second call comes from the late registration. The 30 frames after it show that neither
    // registration fires again.
    EXPECT_EQ(finish->calls, 2);
    rig.stepFrames(30);
    EXPECT_EQ(finish->calls, 2);
}

TEST_F(ZyHttpDownloadLayerUpdate, ANameListedTwiceIsActedOnOnceByItsFirstLine) {
    // Deleted, then listed for a fetch: deleted once, fetched once, and then left alone.
    std::string fetched = serve("x.png", "new picture");
    testnet::writeFile(writable + "x.png", "old picture");
    // Fetched, then listed for deletion: the later line changes nothing.
    std::string kept = serve("y.png", "y picture");
    list({"FileName:x.png, *delete*", fetched, kept, "FileName:y.png, *delete*"});
    ZyHttpDownloadLayer* layer = run();
    EXPECT_TRUE(layer->isFinished());
    EXPECT_FALSE(layer->isAlertShown());
    // The first line for x.png deletes it and the later fetch line is passed over, so the server
    // sees no request and the file stays absent.
    EXPECT_EQ(server->requestsFor("x.png"), 0);
    EXPECT_EQ(server->requestsFor("y.png"), 1);
    EXPECT_FALSE(exists(writable + "x.png"));
    EXPECT_EQ(testnet::readFile(writable + "y.png"), "y picture");
    // A repeated name is skipped silently and does not add to the failure count.
    EXPECT_EQ(ZyHttpDownloadLayer::getFailureCount(), 0);
    EXPECT_EQ(finish->calls, 1);
}

TEST_F(ZyHttpDownloadLayerUpdate, AFileThatFailsTwiceIsFetchedThreeTimes) {
    list({serve("flaky.bin", testnet::patterned(2000))});
    server->failNext("flaky.bin", 2);
    ZyHttpDownloadLayer* layer = run();
    EXPECT_TRUE(layer->isFinished());
    // Two failed answers and the good one make three requests, while the failure count takes in
    // only the two.
    EXPECT_EQ(server->requestsFor("flaky.bin"), 3);
    EXPECT_EQ(ZyHttpDownloadLayer::getFailureCount(), 2);
    EXPECT_EQ(testnet::readFile(writable + "flaky.bin"), testnet::patterned(2000));
    EXPECT_EQ(finish->calls, 1);
}

TEST_F(ZyHttpDownloadLayerUpdate, TheEleventhFailureStopsOnTheAlert) {
    struct Case {
        const char* what;
        bool serverErrors;  // else the file is served but never matches its digest
    };
    // Both passes share one fixture, so the failure count and the callback count are set back by
    // hand. Each pass also uses its own file name, which lets the server's request count start
    // from zero.
    for (const Case& c : {Case{"server errors", true}, Case{"wrong digest", false}}) {
        SCOPED_TRACE(c.what);
        ZyHttpDownloadLayer::resetFailureCount();
        finish->calls = 0;
        std::string name = std::string(c.serverErrors ? "err" : "bad") + ".bin";
        std::string line = serve(name, testnet::patterned(1000));
        // A well-formed digest that the served bytes do not have: each download itself succeeds
        // and the check afterwards fails, which must count like a server error.
        if (!c.serverErrors) line = "FileName:" + name + ", MD5:" + std::string(32, 'e');
        list({line});
        // Far more failures than the limit, so the server cannot recover before the alert.
        if (c.serverErrors) server->failNext(name, 1000);
        ZyHttpDownloadLayer* layer = run();
        ASSERT_TRUE(layer->isAlertShown());
        EXPECT_FALSE(layer->isFinished());
        // Ten failures are each followed by another try and the eleventh is not, so requests and
        // failures are both 11.
        EXPECT_EQ(server->requestsFor(name), 11);
        EXPECT_EQ(ZyHttpDownloadLayer::getFailureCount(), 11);
        rig.stepFrames(60);
        EXPECT_EQ(server->requestsFor(name), 11);  // nothing more happens
        ZyBattleMenuLayer* alert = nullptr;
        // The alert is a child of the current screen, not of the update layer, so it is looked for
        // there.
        engine::Array* children = scene->getChildren();
        for (unsigned i = 0; i < children->count(); ++i)
            if (auto* a = dynamic_cast<ZyBattleMenuLayer*>(children->objectAtIndex(i))) alert = a;
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(rig.textOf(alert), CGameData::sharedInstance()->GetDisStr(371));
        // Its button lets the login go on with the files at hand.
        alert->confirmExit(nullptr);
        rig.stepFrames(1);
        // The finish was held back while the alert stood. Pressing the button releases it, and the
        // callback comes once, as after a good update.
        EXPECT_TRUE(layer->isFinished());
        EXPECT_EQ(finish->calls, 1);
        // Taken off so that the next pass starts without the old update layer.
        layer->removeFromParent();
    }
}

TEST_F(ZyHttpDownloadLayerUpdate, ChangedDisplayStringsAndCachedTexturesAreReloaded) {
    resource("disstr.xml", "<DisStr><Str ID=\"900\" Desp=\"old\"/></DisStr>");
    CGameData::sharedInstance()->ParseDisStrFile();
    // The old text is loaded before the update, otherwise "new" could come from a first load
    // instead of a reload.
    ASSERT_STREQ(CGameData::sharedInstance()->GetDisStr(900), "old");
    std::string sheet = testnet::readFile(std::string(RUNEDASH_TEST_DATA) +
                                          "/engine/sheets/icon_sheet.png");  // 128 x 64
    resource("ui.png",
             testnet::readFile(std::string(RUNEDASH_TEST_DATA) + "/engine/particles/spark.png"));
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    ASSERT_NE(textures->addImage("ui.png"), nullptr);
    // The width tells the pictures apart: 8 pixels for the old one, 128 for the new. The old one
    // has to be in the cache first, so that the update has something to replace.
    ASSERT_EQ(textures->textureForKey("ui.png")->getPixelsWide(), 8);
    list({serve("disstr.xml", "<DisStr><Str ID=\"900\" Desp=\"new\"/></DisStr>"),
          serve("ui.png", sheet)});
    ZyHttpDownloadLayer* layer = run();
    EXPECT_TRUE(layer->isFinished());
    EXPECT_STREQ(CGameData::sharedInstance()->GetDisStr(900), "new");
    ASSERT_NE(textures->textureForKey("ui.png"), nullptr);
    // The old picture is still in the resource folder, so 128 also shows that the reload took the
    // copy written by the update.
    EXPECT_EQ(textures->textureForKey("ui.png")->getPixelsWide(), 128);
}

TEST_F(ZyHttpDownloadLayerUpdate, AFailedListEndsAtOnce) {
    // Without a list there is nothing to compare, so the update ends as finished, without an
    // alert, and the lost list is not added to the failure count.
    ZyHttpDownloadLayer* layer = run();  // no list on the server
    EXPECT_TRUE(layer->isFinished());
    EXPECT_FALSE(layer->isDownloadViewShown());
    EXPECT_EQ(finish->calls, 1);
    EXPECT_EQ(ZyHttpDownloadLayer::getFailureCount(), 0);
}

TEST_F(ZyHttpDownloadLayerUpdate, TheCarouselShowsEachPetOfAShuffledOrderEverySixSeconds) {
    // At least one file to fetch is needed, since the download view with its carousel does not
    // appear when nothing has to be downloaded.
    list({serve("slow.bin", testnet::patterned(100))});
    ZyHttpDownloadLayer* layer = ZyHttpDownloadLayer::create();
    scene->addChild(layer);
    ASSERT_TRUE(rig.stepUntil([&] { return layer->isDownloadViewShown(); }, 100000, 30.0));
    std::vector<int> order(layer->getCarouselOrder(), layer->getCarouselOrder() + 10);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy and finding 0 to 9 proves that each pet occurs exactly once, without
    // depending on how the shuffle fell.
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(layer->getCarouselPosition(), 0);
    // The extra tenth of a second carries the clock past the six-second mark, so rounding in the
    // frame times cannot decide the result.
    rig.advance(6.1);
    EXPECT_EQ(layer->getCarouselPosition(), 1);
    for (int i = 0; i < 9; ++i) rig.advance(6.0);
    // Nine more turns from position 1 make ten in 60.1 seconds, and the position wraps from 9 back
    // to 0.
    EXPECT_EQ(layer->getCarouselPosition(), 0);
    layer->removeFromParent();
}
