// Checked readers of JSON values for the layout reader: JsonCpp's as...() calls throw on the
// wrong kind or an out-of-range number, so every value is checked before it is read.
#pragma once

#include <json/json.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine {
namespace layoutjson {

inline bool readFloat(const Json::Value& v, float& out) {
    if (!v.isNumeric()) return false;
    double d = v.asDouble();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    out = static_cast<float>(d);
    return true;
}

inline bool readInt(const Json::Value& v, int& out) {
    if (!v.isNumeric()) return false;
    double d = v.asDouble();
    if (d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
    out = static_cast<int>(d);
    return true;
}

inline bool readByte(const Json::Value& v, uint8_t& out) {
    int i = 0;
    if (!readInt(v, i) || i < 0 || i > 255) return false;
    out = static_cast<uint8_t>(i);
    return true;
}

inline bool readString(const Json::Value& v, std::string& out) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
}

// The member of an object, or null (also when the value is no object).
inline const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::strlen(key));
}

}  // namespace layoutjson
}  // namespace engine
