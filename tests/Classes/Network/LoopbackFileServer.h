// A file server on loopback for the downloader's tests: files from a folder, with fault modes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testnet {

enum class Fault {
    None,
    EarlyClose,   // half the body, then the connection closes
    ServerError,  // 500 with an error page and its Content-Length
    LongHeader,   // a header field that takes the header past 1024 bytes
    Stall,        // half the body, then silence until the server stops
    IgnoreRange,  // the whole file with 200, whatever the Range asked
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "";
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic bytes that differ along the file, so a shifted or doubled part shows.
inline std::string patterned(std::size_t n, unsigned seed = 1) {
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>(x >> 16);
    }
    return s;
}

struct SeenRequest {
    std::string path;
    std::string range;
    std::string userAgent;
    std::string host;
};

class LoopbackFileServer {
public:
    explicit LoopbackFileServer(std::string root) : m_root(std::move(root)) {
        m_server.Get(
            ".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Bound and listening already: connections wait in the backlog until accepted.
    }
    ~LoopbackFileServer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name;
    }

    void setFault(Fault fault) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fault = fault;
    }
    // The next `count` requests for `name` get a 500.
    void failNext(const std::string& name, int count) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_failures[name] = count;
    }
    // The next answer closes once the body reaches byte `offset` of the file.
    void cutAt(std::size_t offset) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cuts.push_back(offset);
    }
    std::vector<SeenRequest> seen() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    int requestsFor(const std::string& name) const {
        int n = 0;
        for (const SeenRequest& r : seen()) n += r.path == "/" + name;
        return n;
    }

private:
    void serve(const httplib::Request& req, httplib::Response& res) {
        Fault fault;
        std::size_t cut = std::string::npos;
        bool fail = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(SeenRequest{req.path, req.get_header_value("Range"),
                                         req.get_header_value("User-Agent"),
                                         req.get_header_value("Host")});
            fault = m_fault;
            if (!m_cuts.empty()) {
                cut = m_cuts.front();
                m_cuts.erase(m_cuts.begin());
            }
            auto it = m_failures.find(req.path.substr(1));
            if (it != m_failures.end() && it->second > 0) {
                --it->second;
                fail = true;
            }
        }
        if (req.path.find("..") != std::string::npos) {
            res.status = 403;
            return;
        }
        std::string path = m_root + req.path;
        std::FILE* probe = std::fopen(path.c_str(), "rb");
        if (!probe) {
            res.status = 404;
            res.set_content("<html>404 Not Found</html>", "text/html");
            return;
        }
        std::fclose(probe);
        auto data = std::make_shared<std::string>(readFile(path));
        if (fail || fault == Fault::ServerError) {
            res.status = 500;
            res.set_content("<html>internal error</html>", "text/html");
            return;
        }
        if (fault == Fault::LongHeader) res.set_header("X-Padding", std::string(1100, 'p'));
        if (fault == Fault::IgnoreRange) {
            // Answered by hand, so the library's own range handling does not step in.
            res.status = 200;
            const_cast<httplib::Request&>(req).ranges.clear();
        }
        if (data->empty()) {
            res.set_content("", "application/octet-stream");  // a provider of 0 goes chunked
            return;
        }
        std::size_t half = data->size() / 2;
        res.set_content_provider(
            data->size(), "application/octet-stream",
            [this, data, fault, cut, half](std::size_t offset, std::size_t length,
                                           httplib::DataSink& sink) {
                std::size_t end = offset + length;
                if (fault == Fault::EarlyClose || fault == Fault::Stall) end = half;
                if (cut != std::string::npos && cut < end) end = cut;
                if (end > offset) sink.write(data->data() + offset, end - offset);
                if (end == offset + length) return true;
                if (fault == Fault::Stall) {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_stopping; });
                }
                return false;  // closes the connection short of the length
            });
    }

    std::string m_root;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    Fault m_fault = Fault::None;
    std::map<std::string, int> m_failures;
    std::vector<std::size_t> m_cuts;
    std::vector<SeenRequest> m_seen;
};

}  // namespace testnet
