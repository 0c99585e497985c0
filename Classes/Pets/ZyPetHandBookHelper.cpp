// The handbook cache (stand-in).
#include "Pets/ZyPetHandBookHelper.h"

#include <sstream>

#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"

void ZyPetHandBookHelper::readPetHandBook() {
    if (!m_entries.empty()) return;
    Json::Value root;
    if (!readJsonFile(getDocumentPath() + "petHandBook", root)) return;
    const Json::Value& entries = jsonMember(root, "pet_conf");
    if (!entries.isArray() && !entries.isObject()) return;
    std::stringstream ss;
    for (const Json::Value& entry : entries)
        m_entries[convertValueToInt(ss, jsonMember(entry, "pet_conf_id"))] = entry;
}

const Json::Value* ZyPetHandBookHelper::getPetHandBook(int confId) const {
    auto it = m_entries.find(confId);
    return it == m_entries.end() ? nullptr : &it->second;
}
