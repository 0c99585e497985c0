// The internal check: a failed check shows "<path> function:<name> line:<n>" under "Assert error"
// and the program carries on.
#pragma once

#include <string>

// Shows the report for a failed check at file, function and line. The path is cut to start at
// "Classes/" and loses its extension, so reports read the same on every build machine.
void ZyAssertFailed(const char* file, const char* function, int line);
// The report's text, as ZyAssertFailed shows it.
std::string ZyAssertText(const char* file, const char* function, int line);

inline bool zyCheck(bool ok, const char* file, const char* function, int line) {
    if (!ok) ZyAssertFailed(file, function, line);
    return ok;
}

// Gives the condition, reporting it first when it fails: `if (!ZY_ASSERT(p)) return;` reports and
// bails out, a bare `ZY_ASSERT(p);` reports and carries on.
#define ZY_ASSERT(cond) zyCheck(static_cast<bool>(cond), __FILE__, __func__, __LINE__)
// Reports unconditionally, for branches that should never be reached.
#define ZY_ASSERT_FAIL() ZyAssertFailed(__FILE__, __func__, __LINE__)
