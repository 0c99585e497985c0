// The downloader: request and answer headers, then whole downloads against a loopback server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackFileServer.h"
#include "Network/ZyHttpDownload.h"
#include "Network/ZyHttpSocket.h"
#include "Platform/MD5.h"
#include "engine/base/Values.h"
#include "engine/test/Rig.h"

using testnet::Fault;
using testnet::LoopbackFileServer;

namespace {

// Builds a request header and returns it as a string, or "<refused>" when the formatter gives a
// negative result. The capacity is a parameter so that a test can make the buffer exactly too
// small.
std::string format(const std::string& host, int port, const std::string& path, int64_t start = 0,
                   int64_t end = 0, const char* cookie = nullptr, const char* referer = nullptr,
                   std::size_t capacity = kHttpHeaderBufferSize) {
    std::vector<char> buffer(capacity);
    int n = ZyHttpSocket::FormatRequestHeader(buffer.data(), capacity, host, port, path, cookie,
                                              referer, start, end);
    // The returned length sets the end of the string, so a wrong count shows up as missing or
    // extra characters in the comparison.
    return n < 0 ? "<refused>" : std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

TEST(ZyHttpSocketRequest, HeaderLinesInOrder) {
    EXPECT_EQ(format("host", 8080, "a/b.png"),
              "GET /a/b.png HTTP/1.1\r\nHost:host:8080\r\nAccept:*/*\r\n"
              "User-Agent:GeneralDownloadApplication\r\nConnection:Keep-Alive\r\n\r\n");
    // With every optional part given, the referer goes before the Accept line, while the cookie
    // and the range follow the Connection line. An end of 0 leaves the range open, as in "500-".
    EXPECT_EQ(format("h", 80, "x", 500, 0, "c", "r"),
              "GET /x HTTP/1.1\r\nHost:h:80\r\nReferer:r\r\nAccept:*/*\r\n"
              "User-Agent:GeneralDownloadApplication\r\nConnection:Keep-Alive\r\n"
              "Set Cookie:0c\r\nRange: bytes=500-\r\n\r\n");
    EXPECT_NE(format("h", 80, "x", 500, 900).find("Range: bytes=500-900\r\n"), std::string::npos);
    // A start of 0 asks for the file from its beginning, so no Range line is written even when an
    // end is given.
    EXPECT_EQ(format("h", 80, "x", 0, 900).find("Range"), std::string::npos);
}

TEST(ZyHttpSocketRequest, PathIsEncodedAndTheHeaderBounded) {
    // A name from the update list cannot end the request line or add header lines.
    EXPECT_EQ(format("h", 80, "a b\r\nX-Evil: 1").substr(0, 34),
              "GET /a%20b%0D%0AX-Evil:%201 HTTP/1");
    // Encoding works byte by byte: the two UTF-8 bytes of the accented letter become %C3 and %A9,
    // with capital hex digits.
    EXPECT_EQ(format("h", 80, "caf\xc3\xa9.png").substr(0, 29), "GET /caf%C3%A9.png HTTP/1.1\r\n");
    // The cookie and the referer are not encoded as the path is. A line break in either makes the
    // whole header refused, and a lone LF is enough.
    EXPECT_EQ(format("h", 80, "x", 0, 0, "a\r\nb"), "<refused>");
    EXPECT_EQ(format("h", 80, "x", 0, 0, nullptr, "a\nb"), "<refused>");
    // However long the name, nothing is written past the buffer.
    EXPECT_EQ(format("h", 80, std::string(5000, 'n')), "<refused>");
    // Finds the exact length first, then tries both sides of the limit. A buffer one byte longer
    // than the text is accepted and one of just the text's length is refused, so the formatter
    // needs one spare byte.
    std::string fits = format("h", 80, std::string(100, 'n'));
    EXPECT_EQ(format("h", 80, std::string(100, 'n'), 0, 0, nullptr, nullptr, fits.size() + 1),
              fits);
    EXPECT_EQ(format("h", 80, std::string(100, 'n'), 0, 0, nullptr, nullptr, fits.size()),
              "<refused>");
}

// The scheme may be left out, the port defaults to 80 and the path comes back without its leading
// slash. A URL must name a file, so an empty path or one ending in "/" is refused. Ports run from
// 1 to 65535, digits only: 0, 65536, "8x" and an empty port all fail.
TEST(ZyHttpSocketRequest, UrlSplitting) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"http://host:8080/a/b.png", true, "host", 8080, "a/b.png"},
        {"host/a", true, "host", 80, "a"},
        {"http://127.0.0.1/AutoPatch.PList", true, "127.0.0.1", 80, "AutoPatch.PList"},
        {"http://host/", false, "", 0, ""},
        {"http://host/dir/", false, "", 0, ""},
        {"http://host", false, "", 0, ""},
        {"http:///a", false, "", 0, ""},
        {"http://host:0/a", false, "", 0, ""},
        {"http://host:65536/a", false, "", 0, ""},
        {"http://host:8x/a", false, "", 0, ""},
        {"http://ho st/a", false, "", 0, ""},
        {"http://host:/a", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string host, path;
        int port = 0;
        EXPECT_EQ(ZySplitHttpUrl(c.url, &host, &port, &path), c.ok) << c.url;
        // The outputs are compared only for accepted URLs; what a refusal leaves in them is not
        // checked.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

TEST(ZyHttpSocketAnswer, HeaderParsing) {
    struct Case {
        const char* header;
        bool ok;
        int status;
        int64_t length;
        // Stays at -1 when the answer has no Content-Range line, which keeps it apart from a range
        // that starts at 0.
        int64_t rangeStart;
    };
    // Parsing does not judge the status: 500 is a valid header and is turned down later, when the
    // body action is chosen. A status needs three digits from a valid class, so 020 and 600 fail.
    // A length must be plain digits: a sign, hex, an empty value or 2^40 + 1 is refused. Two equal
    // length lines are accepted, two different ones are not, since the end of the body would be
    // unclear.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 42\r\n\r\n", true, 200, 42, -1},
        {"HTTP/1.0 200\r\ncontent-length:7\r\n\r\n", true, 200, 7, -1},
        {"HTTP/1.1 206 Partial\r\nContent-Range: bytes 500-999/1000\r\nContent-Length:  500 "
         "\r\n\r\n",
         true, 206, 500, 500},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, 200, 0, -1},
        {"HTTP/1.1 500 Oops\r\nContent-Length: 9\r\n\r\n", true, 500, 9, -1},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n", true, 200, 5, -1},
        // "Not Found" anywhere fails, whatever the rest says.
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nX-Note: Not Found\r\nContent-Length: 9\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0x10\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1099511627777\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 206 OK\r\nContent-Range: pages 1-2\r\nContent-Length: 5\r\n\r\n", false, 0, 0,
         0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", false, 0, 0, 0},  // no empty line
        {"HTTP/2 200 OK\r\nContent-Length: 5\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 20 OK\r\nContent-Length: 5\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 2000 OK\r\nContent-Length: 5\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 020 OK\r\nContent-Length: 5\r\n\r\n", false, 0, 0, 0},
        {"HTTP/1.1 600 OK\r\nContent-Length: 5\r\n\r\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZyHttpResponseHead head;
        std::string text = c.header;
        EXPECT_EQ(ZyParseHttpResponseHeader(text.data(), text.size(), &head), c.ok) << c.header;
        // A refused header leaves no result worth comparing, so the zeros in those rows are only
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(head.status, c.status) << c.header;
        EXPECT_EQ(head.contentLength, c.length) << c.header;
        EXPECT_EQ(head.rangeStart, c.rangeStart) << c.header;
    }
}

TEST(ZyHttpSocketAnswer, StatusDecidesWhatHappensToTheFile) {
    struct Case {
        int status;
        int64_t rangeStart;
        int64_t resumeFrom;
        ZyHttpBodyAction action;
    };
    // A 200 carries the whole file, so on a resume the local part must be thrown away first. A 206
    // may be appended only to a resume, and if it names a start, that must be the local size:
    // bytes from 400 put behind 500 local ones would spoil the file. Other statuses fail, among
    // them 204 and 302, which are not errors in themselves.
    const Case cases[] = {
        {200, -1, 0, ZyHttpBodyAction::Append},   {200, -1, 500, ZyHttpBodyAction::Restart},
        {206, -1, 500, ZyHttpBodyAction::Append}, {206, 500, 500, ZyHttpBodyAction::Append},
        {206, 400, 500, ZyHttpBodyAction::Fail},  {206, -1, 0, ZyHttpBodyAction::Fail},
        {500, -1, 0, ZyHttpBodyAction::Fail},     {416, -1, 500, ZyHttpBodyAction::Fail},
        {302, -1, 0, ZyHttpBodyAction::Fail},     {204, -1, 0, ZyHttpBodyAction::Fail},
    };
    for (const Case& c : cases) {
        ZyHttpResponseHead head;
        head.status = c.status;
        // The same length in each case, so the action can depend only on the status and the two
        // offsets.
        head.contentLength = 10;
        head.rangeStart = c.rangeStart;
        EXPECT_EQ(ZyHttpBodyActionFor(head, c.resumeFrom), c.action) << c.status;
    }
}

namespace {

// Observer that writes down each event in order, so a test can check both what came and what came
// last.
struct Recorder : ZyHttpObserver {
    std::vector<std::string> events;
    std::vector<int> percents;
    void Download_Fail(ZyHttpSocket*) override { events.push_back("fail"); }
    void Download_Success(ZyHttpSocket*) override { events.push_back("success"); }
    void Download_Progress(ZyHttpSocket* s) override {
        events.push_back("progress");
        // The percentage is read during the callback, as the socket holds only the current value
        // and later ones replace it.
        percents.push_back(s->getPercent());
    }
    bool ended() const {
        // Looks at the last event only. An event arriving after the end would make this false
        // again, so a late progress report would not go unnoticed.
        return !events.empty() && (events.back() == "fail" || events.back() == "success");
    }
};

// A loopback server over a folder of the rig's writable directory, a socket and its recorder.
struct ZyHttpSocketLoopback : ::testing::Test {
    // Declared first because the folder paths below are initialised from it.
    engine::test::Rig rig;
    std::string served = rig.writablePath() + "served";
    // Not created in SetUp: the downloader has to make missing folders itself. Tests that put a
    // partial file there first create it on their own.
    std::string local = rig.writablePath() + "local/";
    LoopbackFileServer* server = nullptr;
    engine::RefPtr<ZyHttpSocket> socket = ZyHttpSocket::create();
    Recorder recorder;

    void SetUp() override {
        ::mkdir(served.c_str(), 0755);
        server = new LoopbackFileServer(served);
        socket->setObserver(&recorder);
    }
    void TearDown() override {
        // The socket goes before the server and before the recorder it points to, so its worker is
        // stopped while both still exist.
        socket = nullptr;
        delete server;
    }
    std::string serve(const std::string& name, const std::string& bytes) {
        testnet::writeFile(served + "/" + name, bytes);
        return server->url(name);
    }
    // Starts a download and steps frames until it reports its end.
    bool run(const std::string& url, const std::string& path) {
        // Without clearing, the end event of the previous download would satisfy the wait below
        // before the new one had reported anything.
        recorder.events.clear();
        recorder.percents.clear();
        socket->HttpDownloadFile(url, path, 3);
        return rig.stepUntil([&] { return recorder.ended(); }, 100000, 30.0);
    }
    std::string lastEvent() const { return recorder.events.empty() ? "" : recorder.events.back(); }
};

}  // namespace

TEST_F(ZyHttpSocketLoopback, FetchesAFileIntoANewFolderWithProgressThenSuccess) {
    // Three full blocks and a rest of 123 bytes, so the last read is a short one.
    std::string bytes = testnet::patterned(3 * kHttpBodyBlockSize + 123);
    std::string url = serve("big.bin", bytes);
    // None of the folders on this path exists yet, so the download has to create three levels.
    std::string path = local + "sub/dir/big.bin";
    ASSERT_TRUE(run(url, path));
    EXPECT_EQ(lastEvent(), "success");
    EXPECT_EQ(testnet::readFile(path), bytes);
    EXPECT_EQ(socket->getState(), kHttpStateSucceeded);
    EXPECT_EQ(socket->getPercent(), 100);
    EXPECT_EQ(socket->getTotalBytes(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(socket->getDownloadedBytes(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(socket->getLocalFileName(), "big.bin");
    EXPECT_FALSE(socket->isRunning());
    // Progress comes only with a new percentage (or a speed update), rising, before the end.
    ASSERT_FALSE(recorder.percents.empty());
    for (std::size_t i = 1; i < recorder.percents.size(); ++i)
        EXPECT_LE(recorder.percents[i - 1], recorder.percents[i]);
    // Whole percentages from 0 to 100 give at most 101 progress events, and the success makes 102.
    // An event for each block read would pass this limit on a large file.
    EXPECT_LE(recorder.events.size(), 102u);
    std::vector<testnet::SeenRequest> seen = server->seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/big.bin");
    // With no local file there is nothing to resume, so the request must not carry a range.
    EXPECT_EQ(seen[0].range, "");
    EXPECT_EQ(seen[0].userAgent, "GeneralDownloadApplication");
    EXPECT_EQ(seen[0].host, "127.0.0.1:" + std::to_string(server->port()));
}

TEST_F(ZyHttpSocketLoopback, APartialFileResumesWithARange) {
    std::string bytes = testnet::patterned(4 * kHttpBodyBlockSize);
    std::string url = serve("part.bin", bytes);
    ::mkdir(local.c_str(), 0755);
    // The half at hand is exactly two blocks. Its size is the only record of how far the download
    // came, and it becomes the start of the range.
    testnet::writeFile(local + "part.bin", bytes.substr(0, bytes.size() / 2));
    ASSERT_TRUE(run(url, local + "part.bin"));
    EXPECT_EQ(lastEvent(), "success");
    EXPECT_EQ(testnet::readFile(local + "part.bin"), bytes);
    EXPECT_EQ(server->seen().at(0).range, "bytes=" + std::to_string(bytes.size() / 2) + "-");
    // The total is the two blocks at hand plus the two in the answer. The answer's length alone
    // would give half the file.
    EXPECT_EQ(socket->getTotalBytes(), static_cast<int64_t>(bytes.size()));
    // Percentages count the half at hand over the half at hand plus the answer's length.
    ASSERT_FALSE(recorder.percents.empty());
    EXPECT_GE(recorder.percents.front(), 50);
}

TEST_F(ZyHttpSocketLoopback, AResumeAnsweredWithTheWholeFileStartsTheFileAgain) {
    std::string bytes = testnet::patterned(4000);
    std::string url = serve("whole.bin", bytes);
    ::mkdir(local.c_str(), 0755);
    // Without the restart, the 4000 bytes of the answer would go behind these 500 and leave a file
    // of 4500.
    testnet::writeFile(local + "whole.bin", bytes.substr(0, 500));
    server->setFault(Fault::IgnoreRange);
    ASSERT_TRUE(run(url, local + "whole.bin"));
    EXPECT_EQ(lastEvent(), "success");
    EXPECT_EQ(server->seen().at(0).range, "bytes=500-");
    EXPECT_EQ(testnet::readFile(local + "whole.bin"), bytes);
    // The 500 discarded bytes must leave the total as well, or it would read 4500 and the
    // percentage would never reach 100.
    EXPECT_EQ(socket->getTotalBytes(), 4000);
}

TEST_F(ZyHttpSocketLoopback, FaultyAnswersFailAndKeepWhatArrived) {
    struct Case {
        // Tells the faults that strike in the middle of the body from those that strike before any
        // of it is accepted. A kept part is what a later start resumes from.
        Fault fault;
        bool partKept;  // the first half of the body stays in the file
    };
    const Case cases[] = {
        {Fault::EarlyClose, true},
        {Fault::Stall, true},
        {Fault::ServerError, false},
        {Fault::LongHeader, false},
    };
    std::string bytes = testnet::patterned(64 * 1024);
    std::string url = serve("f.bin", bytes);
    // Short, because the stalled answer ends only by the time-out.
    socket->SetTimeout(0.3);
    for (const Case& c : cases) {
        // Each fault gets a file of its own. With a shared name, the half kept from the first case
        // would turn the next one into a resume.
        std::string path = local + "f" + std::to_string(static_cast<int>(c.fault)) + ".bin";
        server->setFault(c.fault);
        ASSERT_TRUE(run(url, path)) << static_cast<int>(c.fault);
        EXPECT_EQ(recorder.events.back(), "fail") << static_cast<int>(c.fault);
        EXPECT_EQ(socket->getState(), kHttpStateFailed);
        std::string kept = testnet::readFile(path);
        EXPECT_EQ(kept, c.partKept ? bytes.substr(0, bytes.size() / 2) : "")
            << static_cast<int>(c.fault);
    }
}

TEST_F(ZyHttpSocketLoopback, AMissingFileAndABadUrlFail) {
    // The request does reach the server, which is why one is seen. The count then serves as the
    // mark for the next case: it is still 1 after the bad URL, so nothing was sent.
    ASSERT_TRUE(run(server->url("nothing.bin"), local + "nothing.bin"));
    EXPECT_EQ(lastEvent(), "fail");
    EXPECT_EQ(server->seen().size(), 1u);
    // A URL ending in "/" fails without connecting and without making the file.
    ASSERT_TRUE(run(server->url("dir/"), local + "dir.bin"));
    EXPECT_EQ(lastEvent(), "fail");
    EXPECT_EQ(server->seen().size(), 1u);
    struct stat st;
    EXPECT_NE(::stat((local + "dir.bin").c_str(), &st), 0);
    // A refused connection fails too, logged with the system's reason.
    ASSERT_TRUE(run("http://127.0.0.1:1/x", local + "x.bin"));
    EXPECT_EQ(lastEvent(), "fail");
    EXPECT_TRUE(rig.logContains("CHttpSocket Connect fail:"));
}

TEST_F(ZyHttpSocketLoopback, AnEmptyPathKeepsTheBodyInMemoryAndAnEmptyBodySucceeds) {
    std::string bytes = testnet::patterned(70000);
    ASSERT_TRUE(run(serve("m.bin", bytes), ""));
    EXPECT_EQ(lastEvent(), "success");
    EXPECT_EQ(socket->getBody(), bytes);
    // The same socket now fetches an empty file, so the empty body also shows that the 70000 bytes
    // of the previous download were cleared.
    ASSERT_TRUE(run(serve("empty.bin", ""), ""));
    EXPECT_EQ(lastEvent(), "success");
    EXPECT_EQ(socket->getBody(), "");
    // With a total of 0 there is nothing to divide by, yet a finished download must still report
    // 100.
    EXPECT_EQ(socket->getPercent(), 100);
    ASSERT_TRUE(run(server->url("empty.bin"), local + "empty.bin"));
    EXPECT_EQ(lastEvent(), "success");
    struct stat st;
    // The file has to exist even though no byte was ever written to it.
    ASSERT_EQ(::stat((local + "empty.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(ZyHttpSocketLoopback, ASecondStartStopsTheFirstAtOnceWithoutAnEvent) {
    std::string bytes = testnet::patterned(64 * 1024);
    std::string url = serve("s.bin", bytes);
    server->setFault(Fault::Stall);  // the first download hangs half-way, under the 20 s default
    socket->HttpDownloadFile(url, local + "first.bin", 3);
    // Wait for the whole first half: on a busy machine it may arrive in several reads.
    const int64_t half = static_cast<int64_t>(bytes.size() / 2);
    ASSERT_TRUE(rig.stepUntil([&] { return socket->getDownloadedBytes() >= half; }, 10000, 10.0));
    // Lifted before the second start, which would otherwise stall as well. The first answer is
    // already hanging by now.
    server->setFault(Fault::None);
    auto started = std::chrono::steady_clock::now();
    // Starting the second download on the same socket is what stops the first; no separate stop
    // call is made.
    ASSERT_TRUE(run(url, local + "second.bin"));
    // Well inside the old download's time-out: the stop woke its worker.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(recorder.events.back(), "success");
    // A stop is not a failure, so the observer must not hear of the first download's end.
    for (const std::string& e : recorder.events) EXPECT_NE(e, "fail");
    EXPECT_EQ(testnet::readFile(local + "second.bin"), bytes);
    // Nothing of the first arrives later either.
    rig.stepFrames(30);
    EXPECT_EQ(recorder.events.back(), "success");
    // The part that had arrived stays in the first file, and nothing of the second download is
    // mixed into it.
    EXPECT_EQ(testnet::readFile(local + "first.bin"), bytes.substr(0, bytes.size() / 2));
}

TEST_F(ZyHttpSocketLoopback, DroppingTheSocketMidDownloadStopsIt) {
    server->setFault(Fault::Stall);
    socket->HttpDownloadFile(serve("d.bin", testnet::patterned(64 * 1024)), local + "d.bin", 3);
    // Waits for the first bytes, so the worker is in the middle of the body when the socket goes
    // away.
    ASSERT_TRUE(rig.stepUntil([&] { return socket->getDownloadedBytes() > 0; }, 10000, 10.0));
    socket = nullptr;  // the worker is stopped; queued events find no socket
    rig.stepFrames(10);
    // An end event would be the last one recorded, so looking at the last is enough. Progress
    // reported before the drop is allowed, as is none at all.
    EXPECT_TRUE(recorder.events.empty() || recorder.events.back() == "progress");
}

TEST_F(ZyHttpSocketLoopback, CutsAtRandomOffsetsResumeToTheRightDigest) {
    std::string bytes = testnet::patterned(600 * 1024, 7);
    std::string url = serve("cut.bin", bytes);
    std::string digest = MD5Data(bytes.data(), bytes.size());
    // The fixed seed gives the same cuts in each run, so a failure can be repeated.
    srand48(22);
    int cuts = 0;
    // The loop counts cuts, not trials. It stops after the trial that reaches 24, so a few more
    // may be made.
    for (int trial = 0; cuts < 24; ++trial) {
        std::string path = local + "cut" + std::to_string(trial) + ".bin";
        // One to three cuts per trial, each further into the file than the last.
        std::vector<std::size_t> at;
        std::size_t from = 0;
        for (int k = static_cast<int>(lrand48() % 3); k >= 0; --k) {
            // Each step goes forward by at least one byte and at most half of what remains. For
            // 614400 bytes the first cut lies at 307200 or before, the second at 460800 or before
            // and the third at 537600 or before, so a cut never reaches the end of the file.
            from += 1 + static_cast<std::size_t>(lrand48()) % ((bytes.size() - from) / 2);
            at.push_back(from);
        }
        for (std::size_t cut : at) {
            server->cutAt(cut);
            ASSERT_TRUE(run(url, path));
            EXPECT_EQ(lastEvent(), "fail") << cut;
            // The cut is an offset in the whole file, not in the answer, so after a resume the
            // local size must equal it exactly.
            EXPECT_EQ(testnet::readFile(path).size(), cut);
            ++cuts;
        }
        // No new cut is set, so this run picks up at the last offset and completes the file.
        ASSERT_TRUE(run(url, path));
        EXPECT_EQ(lastEvent(), "success");
        // The digest covers the joined file, so a byte lost or doubled at any seam would change
        // it.
        EXPECT_EQ(MD5File(path.c_str()), digest) << trial;
    }
}

TEST_F(ZyHttpSocketLoopback, TheSharedDownloaderCallsEachCallbackOnce) {
    struct Target : engine::Object {
        std::vector<std::string> calls;
        void onSuccess(engine::Object* o) {
            // The success argument must be an integer object. A null or another type is recorded
            // as "success ?", which makes the comparison fail with a readable text instead of
            // crashing.
            auto* i = dynamic_cast<engine::Integer*>(o);
            calls.push_back(i ? "success " + std::to_string(i->getValue()) : "success ?");
        }
        void onFail(engine::Object* o) { calls.push_back(o ? "fail ?" : "fail"); }
        void onProgress(engine::Object* o) { calls.push_back(o ? "progress ?" : "progress"); }
    };
    engine::RefPtr<Target> target(new Target());
    // Drops the reference from new, so the RefPtr alone keeps the target alive.
    target->release();
    ZyHttpDownload* d = ZyHttpDownload::sharedHttpDownload();
    EXPECT_EQ(d, ZyHttpDownload::sharedHttpDownload());
    std::string url = serve("cb.bin", testnet::patterned(3 * kHttpBodyBlockSize));
    auto download = [&](const std::string& u) {
        d->HttpDownloadFile(u, local + "cb.bin");
        EXPECT_EQ(d->getMode(), 3);
        // Waits on the downloader itself, since some of the downloads below have no callback left
        // to announce their end. A failed ASSERT here leaves only the lambda, and the test goes
        // on.
        ASSERT_TRUE(rig.stepUntil([&] { return !d->isRunning(); }, 100000, 30.0));
        // Two further frames give a callback that is wrongly called again the chance to show up.
        rig.stepFrames(2);
    };
    d->setSuccessCallback(target, engine::selector<engine::ObjectSelector>(&Target::onSuccess));
    d->setFailCallback(target, engine::selector<engine::ObjectSelector>(&Target::onFail));
    d->setProcessCallback(target, engine::selector<engine::ObjectSelector>(&Target::onProgress));
    download(url);
    // One progress entry, although three blocks can bring several reports: a registration is used
    // up by its first call.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"progress", "success 1"}));
    target->calls.clear();
    // Removes the finished file, so the next download starts from nothing instead of resuming at
    // its end.
    std::remove((local + "cb.bin").c_str());
    download(url);  // nothing registered again but the failure callback
    download(server->url("gone.bin"));
    download(server->url("gone.bin"));
    // The download that succeeds adds no entry, as its callbacks are spent. Of the two failures
    // only the first is heard, because it uses up the failure callback.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"fail"}));
    d->setFailCallback(target, engine::selector<engine::ObjectSelector>(&Target::onFail));
    // The failure callback has just been registered again and not yet used, so this call is the
    // only reason for the silence of the next failure.
    d->clearCallbacks(target);
    download(server->url("gone.bin"));
    EXPECT_EQ(target->calls, (std::vector<std::string>{"fail"}));
}
