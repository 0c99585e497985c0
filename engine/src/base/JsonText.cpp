// The throw-free JSON parse.
#include "engine/base/JsonText.h"

#include <json/reader.h>

#include <memory>

namespace engine {

namespace {

// The deepest nesting of brackets and braces outside strings and comments, read as the parser
// reads them: "//" runs to the end of the line, "/*" to the next "*/", a string to its closing
// quote, skipping escaped characters. Anything the parser sees as a bracket is counted here.
int jsonDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            for (i += 2; i < n && text[i] != '\n' && text[i] != '\r'; ++i) {}
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) break;
            i = end + 1;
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
