// World-map records: chapters, maps, stages and boss previews (stand-in: what the result and
// activity records read).
#pragma once

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// A boss preview of a stage.
class ZyDungeonBossData : public engine::Object {
public:
    static ZyDungeonBossData* create();
    // "pet_conf_id", "pet_conf_looks" (0 means the configuration id), "pet_name" when a text.
    virtual bool loadData(const Json::Value& json);

    int getPetConfId() const { return m_confId; }
    int getPetLooks() const { return m_looks; }
    engine::String* getPetName() const { return m_name; }

private:
    int m_confId = 0;
    int m_looks = 0;
    engine::RefPtr<engine::String> m_name;
};

// FIXME: the level records below are replaced by the map list's own (ZyLevel and its kinds with
// positions, elements, costs, bosses and the cleared mark); they keep ids and names only.
class ZySecondLevel : public engine::Object {
public:
    static ZySecondLevel* create();
    bool loadData(const Json::Value& json);

    int getLevelId() const { return m_id; }
    int getPositionId() const { return m_positionId; }
    engine::String* getLevelName() const { return m_name; }

private:
    int m_id = 0;
    int m_positionId = 0;
    engine::RefPtr<engine::String> m_name;
};

class ZyFirstLevel : public engine::Object {
public:
    static ZyFirstLevel* create();
    bool loadData(const Json::Value& json);

    int getLevelId() const { return m_id; }
    int getChapterId() const { return m_chapterId; }
    engine::String* getLevelName() const { return m_name; }
    // The first stage with that position id, or null.
    ZySecondLevel* getSecondLevel(int positionId) const;

private:
    int m_id = 0;
    int m_chapterId = 0;
    engine::RefPtr<engine::String> m_name;
    engine::RefPtr<engine::Array> m_stages;
};

class ZyLevelData : public engine::Object {
public:
    static ZyLevelData* create();
    // ZyFirstLevel records in file order.
    engine::Array* getMaps() const { return m_maps; }

private:
    engine::RefPtr<engine::Array> m_maps = engine::Array::create();
};
