// Field readers shared by the answer records: a missing (or null) key leaves the field's default.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <sstream>

#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

namespace zyrecord {

inline void readInt(std::stringstream& ss, const Json::Value& json, const char* key, int& field) {
    const Json::Value& value = jsonMember(json, key);
    if (!value.isNull()) field = convertValueToInt(ss, value);
}

// The int under `key`, or `kept` when the answer does not carry it: for answers that change only
// some of a record's figures.
inline int intOr(const Json::Value& json, const char* key, int kept) {
    std::stringstream ss;
    readInt(ss, json, key, kept);
    return kept;
}

inline void readElementInt(std::stringstream& ss, const Json::Value& array, unsigned index,
                           int& field) {
    const Json::Value& value = jsonElement(array, index);
    if (!value.isNull()) field = convertValueToInt(ss, value);
}

inline void readFloat(std::stringstream& ss, const Json::Value& json, const char* key,
                      float& field) {
    const Json::Value& value = jsonMember(json, key);
    if (!value.isNull()) field = convertValueToFloat(ss, value);
}

// Non-zero numbers are true.
inline void readBool(std::stringstream& ss, const Json::Value& json, const char* key, bool& field) {
    const Json::Value& value = jsonMember(json, key);
    if (!value.isNull()) field = convertValueToInt(ss, value) != 0;
}

// Numbers and texts as text; a kind with no text form leaves no text.
inline void readStr(std::stringstream& ss, const Json::Value& json, const char* key,
                    engine::RefPtr<engine::String>& field) {
    const Json::Value& value = jsonMember(json, key);
    if (!value.isNull()) field = convertValueToStr(ss, value);
}

// Only a JSON text is taken.
inline void readText(const Json::Value& json, const char* key,
                     engine::RefPtr<engine::String>& field) {
    const Json::Value& value = jsonMember(json, key);
    if (value.isString()) field = engine::String::create(value.asString());
}

// Empties `into`, then adds one record for each entry of json[key] that `make` turns into one
// (a null from `make` skips the entry); anything but an array leaves `into` empty.
template <class Make>
void loadRecordArray(engine::Array* into, const Json::Value& json, const char* key, Make make) {
    into->removeAllObjects();
    const Json::Value& list = jsonMember(json, key);
    if (!list.isArray()) return;
    for (const Json::Value& entry : list) {
        if (engine::Object* record = make(entry)) into->addObject(record);
    }
}

// The common case: a record of type T, made by its factory and loaded from the entry.
template <class T>
void loadRecordArray(engine::Array* into, const Json::Value& json, const char* key) {
    loadRecordArray(into, json, key, [](const Json::Value& entry) -> engine::Object* {
        T* record = T::create();
        record->loadData(entry);
        return record;
    });
}

}  // namespace zyrecord
