// JSON texts and files parsed without letting JsonCpp throw.
#include "Global/Utils/JsonFile.h"

#include "engine/base/JsonText.h"
#include "engine/platform/FileUtils.h"

// Hands texts to the engine's parser, and files too once they are found and read.
bool parseJsonText(const std::string& text, Json::Value& root) {
    return engine::parseJson(text, root);
}

bool readJsonFile(const std::string& path, Json::Value& root) {
    // Cleared first, since a missing or unreadable file never reaches the parser.
    root = Json::Value();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string bytes;
    return files->isFileExist(path) && files->getFileData(path, bytes) &&
           parseJsonText(bytes, root);
}
