// Asynchronous HTTP GET: requests, responses, and the client that answers them on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Selector.h"
#include "engine/network/HttpTransport.h"

namespace engine {

class HttpRequest : public Object {
public:
    static HttpRequest* create();

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    // Each "Name: value"; a header holding a line break fails the request.
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    // The target is not retained by the request; the client holds it while the request is out.
    void setResponseCallback(Object* target, HttpSelector selector) {
        m_target = target;
        m_selector = selector;
    }
    Object* getTarget() const { return m_target; }
    HttpSelector getSelector() const { return m_selector; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    // Seconds; 0 takes the client's setting.
    void setConnectTimeout(double seconds) { m_connectTimeout = seconds; }
    double getConnectTimeout() const { return m_connectTimeout; }
    void setTotalTimeout(double seconds) { m_totalTimeout = seconds; }
    double getTotalTimeout() const { return m_totalTimeout; }
    // The number the client gave the request when it was last sent; 0 before.
    uint64_t getNumber() const { return m_number; }

private:
    friend class HttpClient;
    std::string m_url;
    std::vector<std::string> m_headers;
    Object* m_target = nullptr;
    HttpSelector m_selector = nullptr;
    std::string m_tag;
    double m_connectTimeout = 0;
    double m_totalTimeout = 0;
    uint64_t m_number = 0;
};

class HttpResponse : public Object {
public:
    // Takes the result's body and error over; the second form copies them.
    static HttpResponse* create(HttpRequest* request, HttpResult&& result);
    static HttpResponse* create(HttpRequest* request, const HttpResult& result);

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    uint64_t getNumber() const { return m_number; }
    // False when the transfer failed; then the code is 0, the data empty and the error set.
    bool isSucceed() const { return !m_failed; }
    long getResponseCode() const { return m_status; }
    const std::string& getResponseData() const { return m_body; }
    const std::string& getErrorBuffer() const { return m_error; }

private:
    friend class HttpClient;  // takes the body back once nobody holds the response

    RefPtr<HttpRequest> m_request;
    uint64_t m_number = 0;
    bool m_failed = false;
    long m_status = 0;
    std::string m_body;
    std::string m_error;
};

// Sends requests through a transport (curl unless replaced). Each answer runs on the main thread
// in step 3 of a frame, in arrival order: (target->*selector)(client, response); then the client
// lets go of the request and the target, which it held since send().
class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the transport and drops every unanswered request; their callbacks never run.
    static void purge();

    void send(HttpRequest* request);

    // Replaces the transport; requests still out on the old one are dropped.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    // The transport, made by the transport factory on first use.
    HttpTransport* getTransport();
    // What a client without a transport makes (curl when unset); it outlives purges, so a test
    // rig can keep every later client off the network.
    static void setTransportFactory(std::function<std::unique_ptr<HttpTransport>()> factory);

    // Defaults for requests that set none, in seconds: 10 to connect, 30 in all.
    void setConnectTimeout(double seconds) { m_connectTimeout = seconds; }
    double getConnectTimeout() const { return m_connectTimeout; }
    void setTotalTimeout(double seconds) { m_totalTimeout = seconds; }
    double getTotalTimeout() const { return m_totalTimeout; }

    // The largest answer body taken, in bytes: a longer one fails as a transfer that names the
    // limit, and a longer announced length fails at once. 0 sets no bound.
    void setMaxAnswerBytes(std::size_t bytes) { m_maxAnswerBytes = bytes; }
    std::size_t getMaxAnswerBytes() const { return m_maxAnswerBytes; }

    std::size_t pendingCount() const { return m_pending.size(); }

    static constexpr double kDefaultConnectTimeout = 10;
    static constexpr double kDefaultTotalTimeout = 30;
    // Game answers are tables of a few megabytes at most; a server sending without end must not
    // take the memory with it.
    static constexpr std::size_t kDefaultMaxAnswerBytes = std::size_t(64) << 20;

private:
    friend class Singleton<HttpClient>;
    HttpClient();
    ~HttpClient();
    void installCompletion(HttpTransport& transport);
    void answer(HttpResult&& result);
    static void deliver(uint64_t generation, HttpResult&& result);

    struct Pending {
        RefPtr<HttpRequest> request;
        RefPtr<Object> target;
        HttpSelector selector;
    };

    std::unique_ptr<HttpTransport> m_transport;
    std::map<uint64_t, Pending> m_pending;
    uint64_t m_nextNumber = 1;
    uint64_t m_generation = 0;
    double m_connectTimeout = kDefaultConnectTimeout;
    double m_totalTimeout = kDefaultTotalTimeout;
    std::size_t m_maxAnswerBytes = kDefaultMaxAnswerBytes;
};

}  // namespace engine
