// Shared free functions: the document directory, time texts, the version check, URL encoding and
// the password digest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class String;
}

// The engine's writable directory, ending with "/"; local file names are appended to it directly.
std::string getDocumentPath();

// A role id fit to name a local file: 1 to 20 decimal digits. Role ids come from the server, and
// any other text ("../", "/", a zero byte) could steer the name out of the document directory.
bool isPlainRoleId(const std::string& roleId);
// The document directory + `before` + the role id + `after`: the name of a file kept per role.
// Empty when the role id is not plain or there is no document directory.
std::string roleFilePath(const std::string& before, const std::string& roleId,
                         const std::string& after);

// How long ago an epoch time was, by the wall clock: display strings 256 (in the future, with 0)
// and 257..260 (seconds, minutes, hours, days). An autoreleased text.
engine::String* compTime(const int64_t& epochSeconds);
// A duration: display strings 261..264 (seconds, minutes, hours, days); a negative duration gives
// 264 with duration / 86400 rounded toward zero. An autoreleased text.
engine::String* transformTime(const int64_t& seconds);

// 1 when the client's dotted version is older than the server's in its first, second or third
// number, else 0; a text with fewer than two dots, or a null text, gives 0. Numbers after the
// third do not count, so "1.2.3" and "1.2.3.0" compare alike.
int checkVersionUpdate(const char* clientVersion, const char* serverVersion);

// URL encoding of `length` bytes: A-Z a-z 0-9 - . _ kept, space as "+", every other byte as %XX in
// upper case. The result is allocated with malloc (release it with free) and zero-terminated; its
// length without the zero goes to *outLength when given. Null when the bytes are null (with a
// length), the output size would overflow, or the allocation fails.
char* php_url_encode(const char* bytes, std::size_t length, std::size_t* outLength);
// The same encoding into a string.
std::string urlEncode(const char* bytes, std::size_t length);

// The password digest the own-account login sends instead of the password: 128 lower-case
// hexadecimal characters from chained MD5s over the interleaved account name and password.
// An empty password gives an empty text, a null one no object. The digest is as good as the
// password to whoever holds it: never log it or store it.
engine::String* encodePwd(const char* password, const char* account);
