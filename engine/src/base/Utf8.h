// UTF-8 decoding the engine shares: labels, edit boxes and the Java bridge step text by code point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
namespace utf8 {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `i` (below the text's size), moving `i` past it. A malformed
// sequence (a stray or cut-short byte, an overlong form, a surrogate, past U+10FFFF) reads as
// U+FFFD and moves one byte, so every byte of the text is stepped over exactly once.
uint32_t nextCodePoint(const std::string& text, std::size_t& i);

}  // namespace utf8
}  // namespace engine
