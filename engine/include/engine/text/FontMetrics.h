// Fixed text metrics for headless layout: no font file is ever read.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

struct FontMetrics {
    // A single-byte character advances 0.5 x size, a multi-byte one 1.0 x size.
    static float advance(unsigned char leadByte, float size);
    // Byte length of the UTF-8 sequence starting with this lead byte (1 for stray bytes).
    static int sequenceLength(unsigned char leadByte);
    static float lineHeight(float size) { return 1.2f * size; }
    // Width of one line (no break handling).
    static float lineWidth(const std::string& text, float size);
    // Widest line by "\n" breaks, and the lines' total height. The font name does not matter.
    static Size measure(const std::string& text, const std::string& font, float size);
};

}  // namespace engine
