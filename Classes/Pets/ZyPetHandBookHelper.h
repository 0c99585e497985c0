// The handbook cache: every pet and equipment configuration by id (stand-in: look-up only).
#pragma once

#include <json/value.h>

#include <map>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

// FIXME: replaced by the handbook cache with its skill join, data source, good cards, versions
// and in-place edits; this keeps reading "petHandBook" and the look-up by configuration id.
class ZyPetHandBookHelper : public engine::Object, public ZySingleton<ZyPetHandBookHelper> {
public:
    // Loads the entries of "petHandBook" in the document directory when none is loaded yet.
    void readPetHandBook();
    // The entry of a configuration id, null when unknown.
    const Json::Value* getPetHandBook(int confId) const;

private:
    std::map<int, Json::Value> m_entries;
};
