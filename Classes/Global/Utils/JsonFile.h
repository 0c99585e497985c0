// JSON texts and files parsed without letting JsonCpp throw: nesting is bounded before parsing.
#pragma once

#include <json/value.h>

#include <string>

// Parses `text` (comments allowed) into `root`. False, with `root` null, for a text that is no
// JSON or nests deeper than the parser takes: JsonCpp throws past its stack limit, so a corrupt or
// hostile file is refused before it gets there.
bool parseJsonText(const std::string& text, Json::Value& root);
// The same for a whole file read through the engine's file utilities; false for a file that does
// not exist (without a log line: a missing cache is normal), cannot be read or does not parse.
bool readJsonFile(const std::string& path, Json::Value& root);
