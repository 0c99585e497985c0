// User defaults kept as JSON in the writable directory.
#include "engine/platform/UserDefaults.h"

#include <json/writer.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Loads two JSON stores into memory when the UserDefaults object is built, m_values from one file
// and m_protected from the other, and answers lookups from there. Setters and removals change the
// in-memory objects, so flush must follow before a change reaches the disk. A getter hands back
// the caller's default when the key is missing or its value has a type it cannot convert.
const char* const UserDefaults::kFileName = "prefs.json";
const char* const UserDefaults::kProtectedFileName = "prefs-protected.json";

namespace {
// Plain concatenation adds no separator, so the writable path has to end with one.
std::string pathOf(const char* fileName) {
    return FileUtils::getInstance()->getWritablePath() + fileName;
}

// Reads one store. A file that is there but unreadable is moved aside, so that the next flush
// does not overwrite what it still holds.
Json::Value load(const char* fileName) {
    std::string path = pathOf(fileName);
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file is normal, as on a first run, and gives an empty store without a log line.
    if (!f) return Json::Value(Json::objectValue);
    std::string bytes;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);

    Json::Value root;
    // Valid JSON with another root, such as [1, 2], is set aside too, since lookups by key need an
    // object.
    if (parseJson(bytes, root) && root.isObject()) return root;
    std::string aside = path + ".corrupt";
    std::rename(path.c_str(), aside.c_str());
    log("UserDefaults: %s is unreadable; kept as %s.corrupt, starting empty", fileName, fileName);
    return Json::Value(Json::objectValue);
}

bool save(const Json::Value& root, const char* fileName, unsigned mode) {
    // Without this check the bare file name would be a relative path and land in the current
    // directory.
    if (FileUtils::getInstance()->getWritablePath().empty()) {
        log("UserDefaults: no writable directory for %s", fileName);
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // Seventeen significant digits let any finite double read back unchanged.
    builder["precision"] = 17;
    // Bytes go out as they are: escaping decodes them as UTF-8, which mangles any other string.
    builder["emitUTF8"] = true;
    return FileUtils::writeFileAtomically(pathOf(fileName), Json::writeString(builder, root) + "\n",
                                          mode);
}

// Looks up without inserting, as the non-const operator[] would, and returns null for an absent
// key. Passing both ends of the key keeps embedded zero bytes significant.
const Json::Value* find(const Json::Value& root, const std::string& key) {
    return root.find(key.data(), key.data() + key.size());
}
}  // namespace

UserDefaults* UserDefaults::getInstance() { return Singleton<UserDefaults>::instance(); }

void UserDefaults::purge() { Singleton<UserDefaults>::purge(); }

UserDefaults::UserDefaults() : m_values(load(kFileName)), m_protected(load(kProtectedFileName)) {}

std::string UserDefaults::getStringForKey(const std::string& key,
                                          const std::string& defaultValue) const {
    const Json::Value* v = find(m_values, key);
    return v && v->isString() ? v->asString() : defaultValue;
}

// Booleans become 1 or 0 and fractions are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. A
// number outside int, such as 3000000000, gives the default.
int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Json::Value* v = find(m_values, key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (v->isInt()) return v->asInt();
    if (v->isDouble()) {
        double d = v->asDouble();
        // Casting an out-of-range double to int is undefined. The open bounds reach one past each
        // limit because truncation brings 2147483647.5 back to INT_MAX.
        if (std::isfinite(d) && d > INT_MIN - 1.0 && d < INT_MAX + 1.0) return static_cast<int>(d);
    }
    return defaultValue;
}

// Any nonzero number is true, so 0.5 is true here although getIntegerForKey turns it into 0.
bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Json::Value* v = find(m_values, key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool();
    if (v->isNumeric()) return v->asDouble() != 0;
    return defaultValue;
}

float UserDefaults::getFloatForKey(const std::string& key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefaults::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Json::Value* v = find(m_values, key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (v->isNumeric()) return v->asDouble();
    return defaultValue;
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    m_values[key] = value;
}
void UserDefaults::setIntegerForKey(const std::string& key, int value) { m_values[key] = value; }
void UserDefaults::setBoolForKey(const std::string& key, bool value) { m_values[key] = value; }
void UserDefaults::setFloatForKey(const std::string& key, float value) {
    // Widening is exact, so getFloatForKey narrows back to the same float.
    m_values[key] = static_cast<double>(value);
}
void UserDefaults::setDoubleForKey(const std::string& key, double value) { m_values[key] = value; }
void UserDefaults::removeKey(const std::string& key) { m_values.removeMember(key); }

// Kept in a separate object, so a key here never clashes with the same key in m_values.
void UserDefaults::setProtectedString(const std::string& key, const std::string& value) {
    m_protected[key] = value;
}

std::string UserDefaults::getProtectedString(const std::string& key,
                                             const std::string& defaultValue) const {
    const Json::Value* v = find(m_protected, key);
    return v && v->isString() ? v->asString() : defaultValue;
}

void UserDefaults::removeProtectedKey(const std::string& key) { m_protected.removeMember(key); }

// The second save runs before ok is tested, so a failure in the first store does not keep the
// other from being written. The result is true only if both succeed; the protected file asks for
// owner-only access.
bool UserDefaults::flush() {
    bool ok = save(m_values, kFileName, 0644);
    return save(m_protected, kProtectedFileName, 0600) && ok;
}

}  // namespace engine
