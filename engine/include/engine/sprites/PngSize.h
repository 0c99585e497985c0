// The pixel size of a PNG image, read from its signature and IHDR chunk; pixels are never decoded.
#pragma once

#include <string>

namespace engine {

struct PngSize {
    int width = 0;
    int height = 0;

    // False when the bytes do not open with the PNG signature and a well-formed IHDR chunk
    // (length 13, matching CRC, width and height from 1 to 2^31 - 1).
    static bool read(const std::string& bytes, PngSize& out);
};

}  // namespace engine
