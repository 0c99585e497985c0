// An HTTP transport for unit tests: records every job and answers only when the test says so.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/HttpTransport.h"

namespace engine {
namespace test {

struct ScriptedAnswer {
    long status = 200;
    std::string body;
    int afterFrames = 0;
    bool fail = false;
    std::string error = "scripted failure";
};

// An answer runs in the next frame's main-thread step, or `afterFrames` frames after that;
// answers due in the same frame run in the order they were given.
class ScriptedTransport : public HttpTransport {
public:
    // Sees each job as it is sent; returns true when it filled in an answer (a fake server).
    using Responder = std::function<bool(const HttpJob& job, ScriptedAnswer& answer)>;

    ScriptedTransport();
    ~ScriptedTransport() override;

    void submit(const HttpJob& job) override;

    // Jobs in sending order; `i` below is an index into this list.
    const std::vector<HttpJob>& jobs() const { return m_jobs; }
    std::size_t jobCount() const { return m_jobs.size(); }
    const HttpJob& job(std::size_t i) const { return m_jobs.at(i); }
    bool isAnswered(std::size_t i) const { return i < m_answered.size() && m_answered[i]; }
    std::size_t unansweredCount() const;

    // False when there is no such job or it was answered already: each job is answered once.
    bool reply(std::size_t i, long status, const std::string& body, int afterFrames = 0);
    bool fail(std::size_t i, const std::string& error = "scripted failure", int afterFrames = 0);
    bool answer(std::size_t i, const ScriptedAnswer& answer);

    void setResponder(Responder responder) { m_responder = std::move(responder); }

private:
    void schedule(HttpResult result, int framesToWait);

    std::vector<HttpJob> m_jobs;
    std::vector<bool> m_answered;
    Responder m_responder;
    // Queued timers hold it weakly, so an answer due after the transport is gone is dropped.
    std::shared_ptr<int> m_alive;
};

}  // namespace test
}  // namespace engine
