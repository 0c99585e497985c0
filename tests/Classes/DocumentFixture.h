// Files in the app's documents folder, for the cache and record tests: written, read back and
// looked for by name.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "Global/Utils/CommonFunctions.h"

namespace testdocs {

inline void writeDocument(const std::string& name, const std::string& bytes) {
    std::ofstream(getDocumentPath() + name, std::ios::binary | std::ios::trunc) << bytes;
}

// "" for a file that is not there.
inline std::string readDocument(const std::string& name) {
    std::ifstream in(getDocumentPath() + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool documentExists(const std::string& name) {
    return std::ifstream(getDocumentPath() + name).good();
}

}  // namespace testdocs
