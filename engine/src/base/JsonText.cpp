// The throw-free JSON parse.
#include "engine/base/JsonText.h"

#include <json/reader.h>

#include <array>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// The deepest nesting of brackets and braces outside strings and comments, read as the parser
// reads them: "//" runs to the end of the line, "/*" to the next "*/", a string to its closing
// quote, skipping escaped characters. Anything the parser sees as a bracket is counted here.
// Every cache and answer passes through this scan before it is parsed, so it skips what it need
// not look at: bytes that start nothing by a table, and a string's inside by its quotes.
int jsonDepth(const std::string& text) {
    static const std::array<bool, 256> kStops = [] {
        std::array<bool, 256> stops{};
        for (unsigned char c : {'"', '/', '[', '{', ']', '}'}) stops[c] = true;
        return stops;
    }();
    int depth = 0, deepest = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (!kStops[static_cast<unsigned char>(c)]) {
            ++p;
        } else if (c == '"') {
            // The closing quote is the first one after an even run of backslashes: each pair is
            // one escaped backslash, an odd one left over escapes the quote.
            const char* q = p + 1;
            for (;;) {
                q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(end - q)));
                if (!q) return deepest;
                const char* run = q;
                while (run > p + 1 && run[-1] == '\\') --run;
                if ((q - run) % 2 == 0) break;
                ++q;
            }
            p = q + 1;
        } else if (c == '/' && p + 1 < end && p[1] == '/') {
            for (p += 2; p < end && *p != '\n' && *p != '\r'; ++p) {}
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            const size_t at = text.find("*/", static_cast<size_t>(p + 2 - text.data()));
            if (at == std::string::npos) break;
            p = text.data() + at + 2;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            ++p;
        } else {
            if ((c == ']' || c == '}') && depth > 0) --depth;
            ++p;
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
