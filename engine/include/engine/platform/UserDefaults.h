// Small persistent settings: typed values in prefs.json, plus a protected store for secrets.
#pragma once

#include <json/value.h>

#include <string>

#include "engine/base/Object.h"

namespace engine {

// Values live in memory until flush() writes them to "prefs.json" in the writable directory;
// a process killed before that loses them. Protected strings (credentials) go to their own file,
// readable by the owner only, also on flush.
class UserDefaults {
public:
    static UserDefaults* getInstance();
    static void purge();

    // A missing key, or one holding a value of another kind, gives the default. Numbers convert
    // among themselves (a double read as an integer truncates when it fits).
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void removeKey(const std::string& key);

    void setProtectedString(const std::string& key, const std::string& value);
    std::string getProtectedString(const std::string& key,
                                   const std::string& defaultValue = "") const;
    void removeProtectedKey(const std::string& key);

    // Writes both stores; false (and a log line) when a file could not be written.
    bool flush();

    static const char* const kFileName;
    static const char* const kProtectedFileName;

private:
    friend class Singleton<UserDefaults>;
    UserDefaults();

    Json::Value m_values;
    Json::Value m_protected;
};

}  // namespace engine
