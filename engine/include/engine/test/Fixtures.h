// Small fixture builders for tests: bytes of files the engine reads.
#pragma once

#include <string>

namespace engine {
namespace test {

// A tiny valid PNG (signature, IHDR, IEND) of the given pixel size; no pixel data.
std::string pngHeader(int width, int height);

}  // namespace test
}  // namespace engine
