// The engine's log: printf formats into a buffer that tests read (and stderr if ENGINE_LOG=1).
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A printf format filled into a string, of any length.
std::string formatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// Lines logged so far, one per call, without a trailing newline; safe from any thread.
std::vector<std::string> logLines();
void clearLog();
// True when some logged line contains `text`.
bool logContains(const std::string& text);

}  // namespace engine
