// Fixed headless font metrics.
#include "engine/text/FontMetrics.h"

#include <algorithm>

namespace engine {

// Measures text by a fixed rule instead of font data: a character of several UTF-8 bytes is one
// font size wide, a single-byte one half of that. The lead byte gives both the width and the step
// to the next character, so lineWidth() counts characters and not bytes. Stray continuation bytes
// and leads from 0xF8 up step by one, which keeps the walk going forward.
int FontMetrics::sequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 1;
}

float FontMetrics::advance(unsigned char lead, float size) {
    return sequenceLength(lead) > 1 ? size : 0.5f * size;
}

float FontMetrics::lineWidth(const std::string& text, float size) {
    float w = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        w += advance(lead, size);
        i += static_cast<std::size_t>(sequenceLength(lead));
    }
    return w;
}

Size FontMetrics::measure(const std::string& text, const std::string&, float size) {
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        std::string line =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        widest = std::max(widest, lineWidth(line, size));
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // The loop counts a line before it looks for the end, so an empty text would otherwise be one
    // line high.
    if (text.empty()) return Size(0, 0);
    return Size(widest, lines * lineHeight(size));
}

}  // namespace engine
