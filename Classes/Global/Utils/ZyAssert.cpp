// The internal check's report.
#include "Global/Utils/ZyAssert.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/MessageBox.h"

namespace {
// The path from its last "Classes/" component on, without the extension.
std::string sourcePath(const char* file) {
    std::string path = file ? file : "";
    std::size_t at = std::string::npos;
    for (std::size_t p = path.find("Classes/"); p != std::string::npos;
         p = path.find("Classes/", p + 1)) {
        // Counts only as a whole path component, so "MyClasses/" is passed over. The last match
        // wins: "/a/Classes/b/Classes/C.cpp" is cut to "Classes/C.cpp".
        if (p == 0 || path[p - 1] == '/') at = p;
    }
    if (at != std::string::npos) path.erase(0, at);
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // The dot must come after the last slash; otherwise "v1.2/Makefile" would be cut inside its
    // directory name.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path;
}
}  // namespace

std::string ZyAssertText(const char* file, const char* function, int line) {
    std::string path = sourcePath(file);
    const char* fn = function ? function : "";
    int n = std::snprintf(nullptr, 0, "%s function:%s line:%d", path.c_str(), fn, line);
    if (n <= 0) return std::string();
    // One character more than measured, for the zero snprintf writes; the resize below drops it.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%s function:%s line:%d", path.c_str(), fn, line);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

void ZyAssertFailed(const char* file, const char* function, int line) {
    std::string text = ZyAssertText(file, function, line);
    engine::messageBox(text.c_str(), "Assert error");
}
