// Log buffer shared by every thread.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {
// Formats printf-style messages and keeps them in one process-wide list of lines, with this mutex
// held for each access to the list. The mutex and the list are function-local statics, so they are
// built on first use and logging works even during static initialisation.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
// Bounded so that a long run cannot grow the buffer without end.
constexpr std::size_t kMaxLines = 20000;
bool toStderr() {
    // The variable is read once; changing it later in the run has no effect.
    static const bool on = [] {
        const char* v = std::getenv("ENGINE_LOG");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}
}  // namespace

std::string formatV(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so the first pass runs on a copy and `args` stays fresh for the
    // second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // One extra byte for the terminator vsnprintf writes; it is trimmed off again below.
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<std::size_t>(n));
    }
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::lock_guard<std::mutex> lock(logMutex());
    if (toStderr()) std::fprintf(stderr, "%s\n", text.c_str());
    auto& l = lines();
    // At 20000 lines the oldest 10000 go at once, so the costly shift at the front is rare.
    if (l.size() >= kMaxLines) l.erase(l.begin(), l.begin() + kMaxLines / 2);
    l.push_back(std::move(text));
}

std::vector<std::string> logLines() {
    std::lock_guard<std::mutex> lock(logMutex());
    return lines();
}

void clearLog() {
    std::lock_guard<std::mutex> lock(logMutex());
    lines().clear();
}

bool logContains(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    for (auto& l : lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
