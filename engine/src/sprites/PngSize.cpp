// PNG header reading.
#include "engine/sprites/PngSize.h"

#include <zlib.h>

#include <cstdint>

namespace engine {

namespace {
// Reads width and height from the first 33 bytes of a PNG without decoding the image, checking
// signature, IHDR length and type, and CRC before using the numbers.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, chunk length, "IHDR", 13 data bytes, CRC.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

// Returns false on a failed check and leaves out unchanged, since it is written only at the end.
bool PngSize::read(const std::string& bytes, PngSize& out) {
    if (bytes.size() < kHeaderBytes) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < 8; ++i) {
        if (p[i] != kSignature[i]) return false;
    }
    if (bigEndian32(p + 8) != 13) return false;
    const unsigned char* type = p + 12;
    if (type[0] != 'I' || type[1] != 'H' || type[2] != 'D' || type[3] != 'R') return false;
    // The CRC covers the chunk type and data.
    uLong crc = crc32(0L, type, 4 + 13);
    // The stored CRC follows the 4 type bytes and 13 data bytes, at offset 29.
    if (bigEndian32(p + 12 + 4 + 13) != static_cast<uint32_t>(crc)) return false;
    uint32_t w = bigEndian32(p + 16);
    uint32_t h = bigEndian32(p + 20);
    // PNG forbids zero sizes and sizes above 2^31 - 1; the upper limit also keeps the casts to int
    // in range.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

}  // namespace engine
