// World-map records: chapters, maps, stages and the boss previews of a stage.
#pragma once

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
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

// What maps and stages share: an id, a place on the world map, an element and a name.
class ZyLevel : public engine::Object {
public:
    // The element of a record made but not loaded.
    static constexpr int kNoLevelProperty = 6;

    // Gives the record its empty name (and a map or stage its empty lists).
    virtual bool init();
    // The base reads nothing.
    virtual bool loadData(const Json::Value& json);
    // Writes nothing.
    virtual bool saveData(Json::Value& json) const;

    int getLevelId() const { return m_id; }
    const engine::Point& getLevelPosition() const { return m_position; }
    int getLevelProperty() const { return m_property; }
    engine::String* getLevelName() const { return m_name; }
    void setLevelName(engine::String* name) { m_name = name; }

protected:
    int m_id = 0;
    engine::Point m_position;
    int m_property = kNoLevelProperty;
    engine::RefPtr<engine::String> m_name;
};

// A stage of a map (or of an activity).
class ZySecondLevel : public ZyLevel {
public:
    // The kinds of stage.
    static constexpr int kStageOfMapList = 0;
    static constexpr int kStageOfActivity = 1;
    static constexpr int kStageUnset = 2;

    static ZySecondLevel* create();
    bool init() override;
    bool loadData(const Json::Value& json) override;

    int getPositionId() const { return m_positionId; }
    // An activity's dungeon is made a stage by hand: its battle id is the position.
    void setPositionId(int id) { m_positionId = id; }
    engine::String* getStageTitle() const { return m_title; }
    int getPowerCost() const { return m_cost; }
    void setPowerCost(int cost) { m_cost = cost; }
    float getPowerMultiplier() const { return m_multiplier; }
    void setPowerMultiplier(float multiplier) { m_multiplier = multiplier; }
    // The cost the stage list shows: cost x multiplier, rounded half up.
    int getShownPowerCost() const;
    int getSteps() const { return m_steps; }
    void setSteps(int steps) { m_steps = steps; }
    int getMapId() const { return m_mapId; }
    void setMapId(int id) { m_mapId = id; }
    int getStageKind() const { return m_kind; }
    void setStageKind(int kind) { m_kind = kind; }
    // ZyDungeonBossData records.
    engine::Array* getBosses() const { return m_bosses; }
    // Replaces the bosses; a record without its boss list fails the internal check.
    void setBosses(engine::Array* bosses);
    bool isCleared() const { return m_cleared; }
    void setCleared(bool cleared) { m_cleared = cleared; }

private:
    int m_positionId = 0;
    engine::RefPtr<engine::String> m_title;
    int m_cost = 0;
    float m_multiplier = 1.0f;
    int m_steps = 0;
    int m_mapId = 0;
    int m_kind = kStageUnset;
    engine::RefPtr<engine::Array> m_bosses;
    bool m_cleared = false;
};

// A map of a chapter with its stages.
class ZyFirstLevel : public ZyLevel {
public:
    static ZyFirstLevel* create();
    bool init() override;
    // Stages carry the map's id and the map-list kind.
    bool loadData(const Json::Value& json) override;

    int getChapterId() const { return m_chapterId; }
    engine::String* getChapterName() const { return m_chapterName; }
    // ZySecondLevel records in file order.
    engine::Array* getStages() const { return m_stages; }
    // The first stage with that position id, or null.
    ZySecondLevel* getSecondLevel(int positionId) const;
    // The activity time limits of the map; nothing in the map list fills them.
    engine::Array* getActivityTimeLimits() const { return m_timeLimits; }
    void setActivityTimeLimits(engine::Array* limits);

private:
    int m_chapterId = 0;
    engine::RefPtr<engine::String> m_chapterName;
    engine::RefPtr<engine::Array> m_stages;
    engine::RefPtr<engine::Array> m_timeLimits;
};

// A chapter: its maps in file order and the name the chapter list gives it.
class ZyLevelData : public engine::Object {
public:
    static ZyLevelData* create();
    // ZyFirstLevel records in file order.
    engine::Array* getMaps() const { return m_maps; }
    // Empty until set.
    engine::String* getLevelName() const { return m_name; }
    void setLevelName(engine::String* name) { m_name = name ? name : engine::String::create(""); }
    bool isNew() const { return m_new; }
    void setNew(bool isNew) { m_new = isNew; }

private:
    bool init();

    engine::RefPtr<engine::Array> m_maps;
    engine::RefPtr<engine::String> m_name;
    bool m_new = false;
};
