// The configuration caches' files: version-stamped JSON in the document directory.
#pragma once

#include <json/value.h>

#include <string>

namespace zycache {

// How a cache file read went; the caches tell a file that is not there from one that is broken.
enum class ReadResult { kMissing, kUnparsable, kRead };

// The file's path in the document directory.
std::string pathOf(const std::string& name);
// Reads and parses a cache file (comments allowed), never throwing; `root` is null unless read.
ReadResult read(const std::string& name, Json::Value& root);
// The file's "version" as an integer (a numeric text counts); -1 when missing or unparsable.
int readVersion(const std::string& name);
// The styled text the caches write.
std::string styledText(const Json::Value& value);
// Writes {"version", tableKey} taken from the answer, through a temporary file renamed into
// place, so an interrupted save leaves the old cache. False when it could not be written.
bool save(const std::string& name, const Json::Value& answer, const char* tableKey);
// Writes bytes atomically under that name.
bool writeBytes(const std::string& name, const std::string& bytes);
// Removes the file; quiet when it is not there.
void remove(const std::string& name);

}  // namespace zycache
