// Text helpers of labels: cutting text at its line breaks.
#pragma once

#include <string>
#include <vector>

namespace engine {
namespace text {

// The text cut at each "\n"; an empty text is one empty line.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace text
}  // namespace engine
