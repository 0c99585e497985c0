// JSON text parsed without letting JsonCpp throw: nesting is bounded before the parser runs.
#pragma once

#include <json/value.h>

#include <string>

namespace engine {

// Deeper texts are refused: far below JsonCpp's own limit (1000 nested values, past which it
// throws), far above anything a layout, a settings file or the server holds.
constexpr int kMaxJsonDepth = 400;

// Parses `text` (comments allowed) into `root`. False, with `root` null and `error` (when given)
// saying why, for a text that is no JSON or nests deeper than kMaxJsonDepth.
bool parseJson(const std::string& text, Json::Value& root, std::string* error = nullptr);

}  // namespace engine
