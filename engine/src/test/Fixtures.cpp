// Fixture builders.
#include "engine/test/Fixtures.h"

#include <zlib.h>

#include <cstdint>

namespace engine {
namespace test {

namespace {
// Builds PNG bytes that carry a size but no pixel data, by writing the signature and then IHDR and
// IEND chunks, whose numbers go out most significant byte first, so 258 becomes 00 00 01 02.
void put32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so these two are joined first.
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}
}  // namespace

std::string pngHeader(int width, int height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    // The explicit 5 keeps the zero bytes, which would otherwise end the string early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    putChunk(out, "IHDR", ihdr);
    putChunk(out, "IEND", "");
    return out;
}

}  // namespace test
}  // namespace engine
