// The bundled server under slow and hostile clients: each connection's deadline, the bound on
// what one request holds and on the connections held, and a port in use.
#include "Connections.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DevServer.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The caller owns the returned descriptor and must close it; a failed connect gives -1.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server sends on the connection within `seconds`, up to its end.
std::string readAnswer(int fd, double seconds) {
    std::string answer;
    const Clock::time_point start = Clock::now();
    char buffer[4096];
    while (secondsSince(start) < seconds) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 50 ms lets the loop recheck the time while nothing arrives, so a
        // silent connection overruns the limit by about one slice at most.
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero is the peer's close and a negative value an error such as a reset; both end the
        // answer and keep what came before.
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

// An ordinary request's answer, or "" when none came within `seconds`.
std::string ask(int port, double seconds) {
    const int fd = connectTo(port);
    if (fd < 0) return "";
    const std::string request =
        "GET /?do=daily.verify&data=%7B%7D HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // This returns at the connection's end, not at the end of the response, so a connection left
    // open costs the full `seconds`.
    const std::string answer = readAnswer(fd, seconds);
    ::close(fd);
    return answer;
}

// Whatever the server sends before closing is read and dropped, since unread data would hide the
// close behind it. A reset counts as closed too.
bool closedWithin(int fd, double seconds) {
    const Clock::time_point start = Clock::now();
    char buffer[256];
    while (secondsSince(start) < seconds) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return true;
    }
    return false;
}

// The second field of statm is the resident set in pages: with 4096-byte pages, 1000 of them give
// 4000 KiB. The server runs in this process, so its memory is included.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct RunningServer {
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed start is
    // recorded and the test goes on.
    RunningServer() { EXPECT_TRUE(server.start()); }
    int port() const { return server.port(); }
};

}  // namespace

TEST(DevServerConnections, FiftyTricklingClientsLeaveOthersAnsweredAndLoseTheirConnections) {
    RunningServer running;
    std::vector<int> slow;
    // A failed connect leaves -1 here. poll ignores negative descriptors, so closedWithin later
    // times out on it and the test fails.
    for (int i = 0; i < 50; ++i) slow.push_back(connectTo(running.port()));
    // A byte every tenth of a second each, a request head that would take minutes.
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        while (trickling) {
            // MSG_NOSIGNAL keeps a send to a connection the server has closed from killing the
            // process with SIGPIPE; MSG_DONTWAIT keeps one full socket from delaying the others.
            for (int fd : slow) ::send(fd, "G", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point asked = Clock::now();
    const std::string answer = ask(running.port(), 3);
    const double waited = secondsSince(asked);
    // An empty answer compares unequal, so a timeout fails here without throwing.
    EXPECT_EQ(answer.compare(0, 15, "HTTP/1.1 200 OK"), 0) << answer;
    EXPECT_LT(waited, 2.0) << "a second's wait at most, with room for a loaded machine";
    // Each trickling connection ends at its deadline, though it keeps sending.
    for (int fd : slow) EXPECT_TRUE(closedWithin(fd, 3)) << fd;
    // The descriptors are closed only after the join, so the thread cannot send to a number that
    // has been closed and reused.
    trickling = false;
    trickler.join();
    for (int fd : slow) ::close(fd);
}

TEST(DevServerConnections, HugeRequestLinesAreRefusedWithoutBeingHeld) {
    RunningServer running;
    // Taken before the line is built, so the test's own 10 MiB string counts towards the growth.
    const long before = residentKiB();
    const std::string line = "GET /?do=verify&data=" + std::string(std::size_t(10) << 20, 'a');
    std::vector<int> fds;
    for (int i = 0; i < 10; ++i) {
        const int fd = connectTo(running.port());
        ASSERT_GE(fd, 0);
        // The server gives up on the line long before its end; the rest goes nowhere.
        std::size_t sent = 0;
        while (sent < line.size()) {
            const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        fds.push_back(fd);
    }
    for (int fd : fds) {
        EXPECT_TRUE(closedWithin(fd, 3));
        ::close(fd);
    }
    EXPECT_EQ(ask(running.port(), 3).compare(0, 15, "HTTP/1.1 200 OK"), 0);
    // Ten lines of 10 MiB held at once would make 100 MiB, twice the bound.
    EXPECT_LT(residentKiB() - before, 50 * 1024) << "KiB grown";
}

TEST(DevServerConnections, APortAnotherServerListensOnIsRefused) {
    RunningServer first;
    devserver::DevServer::Options options{RUNEDASH_DEVSERVER_WORLD};
    options.port = first.port();
    devserver::DevServer second(options);
    std::string error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_NE(error.find("the port is in use"), std::string::npos) << error;
    // The failed start must leave the first server answering.
    EXPECT_EQ(ask(first.port(), 3).compare(0, 15, "HTTP/1.1 200 OK"), 0);
}

TEST(BoundedServer, AConnectionPastTheBoundIsTurnedAwayAtOnceAndAHeadPastItsBoundRefused) {
    devserver::BoundedServer::Limits limits;
    limits.maxConnections = 3;
    limits.requestSeconds = 5;
    limits.maxHeadBytes = 1024;
    devserver::BoundedServer server(limits);
    server.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    const int port = server.bindLoopback(0, nullptr);
    ASSERT_GT(port, 0);
    // From here on only EXPECT checks are used: an early return would destroy a joinable thread
    // and terminate the program.
    std::thread serving([&] { server.serve(); });

    std::vector<int> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(connectTo(port));
    // connect can succeed before the server has accepted the connection, so this waits up to a
    // second for all three to be counted.
    for (int i = 0; i < 100 && server.heldConnections() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int extra = connectTo(port);
    // Nothing is sent on this connection, so the 503 comes from the count alone.
    EXPECT_EQ(readAnswer(extra, 2).compare(0, 12, "HTTP/1.1 503"), 0);
    ::close(extra);
    for (int fd : idle) ::close(fd);
    // The server notices the closes in its own time; without this wait the first case below could
    // still meet the 503.
    for (int i = 0; i < 100 && server.heldConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    struct Case {
        std::string request;
        const char* status;
    };
    // With a bound of 1024 bytes, the second request passes it within its request line and the
    // third only in a header, hence the two statuses.
    const Case cases[] = {
        {"GET /x HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 200"},
        {"GET /" + std::string(2000, 'x') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414"},
        {"GET /x HTTP/1.1\r\nX-Pad: " + std::string(2000, 'x') + "\r\n\r\n", "HTTP/1.1 431"},
    };
    for (const Case& c : cases) {
        const int fd = connectTo(port);
        ::send(fd, c.request.data(), c.request.size(), MSG_NOSIGNAL);
        EXPECT_EQ(readAnswer(fd, 2).compare(0, 12, c.status), 0) << c.status;
        ::close(fd);
    }
    // The join waits for serve to return, so halt has to come first.
    server.halt();
    serving.join();
}
