// The scripted transport: answers ride the director's main-thread queue, a frame at a time.
#include "engine/test/ScriptedTransport.h"

#include "engine/scene/Director.h"

namespace engine {
namespace test {

ScriptedTransport::ScriptedTransport() : m_alive(std::make_shared<int>(0)) {}

ScriptedTransport::~ScriptedTransport() = default;

void ScriptedTransport::submit(const HttpJob& job) {
    m_jobs.push_back(job);
    m_answered.push_back(false);
    ScriptedAnswer a;
    if (m_responder && m_responder(job, a)) answer(m_jobs.size() - 1, a);
}

std::size_t ScriptedTransport::unansweredCount() const {
    std::size_t n = 0;
    for (bool a : m_answered)
        if (!a) ++n;
    return n;
}

bool ScriptedTransport::reply(std::size_t i, long status, const std::string& body,
                              int afterFrames) {
    ScriptedAnswer a;
    a.status = status;
    a.body = body;
    a.afterFrames = afterFrames;
    return answer(i, a);
}

bool ScriptedTransport::fail(std::size_t i, const std::string& error, int afterFrames) {
    ScriptedAnswer a;
    a.fail = true;
    a.error = error;
    a.afterFrames = afterFrames;
    return answer(i, a);
}

bool ScriptedTransport::answer(std::size_t i, const ScriptedAnswer& a) {
    if (i >= m_jobs.size() || m_answered[i]) return false;
    m_answered[i] = true;
    HttpResult r;
    r.number = m_jobs[i].number;
    r.failed = a.fail;
    if (a.fail) {
        r.error = a.error;
    } else {
        r.status = a.status;
        r.body = a.body;
    }
    schedule(std::move(r), a.afterFrames < 0 ? 0 : a.afterFrames);
    return true;
}

void ScriptedTransport::schedule(HttpResult result, int framesToWait) {
    if (framesToWait == 0) {
        // Posted now, it runs in the next frame's main-thread step.
        complete(std::move(result));
        return;
    }
    // Each hop through the queue takes one frame; the last hop posts the result itself.
    std::weak_ptr<int> alive = m_alive;
    Director::getInstance()->postToMainThread(
        [this, alive, framesToWait, result = std::move(result)]() mutable {
            if (alive.expired()) return;
            schedule(std::move(result), framesToWait - 1);
        });
}

}  // namespace test
}  // namespace engine
