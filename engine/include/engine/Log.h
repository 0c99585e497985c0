// The engine's log: printf formats into a buffer that tests read (and stderr if ENGINE_LOG=1).
#pragma once

#include <string>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines logged so far, one per call, without a trailing newline; safe from any thread.
std::vector<std::string> logLines();
void clearLog();
// True when some logged line contains `text`.
bool logContains(const std::string& text);

}  // namespace engine
