// The default HTTP transport: one worker thread driving a curl multi handle.
#pragma once

#include <deque>
#include <mutex>
#include <thread>

#include "engine/network/HttpTransport.h"

namespace engine {

// Plain GETs, at most kMaxTransfers at once, the rest queued in order. No redirects, TLS checks
// on, any content encoding, http and https only. URLs and headers may carry tokens, so nothing
// here logs them; a failure logs the request number and curl's error.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void submit(const HttpJob& job) override;

    static constexpr int kMaxTransfers = 8;

private:
    void run();

    void* m_multi = nullptr;  // CURLM*
    std::thread m_worker;
    std::mutex m_mutex;
    std::deque<HttpJob> m_queue;
    bool m_stop = false;
};

}  // namespace engine
