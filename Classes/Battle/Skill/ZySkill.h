// One skill record of a pet, an equipment card or an enemy, as the server sends it.
#pragma once

#include <json/value.h>

#include "engine/base/Object.h"
#include "engine/base/Values.h"

class ZySkillEffect;

class ZySkill : public engine::Object {
public:
    static ZySkill* create();
    // A record read from `json` (autoreleased).
    static ZySkill* createWithData(const Json::Value& json);

    // Reads the eight keys; numbers may come as numbers or numeric texts, a missing key is 0.
    bool initWithData(const Json::Value& json);
    // Writes the same eight keys.
    bool saveData(Json::Value& json) const;
    // The skill's effect, initialised from its configuration (autoreleased); null when the
    // factory has no kind for the type id. Callers treat null as "nothing to cast".
    virtual ZySkillEffect* createSkillEffect();

    int getSkillId() const { return m_skillId; }
    // Null when the server sent no text.
    engine::String* getSkillName() const { return m_name; }
    int getSkillLevel() const { return m_level; }
    int getSkillLevelMax() const { return m_levelMax; }
    engine::String* getShortTags() const { return m_shortTags; }
    int getSkillDownTime() const { return m_downTime; }
    int getSkillType() const { return m_skillType; }
    int getCurDownTime() const { return m_curDownTime; }
    void setCurDownTime(int turns) { m_curDownTime = turns; }
    const Json::Value& getEffectConfig() const { return m_effectConfig; }

private:
    int m_skillId = 0;
    engine::RefPtr<engine::String> m_name;
    int m_level = 0;
    int m_levelMax = 0;
    engine::RefPtr<engine::String> m_shortTags;
    int m_downTime = 0;
    int m_skillType = -1;
    int m_curDownTime = 0;
    Json::Value m_effectConfig;
};
