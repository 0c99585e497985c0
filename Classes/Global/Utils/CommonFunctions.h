// Shared free functions: the document directory, time texts, the version check, URL encoding and
// the password digest.
#pragma once

#include <string>

// The engine's writable directory, ending with "/"; local file names are appended to it directly.
std::string getDocumentPath();
