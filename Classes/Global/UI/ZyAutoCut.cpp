// The labels' line cutter.
#include "Global/UI/ZyAutoCut.h"

#include "Global/Utils/StringUtil.h"
#include "engine/scene/Director.h"
#include "engine/text/FontMetrics.h"

namespace {
// Byte length of the character at `pos`, at least 1 even on an embedded zero.
std::size_t stepAt(const std::string& s, std::size_t pos) {
    const char* p = s.c_str() + pos;
    std::size_t n = static_cast<std::size_t>(StringUtil::CharNext(p) - p);
    return n ? n : 1;
}
}  // namespace

void ZyAutoCut(const std::string& text, const char* fontName, int fontSize, int width,
               std::vector<std::string>& lines) {
    if (width <= 0 || fontSize <= 0 || width / fontSize <= 0) return;
    const int budget = width / fontSize;
    const float measureSize =
        static_cast<float>(fontSize) * engine::Director::getInstance()->getContentScaleFactor();
    const std::string font = fontName ? fontName : "";
    const std::size_t len = text.size();
    std::size_t q = 0, r = 0;
    int units = 0;
    while (r < len) {
        std::size_t next = r + stepAt(text, r);
        if (next > len) next = len;
        units += next - r == 1 ? 1 : 2;
        bool widthBreak = false;
        // Rendering is costly: only a line past its unit budget is measured, and a line always
        // keeps its first character.
        if (units > budget && r > q) {
            float w =
                engine::FontMetrics::measure(text.substr(q, next - q), font, measureSize).width;
            widthBreak = w > static_cast<float>(width) + 5.0f;
        }
        bool lineFeed = text[r] == '\n';
        bool escapedLineFeed = text[r] == '\\' && r + 1 < len && text[r + 1] == 'n';
        if (!widthBreak && !lineFeed && !escapedLineFeed) {
            r = next;
            continue;
        }
        lines.push_back(text.substr(q, r - q));
        q = lineFeed ? r + 1 : escapedLineFeed ? r + 2 : r;
        r = q;
        units = 0;
    }
    if (q < len) lines.push_back(text.substr(q));
}
