// The HTTP client: numbering, holding requests while they are out, answering on the main thread.
#include "engine/network/HttpClient.h"

#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/network/CurlTransport.h"
#include "engine/platform/RunLoop.h"

namespace engine {

namespace {
// Tells apart the results of a purged client from those of its successor, whose numbers
// start again at 1.
std::atomic<uint64_t> g_generations{0};
std::function<std::unique_ptr<HttpTransport>()> g_transportFactory;

long toMillis(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000);
    return ms > 1e9 ? 1000000000L : static_cast<long>(ms);
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
}  // namespace

HttpRequest* HttpRequest::create() { return finishCreate(new HttpRequest(), true); }

HttpResponse* HttpResponse::create(HttpRequest* request, HttpResult&& result) {
    auto* r = new HttpResponse();
    r->m_request = request;
    r->m_number = result.number;
    r->m_failed = result.failed;
    r->m_status = result.failed ? 0 : result.status;
    if (!result.failed) r->m_body = std::move(result.body);
    r->m_error = std::move(result.error);
    return finishCreate(r, true);
}

HttpResponse* HttpResponse::create(HttpRequest* request, const HttpResult& result) {
    return create(request, HttpResult(result));
}

HttpClient* HttpClient::getInstance() {
    // The run loop must outlive the client, whose workers post to it: made first, it is purged
    // after it.
    if (!Singleton<HttpClient>::peek()) RunLoop::getInstance();
    return Singleton<HttpClient>::instance();
}

void HttpClient::purge() { Singleton<HttpClient>::purge(); }

HttpClient::HttpClient() : m_generation(++g_generations) {}

HttpClient::~HttpClient() {
    // The transport goes first, so that no worker posts a result for a request dropped here.
    m_transport.reset();
    m_pending.clear();
}

void HttpClient::installCompletion(HttpTransport& transport) {
    RunLoop* loop = RunLoop::getInstance();
    uint64_t generation = m_generation;
    transport.setCompletion([loop, generation](HttpResult result) {
        // The body moves from the worker to the response: the main thread copies none of it.
        loop->postToMainThread([generation, result = std::move(result)]() mutable {
            deliver(generation, std::move(result));
        });
    });
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    m_transport.reset();
    // Results of the old transport still queued would name numbers that are no longer ours.
    m_pending.clear();
    m_generation = ++g_generations;
    m_transport = std::move(transport);
    if (m_transport) installCompletion(*m_transport);
}

HttpTransport* HttpClient::getTransport() {
    if (!m_transport)
        setTransport(g_transportFactory ? g_transportFactory()
                                        : std::unique_ptr<HttpTransport>(new CurlTransport()));
    return m_transport.get();
}

void HttpClient::setTransportFactory(std::function<std::unique_ptr<HttpTransport>()> factory) {
    g_transportFactory = std::move(factory);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    HttpTransport* transport = getTransport();
    uint64_t number = m_nextNumber++;
    request->m_number = number;
    m_pending[number] = Pending{request, request->getTarget(), request->getSelector()};

    HttpJob job;
    job.number = number;
    job.url = request->getUrl();
    job.headers = request->getHeaders();
    job.connectTimeoutMs = toMillis(request->getConnectTimeout() > 0 ? request->getConnectTimeout()
                                                                     : m_connectTimeout);
    job.totalTimeoutMs =
        toMillis(request->getTotalTimeout() > 0 ? request->getTotalTimeout() : m_totalTimeout);
    job.maxBodyBytes = m_maxAnswerBytes;
    for (const std::string& h : job.headers) {
        if (hasLineBreak(h)) {
            // A line break would let the value write further header lines of its own.
            HttpResult refused;
            refused.number = number;
            refused.failed = true;
            refused.error = "header with a line break refused";
            // As a failed transfer is logged: the number only, for headers carry tokens.
            log("HttpClient: request %llu failed: %s", static_cast<unsigned long long>(number),
                refused.error.c_str());
            uint64_t generation = m_generation;
            RunLoop::getInstance()->postToMainThread(
                [generation, refused]() mutable { deliver(generation, std::move(refused)); });
            return;
        }
    }
    transport->submit(job);
}

void HttpClient::deliver(uint64_t generation, HttpResult&& result) {
    HttpClient* client = Singleton<HttpClient>::peek();
    if (client && client->m_generation == generation) client->answer(std::move(result));
}

void HttpClient::answer(HttpResult&& result) {
    auto it = m_pending.find(result.number);
    if (it == m_pending.end()) return;
    // Out of the table before the call: the callback may send again or purge the client.
    Pending held = std::move(it->second);
    m_pending.erase(it);
    HttpResponse* response = HttpResponse::create(held.request, std::move(result));
    uint64_t generation = m_generation;
    if (held.target && held.selector) (held.target.get()->*held.selector)(this, response);
    // The callback may have purged the client. A body nobody kept (only the pool holds the
    // response) goes back to the transport, which may free it off the main thread.
    if (Singleton<HttpClient>::peek() != this || m_generation != generation || !m_transport ||
        response->retainCount() != 1)
        return;
    m_transport->recycle(std::move(response->m_body));
}

}  // namespace engine
