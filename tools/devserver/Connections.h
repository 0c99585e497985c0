// The bundled server's connection handling, apart from what it answers: a deadline for each
// connection's whole request, a bound on the connections held, the request head read here
// within a byte bound before the HTTP library parses it, and a port in use refused.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

namespace devserver {

class BoundedServer : public httplib::Server {
public:
    struct Limits {
        // The request head must come whole within this, however it trickles.
        double requestSeconds = 1.0;
        // A head (request line and headers) longer than this is refused unread.
        std::size_t maxHeadBytes = std::size_t(16) << 10;
        // Connections held at once; one more is closed at once.
        int maxConnections = 128;
        // Each write of the answer may wait this long for the client.
        double writeSeconds = 5.0;
    };

    explicit BoundedServer(const Limits& limits);
    ~BoundedServer() override;

    // Binds 127.0.0.1 on the port (0: a free one) without sharing it: a port another server
    // listens on is refused. The port bound, or -1 with `error` saying why.
    int bindLoopback(int port, std::string* error);
    // Accepts and serves connections, one thread each, until halt().
    void serve();
    // Stops accepting and waits for the connections held to end.
    void halt();

    int heldConnections() const;

private:
    void handle(int fd);

    Limits m_limits;
    std::atomic<bool> m_halting{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    int m_held = 0;
};

}  // namespace devserver
