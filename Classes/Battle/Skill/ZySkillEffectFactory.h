// Makes skill effects by factory type id through registered creators.
#pragma once

#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Dictionary.h"

// Makes new, uninitialised effects of one kind.
class ZySkillEffectCreater : public engine::Object {
public:
    // A new effect (autoreleased), or null.
    virtual ZySkillEffect* createSkillEffect() = 0;
};

// Declares `<Kind>Creater`, the creator of effect class `Kind`, with its static factory `create`.
#define ZY_SKILL_EFFECT_CREATER(Kind)                                                              \
    class Kind##Creater : public ZySkillEffectCreater {                                            \
    public:                                                                                        \
        static Kind##Creater* create() { return engine::finishCreate(new Kind##Creater(), true); } \
        ZySkillEffect* createSkillEffect() override { return Kind::create(); }                     \
    }

// Made with the default creators registered.
class ZySkillEffectFactory : public ZySingleton<ZySkillEffectFactory> {
public:
    // Stores `creater` under `id`, replacing an earlier one.
    void registerCreater(int id, ZySkillEffectCreater* creater);
    void removeCreater(int id);
    // A fresh table with one new creator for each known id.
    void initDefaultCreaters();
    bool hasCreater(int id) const { return m_creaters && m_creaters->containsKey(id); }
    // The new effect of the creator under `id` (autoreleased); null with a log line when none.
    virtual ZySkillEffect* createSkillEffect(int id);

    virtual ~ZySkillEffectFactory();

private:
    friend class engine::Singleton<ZySkillEffectFactory>;
    ZySkillEffectFactory() { initDefaultCreaters(); }
    ZySkillEffectFactory(const ZySkillEffectFactory&) = delete;
    ZySkillEffectFactory& operator=(const ZySkillEffectFactory&) = delete;

    engine::IntDictionary* m_creaters = nullptr;
};
