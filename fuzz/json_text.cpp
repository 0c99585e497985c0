// Fuzzes the throw-free JSON parse: no text may make it throw, and what it accepts must write
// out and parse back to the same value.
// Seeds: tests/data/engine/layouts tests/data/Global/Data tests/data/Battle/Skill
#include <json/writer.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    if (!engine::parseJson(text, root)) return 0;

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    Json::Value again;
    if (!engine::parseJson(Json::writeString(writer, root), again) || again != root) abort();
    return 0;
}
