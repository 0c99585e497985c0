// Fuzzes the PNG header reader: any bytes read without a crash, a size it accepts is positive,
// and a header written for that size reads back the same.
// Seeds: tests/data/engine/sheets tests/data/engine/fonts tests/data/engine/particles
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/sprites/PngSize.h"
#include "engine/test/Fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PngSize png;
    if (!engine::PngSize::read(std::string(reinterpret_cast<const char*>(data), size), png))
        return 0;
    if (png.width <= 0 || png.height <= 0) abort();
    engine::PngSize again;
    if (!engine::PngSize::read(engine::test::pngHeader(png.width, png.height), again) ||
        again.width != png.width || again.height != png.height)
        abort();
    return 0;
}
