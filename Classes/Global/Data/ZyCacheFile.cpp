// The configuration caches' files: version-stamped JSON in the document directory.
#include "Global/Data/ZyCacheFile.h"

#include <json/writer.h>

#include <cstdio>
#include <sstream>

#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "engine/platform/FileUtils.h"

namespace zycache {

// Each call takes a bare file name and turns it into a path here, so callers do not handle
// directories. Reading checks that the file exists, loads its bytes and parses them, and the
// version query goes through the same steps. Saving cuts a server answer down to its version and
// one table, styles that as text and hands it to the atomic writer.
std::string pathOf(const std::string& name) { return getDocumentPath() + name; }

ReadResult read(const std::string& name, Json::Value& root) {
    // Reset first, so that both early returns leave null here whatever the caller passed in.
    root = Json::Value();
    const std::string path = pathOf(name);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return ReadResult::kMissing;
    std::string bytes;
    if (!files->getFileData(path, bytes)) return ReadResult::kMissing;
    return parseJsonText(bytes, root) ? ReadResult::kRead : ReadResult::kUnparsable;
}

int readVersion(const std::string& name) {
    Json::Value root;
    if (read(name, root) != ReadResult::kRead) return -1;
    std::stringstream ss;
    return convertValueToInt(ss, jsonMember(root, "version"));
}

std::string styledText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    // The JsonCpp writer ends without a line break, so one is added.
    return Json::writeString(builder, value) + "\n";
}

bool save(const std::string& name, const Json::Value& answer, const char* tableKey) {
    Json::Value root(Json::objectValue);
    root["version"] = jsonMember(answer, "version");
    root[tableKey] = jsonMember(answer, tableKey);
    return writeBytes(name, styledText(root));
}

bool writeBytes(const std::string& name, const std::string& bytes) {
    return engine::FileUtils::writeFileAtomically(pathOf(name), bytes);
}

void remove(const std::string& name) { std::remove(pathOf(name).c_str()); }

}  // namespace zycache
