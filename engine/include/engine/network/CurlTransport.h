// The default HTTP transport: one worker thread driving a curl multi handle.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // Bodies of a mebibyte or more are freed on the worker: unmapping them costs by their size.
    void recycle(std::string&& body) override;

    static constexpr int kMaxTransfers = 8;

private:
    void run();

    void* m_multi = nullptr;  // CURLM*
    std::thread m_worker;
    std::mutex m_mutex;
    std::deque<HttpJob> m_queue;
    std::vector<std::string> m_garbage;  // bodies for the worker to free
    bool m_stop = false;
};

}  // namespace engine
