// The downloader's HTTP/1.1 client: URL and header handling, the worker and its hand-off.
#include "Network/ZyHttpSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"

namespace {

// The one mutex and condition of all downloads: a stop waits on them for the worker's end, and
// the worker writes and posts under the mutex only while it has not been stopped.
std::mutex& downloadMutex() {
    static std::mutex* m = new std::mutex();  // left alive: a detached worker may outlive exit
    return *m;
}
std::condition_variable& downloadCondition() {
    // Left alive as well, since a detached worker notifies it at its end.
    static std::condition_variable* c = new std::condition_variable();
    return *c;
}

// How long a stop waits for the old worker. Only a name look-up can hold a woken worker, and
// it can no longer write or report once stopped, so the wait is short and bounded.
constexpr auto kStopWait = std::chrono::milliseconds(1000);
// A new speed is worked out only after more than this time has passed since the last mark.
constexpr int64_t kSpeedIntervalMs = 200;

int64_t monotonicMillis() { return engine::Clock::realMonotonicMillis(); }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal digits up to `limit`; false for anything else.
bool parseDecimal(std::string_view s, int64_t limit, int64_t* out) {
    // Empty text is no number, so a URL with a bare colon after the host or an empty length header
    // is refused.
    if (s.empty()) return false;
    int64_t v = 0;
    for (char c : s) {
        if (!isDigit(c)) return false;
        int64_t d = c - '0';
        // Tested before the multiplication, so the value can neither pass the limit nor overflow.
        // With limit 65535 and v at 6553, the digit 5 passes because (65535 - 5) / 10 is 6553,
        // while the digit 6 gives 6552 and fails.
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    *out = v;
    return true;
}

// "bytes <first>-<last>/<size>": the first byte; false when the form is not that.
bool parseContentRangeStart(std::string_view value, int64_t* start) {
    if (value.size() < 6 || !equalsIgnoringCase(value.substr(0, 5), "bytes")) return false;
    value = trimBlanks(value.substr(5));
    std::size_t dash = value.find('-');
    if (dash == std::string_view::npos) return false;
    // Only the first byte is read from the range; what follows the dash is not checked. "bytes
    // 500-999/1000" gives 500.
    return parseDecimal(value.substr(0, dash), kHttpMaxContentLength, start);
}

bool hasControl(const char* text) {
    // A null text counts as having no control characters, so the optional cookie and referer can
    // be passed straight in.
    for (const char* p = text; p && *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f) return true;
    return false;
}

// Leaves out "@", brackets and blanks, so a URL with user information or an IPv6 literal is
// refused by ZySplitHttpUrl.
bool isHostChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '_';
}

// Each missing directory above the file, with mode 0775; an existing one is no error.
void makeParentDirectories(const std::string& path) {
    // The search starts at 1 to step over a leading slash. For "/a/b/c.txt" it makes "/a" and then
    // "/a/b"; the last part is the file and is left out.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        if (::mkdir(dir.c_str(), 0775) != 0 && errno != EEXIST)
            return;  // the open that follows reports it
    }
}

}  // namespace

// Fills the head only on success, so a refused response leaves the caller's value as it was. The
// data need not end in NUL, as the size bounds each search.
bool ZyParseHttpResponseHeader(const char* data, std::size_t size, ZyHttpResponseHead* head) {
    if (!data || !head) return false;
    std::string_view text(data, size);
    if (text.find("Not Found") != std::string_view::npos) return false;
    std::size_t eol = text.find("\r\n");
    if (eol == std::string_view::npos) return false;
    std::string_view status = text.substr(0, eol);
    // The length test comes first so that the indexes after it stay within the line. In "HTTP/1.1
    // 200 OK" the minor version is at 7, the blank at 8, the code at 9 to 11 and another blank at
    // 12.
    if (status.size() < 12 || status.substr(0, 7) != "HTTP/1." || !isDigit(status[7]) ||
        status[8] != ' ' || status[9] < '1' || status[9] > '5' || !isDigit(status[10]) ||
        !isDigit(status[11]) || (status.size() > 12 && status[12] != ' '))
        return false;
    ZyHttpResponseHead result;
    result.status = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');

    std::size_t pos = eol + 2;
    bool ended = false;
    // Each round takes one line up to its CRLF; the empty line marks a complete header, and
    // running out of lines without it is a failure.
    while (pos <= text.size()) {
        std::size_t next = text.find("\r\n", pos);
        if (next == std::string_view::npos) break;
        std::string_view line = text.substr(pos, next - pos);
        pos = next + 2;
        if (line.empty()) {
            ended = true;
            break;
        }
        std::size_t colon = line.find(':');
        // A line without a colon is skipped and does not make the response invalid.
        if (colon == std::string_view::npos) continue;
        std::string_view name = trimBlanks(line.substr(0, colon));
        std::string_view value = trimBlanks(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Length")) {
            int64_t length = 0;
            if (!parseDecimal(value, kHttpMaxContentLength, &length)) return false;
            // Two differing lengths leave the body's end open to guessing.
            if (result.contentLength >= 0 && result.contentLength != length) return false;
            result.contentLength = length;
        } else if (equalsIgnoringCase(name, "Content-Range")) {
            if (!parseContentRangeStart(value, &result.rangeStart)) return false;
        }
    }
    // The length is required because receiveBody counts down from it. A response without one, such
    // as a chunked one, has no end this client could find.
    if (!ended || result.contentLength < 0) return false;
    *head = result;
    return true;
}

// Decides how the body fits what is already on disk. After resuming from 500, a 206 that starts at
// 500 or names no start is appended, one that starts elsewhere fails, and a 200 restarts the file.
// A 206 that was not asked for fails, as do all other codes, redirects included.
ZyHttpBodyAction ZyHttpBodyActionFor(const ZyHttpResponseHead& head, int64_t resumeFrom) {
    if (head.status == 200)
        return resumeFrom > 0 ? ZyHttpBodyAction::Restart : ZyHttpBodyAction::Append;
    if (head.status == 206 && resumeFrom > 0 &&
        (head.rangeStart < 0 || head.rangeStart == resumeFrom))
        return ZyHttpBodyAction::Append;
    return ZyHttpBodyAction::Fail;
}

bool ZySplitHttpUrl(const std::string& url, std::string* host, int* port, std::string* path) {
    std::string rest = url.compare(0, 7, "http://") == 0 ? url.substr(7) : url;
    std::size_t slash = rest.find('/');
    // A path has to be present and must not end in a slash, since the last part names the file to
    // fetch.
    if (slash == std::string::npos || rest.back() == '/') return false;
    std::string hostPart = rest.substr(0, slash);
    int portValue = 80;
    std::size_t colon = hostPart.find(':');
    if (colon != std::string::npos) {
        int64_t p = 0;
        if (!parseDecimal(std::string_view(hostPart).substr(colon + 1), 65535, &p) || p == 0)
            return false;
        portValue = static_cast<int>(p);
        hostPart.resize(colon);
    }
    if (hostPart.empty()) return false;
    for (char c : hostPart)
        if (!isHostChar(c)) return false;
    *host = hostPart;
    *port = portValue;
    *path = rest.substr(slash + 1);
    return true;
}

int ZyHttpSocket::FormatRequestHeader(char* out, std::size_t capacity, const std::string& host,
                                      int port, const std::string& path, const char* cookie,
                                      const char* referer, int64_t rangeStart, int64_t rangeEnd) {
    if (!out || capacity == 0) return -1;
    // A refused request leaves an empty string in the buffer and not an old one.
    out[0] = '\0';
    // A line break in one of these values would start a header line of its own, and a blank in the
    // host would break the value. The path is not tested here because its bytes are escaped below.
    if (hasControl(host.c_str()) || hasControl(cookie) || hasControl(referer) ||
        host.find(' ') != std::string::npos)
        return -1;
    static const char kHex[] = "0123456789ABCDEF";
    std::string h;
    h.reserve(256 + path.size());
    h += "GET /";
    // A blank becomes "%20": the high half of 0x20 is 2 and the low half 0. A percent sign is
    // passed through, so a path that is already escaped is not escaped twice.
    for (unsigned char c : path) {
        // A space, control or non-ASCII byte would end or break the request line.
        if (c <= 0x20 || c >= 0x7f) {
            h += '%';
            h += kHex[c >> 4];
            h += kHex[c & 15];
        } else {
            h += static_cast<char>(c);
        }
    }
    h += " HTTP/1.1\r\n";
    h += "Host:" + host + ":" + std::to_string(port) + "\r\n";
    if (referer && *referer) h += std::string("Referer:") + referer + "\r\n";
    h += "Accept:*/*\r\n";
    h += "User-Agent:GeneralDownloadApplication\r\n";
    // The server may keep the connection open after the body, so the body's end has to come from
    // its length and not from a close.
    h += "Connection:Keep-Alive\r\n";
    if (cookie && *cookie) h += std::string("Set Cookie:0") + cookie + "\r\n";
    // A start of 0 sends no range, and a plain 200 with the whole file is then expected. An end
    // that is not above the start leaves the range open, so 500 and 0 give "bytes=500-".
    if (rangeStart > 0) {
        h += "Range: bytes=" + std::to_string(rangeStart) + "-";
        if (rangeStart < rangeEnd) h += std::to_string(rangeEnd);
        h += "\r\n";
    }
    h += "\r\n";
    // The extra byte is for the closing NUL. A request that does not fit is refused whole rather
    // than cut short, and the returned length leaves the NUL out.
    if (h.size() + 1 > capacity) return -1;
    std::memcpy(out, h.c_str(), h.size() + 1);
    return static_cast<int>(h.size());
}

// One download: set up on the main thread, then run by its own detached worker. The worker
// touches only this; the socket reads the atomics and, once told of the end, the body.
struct ZyHttpSocket::Job : std::enable_shared_from_this<ZyHttpSocket::Job> {
    enum class Outcome { Success, Fail, Stopped };
    enum class Wait { Ready, TimedOut, Stopped };

    // Fixed before the worker starts.
    std::string url;
    std::string localPath;
    int receiveTimeoutMs = 20000;
    int sendTimeoutMs = 20000;
    // Looked up on the main thread before the start, so the worker does not ask for the singleton
    // itself.
    engine::Director* director = nullptr;
    // An event descriptor that a stop writes to. It is closed only in the destructor, so its
    // number stays valid while either the socket or the worker holds the job.
    int wakeFd = -1;

    // Main thread only: the socket to tell, null once it let go.
    ZyHttpSocket* owner = nullptr;

    // Shared. `stopped` and `ended` change under the download mutex.
    std::atomic<bool> running{true};
    // The worker also reads this without the mutex as an early way out. Writing and posting check
    // it again under the mutex, and that second check is what makes a stop binding.
    std::atomic<bool> stopped{false};
    // A plain flag, because the stop's wait and the worker's finish both touch it under the mutex.
    bool ended = false;
    std::atomic<int> state{kHttpStateDownloading};
    // Both byte counts include what was on disk before a resume, so the percentage refers to the
    // whole file.
    std::atomic<int64_t> total{0};
    std::atomic<int64_t> downloaded{0};
    std::atomic<int> speed{0};
    std::atomic<int> percent{0};

    // Worker only (the body is handed over with the success event).
    int fd = -1;
    bool connected = false;
    FILE* file = nullptr;
    std::string body;
    char request[kHttpHeaderBufferSize] = {};
    int requestLength = 0;
    char header[kHttpHeaderBufferSize] = {};
    std::size_t headerLength = 0;
    bool headerRead = false;

    // Runs on whichever thread drops the last reference, and closes whatever finish has not
    // already closed and reset.
    ~Job() {
        if (file) std::fclose(file);
        if (fd >= 0) ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    static void* threadMain(void* arg) {
        auto* held = static_cast<std::shared_ptr<Job>*>(arg);
        // The worker takes over the reference that was made for it on the heap. The job thus
        // outlives the socket if a stop gave up waiting.
        std::shared_ptr<Job> job = std::move(*held);
        delete held;
        job->DownloadProcess();
        return nullptr;
    }

    void DownloadProcess() {
        engine::AutoreleasePool pool;
        Outcome outcome = run();
        finish(outcome);
    }

    // Goes through one request from start to end and returns early on the first failure without
    // cleaning up; finish closes the file and the socket for all paths.
    Outcome run() {
        std::string host, path;
        int port = 80;
        if (!ZySplitHttpUrl(url, &host, &port, &path)) return Outcome::Fail;
        int64_t offset = 0;
        if (!localPath.empty()) {
            makeParentDirectories(localPath);
            // Append mode creates a missing file, keeps an existing one and puts each write at its
            // end. The size found there is the offset to resume from; an empty path keeps the body
            // in memory and starts at 0.
            file = std::fopen(localPath.c_str(), "a+b");
            if (!file || fseeko(file, 0, SEEK_END) != 0) return Outcome::Fail;
            offset = ftello(file);
            if (offset < 0) return Outcome::Fail;
        }
        downloaded = offset;
        total = offset;
        requestLength = FormatRequestHeader(request, sizeof request, host, port, path, nullptr,
                                            nullptr, offset, 0);
        if (requestLength < 0) return Outcome::Fail;
        // A stop makes these steps fail too, so stoppedOr turns the failure into Stopped, which
        // finish does not report to the observer.
        if (!Socket() || !Connect(host, port)) return stoppedOr(Outcome::Fail);
        if (!SendRequest(request, requestLength)) return stoppedOr(Outcome::Fail);
        std::string early;
        if (!GetResponseHeader(&headerLength, &early)) return stoppedOr(Outcome::Fail);

        ZyHttpResponseHead head;
        if (!ZyParseHttpResponseHeader(header, headerLength, &head)) return Outcome::Fail;
        ZyHttpBodyAction action = ZyHttpBodyActionFor(head, offset);
        if (action == ZyHttpBodyAction::Fail) return Outcome::Fail;
        // Happens only with a positive offset, which needs an open file, so the file pointer is
        // set here. In append mode the writes after the cut start at byte 0.
        if (action == ZyHttpBodyAction::Restart) {
            // The server sent the whole file: appending it would double the start.
            if (ftruncate(fileno(file), 0) != 0) return Outcome::Fail;
            offset = 0;
            downloaded = 0;
        }
        // Checked before a byte is received. A body on disk has no such limit here beyond the one
        // on the length header.
        if (!file && head.contentLength > kHttpMaxMemoryBody) return Outcome::Fail;
        total = offset + head.contentLength;
        return receiveBody(head.contentLength, early);
    }

    Outcome stoppedOr(Outcome outcome) const { return stopped ? Outcome::Stopped : outcome; }

    Outcome receiveBody(int64_t length, const std::string& early) {
        int64_t remaining = length;
        int64_t markMs = monotonicMillis();
        // Starts at the resumed offset, so bytes from an earlier download do not count towards the
        // speed.
        int64_t markBytes = downloaded;
        // Takes in one piece of the body: writes it, moves the counters and decides whether the
        // observer hears of it. The early bytes and the receive loop share it, so both are counted
        // alike.
        auto take = [&](const char* data, std::size_t n) {
            Outcome written = write(data, n);
            if (written != Outcome::Success) return written;
            remaining -= static_cast<int64_t>(n);
            int64_t now = downloaded += static_cast<int64_t>(n);
            int64_t all = total;
            // Whole percent, rounded down: 255 of 1000 bytes give 25. A total of 0 counts as
            // complete and avoids the division.
            int pct = all > 0 ? static_cast<int>(std::min<int64_t>(100, now * 100 / all)) : 100;
            bool tell = false;
            if (pct != percent) {
                percent = pct;
                tell = true;
            }
            int64_t nowMs = monotonicMillis();
            if (nowMs - markMs > kSpeedIntervalMs) {
                // Bytes per millisecond, which is thousands of bytes per second: 51200 bytes in
                // 256 ms give 200.
                speed = static_cast<int>((now - markBytes) / (nowMs - markMs));
                markMs = nowMs;
                markBytes = now;
                tell = true;
            }
            // Posted only for a new percentage or speed, so small reads do not flood the main
            // thread. The last piece posts nothing, as the success event follows.
            if (tell && remaining > 0) post(Event::Progress);
            return Outcome::Success;
        };
        // The read that completed the header may already hold the start of the body. Anything
        // beyond the announced length is dropped.
        if (!early.empty()) {
            std::size_t n = static_cast<std::size_t>(
                std::min<int64_t>(remaining, static_cast<int64_t>(early.size())));
            Outcome o = take(early.data(), n);
            if (o != Outcome::Success) return o;
        }
        if (remaining > 0) {
            std::unique_ptr<char[]> block(new char[kHttpBodyBlockSize]);
            while (remaining > 0) {
                if (stopped) return Outcome::Stopped;
                std::size_t want = static_cast<std::size_t>(
                    std::min<int64_t>(remaining, static_cast<int64_t>(kHttpBodyBlockSize)));
                ssize_t got = Receive(block.get(), want);
                // A peer that closes with bytes still due is a failure like any error, so a short
                // file is not reported as a success.
                if (got <= 0) {
                    CloseSocket();
                    return stoppedOr(Outcome::Fail);
                }
                Outcome o = take(block.get(), static_cast<std::size_t>(got));
                if (o != Outcome::Success) return o;
            }
        }
        if (file) {
            // The pointer is cleared first so that neither finish nor the destructor closes the
            // file again. Closing flushes the buffer, so an error such as a full disk shows up
            // here and fails the download. It also puts the data on file before success is posted
            // and the digest is read.
            FILE* f = file;
            file = nullptr;
            if (std::fclose(f) != 0) return Outcome::Fail;
        }
        return Outcome::Success;
    }

    // Under the mutex, so that once a stop has returned no byte of this download lands.
    Outcome write(const char* data, std::size_t n) {
        std::lock_guard<std::mutex> lock(downloadMutex());
        if (stopped) return Outcome::Stopped;
        if (file) return std::fwrite(data, 1, n, file) == n ? Outcome::Success : Outcome::Fail;
        if (static_cast<int64_t>(body.size() + n) > kHttpMaxMemoryBody) return Outcome::Fail;
        body.append(data, n);
        return Outcome::Success;
    }

    void post(Event event) {
        std::lock_guard<std::mutex> lock(downloadMutex());
        postLocked(event);
    }

    void postLocked(Event event) {
        // The caller has to hold the mutex. Once a stop has set the flag under it, no further
        // event can be queued.
        if (stopped || !director) return;
        // The queued function holds its own reference, so the job is still there when the main
        // thread gets to it, even if the worker has ended.
        std::shared_ptr<Job> self = shared_from_this();
        director->postToMainThread([self, event] {
            if (self->owner) self->owner->deliver(self, event);
        });
    }

    // Ends the job on every path, also on the main thread when no worker could be started. The
    // final state is stored before the event is queued, so an observer that asks the socket sees
    // the result.
    void finish(Outcome outcome) {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        CloseSocket();
        std::lock_guard<std::mutex> lock(downloadMutex());
        if (outcome == Outcome::Success) {
            percent = 100;
            state = kHttpStateSucceeded;
        } else {
            state = kHttpStateFailed;
        }
        running = false;
        if (outcome != Outcome::Stopped)
            postLocked(outcome == Outcome::Success ? Event::Success : Event::Fail);
        // Set last and under the mutex: a stop that sees it knows that the worker is done with
        // files, socket and events.
        ended = true;
        downloadCondition().notify_all();
    }

    bool Socket() {
        // Non-blocking, so that each wait goes through waitFor, where a stop can interrupt it.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            engine::log("CHttpSocket::Socket Fail");
            return false;
        }
        return true;
    }

    bool Connect(const std::string& host, int port) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // Blocks with no way to wake it, which is why a stop is tested again before connecting.
        // Only IPv4 is asked for, and only the first address found is tried.
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
            engine::log("CHttpSocket gethostbyname failed");
            return false;
        }
        sockaddr_in address{};
        std::memcpy(&address, found->ai_addr, sizeof address);
        ::freeaddrinfo(found);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (stopped) return false;
        int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // A non-blocking connect usually ends this way. The socket becomes writable on success and
        // on failure alike, so the real outcome is read from SO_ERROR.
        if (rc != 0 && errno == EINPROGRESS) {
            Wait w = waitFor(POLLOUT, sendTimeoutMs);
            if (w == Wait::Stopped) return false;
            // Stands as the error when the wait runs out; a ready socket replaces it with its own
            // result.
            int error = ETIMEDOUT;
            socklen_t len = sizeof error;
            if (w == Wait::Ready) ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
            errno = error;
            rc = error == 0 ? 0 : -1;
        }
        if (rc != 0) {
            engine::log("CHttpSocket Connect fail:%s", std::strerror(errno));
            return false;
        }
        connected = true;
        return true;
    }

    // Waits for the socket or for a stop; a stop wakes it through the event descriptor.
    Wait waitFor(short events, int timeoutMs) {
        // A fixed deadline, so waits interrupted by signals do not add up beyond the time-out. It
        // covers one wait only: a slow download can run on as long as some data arrives within
        // each wait.
        int64_t deadline = monotonicMillis() + timeoutMs;
        for (;;) {
            if (stopped) return Wait::Stopped;
            pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
            int64_t left = deadline - monotonicMillis();
            if (left <= 0) return Wait::TimedOut;
            int rc = ::poll(fds, wakeFd >= 0 ? 2 : 1, static_cast<int>(left));
            if (rc < 0 && errno == EINTR) continue;
            if (rc < 0) return Wait::TimedOut;
            // A stop is looked at before readiness, so it wins when both come together. The second
            // entry starts with no events and stays so when only the first is polled.
            if (stopped || (fds[1].revents & POLLIN)) return Wait::Stopped;
            if (rc > 0) return Wait::Ready;
        }
    }

    bool SendRequest(const char* text, int length) {
        int sent = 0;
        while (sent < length) {
            // The kernel may take only part of the text, so the loop goes on from what was sent.
            // Without MSG_NOSIGNAL a closed peer would raise SIGPIPE, which by default ends the
            // process.
            ssize_t n =
                ::send(fd, text + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<int>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN) {  // EWOULDBLOCK is the same on Linux
                if (waitFor(POLLOUT, sendTimeoutMs) != Wait::Ready) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Up to `size` bytes; 0 when the peer closed, -1 on an error, a time-out or a stop.
    ssize_t Receive(char* buffer, std::size_t size) {
        for (;;) {
            ssize_t n = ::recv(fd, buffer, size, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (errno != EAGAIN) return -1;
            if (waitFor(POLLIN, receiveTimeoutMs) != Wait::Ready) return -1;
        }
    }

    void CloseSocket() {
        connected = false;
        if (fd < 0) return;
        if (::close(fd) != 0)
            engine::log("CHttpSocket::CloseSocket error:%s", std::strerror(errno));
        fd = -1;
    }

    // Reads until the empty line that ends the header; bytes of the body that came with the
    // last read go to `early`. A header that does not end within the buffer is refused: its
    // remainder would otherwise be taken for the body.
    bool GetResponseHeader(std::size_t* length, std::string* early) {
        headerLength = 0;
        headerRead = false;
        while (headerLength < sizeof header) {
            ssize_t got = Receive(header + headerLength, sizeof header - headerLength);
            if (got <= 0) return false;
            // The four-byte end mark may be split between two reads, so the search goes back three
            // bytes. With 100 bytes already held it starts at 97.
            std::size_t searchFrom = headerLength >= 3 ? headerLength - 3 : 0;
            headerLength += static_cast<std::size_t>(got);
            std::string_view seen(header, headerLength);
            std::size_t end = seen.find("\r\n\r\n", searchFrom);
            if (end != std::string_view::npos) {
                std::size_t headerEnd = end + 4;
                early->assign(header + headerEnd, headerLength - headerEnd);
                headerLength = headerEnd;
                headerRead = true;
                *length = headerLength;
                return true;
            }
        }
        return false;
    }
};

ZyHttpSocket* ZyHttpSocket::create() { return engine::finishCreate(new ZyHttpSocket(), true); }

ZyHttpSocket::ZyHttpSocket() = default;

ZyHttpSocket::~ZyHttpSocket() { stopDownload(); }

void ZyHttpSocket::SetTimeout(double seconds, int which) {
    // Written as a negated comparison so that NaN, like zero and negative values, becomes 1 ms.
    // The upper bound of one day keeps the conversion within an int.
    int ms = !(seconds > 0) ? 1 : seconds > 86400 ? 86400000 : static_cast<int>(seconds * 1000);
    if (ms < 1) ms = 1;
    // The argument is a set of bits, so one call can change both. The values are copied into a job
    // when it is made, so a download already running keeps its old ones.
    if (which & kTimeoutReceive) m_receiveTimeoutMs = ms;
    if (which & kTimeoutSend) m_sendTimeoutMs = ms;
}

// The job stays in place afterwards, so its counters can still be read until Clear drops it.
// Calling it again on an ended job returns without waiting.
void ZyHttpSocket::stopDownload() {
    if (!m_job) return;
    std::shared_ptr<Job> job = m_job;
    {
        std::unique_lock<std::mutex> lock(downloadMutex());
        job->stopped = true;
        if (job->wakeFd >= 0) {
            uint64_t one = 1;
            // Wakes a worker that sits in poll; the flag alone would be noticed only when data
            // came or the time ran out.
            ssize_t ignored = ::write(job->wakeFd, &one, sizeof one);
            (void)ignored;
        }
        // Gives up the mutex while waiting, which the worker needs to reach its end. If the time
        // runs out, the worker goes on alone with its own reference to the job.
        downloadCondition().wait_for(lock, kStopWait, [&] { return job->ended; });
    }
    // An event that was queued before the stop finds no owner and does nothing, so the socket may
    // be destroyed after this.
    job->owner = nullptr;
}

void ZyHttpSocket::Clear() {
    stopDownload();
    m_job.reset();
    m_url.clear();
    m_localPath.clear();
    m_localFileName.clear();
    m_body.clear();
    m_mode = 0;
}

void ZyHttpSocket::HttpDownloadFile(const std::string& url, const std::string& localPath,
                                    int mode) {
    // Stops the previous download first, which can hold the caller for up to the stop's wait. Two
    // downloads of one socket therefore do not report side by side.
    Clear();
    m_url = url;
    m_localPath = localPath;
    std::size_t slash = localPath.rfind('/');
    m_localFileName = slash == std::string::npos ? localPath : localPath.substr(slash + 1);
    m_mode = mode;

    auto job = std::make_shared<Job>();
    job->url = url;
    job->localPath = localPath;
    job->receiveTimeoutMs = m_receiveTimeoutMs;
    job->sendTimeoutMs = m_sendTimeoutMs;
    job->director = engine::Director::getInstance();
    job->owner = this;
    job->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_job = job;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // The worker frees this once it has taken the reference. If no thread starts, it is freed
    // below.
    auto* handed = new std::shared_ptr<Job>(job);
    // Without a wake descriptor no thread is started, since a stop could not rouse it from a wait.
    int rc = job->wakeFd < 0 ? EMFILE : pthread_create(&thread, &attr, &Job::threadMain, handed);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete handed;
        // No worker: the failure is reported the way a worker would report it.
        job->finish(Job::Outcome::Fail);
    }
}

void ZyHttpSocket::deliver(const std::shared_ptr<Job>& job, Event event) {
    // A late event from a job that has been replaced or stopped is dropped, so the observer hears
    // only of the current download.
    if (job != m_job || job->stopped) return;
    // The observer may start another download or let go of this socket.
    engine::RefPtr<ZyHttpSocket> hold(this);
    // The worker is done with the body once it has posted success, so it can be moved here without
    // a lock. A failed download leaves m_body empty.
    if (event == Event::Success && job->localPath.empty()) m_body = std::move(job->body);
    if (!m_observer) return;
    switch (event) {
    case Event::Fail: m_observer->Download_Fail(this); break;
    case Event::Success: m_observer->Download_Success(this); break;
    case Event::Progress: m_observer->Download_Progress(this); break;
    }
}

// A stopped job counts as not running at once, even while its worker is still on its way out.
bool ZyHttpSocket::isRunning() const { return m_job && m_job->running && !m_job->stopped; }
// The cleared state stands for no job at all. After a stop or an end, this and the counters below
// still give the last job's values.
int ZyHttpSocket::getState() const { return m_job ? m_job->state.load() : kHttpStateCleared; }
int64_t ZyHttpSocket::getTotalBytes() const { return m_job ? m_job->total.load() : 0; }
int64_t ZyHttpSocket::getDownloadedBytes() const { return m_job ? m_job->downloaded.load() : 0; }
int ZyHttpSocket::getSpeed() const { return m_job ? m_job->speed.load() : 0; }
int ZyHttpSocket::getPercent() const { return m_job ? m_job->percent.load() : 0; }
