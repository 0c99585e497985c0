// Cards, effects and observers for the battle model tests.
#pragma once

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../../SnapshotFixture.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "engine/platform/Clock.h"

namespace battletest {

// The game context of the model tests, in place of the data manager's for its scope: the
// tutorial is over, a battle runs with its reward, the player has the snapshot's role id and
// nothing is resumed; a test sets what it is about. Made after the rig.
class Context : public ZyGameContext {
public:
    Context() : m_previous(ZyGameContext::takeOver(this)) { usePlayer(ZyPlayerData::create()); }
    ~Context() override { ZyGameContext::giveBack(this, m_previous); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The player's record, given the snapshot's role id.
    void usePlayer(ZyPlayerData* p) {
        player = p;
        player->setRoleId(engine::String::create(snapshottest::kRoleId));
    }

    ZyTutorialStep step = kZyTutorialStepOver;
    int completedSteps = 0;
    engine::RefPtr<ZyBattleReward> reward = ZyBattleReward::create();
    engine::RefPtr<ZyPlayerData> player;
    bool resuming = false;

    ZyPlayerData* getPlayerData() const override { return player; }
    int64_t getServerTime() const override { return engine::Clock::getInstance()->wallSeconds(); }
    ZyTutorialStep getTutorialStep() const override { return step; }
    void setTutorialStep(ZyTutorialStep s) override { step = s; }
    void completeTutorialStep() override {
        ++completedSteps;
        ++step;
    }
    void lendTutorialPets() override {}
    void reportOpenTutorialTip(int) override {}
    ZyBattleReward* getBattleReward() const override { return reward; }
    bool isResuming() const override { return resuming; }
    int getPetSortType() const override { return 0; }
    float getWindowWidth() const override { return 640; }

private:
    ZyGameContext* m_previous;
};

struct Card {
    int confId = 1;
    int element = kPetPropertyFire;
    int sub = kPetPropertyNone;
    int hp = 1000;
    int attack = 100;
    int defence = 0;
    int recovery = 10;
    int downTime = 2;
    int width = 100;
};

// The element is stored as element + 1, the sub element (when any) as its units digit.
inline Json::Value cardJson(const Card& c) {
    Json::Value json;
    json["monster_id"] = c.confId;
    json["pet_profer"] =
        c.sub == kPetPropertyNone ? c.element + 1 : (c.element + 1) * 10 + c.sub + 1;
    json["pet_level"] = 1;
    json["pet_max_lev"] = 1;
    json["pet_hp"] = c.hp;
    json["pet_attack"] = c.attack;
    json["pet_defense"] = c.defence;
    json["pet_return"] = c.recovery;
    json["monster_down_time"] = c.downTime;
    json["monster_width"] = c.width;
    return json;
}

inline ZyPetData* makePet(const Card& c) {
    ZyPetData* pet = ZyPetData::create();
    pet->loadData(cardJson(c));
    return pet;
}

// Raises a pet's total recovery above its recovery at its level: `plus` points (3 each) and an
// equipment in slot 0 adding `bonusPercent`.
inline void raiseTotalRecovery(ZyPetData* pet, int plus, int bonusPercent) {
    pet->setRecoveryPlus(plus);
    Json::Value json = cardJson(Card());
    json["monster_id"] = 10001;
    json["recovery_increase"] = bonusPercent;
    ZyEquipData* equip = ZyEquipData::create();
    equip->loadData(json);
    pet->addEquipData(equip, 0, false);
    equip->setWearer(pet);
}

// An effect of any kind number with fixed answers.
class FakeEffect : public ZySkillEffect {
public:
    static FakeEffect* create(int type) {
        FakeEffect* effect = new FakeEffect();
        effect->type = type;
        return engine::finishCreate(effect, true);
    }
    using ZySkillEffect::getSkillDamage;
    using ZySkillEffect::isEffectAble;
    int getSkillEffectType() const override { return type; }
    void setBaseNum(int number) override { baseNum = number; }
    int getSkillDamage() const override { return damageFromBase ? baseNum / 2 : damage; }
    int getSkillAttackProperty() const override { return property; }
    int getSkillAttackProperty2() const override { return property2; }
    int getAddActionTime() const override { return addTime; }
    bool canDefend() const override { return defend; }
    bool canProperty() const override { return ignoreElement; }
    float getSkillValue() const override { return value; }
    float getSkillValue2() const override { return value2; }
    float getComboMulti() const override { return comboMulti; }
    bool isEffectHP() const override { return onHP; }
    bool isEffectReturn() const override { return onRecovery; }
    bool isEffectAble(ZyPetProperty p, ZyPetType) const override {
        return elements.empty() || std::find(elements.begin(), elements.end(), p) != elements.end();
    }

    int type = 1;
    int damage = 0;
    int baseNum = 0;
    bool damageFromBase = false;
    int property = kPetPropertyNone;
    int property2 = -1;
    int addTime = 0;
    bool defend = true;
    bool ignoreElement = false;
    float value = 0.0f;
    float value2 = 0.0f;
    float comboMulti = 1.0f;
    bool onHP = false;
    bool onRecovery = false;
    std::vector<int> elements;  // empty: every element matches

protected:
    ZySkillEffect* cloneEffect() const override { return new FakeEffect(*this); }
};

// Every notice as one line of text, in order.
// Appends a floor of these enemy cards to the dungeon record.
inline void addFloor(ZyDungeonData* dungeon, const std::vector<Json::Value>& cards) {
    engine::Array* floor = engine::Array::create();
    for (const Json::Value& json : cards) {
        ZyPetData* pet = ZyPetData::create();
        pet->loadData(json);
        floor->addObject(pet);
    }
    dungeon->getFloors()->addObject(floor);
}

inline void addFloor(ZyDungeonData* dungeon, const std::vector<Card>& cards) {
    std::vector<Json::Value> json;
    for (const Card& c : cards) json.push_back(cardJson(c));
    addFloor(dungeon, json);
}

struct RecordingUnitObserver : ZyPetDataObserver {
    std::vector<std::string> events;
    void add(const std::string& e) { events.push_back(e); }
    void attackedNotify(int slot, int property, int damage, int taken) override {
        add("attacked " + std::to_string(slot) + " " + std::to_string(property) + " " +
            std::to_string(damage) + " " + std::to_string(taken));
    }
    void attackedNotify(ZySkillEffect* effect, const char* text) override {
        add("effect " + std::to_string(effect->getSkillEffectType()) + " '" + text + "'");
    }
    void removeEffectNotify(ZySkillEffect* effect) override {
        add("removed " + std::to_string(effect->getSkillEffectType()));
    }
    void collectEggNotify() override { add("collect"); }
    void petDropEggNotify(int level, int plus) override {
        add("egg " + std::to_string(level) + " " + std::to_string(plus));
    }
    void petDropCoinBoxNotify() override { add("coinbox"); }
    void petDiedNotify() override { add("died"); }
    void actionWaitChangeNotify(int wait, float duration) override {
        add("wait " + std::to_string(wait) + " " + std::to_string(duration).substr(0, 4));
    }
    void startAttackNotify() override { add("start"); }
    void accumulateDamageNotify(int amount) override { add("damage " + std::to_string(amount)); }
    void accumulateSubDamageNotify(int amount) override { add("sub " + std::to_string(amount)); }
    void clearDamageNotify() override { add("clear"); }
    void skillReadyNotify(int skill) override { add("ready " + std::to_string(skill)); }
    void skillReleasedNotify(int skill) override { add("released " + std::to_string(skill)); }
};

// The draw lrand48 gives next after srand48(seed), without consuming the caller's stream.
inline long drawsAfter(long seed, int n, long mod) {
    srand48(seed);
    long r = 0;
    for (int i = 0; i < n; ++i) r = lrand48();
    return r % mod;
}

}  // namespace battletest
