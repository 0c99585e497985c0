// Big HTTP answers on loopback: the engine's client beside raw libcurl writing to memory with the
// same options, the two by turns; and the main-thread cost of the frame that delivers an answer,
// for a big one and a small one by turns. The run ends with both ratios (goals: the client's time
// within 1 / 0.9 of raw libcurl's; the big answer's frame about as cheap as the small one's).
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Paired.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/test/Rig.h"

namespace {

constexpr std::size_t kBigAnswer = std::size_t(512) << 20;

// Serves "/bytes/N": N bytes streamed from one buffer, so the server copies nothing per answer.
class LoopbackServer {
public:
    LoopbackServer() : m_chunk(std::size_t(1) << 20, 'x') {
        m_server.Get(
            R"(/bytes/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
                std::size_t n = std::stoull(req.matches[1]);
                res.set_content_provider(
                    n, "application/octet-stream",
                    [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                        return sink.write(m_chunk.data(), std::min(length, m_chunk.size()));
                    });
            });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string url(std::size_t bytes) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/bytes/" + std::to_string(bytes);
    }

private:
    std::string m_chunk;
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
};

LoopbackServer& server() {
    static LoopbackServer s;
    return s;
}

// The reference: one easy handle with the transport's options, into a string reserved from the
// announced length.
struct RawBody {
    CURL* easy;
    std::string bytes;
};

size_t rawWrite(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<RawBody*>(user);
    if (body->bytes.empty()) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(body->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
                CURLE_OK &&
            length > 0)
            body->bytes.reserve(static_cast<std::size_t>(length));
    }
    body->bytes.append(data, size * count);
    return size * count;
}

bool rawFetch(const std::string& url) {
    CURL* e = curl_easy_init();
    RawBody body{e, std::string()};
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &rawWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    CURLcode code = curl_easy_perform(e);
    curl_easy_cleanup(e);
    return code == CURLE_OK && body.bytes.size() == kBigAnswer;
}

// The engine's client: send, then frames until the callback has the body.
struct Receiver : engine::Object {
    std::size_t bytes = 0;
    bool done = false;
    void onAnswer(engine::HttpClient*, engine::HttpResponse* response) {
        bytes = response->getResponseData().size();
        done = true;
    }
};

void sendTo(Receiver* receiver, const std::string& url) {
    receiver->done = false;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback(receiver,
                                 engine::selector<engine::HttpSelector>(&Receiver::onAnswer));
    engine::HttpClient::getInstance()->send(request);
}

// The two fetch the same answer by turns; the client takes answers of that size here (its
// default bound is far below).
void BM_BigAnswer(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    engine::test::Rig rig;
    rig.useCurlTransport();
    engine::HttpClient::getInstance()->setMaxAnswerBytes(kBigAnswer);
    const std::string url = server().url(kBigAnswer);
    engine::RefPtr<Receiver> receiver(engine::finishCreate(new Receiver(), true));
    bench::runPaired(state, "512 MiB answer, client against raw libcurl", bench::side([&](long) {
                         sendTo(receiver, url);
                         rig.stepUntil([&] { return receiver->done; }, 1000000, 60);
                         if (receiver->bytes != kBigAnswer)
                             state.SkipWithError("engine transfer failed");
                     }),
                     bench::side([&](long) {
                         if (!rawFetch(url)) state.SkipWithError("raw transfer failed");
                     }));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kBigAnswer));
}
BENCHMARK(BM_BigAnswer)->Unit(benchmark::kMillisecond)->Iterations(4);

// Times the one frame that runs the callback and lets the response go, for a big answer and a
// small one by turns: the answer is already waiting in the main-thread queue when the frame
// starts.
void BM_FrameDeliveringAnAnswer(benchmark::State& state) {
    engine::test::Rig rig;
    rig.useCurlTransport();
    engine::HttpClient::getInstance()->setMaxAnswerBytes(kBigAnswer);
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<Receiver> receiver(engine::finishCreate(new Receiver(), true));
    auto answerWaiting = [&](std::size_t size) {
        return [&, size](long) {
            sendTo(receiver, server().url(size));
            for (int i = 0; i < 60000 && director->pendingMainThreadTasks() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    };
    auto deliver = [&](std::size_t size) {
        return [&, size](long) {
            director->stepFrame();
            if (!receiver->done || receiver->bytes != size) state.SkipWithError("no answer");
        };
    };
    const std::size_t big = std::size_t(256) << 20, small = std::size_t(1) << 10;
    bench::runPaired(state, "delivering frame, 256 MiB answer against 1 KiB",
                     bench::side(answerWaiting(big), deliver(big)),
                     bench::side(answerWaiting(small), deliver(small)));
}
BENCHMARK(BM_FrameDeliveringAnAnswer)->Unit(benchmark::kMicrosecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Goals: the client's answer within 1 / 0.9 of raw libcurl's time; the big answer's frame
    // about as cheap as the small one's.
    bench::printPairs();
    return 0;
}
