// What the HTTP client hands a transport, and what a transport hands back: plain data only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One GET. Built on the main thread from an HttpRequest; carries no engine object, so a worker
// thread may own it.
struct HttpJob {
    uint64_t number = 0;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    // An answer whose body passes this many bytes fails; 0 sets no bound.
    std::size_t maxBodyBytes = 0;
};

struct HttpResult {
    uint64_t number = 0;
    bool failed = false;  // the transfer did not complete: status 0, empty body, error text
    long status = 0;
    std::string body;
    std::string error;
};

// Moves jobs to a server and results back. A transport may finish jobs on any thread; it hands
// each result to complete(), which posts it to the director's main-thread queue. Destroying a
// transport drops its unfinished jobs: no result arrives after its destructor returns.
class HttpTransport {
public:
    using Completion = std::function<void(HttpResult)>;
    virtual ~HttpTransport() = default;

    virtual void submit(const HttpJob& job) = 0;
    // Takes back the body of an answer nobody kept once its callback has run. A transport with a
    // thread of its own may free a big one there, off the main thread; by default it goes here.
    virtual void recycle(std::string&& body) { std::string(std::move(body)).swap(body); }

    // Set by the client before the first job; thread-safe to call.
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

protected:
    void complete(HttpResult result) const {
        if (m_completion) m_completion(std::move(result));
    }

private:
    Completion m_completion;
};

}  // namespace engine
