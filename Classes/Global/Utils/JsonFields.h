// Shape-checked member and element access: JsonCpp's own operator[] throws on the wrong kind.
#pragma once

#include <json/value.h>

#include <string>

// The member `key` of an object; null when `value` is not an object or lacks the key.
inline const Json::Value& jsonMember(const Json::Value& value, const char* key) {
    if (!value.isObject()) return Json::Value::nullSingleton();
    const Json::Value* found = value.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : Json::Value::nullSingleton();
}

// Element `index` of an array; null when `value` is not an array or is too short.
inline const Json::Value& jsonElement(const Json::Value& value, unsigned index) {
    if (!value.isArray() || index >= value.size()) return Json::Value::nullSingleton();
    return value[index];
}

// Whether `value` is an object holding `key` (of any kind, null included).
inline bool jsonHasMember(const Json::Value& value, const char* key) {
    return value.isObject() &&
           value.find(key, key + std::char_traits<char>::length(key)) != nullptr;
}
