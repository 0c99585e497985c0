// Fuzzes the user defaults: the input is a prefs.json to load, and its lines are keys and values
// to store. A loaded file flushes back to the same values, and every string stored, in either
// store, reads back byte for byte after a flush and a reload.
// Seeds: tests/data/engine/layouts
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "FuzzRig.h"
#include "engine/base/JsonText.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefaults.h"

using engine::UserDefaults;

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string dir = (fuzzRig(), engine::FileUtils::getInstance()->getWritablePath());
    const std::string plain = dir + UserDefaults::kFileName;
    const std::string secret = dir + UserDefaults::kProtectedFileName;
    spit(plain, input);
    spit(secret, "{}");
    UserDefaults::purge();

    UserDefaults* defaults = UserDefaults::getInstance();
    Json::Value loaded, written;
    if (!defaults->flush()) abort();
    if (engine::parseJson(input, loaded) && loaded.isObject() &&
        (!engine::parseJson(slurp(plain), written) || written != loaded))
        abort();

    std::map<std::string, std::string> stored;
    std::istringstream lines(input);
    std::string key, value;
    while (std::getline(lines, key) && std::getline(lines, value)) {
        defaults->setStringForKey(key, value);
        defaults->setProtectedString(key, value);
        stored[key] = value;
    }
    if (!defaults->flush()) abort();
    UserDefaults::purge();
    defaults = UserDefaults::getInstance();
    for (const auto& kv : stored)
        if (defaults->getStringForKey(kv.first, "\x01missing") != kv.second ||
            defaults->getProtectedString(kv.first, "\x01missing") != kv.second)
            abort();
    UserDefaults::purge();
    return 0;
}
