// The resource downloader's own HTTP/1.1 client: one GET at a time on a worker thread, into a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Object.h"

class ZyHttpSocket;

// Told of a download's end and progress, on the main thread (the worker posts each event).
class ZyHttpObserver {
public:
    virtual ~ZyHttpObserver() = default;
    virtual void Download_Fail(ZyHttpSocket* socket) = 0;
    virtual void Download_Success(ZyHttpSocket* socket) = 0;
    virtual void Download_Progress(ZyHttpSocket* socket) = 0;
};

enum ZyHttpState {
    kHttpStateCleared = 0,
    kHttpStateDownloading = 1,
    kHttpStateFailed = 2,
    kHttpStateSucceeded = 3,
};

// The request and response header buffers; the body moves in blocks of its own size.
constexpr std::size_t kHttpHeaderBufferSize = 1024;
constexpr std::size_t kHttpBodyBlockSize = 256 * 1024;
// Larger announced lengths are refused: no resource comes near it, and sums stay far from
// overflow.
constexpr int64_t kHttpMaxContentLength = int64_t(1) << 40;
// A download without a local path keeps its body in memory, up to this size.
constexpr int64_t kHttpMaxMemoryBody = int64_t(64) << 20;

// What an answer's header says, as far as a download reads it.
struct ZyHttpResponseHead {
    int status = 0;
    int64_t contentLength = -1;
    int64_t rangeStart = -1;  // the first byte of Content-Range; -1 without one
};

// Reads a response header, the status line through the empty line that ends the header. False
// when the status line is not HTTP/1.x with a code of 100 to 599, when "Not Found" appears
// anywhere, when Content-Length is missing, is no plain decimal, exceeds kHttpMaxContentLength
// or is given twice with different values, or when a Content-Range cannot be read.
bool ZyParseHttpResponseHeader(const char* data, std::size_t size, ZyHttpResponseHead* head);

// What a download does with an answer, given the bytes its file already holds.
enum class ZyHttpBodyAction {
    Fail,
    Append,   // 200 for a fresh file, or 206 that continues the file where it ends
    Restart,  // 200 to a resume: the file is emptied and takes the whole body
};
ZyHttpBodyAction ZyHttpBodyActionFor(const ZyHttpResponseHead& head, int64_t resumeFrom);

// Splits "http://host[:port]/path" (the scheme optional). False when there is no "/" after the
// host, when the URL ends in "/", or when the host or port cannot be used.
bool ZySplitHttpUrl(const std::string& url, std::string* host, int* port, std::string* path);

class ZyHttpSocket : public engine::Object {
public:
    static ZyHttpSocket* create();
    ~ZyHttpSocket() override;

    // Starts a download of `url` into `localPath` (appended to: a partial file resumes with a
    // Range request), or into memory when the path is empty. A download still running is
    // stopped first and sends no event; its worker is woken out of any wait on the network, so
    // this returns at once rather than after the old worker's time-out. Events of a download
    // that were not yet delivered are dropped too. `mode` is kept with the request only.
    void HttpDownloadFile(const std::string& url, const std::string& localPath, int mode);
    // Stops the running download without an event, as a new start does.
    void stopDownload();

    // Not owned; events reach it on the main thread.
    void setObserver(ZyHttpObserver* observer) { m_observer = observer; }
    ZyHttpObserver* getObserver() const { return m_observer; }

    enum TimeoutKind { kTimeoutReceive = 1, kTimeoutSend = 2, kTimeoutBoth = 3 };
    // Time-outs of later downloads: connect and send take the send one, every wait for the
    // answer the receive one. 20 s each by default.
    void SetTimeout(double seconds, int which = kTimeoutBoth);

    // The download's figures, readable at any time on the main thread; they keep their last
    // values after the end, until the next start.
    bool isRunning() const;
    int getState() const;
    int64_t getTotalBytes() const;
    int64_t getDownloadedBytes() const;
    int getSpeed() const;  // bytes per millisecond over the last 200 ms or more
    int getPercent() const;
    const std::string& getUrl() const { return m_url; }
    const std::string& getLocalPath() const { return m_localPath; }
    const std::string& getLocalFileName() const { return m_localFileName; }
    int getMode() const { return m_mode; }
    // The body of a finished download without a local path.
    const std::string& getBody() const { return m_body; }

    // Writes the request header into `out`: "GET /path HTTP/1.1", "Host:host:port", the referer
    // when given, "Accept:*/*", "User-Agent:GeneralDownloadApplication",
    // "Connection:Keep-Alive", the cookie when given, "Range: bytes=start-[end]" when the start
    // is above 0, then an empty line, each ended by CR LF. Bytes of the path that may not stand
    // in a request line are percent-encoded. Gives the length, or -1 when the header would not
    // fit with its terminator, or a host, cookie or referer holds a control character.
    static int FormatRequestHeader(char* out, std::size_t capacity, const std::string& host,
                                   int port, const std::string& path, const char* cookie,
                                   const char* referer, int64_t rangeStart, int64_t rangeEnd);

    struct Job;

protected:
    ZyHttpSocket();
    // Forgets the last download: figures 0, state cleared, names and body emptied.
    void Clear();

private:
    friend struct Job;
    enum class Event { Fail, Success, Progress };
    void deliver(const std::shared_ptr<Job>& job, Event event);

    ZyHttpObserver* m_observer = nullptr;
    std::shared_ptr<Job> m_job;
    int m_receiveTimeoutMs = 20000;
    int m_sendTimeoutMs = 20000;
    std::string m_url;
    std::string m_localPath;
    std::string m_localFileName;
    std::string m_body;
    int m_mode = 0;
};
