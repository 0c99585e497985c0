// The HTTP client: scripted answers frame by frame, then curl against a loopback server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "engine/network/CurlTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/test/Rig.h"
#include "engine/test/ScriptedTransport.h"

using namespace engine;

namespace {

// Holds copies, because the client lets go of the response after the frame while the tests look at
// the answers later.
struct Answer {
    std::string tag;
    uint64_t number;
    bool ok;
    long status;
    std::string body;
    std::string error;
    uint64_t frame;  // the frame count while the callback ran
    std::thread::id thread;
};

// Set while a test sends or answers: no callback may run inside those calls. Together with the
// main-thread check, that leaves the director's main-thread step as the only place answers run.
bool g_outsideFrame = false;

struct Recorder : Object {
    std::vector<Answer> answers;
    bool sawAnswerOutsideFrame = false;
    std::function<void(HttpClient*, HttpResponse*)> then;

    void onAnswer(HttpClient* client, HttpResponse* r) {
        if (g_outsideFrame) sawAnswerOutsideFrame = true;
        answers.push_back(Answer{r->getHttpRequest()->getTag(), r->getNumber(), r->isSucceed(),
                                 r->getResponseCode(), r->getResponseData(), r->getErrorBuffer(),
                                 Director::getInstance()->getFrameCount(),
                                 std::this_thread::get_id()});
        if (then) then(client, r);
    }
};

// The target is typed as a plain Object, yet the callback is bound to Recorder::onAnswer, so it
// has to be a Recorder. An empty tag falls back to the address, which some tests use to match
// answers with requests.
HttpRequest* makeRequest(Object* target, const std::string& url, const std::string& tag = "") {
    HttpRequest* r = HttpRequest::create();
    r->setUrl(url);
    r->setTag(tag.empty() ? url : tag);
    r->setResponseCallback(target, selector<HttpSelector>(&Recorder::onAnswer));
    return r;
}

// The flag is up for the length of the call, so a client that answered from inside send would be
// caught by the recorder.
void send(HttpRequest* r) {
    g_outsideFrame = true;
    HttpClient::getInstance()->send(r);
    g_outsideFrame = false;
}

struct HttpScripted : ::testing::Test {
    test::Rig rig;
    // The rig is declared first and so outlives the release of the recorder. The new recorder has
    // one reference, the test's own; the tests read a higher count as requests that still hold it.
    Recorder* rec = new Recorder();
    ~HttpScripted() override { rec->release(); }
    test::ScriptedTransport& http() { return *rig.http(); }
};

}  // namespace

TEST_F(HttpScripted, AnAnswerRunsInTheNextFrameAndThenLetsGoOfRequestAndTarget) {
    long start = rig.liveObjects();
    {
        HttpRequest* r = makeRequest(rec, "http://game.example/?do=user.getPlayer", "player");
        r->setHeaders({"X-A: 1"});
        send(r);
    }
    rig.stepFrames(3);  // unanswered: nothing arrives, and both are still held
    EXPECT_TRUE(rec->answers.empty());
    EXPECT_EQ(rec->retainCount(), 2u);
    if (rig.countsLiveObjects()) {
        // The request is autoreleased, so after three frames the client alone keeps it alive: one
        // object more than at the start.
        EXPECT_EQ(rig.liveObjects(), start + 1);
    }

    ASSERT_EQ(http().jobCount(), 1u);
    EXPECT_EQ(http().job(0).url, "http://game.example/?do=user.getPlayer");
    EXPECT_EQ(http().job(0).headers, (std::vector<std::string>{"X-A: 1"}));
    g_outsideFrame = true;
    EXPECT_TRUE(http().reply(0, 200, "{\"result\":true}"));
    EXPECT_FALSE(http().reply(0, 200, "again"));  // answered once
    g_outsideFrame = false;
    EXPECT_TRUE(rec->answers.empty());

    rig.stepFrames(1);
    ASSERT_EQ(rec->answers.size(), 1u);
    const Answer& a = rec->answers[0];
    EXPECT_EQ(a.tag, "player");
    EXPECT_EQ(a.number, 1u);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "{\"result\":true}");
    // Frames count from 0 and the three empty ones were 0, 1 and 2, so the callback ran in frame
    // 3.
    EXPECT_EQ(a.frame, 3u);
    EXPECT_FALSE(rec->sawAnswerOutsideFrame);
    EXPECT_EQ(rec->retainCount(), 1u);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
    rig.stepFrames(5);
    EXPECT_EQ(rec->answers.size(), 1u);
    if (rig.countsLiveObjects()) {
        EXPECT_EQ(rig.liveObjects(), start);  // freed with the frame's pool
    }
}

TEST_F(HttpScripted, DelayedAnswersArriveInTheirFrameAndKeepTheOrderTheyWereGiven) {
    for (const char* tag : {"a", "b", "c", "d"}) send(makeRequest(rec, "http://x/", tag));
    // The last argument is a delay in frames. Given before frame 0 runs, a and c are due in frame
    // 2, and b, which has no delay, in frame 0.
    http().reply(0, 200, "a", 2);
    http().reply(1, 200, "b");
    http().reply(2, 200, "c", 2);
    rig.stepFrames(1);
    http().reply(3, 200, "d", 1);  // given a frame later, due in the same frame as a and c
    rig.stepFrames(3);
    std::vector<std::pair<std::string, uint64_t>> got;
    for (auto& a : rec->answers) got.push_back({a.body, a.frame});
    // Answers due in the same frame run in the order they were given, however long each has
    // waited: a and c, then d.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, uint64_t>>{
                       {"b", 0}, {"a", 2}, {"c", 2}, {"d", 2}}));
}

TEST_F(HttpScripted, AFailureGivesStatusZeroAnEmptyBodyAndTheError) {
    send(makeRequest(rec, "http://x/"));
    http().fail(0, "connection reset");
    rig.stepFrames(1);
    ASSERT_EQ(rec->answers.size(), 1u);
    EXPECT_FALSE(rec->answers[0].ok);
    EXPECT_EQ(rec->answers[0].status, 0);
    EXPECT_EQ(rec->answers[0].body, "");
    EXPECT_EQ(rec->answers[0].error, "connection reset");
}

TEST_F(HttpScripted, AResponderAnswersAsAFakeServer) {
    // Returning false leaves the job without an answer, which the count of unanswered jobs at the
    // end picks up.
    http().setResponder([](const HttpJob& job, test::ScriptedAnswer& a) {
        if (job.url.find("ignore") != std::string::npos) return false;
        a.body = "echo " + job.url;
        a.status = job.url.find("missing") != std::string::npos ? 404 : 200;
        return true;
    });
    send(makeRequest(rec, "http://x/missing"));
    send(makeRequest(rec, "http://x/ignore"));
    send(makeRequest(rec, "http://x/ok"));
    rig.stepFrames(2);
    ASSERT_EQ(rec->answers.size(), 2u);
    // A 404 is delivered like any other answer. The ignored request leaves no gap, so the third
    // one sent is at index 1.
    EXPECT_EQ(rec->answers[0].status, 404);
    EXPECT_EQ(rec->answers[1].body, "echo http://x/ok");
    EXPECT_EQ(http().unansweredCount(), 1u);
}

TEST_F(HttpScripted, ARequestSentFromACallbackIsAnsweredInALaterFrame) {
    http().setResponder([](const HttpJob&, test::ScriptedAnswer&) { return true; });
    rec->then = [this](HttpClient* client, HttpResponse* r) {
        // The hook runs for the second answer too; without this check each answer would send
        // another request.
        if (r->getHttpRequest()->getTag() == "first")
            client->send(makeRequest(rec, "http://x/", "second"));
    };
    send(makeRequest(rec, "http://x/", "first"));
    rig.stepFrames(1);
    // The responder answers at once, yet the second request has to wait: one sent from a callback
    // is not answered in the same frame. Otherwise a callback that sends again each time could
    // keep a frame from ending.
    ASSERT_EQ(rec->answers.size(), 1u);
    rig.stepFrames(1);
    ASSERT_EQ(rec->answers.size(), 2u);
    EXPECT_EQ(rec->answers[1].tag, "second");
    EXPECT_EQ(rec->answers[1].number, 2u);
    EXPECT_EQ(rec->answers[1].frame, 1u);
}

TEST_F(HttpScripted, TimeoutsComeFromTheClientUnlessTheRequestSetsThem) {
    HttpClient* client = HttpClient::getInstance();
    // Sent before the client's times are changed, so it shows the defaults, and also that a job
    // keeps the times it was sent with.
    send(makeRequest(rec, "http://x/"));
    client->setConnectTimeout(2.5);
    client->setTotalTimeout(4);
    send(makeRequest(rec, "http://x/"));
    HttpRequest* own = makeRequest(rec, "http://x/");
    own->setConnectTimeout(0.25);
    own->setTotalTimeout(0.5);
    send(own);
    auto ms = [&](std::size_t i) {
        return std::make_pair(http().job(i).connectTimeoutMs, http().job(i).totalTimeoutMs);
    };
    // Times are set in seconds and handed to the transport in milliseconds: 2.5 becomes 2500 and
    // 0.25 becomes 250. The third request's own values win over the client's 2.5 and 4.
    EXPECT_EQ(ms(0), std::make_pair(10000L, 30000L));
    EXPECT_EQ(ms(1), std::make_pair(2500L, 4000L));
    EXPECT_EQ(ms(2), std::make_pair(250L, 500L));
}

TEST_F(HttpScripted, AHeaderWithALineBreakFailsTheRequestWithoutSendingIt) {
    HttpRequest* r = makeRequest(rec, "http://x/");
    // A line break inside a header value would end that header and start another, so the text
    // after it would go out as a header of its own.
    r->setHeaders({"X-Token: abc\r\nX-Admin: 1"});
    send(r);
    // The transport gets no job, but the request still takes number 1, and its failure reaches the
    // callback through the next frame as other answers do.
    EXPECT_EQ(http().jobCount(), 0u);
    EXPECT_TRUE(rig.logContains("request 1 failed"));
    EXPECT_FALSE(rig.logContains("abc"));
    rig.stepFrames(1);
    ASSERT_EQ(rec->answers.size(), 1u);
    EXPECT_FALSE(rec->answers[0].ok);
    EXPECT_EQ(rec->retainCount(), 1u);
}

TEST_F(HttpScripted, PurgeDropsUnansweredRequestsAndTheirLateAnswers) {
    long start = rig.liveObjects();
    send(makeRequest(rec, "http://x/", "old"));
    http().reply(0, 200, "stale");  // queued for the next frame
    // Lets go of the request at once, with no frame needed in between, so the recorder is back to
    // the test's own reference.
    HttpClient::purge();
    EXPECT_EQ(rec->retainCount(), 1u);
    // Only the autoreleased request until the frame ends.
    if (rig.countsLiveObjects()) {
        EXPECT_EQ(rig.liveObjects(), start + 1);
    }

    // A new client numbers from 1 again; the stale answer for number 1 must not reach it.
    HttpClient::getInstance()->setTransport(std::make_unique<test::ScriptedTransport>());
    send(makeRequest(rec, "http://x/", "new"));
    rig.stepFrames(3);
    EXPECT_TRUE(rec->answers.empty());
    // The new request has the same number as the dropped one, so the number alone could not keep
    // their answers apart.
    EXPECT_EQ(rig.http()->job(0).number, 1u);
    rig.http()->reply(0, 200, "fresh");
    rig.stepFrames(1);
    ASSERT_EQ(rec->answers.size(), 1u);
    EXPECT_EQ(rec->answers[0].tag, "new");
    EXPECT_EQ(rec->answers[0].body, "fresh");
}

namespace {
std::vector<std::string> g_order;

struct Ticker : Object, Updatable {
    void update(float) override { g_order.push_back("update"); }
    void tick(float) { g_order.push_back("timer"); }
};
}  // namespace

TEST_F(HttpScripted, AnswersRunBeforeTheSchedulerInTheirFrame) {
    g_order.clear();
    RefPtr<Ticker> ticker(new Ticker());
    // The RefPtr takes a reference of its own; this gives back the one from new, so the ticker
    // goes when the pointer does.
    ticker->release();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate(ticker, 0, false);
    scheduler->schedule(ticker, selector<TickSelector>(&Ticker::tick), 0, false);
    rec->then = [](HttpClient*, HttpResponse*) { g_order.push_back("answer"); };
    rig.stepFrames(2);
    send(makeRequest(rec, "http://x/"));
    http().reply(0, 200, "");
    g_order.clear();
    rig.stepFrames(1);
    EXPECT_EQ(g_order, (std::vector<std::string>{"answer", "update", "timer"}));
    scheduler->unscheduleAllForTarget(ticker);
}

TEST_F(HttpScripted, TheEndOfTheProgramDropsRequestsStillOut) {
    send(makeRequest(rec, "http://x/"));
    http().reply(0, 200, "too late");
    // The reply is already queued for the next frame, so if the end did not drop it, it would run
    // in the frames stepped below.
    Director::getInstance()->end();
    rig.stepFrames(2);
    EXPECT_TRUE(rec->answers.empty());
    EXPECT_EQ(rec->retainCount(), 1u);
    // A client made afterwards still gets the rig's scripted transport, never the network.
    EXPECT_NE(rig.http(), nullptr);
}

// Curl against a real server on 127.0.0.1.

namespace {

constexpr const char* kSecret = "tok3n-SECRET";

// 4 MiB that no shift or cut leaves equal: past the size whose freeing leaves the main thread.
const std::string& bigBody() {
    // Built once, by whichever thread asks first, while the language makes others wait until it is
    // complete. That matters because a server thread sends the text and the main thread compares
    // it.
    static const std::string body = [] {
        std::string b(std::size_t(4) << 20, '\0');
        // 131 is odd, so the product passes through all 256 byte values before it repeats. The
        // second term grows by one every 4096 bytes, so neighbouring blocks differ: byte 0 is 0
        // and byte 4096 is 1.
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 131 + (i >> 12));
        return b;
    }();
    return body;
}

struct Loopback : ::testing::Test {
    test::Rig rig;
    Recorder* rec = new Recorder();
    httplib::Server server;
    std::thread serverThread;
    int port = 0;

    // Guards the release flag and the two header strings, which handlers use on server threads
    // while the test thread sets or reads them. The counters are atomic and need no lock.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> inFlight{0}, peak{0};
    std::atomic<int> echoes{0};
    std::string lastAcceptEncoding, lastToken;

    Loopback() {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2000, 'z') + "hello body", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(bigBody(), "application/octet-stream");
        });
        server.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            lastAcceptEncoding = req.get_header_value("Accept-Encoding");
            lastToken = req.get_header_value("X-Token");
            res.set_content("ok", "text/plain");
        });
        server.Get("/closes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "text/plain",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write("0123456789", 10);
                                         return false;  // hang up with 90 bytes owed
                                     });
        });
        // A server that keeps sending, and one that announces more than the client takes.
        server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // Sent in chunks, so no length is announced and the client has to count what arrives:
            // 16 of these 64 KiB blocks make 1 MiB. A write that fails once the client has gone
            // ends the provider.
            res.set_chunked_content_provider(
                "application/octet-stream", [](size_t, httplib::DataSink& sink) {
                    static const std::string block(std::size_t(64) << 10, 'e');
                    return sink.write(block.data(), block.size());
                });
        });
        server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            // Announces 1 GiB but sends one byte at a time, so a quick failure has to come from
            // the announced length.
            res.set_content_provider(
                std::size_t(1) << 30, "application/octet-stream",
                [](size_t, size_t, httplib::DataSink& sink) { return sink.write("a", 1); });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate covers a release that came before the wait as well as a spurious
            // wake-up. The 20 seconds let the handler end even if nothing releases it.
            released.wait_for(lock, std::chrono::seconds(20), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        server.Get(R"(/echo/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            int now = ++inFlight;
            // Raises the peak to the highest number seen without a lock. When another handler
            // changes the peak first, the exchange reloads p and the loop tries again or stops:
            // with now at 5, a peak of 3 becomes 5, while a peak of 6 is left alone.
            for (int p = peak; now > p && !peak.compare_exchange_weak(p, now);) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the peer, not the test
            --inFlight;
            ++echoes;
            res.set_content(req.matches[1].str(), "text/plain");
        });
        // Binding before the thread starts gives the port number at once, so url() works as soon
        // as the constructor is done. The handlers above are in place before the first request can
        // come in.
        port = server.bind_to_any_port("127.0.0.1");
        serverThread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rig.useCurlTransport();
    }

    // The order matters. Slow handlers are released first, or stopping the server would have to
    // wait for them. The purge then ends the client's transfers and its hold on the recorder. The
    // thread is joined because destroying a joinable one ends the program, and the recorder goes
    // last.
    ~Loopback() override {
        {
            // The flag is set under the mutex so that a handler between checking it and falling
            // asleep cannot miss the notification.
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        released.notify_all();
        HttpClient::purge();
        server.stop();
        serverThread.join();
        rec->release();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    bool waitFor(std::size_t answers, double seconds = 15) {
        return rig.stepUntil([&] { return rec->answers.size() >= answers; }, 1000, seconds);
    }
};

int refusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port field stays 0, which asks the system for a free port. getsockname then tells which
    // one it was, in network byte order.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound but never listening, now closed: connecting is refused
    return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(Loopback, AnswersCarryStatusBodyOrTheFailure) {
    struct Case {
        std::string tag, url;
        double totalTimeout;
        bool ok;
        long status;
        std::string body;
        std::string errorHas;
    };
    // 404 and 302 count as answers that succeeded, and the redirect is not followed, which would
    // give 200. In the failing rows the status is 0 and the body empty, even for the early close,
    // where the server had sent 10 of its 100 bytes.
    const Case cases[] = {
        {"ok", url("/ok"), 0, true, 200, std::string(2000, 'z') + "hello body", ""},
        {"missing", url("/missing"), 0, true, 404, "not here", ""},
        {"no redirect", url("/redirect"), 0, true, 302, "", ""},
        {"closes early", url("/closes"), 0, false, 0, "", "closed"},
        {"slower than the time-out", url("/slow"), 0.3, false, 0, "", "timed out after"},
        {"refused", "http://127.0.0.1:" + std::to_string(refusedPort()) + "/", 0, false, 0, "",
         "connection refused"},
        {"not http", "file:///etc/passwd", 0, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        rec->answers.clear();
        HttpRequest* r = makeRequest(rec, c.url, c.tag);
        r->setTotalTimeout(c.totalTimeout);
        send(r);
        ASSERT_TRUE(waitFor(1)) << c.tag;
        ASSERT_EQ(rec->answers.size(), 1u) << c.tag;
        const Answer& a = rec->answers[0];
        EXPECT_EQ(a.ok, c.ok) << c.tag;
        EXPECT_EQ(a.status, c.status) << c.tag;
        if (c.status != 302) {
            EXPECT_EQ(a.body, c.body) << c.tag;
        }
        EXPECT_NE(a.error.find(c.errorHas), std::string::npos) << c.tag << ": " << a.error;
        EXPECT_EQ(a.error.empty(), c.ok) << c.tag;
        if (!c.ok) {
            EXPECT_TRUE(rig.logContains("request " + std::to_string(a.number) + " failed"))
                << c.tag;
        }
    }
}

TEST_F(Loopback, BigAnswersArriveWholeAndAKeptResponseKeepsItsBody) {
    RefPtr<HttpResponse> kept;
    rec->then = [&](HttpClient*, HttpResponse* r) {
        // Keeps whichever response comes first; with two transfers out at once, the tags promise
        // no order.
        if (!kept) kept = r;
    };
    send(makeRequest(rec, url("/big"), "kept"));
    send(makeRequest(rec, url("/big"), "let go"));
    ASSERT_TRUE(waitFor(2));
    rig.stepFrames(3);  // past the frames whose pools let go of both responses
    for (const Answer& a : rec->answers) EXPECT_TRUE(a.body == bigBody()) << a.tag;
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->getResponseData() == bigBody());
}

TEST_F(Loopback, AnAnswerPastTheLimitFailsNamingItAndALongerAnnouncedOneAtOnce) {
    HttpClient::getInstance()->setMaxAnswerBytes(std::size_t(1) << 20);
    struct Case {
        const char* path;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"/ok", true, ""},
        {"/endless", false, "the answer passed the limit of 1 MiB"},
        {"/announced", false, "the answer announces a length past the limit of 1 MiB"},
    };
    for (const Case& c : cases) {
        rec->answers.clear();
        HttpRequest* r = makeRequest(rec, url(c.path));
        // The total time is longer than the 10 seconds the test waits, so a time-out cannot pass
        // for a failure at the limit.
        r->setTotalTimeout(20);
        send(r);
        // Both failures come long before the time-out: one after a mebibyte, one at the headers.
        ASSERT_TRUE(waitFor(1, 10)) << c.path;
        const Answer& a = rec->answers[0];
        EXPECT_EQ(a.ok, c.ok) << c.path;
        EXPECT_NE(a.error.find(c.errorHas), std::string::npos) << c.path << ": " << a.error;
        if (!c.ok) {
            EXPECT_TRUE(a.body.empty()) << c.path;
        }
    }
}

TEST_F(Loopback, HeadersGoOutAndEveryEncodingIsAccepted) {
    HttpRequest* r = makeRequest(rec, url("/headers"));
    r->setHeaders({std::string("X-Token: ") + kSecret});
    send(r);
    ASSERT_TRUE(waitFor(1));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(lastToken, kSecret);
    EXPECT_NE(lastAcceptEncoding.find("gzip"), std::string::npos);
}

TEST_F(Loopback, FiftyConcurrentRequestsAreEachAnsweredOnceInAFrame) {
    std::thread::id mainThread = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i) send(makeRequest(rec, url("/echo/" + std::to_string(i))));
    EXPECT_EQ(rec->retainCount(), 51u);
    ASSERT_TRUE(waitFor(50, 30));
    std::set<std::string> bodies;
    std::set<uint64_t> numbers;
    for (const Answer& a : rec->answers) {
        EXPECT_TRUE(a.ok) << a.error;
        // makeRequest used the address as the tag, so this pairs each body with the request that
        // asked for it; crossed answers would show here.
        EXPECT_EQ(a.tag, url("/echo/" + a.body));
        EXPECT_EQ(a.thread, mainThread);
        bodies.insert(a.body);
        numbers.insert(a.number);
    }
    EXPECT_EQ(bodies.size(), 50u);
    EXPECT_EQ(numbers.size(), 50u);
    EXPECT_FALSE(rec->sawAnswerOutsideFrame);
    EXPECT_LE(peak.load(), CurlTransport::kMaxTransfers);
    EXPECT_EQ(rec->retainCount(), 1u);
    // Nothing arrives twice.
    rig.stepUntil([] { return false; }, 10, 0.2);
    EXPECT_EQ(rec->answers.size(), 50u);
    EXPECT_EQ(echoes.load(), 50);
}

// The rig's full-speed run lets no frame pass while an answer is on its way, however late it
// comes, and runs free when none is out.
TEST_F(Loopback, TheRigsRunStepsNoFrameWhileAnAnswerIsOut) {
    const uint64_t start = rig.frame();
    EXPECT_TRUE(rig.runUntil([&] { return rig.frame() >= start + 600; }, 600, 30));
    send(makeRequest(rec, url("/slow")));
    const uint64_t sent = rig.frame();
    std::thread peer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the peer, not the test
        {
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        released.notify_all();
    });
    // EXPECT and not ASSERT, because leaving the test here would destroy the peer thread while it
    // is still joinable, which ends the program.
    EXPECT_TRUE(rig.runUntil([&] { return !rec->answers.empty(); }, 600, 30));
    peer.join();
    EXPECT_EQ(rig.frame(), sent + 1) << "only the frame that hands the answer on";
    ASSERT_EQ(rec->answers.size(), 1u);
    EXPECT_EQ(rec->answers[0].body, "late");
}

TEST_F(Loopback, PurgeInFlightDropsTheRequestsAndStopsTheWorker) {
    long start = rig.liveObjects();
    for (int i = 0; i < 3; ++i) send(makeRequest(rec, url("/slow")));
    rig.stepFrames(2);
    EXPECT_EQ(rec->retainCount(), 4u);
    auto before = std::chrono::steady_clock::now();
    HttpClient::purge();  // must not wait for the slow server
    // The handlers hold on for up to 20 seconds, so staying under 5 shows that the transfers were
    // cut off and not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_EQ(rec->retainCount(), 1u);
    rig.stepFrames(2);
    EXPECT_EQ(rig.liveObjects(), start);
    EXPECT_TRUE(rec->answers.empty());
}

TEST_F(Loopback, NeitherUrlsNorHeadersReachTheLog) {
    std::string query =
        std::string("?do=user.login&data=%7B%22token%22%3A%22") + kSecret + "%22%7D";
    // One address each for a broken answer, a good one, a refused connection and a malformed host.
    // The marker text has to stay out of the log on all four paths.
    std::vector<std::string> urls = {
        url("/closes" + query), url("/ok" + query),
        "http://127.0.0.1:" + std::to_string(refusedPort()) + "/" + query,
        "http://bad host/" + query};
    for (const std::string& u : urls) {
        // The address doubles as the tag here, so a log line that printed the tag would fail the
        // search below as well.
        HttpRequest* r = makeRequest(rec, u);
        r->setHeaders({std::string("X-Token: ") + kSecret});
        send(r);
    }
    ASSERT_TRUE(waitFor(urls.size()));
    // Makes sure that failures were logged at all; an empty log would pass the search below
    // without proving anything.
    EXPECT_TRUE(rig.logContains("failed"));
    for (const std::string& line : rig.logLines()) {
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find("user.login"), std::string::npos) << line;
    }
    for (const Answer& a : rec->answers) EXPECT_EQ(a.error.find(kSecret), std::string::npos);
}
