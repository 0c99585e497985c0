// The resource downloader against libcurl: one 256 MiB file from a loopback server into a file,
// the two by turns, curl reading and writing in the downloader's block size as ours does, so
// that the ratio compares the transfers and not the number of system calls.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Network/ZyHttpSocket.h"
#include "engine/test/Rig.h"

namespace {

constexpr std::size_t kFileSize = std::size_t(256) << 20;

// Resident set size in KiB.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Serves the one file from memory, made before any measure so that it counts for neither.
class BigFileServer {
public:
    BigFileServer() : m_data(kFileSize, '\0') {
        for (std::size_t i = 0; i < m_data.size(); i += 4096)
            m_data[i] = static_cast<char>(i >> 12);
        m_server.Get("/big.bin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                m_data.size(), "application/octet-stream",
                [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    sink.write(m_data.data() + offset, std::min<std::size_t>(length, 1 << 20));
                    return true;
                });
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~BigFileServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/big.bin"; }

private:
    std::string m_data;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

struct Ending : ZyHttpObserver {
    bool ended = false;
    bool ok = false;
    void Download_Fail(ZyHttpSocket*) override { ended = true; }
    void Download_Success(ZyHttpSocket*) override { ended = ok = true; }
    void Download_Progress(ZyHttpSocket*) override {}
};

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

bool curlDownload(const std::string& url, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // curl hands its body over 16 KiB at a time: a buffer of the downloader's block size makes
    // its writes as large as ours.
    static std::vector<char> buffer(kHttpBodyBlockSize);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Received and handed over in the downloader's block size, as it reads.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(kHttpBodyBlockSize));
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return std::fclose(file) == 0 && rc == CURLE_OK;
}

void BM_Download256MiBAgainstCurl(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    engine::test::Rig rig;
    BigFileServer server;
    std::string path = rig.writablePath() + "big.bin";
    engine::RefPtr<ZyHttpSocket> socket = ZyHttpSocket::create();
    double oursSeconds = 0, curlSeconds = 0;
    long growthKiB = 0;
    bool warm = false;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // Alternating which goes first, so the page cache favours neither.
            bool ours = (pass == 0) == warm;
            std::remove(path.c_str());
            auto start = std::chrono::steady_clock::now();
            if (ours) {
                Ending ending;
                socket->setObserver(&ending);
                long before = residentKiB();
                long peak = before;
                socket->HttpDownloadFile(server.url(), path, 3);
                rig.stepUntil(
                    [&] {
                        peak = std::max(peak, residentKiB());
                        return ending.ended;
                    },
                    1000000, 300.0);
                oursSeconds += secondsSince(start);
                growthKiB = std::max(growthKiB, peak - before);
                socket->setObserver(nullptr);
                if (!ending.ok) state.SkipWithError("the downloader failed");
            } else {
                bool ok = curlDownload(server.url(), path);
                curlSeconds += secondsSince(start);
                if (!ok) state.SkipWithError("curl failed");
            }
        }
        warm = !warm;
    }
    std::remove(path.c_str());
    double mib =
        static_cast<double>(kFileSize) / (1 << 20) * static_cast<double>(state.iterations());
    state.counters["ours_MiB_per_s"] = mib / oursSeconds;
    state.counters["curl_MiB_per_s"] = mib / curlSeconds;
    state.counters["ratio_ours_to_curl"] = curlSeconds / oursSeconds;
    state.counters["ours_rss_growth_KiB"] = static_cast<double>(growthKiB);
    std::printf("downloader %.0f MiB/s, curl %.0f MiB/s, ratio %.3f, memory growth %ld KiB\n",
                mib / oursSeconds, mib / curlSeconds, curlSeconds / oursSeconds, growthKiB);
}
BENCHMARK(BM_Download256MiBAgainstCurl)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
