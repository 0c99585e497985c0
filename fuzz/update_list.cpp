// Fuzzes the update list's line reading and name check: no list may crash them, an accepted line
// must name a file with a well-formed digest, and a name passed as safe must stay inside the
// writable directory.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Network/ZyHttpDownloadLayer.h"

namespace {

bool isLowerHex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ZyHttpDownloadLayer::UpdateLine entry;
        if (!ZyHttpDownloadLayer::parseUpdateLine(line, &entry)) continue;
        if (entry.name.empty() || line.compare(9, entry.name.size(), entry.name) != 0) abort();
        if (entry.remove ? !entry.md5.empty() : (entry.md5.size() != 32 || !isLowerHex(entry.md5)))
            abort();
        if (!ZyHttpDownloadLayer::isSafeUpdateName(entry.name)) continue;
        const std::string& n = entry.name;
        if (n[0] == '/' || n.find('\\') != std::string::npos || n.find('\0') != std::string::npos ||
            n == ".." || n.compare(0, 3, "../") == 0 || n.find("/../") != std::string::npos ||
            (n.size() >= 3 && n.compare(n.size() - 3, 3, "/..") == 0))
            abort();
    }
    return 0;
}
