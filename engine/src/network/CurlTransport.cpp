// The curl transport: a worker thread, a multi handle woken by curl_multi_wakeup.
#include "engine/network/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

namespace {

// curl_global_init is not thread-safe: the first transport, made on the main thread, runs it.
void initCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

struct Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLong = false;  // the body passed the job's bound
    char error[CURL_ERROR_SIZE] = {0};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// A body is reserved whole from its announced length, up to this and the job's bound (a lying
// server gets no more).
constexpr curl_off_t kMaxReserve = curl_off_t(1) << 30;

// "64 MiB" for a whole number of mebibytes, else the bytes.
std::string sizeText(std::size_t bytes) {
    const std::size_t mib = std::size_t(1) << 20;
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB"
                            : std::to_string(bytes) + " bytes";
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    const std::size_t bound = t->job.maxBodyBytes;
    if (bound && n > bound - std::min(bound, t->body.size())) {
        // Short of the whole piece, curl stops the transfer with a write error.
        t->tooLong = true;
        return 0;
    }
    if (t->body.empty()) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0) {
            curl_off_t cap = kMaxReserve;
            if (bound) cap = std::min(cap, static_cast<curl_off_t>(bound));
            t->body.reserve(static_cast<std::size_t>(std::min(length, cap)));
        }
    }
    t->body.append(data, n);
    return n;
}

// Why a transfer failed, in words a log line or a player can take: the common failures in our
// own words, the rest in curl's.
std::string failureText(const Transfer& t, CURLcode code) {
    const std::size_t bound = t.job.maxBodyBytes;
    if (t.tooLong) return "the answer passed the limit of " + sizeText(bound);
    if (code == CURLE_FILESIZE_EXCEEDED)
        return "the answer announces a length past the limit of " + sizeText(bound);
    if (code == CURLE_COULDNT_CONNECT) {
        long osErrno = 0;
        curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
        if (osErrno == ECONNREFUSED) return "connection refused";
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t micros = 0;
        curl_easy_getinfo(t.easy, CURLINFO_TOTAL_TIME_T, &micros);
        return "timed out after " + std::to_string(static_cast<long long>(micros / 1000)) + " ms";
    }
    return t.error[0] ? t.error : curl_easy_strerror(code);
}

// curl's messages name hosts and ports but, to be sure no token reaches the log, any piece of
// the URL from its query on is cut out.
std::string withoutUrl(std::string text, const std::string& url) {
    std::size_t q = url.find('?');
    for (const std::string& secret :
         {url, q == std::string::npos ? std::string() : url.substr(q)}) {
        if (secret.empty()) continue;
        for (std::size_t at; (at = text.find(secret)) != std::string::npos;)
            text.replace(at, secret.size(), "<url>");
    }
    return text;
}

bool configure(Transfer& t) {
    CURL* e = t.easy;
    bool ok = true;
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));  // every encoding curl can decode
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.job.connectTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.job.totalTimeoutMs));
    // An announced length past the bound fails before any of the body comes.
    if (t.job.maxBodyBytes)
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(t.job.maxBodyBytes)));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &appendBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
    for (const std::string& h : t.job.headers) {
        curl_slist* next = curl_slist_append(t.headers, h.c_str());
        if (!next) return false;
        t.headers = next;
    }
    if (t.headers) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    return ok;
}

}  // namespace

CurlTransport::CurlTransport() {
    initCurlOnce();
    m_multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    if (m_worker.joinable()) m_worker.join();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void CurlTransport::submit(const HttpJob& job) {
    if (!m_multi) {
        HttpResult r;
        r.number = job.number;
        r.failed = true;
        r.error = "curl_multi_init failed";
        log("CurlTransport: request %llu failed: %s", static_cast<unsigned long long>(job.number),
            r.error.c_str());
        complete(r);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
    }
    if (!m_worker.joinable()) m_worker = std::thread(&CurlTransport::run, this);
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void CurlTransport::recycle(std::string&& body) {
    if (body.capacity() < (std::size_t(1) << 20) || !m_worker.joinable()) {
        HttpTransport::recycle(std::move(body));
        return;
    }
    // Not woken for it: the worker frees it on its next round (within a second), so the
    // unmapping does not run beside the frame that let it go.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_garbage.push_back(std::move(body));
}

void CurlTransport::run() {
    CURLM* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    auto finish = [this](Transfer& t, CURLcode code) {
        HttpResult r;
        r.number = t.job.number;
        if (code == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.body.swap(t.body);
        } else {
            r.failed = true;
            r.error = withoutUrl(failureText(t, code), t.job.url);
            log("CurlTransport: request %llu failed: %s", static_cast<unsigned long long>(r.number),
                r.error.c_str());
        }
        complete(std::move(r));
    };

    for (;;) {
        std::deque<HttpJob> starting;
        std::vector<std::string> garbage;  // freed at the end of this round, outside the lock
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) break;
            garbage.swap(m_garbage);
            while (active.size() + starting.size() < static_cast<std::size_t>(kMaxTransfers) &&
                   !m_queue.empty()) {
                starting.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
        }
        for (HttpJob& job : starting) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->easy = curl_easy_init();
            if (!t->easy || !configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                finish(*t, CURLE_FAILED_INIT);
                continue;
            }
            CURL* easy = t->easy;
            active.emplace(easy, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, it->first);
            std::unique_ptr<Transfer> done = std::move(it->second);
            active.erase(it);
            finish(*done, code);
        }

        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) break;
            if (!m_queue.empty() && active.size() < static_cast<std::size_t>(kMaxTransfers))
                continue;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Stopped: unfinished transfers are dropped without a result.
    for (auto& kv : active) curl_multi_remove_handle(multi, kv.first);
}

}  // namespace engine
