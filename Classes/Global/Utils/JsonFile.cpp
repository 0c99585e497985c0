// JSON texts and files parsed without letting JsonCpp throw.
#include "Global/Utils/JsonFile.h"

#include <json/reader.h>

#include <memory>

#include "engine/FileUtils.h"

namespace {

// Far below JsonCpp's stack limit (1000 nested values), far above any table the server sends.
const int kMaxJsonDepth = 400;

// The deepest nesting of brackets and braces outside strings.
int jsonDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool parseJsonText(const std::string& text, Json::Value& root) {
    root = Json::Value();
    if (jsonDepth(text) > kMaxJsonDepth) return false;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return true;
    root = Json::Value();
    return false;
}

bool readJsonFile(const std::string& path, Json::Value& root) {
    root = Json::Value();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string bytes;
    return files->isFileExist(path) && files->getFileData(path, bytes) && parseJsonText(bytes, root);
}
