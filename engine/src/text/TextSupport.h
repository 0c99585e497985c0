// Text helpers the engine shares: UTF-8 decoding and cutting text at its line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace text {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `i` (below the text's size), moving `i` past it. A malformed
// sequence (a stray or cut-short byte, an overlong form, a surrogate, past U+10FFFF) reads as
// U+FFFD and moves one byte, so every byte of the text is stepped over exactly once.
uint32_t nextCodePoint(const std::string& text, std::size_t& i);

// The text cut at each "\n"; an empty text is one empty line.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace text
}  // namespace engine
