// The bundled server's connection handling: deadlines, bounds, the request head read here.
#include "Connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Waits until the socket is ready for `events` or the deadline passes; false for the latter or
// an error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// A short answer sent as the connection is given up; never waits for the client.
void refuseWith(int fd, const char* status) {
    const std::string text =
        std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ssize_t ignored = ::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    (void)ignored;
}

// What the client sent that is already here goes unread: closed with it still waiting, the
// socket would reset and the client could lose the answer sent just before. Bounded, so that a
// client sending without end is not read for ever.
void discardWaiting(int fd) {
    char buffer[4096];
    for (std::size_t total = 0; total < (std::size_t(64) << 10); total += sizeof buffer)
        if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
}

void closeSocket(int fd) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_in addr{};
    socklen_t length = sizeof addr;
    const int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &length)
                        : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    char text[INET_ADDRSTRLEN] = {0};
    if (rc != 0 || addr.sin_family != AF_INET ||
        !::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text)) {
        ip.clear();
        port = 0;
        return;
    }
    ip = text;
    port = ntohs(addr.sin_port);
}

// The connection as the HTTP library reads it: first the head read here, then the socket, every
// read within the request's deadline and every write within its own.
class HeldStream : public httplib::Stream {
public:
    HeldStream(int fd, std::string head, Clock::time_point readDeadline, double writeSeconds)
        : m_fd(fd),
          m_head(std::move(head)),
          m_readDeadline(readDeadline),
          m_writeSeconds(writeSeconds) {}

    bool is_readable() const override {
        return m_at < m_head.size() || waitFor(m_fd, POLLIN, m_readDeadline);
    }
    bool is_writable() const override { return waitFor(m_fd, POLLOUT, after(m_writeSeconds)); }
    ssize_t read(char* ptr, size_t size) override {
        if (m_at < m_head.size()) {
            const std::size_t n = std::min(size, m_head.size() - m_at);
            std::memcpy(ptr, m_head.data() + m_at, n);
            m_at += n;
            return static_cast<ssize_t>(n);
        }
        if (!waitFor(m_fd, POLLIN, m_readDeadline)) return -1;
        return ::recv(m_fd, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return ::send(m_fd, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(m_fd, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(m_fd, false, ip, port);
    }
    socket_t socket() const override { return m_fd; }

private:
    int m_fd;
    std::string m_head;
    std::size_t m_at = 0;
    Clock::time_point m_readDeadline;
    double m_writeSeconds;
};

}  // namespace

BoundedServer::BoundedServer(const Limits& limits) : m_limits(limits) {
    // The library's default also sets SO_REUSEPORT, with which a second server on the same port
    // starts and takes half the connections.
    set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

BoundedServer::~BoundedServer() { halt(); }

int BoundedServer::bindLoopback(int port, std::string* error) {
    errno = 0;
    const int bound =
        port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0) {
        // The library listens with a backlog of 5: a burst of clients would wait on their
        // retries before the accept loop sees them.
        ::listen(svr_sock_, SOMAXCONN);
        return bound;
    }
    if (error) {
        const int why = errno;
        *error = "cannot listen on 127.0.0.1:" + std::to_string(port) +
                 (why == EADDRINUSE ? ": the port is in use"
                  : why             ? std::string(": ") + std::strerror(why)
                                    : std::string());
    }
    return -1;
}

void BoundedServer::serve() {
    while (!m_halting) {
        const int listening = svr_sock_;
        if (listening < 0) return;
        pollfd p{listening, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept(listening, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_halting || m_held >= m_limits.maxConnections) {
                refuseWith(fd, "503 Service Unavailable");
                closeSocket(fd);
                continue;
            }
            ++m_held;
        }
        std::thread([this, fd] {
            handle(fd);
            closeSocket(fd);
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_held;
            m_released.notify_all();
        }).detach();
    }
}

void BoundedServer::halt() {
    m_halting = true;
    const int listening = svr_sock_.exchange(INVALID_SOCKET);
    if (listening >= 0) closeSocket(listening);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [this] { return m_held == 0; });
}

int BoundedServer::heldConnections() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

void BoundedServer::handle(int fd) {
    const Clock::time_point deadline = after(m_limits.requestSeconds);
    std::string head;
    char buffer[4096];
    std::size_t searched = 0;
    for (;;) {
        // The head ends at its empty line; what came after it stays for the library.
        const std::size_t end = head.find("\r\n\r\n", searched);
        if (end != std::string::npos) break;
        searched = head.size() < 3 ? 0 : head.size() - 3;
        if (head.size() >= m_limits.maxHeadBytes) {
            const bool lineEnded = head.find("\r\n") != std::string::npos;
            refuseWith(fd, lineEnded ? "431 Request Header Fields Too Large" : "414 URI Too Long");
            discardWaiting(fd);
            return;
        }
        if (!waitFor(fd, POLLIN, deadline)) {
            refuseWith(fd, "408 Request Timeout");
            discardWaiting(fd);
            return;
        }
        const ssize_t n =
            ::recv(fd, buffer, std::min(sizeof buffer, m_limits.maxHeadBytes - head.size()), 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    HeldStream stream(fd, std::move(head), deadline, m_limits.writeSeconds);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
}

}  // namespace devserver
