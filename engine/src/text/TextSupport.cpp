// Text helpers of labels.
#include "text/TextSupport.h"

namespace engine {
namespace text {

// Keeps empty pieces, which lets a label show blank lines: "a\n" gives two lines, "a" and an empty
// one.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace text
}  // namespace engine
