// The throw-free JSON parse.
#include "engine/base/JsonText.h"

#include <json/reader.h>

#include <memory>

namespace engine {

namespace {

// The deepest nesting of brackets and braces outside strings.
int jsonDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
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

bool parseJson(const std::string& text, Json::Value& root, std::string* error) {
    root = Json::Value();
    std::string why;
    if (jsonDepth(text) > kMaxJsonDepth) {
        why = "nested too deeply";
    } else {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (reader->parse(text.data(), text.data() + text.size(), &root, &why)) return true;
        root = Json::Value();
    }
    if (error) *error = why;
    return false;
}

}  // namespace engine
