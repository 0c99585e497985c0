// Evolution entries of the cached evolution tables, with their materials.
#pragma once

#include <json/value.h>

#include "Global/Data/ZyCardData.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// One material of an evolution, described from its handbook entry.
class ZyEvolveMaterialData : public engine::Object {
public:
    static ZyEvolveMaterialData* create();
    // Fills the material `materialId` of the entry `sourceId` from the material's handbook entry.
    virtual bool loadData(int sourceId, int materialId, const Json::Value& handBookEntry);

    int getSourceConfId() const { return m_sourceId; }
    int getMaterialConfId() const { return m_materialId; }
    int getPetLooks() const { return m_looks; }
    engine::String* getPetName() const { return m_name; }
    int getPetStartLev() const { return m_startLevel; }
    int getPetProperty() const { return m_property; }
    int getPetSubProperty() const { return m_subProperty; }

private:
    int m_sourceId = 0;
    int m_materialId = 0;
    int m_looks = 0;
    engine::RefPtr<engine::String> m_name;
    int m_startLevel = 0;
    int m_property = -1;
    int m_subProperty = -1;
};

class ZyEvolveData : public engine::Object {
public:
    static ZyEvolveData* create();
    // Reads an evolution entry of the card `sourceConfId`: its materials the handbook knows and
    // its result, from the handbook (entry 1 standing in for a missing one).
    virtual bool loadData(const Json::Value& entry, int sourceConfId);

    // Null when neither the result's entry nor entry 1 is in the handbook.
    ZyCardData* getResultCard() const { return m_result; }
    // The return page of an extra result puts the form it came from in place of the table's.
    void setResultCard(ZyCardData* card) { m_result = card; }
    // ZyEvolveMaterialData records.
    engine::Array* getMaterials() const { return m_materials; }
    bool hasResult() const { return m_hasResult; }
    void setHasResult(bool has) { m_hasResult = has; }

private:
    engine::RefPtr<ZyCardData> m_result;
    engine::RefPtr<engine::Array> m_materials = engine::Array::create();
    bool m_hasResult = false;
};
