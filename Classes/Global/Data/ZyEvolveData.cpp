// Evolution entries of the cached evolution tables, with their materials.
#include "Global/Data/ZyEvolveData.h"

#include "Global/Data/ZyRecordFields.h"
#include "Pets/ZyPetHandBookHelper.h"

// Builds evolution records out of a cached table entry and the pet handbook. The entry itself
// gives little more than ids: ZyEvolveData::loadData looks up each material id in the handbook and
// lets a ZyEvolveMaterialData copy its fields from the entry found, then makes the result card
// from the handbook in the same way. Both loaders return true whatever they find, so a caller
// learns of a missing result from the getters.
ZyEvolveMaterialData* ZyEvolveMaterialData::create() {
    return engine::finishCreate(new ZyEvolveMaterialData(), true);
}

bool ZyEvolveMaterialData::loadData(int sourceId, int materialId, const Json::Value& entry) {
    std::stringstream ss;
    m_sourceId = sourceId;
    m_materialId = materialId;
    m_looks = convertValueToInt(ss, jsonMember(entry, "pet_looks"));
    // A handbook entry without looks of its own shows the material under its configuration id.
    if (m_looks == 0) m_looks = materialId;
    m_name = convertValueToStr(ss, jsonMember(entry, "pet_name"));
    if (!m_name) m_name = engine::String::create("");
    m_startLevel = convertValueToInt(ss, jsonMember(entry, "pet_start_lev"));
    int profer = convertValueToInt(ss, jsonMember(entry, "pet_profer"));
    // Two digits pack both elements, each counted from 1: 23 gives 23 / 10 - 1 = 1 (fire) and 23 %
    // 10 - 1 = 2 (wood). A single digit is the main element alone, and 0 becomes -1, no element.
    if (profer > 9) {
        m_property = profer / 10 - 1;
        m_subProperty = profer % 10 - 1;
    } else {
        m_property = profer - 1;
        m_subProperty = -1;
    }
    return true;
}

ZyEvolveData* ZyEvolveData::create() { return engine::finishCreate(new ZyEvolveData(), true); }

bool ZyEvolveData::loadData(const Json::Value& entry, int sourceConfId) {
    std::stringstream ss;
    ZyPetHandBookHelper* handBook = ZyPetHandBookHelper::sharedInstance();
    zyrecord::loadRecordArray(m_materials, entry, "evolve_material",
                              [&](const Json::Value& id) -> engine::Object* {
                                  int materialId = convertValueToInt(ss, id);
                                  const Json::Value* known = handBook->getPetHandBook(materialId);
                                  if (!known) return nullptr;
                                  ZyEvolveMaterialData* material = ZyEvolveMaterialData::create();
                                  material->loadData(sourceConfId, materialId, *known);
                                  return material;
                              });
    int resultId = convertValueToInt(ss, jsonMember(entry, "evolve_out"));
    // Taken from the entry's own id before entry 1 can stand in, so a card may exist while this is
    // false.
    m_hasResult = resultId != 0;
    const Json::Value* resultEntry = handBook->getPetHandBook(resultId);
    if (!resultEntry) resultEntry = handBook->getPetHandBook(1);
    // Cleared first so that a second load finding neither entry does not keep the earlier card.
    m_result = nullptr;
    if (resultEntry) {
        m_result = ZyCardData::createForConfId(resultId);
        m_result->loadData(*resultEntry);
    }
    return true;
}
