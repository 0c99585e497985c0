// Fuzzes skill records as cards bring them: the record must write out and read back the same,
// and its effect configuration must load into every effect kind and answer every query.
// Seeds: tests/data/Battle/Skill
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Battle/Skill/ZySkill.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Battle/Skill/ZySkillEffectFactory.h"
#include "FuzzRig.h"
#include "Global/Utils/JsonFields.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/JsonText.h"

namespace {

// Every query at a few telling arguments; the answers only have to come without a fault.
void askEverything(const ZySkillEffect& e) {
    const int numbers[] = {0, 1, -1, 1000, 2147483647, -2147483647 - 1};
    volatile long sum = 0;
    auto add = [&](long answer) { sum = sum ^ answer; };
    add(e.getSkillEffectType());
    add(e.getSkillDamage());
    add(e.getSkillRecovery());
    add(e.getAddActionTime());
    add(e.getStopTime());
    add(e.getSkillAttackProperty());
    add(e.getSkillAttackProperty2());
    add(e.getSkillAttackpetType());
    add(e.canDefend());
    add(e.canProperty());
    add(e.getOriginalStoneType());
    add(e.getOriginalStoneType2());
    add(e.getChangetoStoneType());
    add(e.getChangetoStoneType2());
    add(e.isEffectHP());
    add(e.isEffectAttack());
    add(e.isEffectReturn());
    volatile float reals = e.getPlusOperatinTime() + e.getSkillValue() + e.getSkillValue2() +
                           e.getComboMulti() + e.getMulti();
    (void)reals;
    for (int n : numbers) {
        add(e.getSkillDamage(n));
        add(e.getSkillRecovery(n));
        add(e.handleHurtDamage(n));
        add(e.handleDefendPoint(n));
        for (int m : numbers) {
            add(e.handleHurtDamage(n, m, 600));
            add(e.handleHurtDamage(600, n, m));
            add(e.isHPEffectAble(n, m));
            add(e.isHPEffectDamage(n, m));
            add(e.isEffectAble(kPetPropertyFire, m));
            add(e.isEffectAble(ZyPetProperty(n % 6), ZyPetType(m % 10)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    engine::AutoreleasePool pool;
    Json::Value json;
    if (!engine::parseJson(std::string(reinterpret_cast<const char*>(data), size), json)) return 0;

    ZySkill* skill = ZySkill::createWithData(json);
    if (!skill) abort();
    Json::Value saved;
    if (!skill->saveData(saved)) return 0;
    ZySkill* again = ZySkill::createWithData(saved);
    Json::Value savedAgain;
    if (!again || !again->saveData(savedAgain) || savedAgain != saved) abort();

    if (skill->getCurDownTime() >= 0) {
        if (ZySkillEffect* effect = skill->createSkillEffect()) askEverything(*effect);
    }
    // The same configuration in every kind, as a resumed battle rebuilds them by id.
    const Json::Value& config = jsonMember(json, "effect");
    ZySkillEffectFactory* factory = ZySkillEffectFactory::sharedInstance();
    for (int id = 100; id <= 403; ++id) {
        if (!factory->hasCreater(id)) continue;
        ZySkillEffect* effect = factory->createSkillEffect(id);
        effect->setFactoryTypeId(id);
        if (!effect->initWithData(config)) continue;
        askEverything(*effect);
        effect->restoreBaseNum(effect->getSkillDamage());
        askEverything(*effect->copy());
    }
    return 0;
}
