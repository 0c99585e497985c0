// Card records (pets, equipment, enemies) built from the server's card objects, and the stat curve.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Global/Data/ZyPetProperty.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

class ZySkill;

// A stat at `level` from its value at level 1 (`low`) and at `maxLevel` (`high`), by growth type:
// 1 early, 2 linear, 3 late; any other type, a top level of 1 or an empty range gives `low`.
int GetLevelParameter(int level, int maxLevel, int low, int high, int type);

// Configuration ids above this are equipment cards.
const int kEquipConfIdThreshold = 10000;

class ZyCardData : public engine::Object {
public:
    static ZyCardData* create();
    // A new, unloaded card of the kind the configuration id names: equipment above 10000, else a
    // pet.
    static ZyCardData* createForConfId(int confId);
    // That card loaded from `json` with its own loader.
    static ZyCardData* createWithJson(const Json::Value& json);

    // A new card of the same kind holding this one's values. Its texts, skills and lists are
    // shared with this card, not copied, so a copy costs the same however large the record was.
    virtual ZyCardData* clone() const;

    // False for an empty (or non-object) value, which reads nothing.
    virtual bool loadData(const Json::Value& json);
    virtual bool saveData(Json::Value& json) const;
    virtual bool loadDropData(const Json::Value& json);
    virtual void setPetSubProperty(int property);
    virtual int getPetSubProperty() const;

    int getPetHP() const;
    int getPetHP(int level) const;
    int getPetAtk() const;
    int getPetAtk(int level) const;
    int getPetRecovery() const;
    int getPetRecovery(int level) const;
    // At the top of its evolution line: no further card, or the line ends with this card.
    bool isPetEvolveTop() const;
    bool isEquipCard() const { return m_confId > kEquipConfIdThreshold; }

    int getPetConfId() const { return m_confId; }
    void setPetConfId(int id) { m_confId = id; }
    engine::String* getPetId() const { return m_petId; }
    void setPetId(engine::String* id) { m_petId = id; }
    engine::String* getPetName() const { return m_name; }
    int getPetLooks() const { return m_looks; }
    int getPetLevel() const { return m_level; }
    void setPetLevel(int level) { m_level = level; }
    int getPetMaxLevel() const { return m_maxLevel; }
    int getPetProperty() const { return m_property; }
    void setPetProperty(int property) { m_property = property; }
    int getPetType() const { return m_petType; }
    int getPetType2() const { return m_petType2; }
    int getRawPetType() const { return m_rawPetType; }

    int getHpAtLevelOne() const { return m_hp; }
    int getHpAtMaxLevel() const { return m_hpMax; }
    int getHpPlus() const { return m_hpPlus; }
    void setHpAtLevelOne(int v) { m_hp = v; }
    void setHpAtMaxLevel(int v) { m_hpMax = v; }
    void setHpPlus(int v) { m_hpPlus = v; }
    int getAtkAtLevelOne() const { return m_atk; }
    int getAtkAtMaxLevel() const { return m_atkMax; }
    int getAtkPlus() const { return m_atkPlus; }
    void setAtkAtLevelOne(int v) { m_atk = v; }
    void setAtkAtMaxLevel(int v) { m_atkMax = v; }
    void setAtkPlus(int v) { m_atkPlus = v; }
    int getPetDefense() const { return m_defense; }
    int getRecoveryAtLevelOne() const { return m_recovery; }
    int getRecoveryAtMaxLevel() const { return m_recoveryMax; }
    int getRecoveryPlus() const { return m_recoveryPlus; }
    void setRecoveryAtLevelOne(int v) { m_recovery = v; }
    void setRecoveryAtMaxLevel(int v) { m_recoveryMax = v; }
    void setRecoveryPlus(int v) { m_recoveryPlus = v; }
    // The three plus points together, as the head cells show them; summed in 64 bits, since an
    // answer's points may be anything.
    int getPlusSum() const {
        return ZyClampToInt(int64_t(m_hpPlus) + int64_t(m_atkPlus) + int64_t(m_recoveryPlus));
    }

    int getGrowthType() const { return m_growthType; }
    int getExpIndex() const { return m_expIndex; }
    int getPetStartLev() const { return m_rarity; }
    int getPetExperience() const { return m_experience; }
    int getStrongerExperAll() const { return m_strongerExperAll; }
    int getLevelHasExperience() const { return m_levelHasExperience; }
    int getLevelExperience() const { return m_levelExperience; }
    engine::String* getShortTags() const { return m_shortTags; }
    ZySkill* getSkill() const { return m_skill; }
    ZySkill* getLeaderSkill() const { return m_leaderSkill; }
    int getCreateTime() const { return m_createTime; }
    void setCreateTime(int time) { m_createTime = time; }
    int getPetDecline() const { return m_cost; }
    void setPetDecline(int cost) { m_cost = cost; }
    int getPetPrice() const { return m_price; }
    int getEvolveCoin() const { return m_evolveCoin; }
    // Engine integers; null until loaded.
    engine::Array* getEvolveList() const { return m_evolveList; }
    int getMonsterDownTime() const { return m_monsterDownTime; }
    int getMonsterWidth() const { return m_monsterWidth; }
    int getDropCoinsNum() const { return m_dropCoins; }
    int getDropCoinsType() const { return m_dropCoinType; }
    int getDropCoinsBox() const { return m_dropCoinBox; }
    int getDropPetCount() const { return m_dropPetCount; }
    ZyCardData* getDropPet() const { return m_dropPet; }
    bool isOwn() const { return m_own; }
    // ZySkill records; null when the card has none.
    engine::Array* getMonsterSkillList() const { return m_monsterSkills; }

private:
    int m_confId = 0;
    engine::RefPtr<engine::String> m_petId;
    engine::RefPtr<engine::String> m_name;
    int m_looks = 0;
    int m_level = 0;
    int m_maxLevel = 0;
    int m_property = kPetPropertyNone;
    int m_petType = 1;
    int m_petType2 = -1;
    int m_rawPetType = 0;
    int m_hp = 0, m_hpMax = 0, m_hpPlus = 0;
    int m_atk = 0, m_atkMax = 0, m_atkPlus = 0;
    int m_defense = 0;
    int m_recovery = 0, m_recoveryMax = 0, m_recoveryPlus = 0;
    int m_growthType = 2;
    int m_expIndex = -1;
    int m_rarity = 0;
    int m_experience = 0;
    int m_strongerExperAll = 0;
    int m_levelHasExperience = 0;
    int m_levelExperience = 0;
    engine::RefPtr<engine::String> m_shortTags;
    engine::RefPtr<ZySkill> m_skill;
    engine::RefPtr<ZySkill> m_leaderSkill;
    int m_createTime = 0;
    int m_cost = 0;
    int m_price = 0;
    int m_evolveCoin = 0;
    engine::RefPtr<engine::Array> m_evolveList;
    int m_monsterDownTime = 0;
    int m_monsterWidth = 0;
    int m_dropCoins = 0;
    int m_dropCoinType = 0;
    int m_dropCoinBox = 0;
    int m_dropPetCount = 0;
    engine::RefPtr<ZyCardData> m_dropPet;
    bool m_own = false;
    engine::RefPtr<engine::Array> m_monsterSkills;
};

class ZyEquipData;

// An owned pet: two equipment slots and a secondary element.
class ZyPetData : public ZyCardData {
public:
    static ZyPetData* create();
    ~ZyPetData() override;
    ZyCardData* clone() const override;

    bool loadData(const Json::Value& json) override;
    bool saveData(Json::Value& json) const override;
    // The element of the equipment in the sub-element slot when it holds one, else the stored one.
    int getPetSubProperty() const override;
    void setPetSubProperty(int property) override;

    // Null for an empty slot or an index other than 0 and 1.
    ZyEquipData* getEquipData(int slot) const;
    bool hasEquip(int slot) const { return getEquipData(slot) != nullptr; }
    // The card id of the equipment in a slot (the index clamped into 0..1); empty for none.
    engine::String* getEquipID(int slot) const;
    // Puts `equip` into the slot (null empties it); false for a slot other than 0 and 1.
    bool addEquipData(ZyEquipData* equip, int slot, bool asSubProperty);
    void removeEquipData(int slot);
    void removeEquipData(ZyEquipData* equip);
    int getSubPropertySlot() const { return m_subPropertySlot; }
    // The equipment slot (0 or 1) whose card gives the secondary element; -1 for the pet's own.
    void setSubPropertySlot(int slot) { m_subPropertySlot = slot; }
    int getMaxEquipCount() const { return m_maxEquipCount; }

    int getEquipHpIncrease() const;
    int getEquipAtkIncrease() const;
    int getEquipRcovIncrease() const;
    int getTotalHP() const;
    int getTotalAtk() const;
    int getTotalRecovery() const;

    // The n-th active skill the equipment contributes; with `activeOnly` false a card that gives
    // only a leader skill takes up an index too.
    ZySkill* getEquipSkill(int n, bool activeOnly) const;
    // The mirror for leader skills.
    ZySkill* getEquipLeaderSkill(int n, bool leaderOnly) const;
    // A helper's equipment skills, sent with the pet because its equipment is not in the bag.
    ZySkill* getCarriedEquipSkill(int slot) const;
    ZySkill* getCarriedEquipLeaderSkill(int slot) const;

private:
    static const int kEquipSlots = 2;
    typedef ZySkill* (ZyEquipData::*EquipSkillGetter)() const;

    bool init();

    ZySkill* nthEquipSkill(int n, bool only, const engine::RefPtr<ZySkill>* carried,
                           EquipSkillGetter wanted, EquipSkillGetter other) const;

    int m_subProperty = kPetPropertyNone;
    int m_subPropertySlot = -1;
    // Held while fitted, so a card sold or dropped from the bag never leaves a dangling slot.
    engine::RefPtr<ZyEquipData> m_equips[kEquipSlots];
    engine::RefPtr<engine::String> m_equipIds[kEquipSlots];
    int m_maxEquipCount = 0;
    engine::RefPtr<ZySkill> m_carriedSkills[kEquipSlots];
    engine::RefPtr<ZySkill> m_carriedLeaderSkills[kEquipSlots];
};

// An equipment card: percentage bonuses for its wearer and an optional exclusive skill.
class ZyEquipData : public ZyCardData {
public:
    static ZyEquipData* create();
    // The copy is worn by no one.
    ZyCardData* clone() const override;

    bool loadData(const Json::Value& json) override;
    // Writes nothing.
    bool saveData(Json::Value& json) const override;

    // The skill the card gives its wearer: none without a wearer, and an exclusive skill only to
    // a wearer in the exclusive list.
    ZySkill* getEquipedSkill() const;
    ZySkill* getEquipedLeaderSkill() const;

    int getHpIncrease() const { return m_hpIncrease; }
    int getAtkIncrease() const { return m_atkIncrease; }
    int getRecoveryIncrease() const { return m_recoveryIncrease; }
    ZyPetData* getWearer() const { return m_wearer; }
    // Not held: the wearer holds the card.
    void setWearer(ZyPetData* pet) { m_wearer = pet; }
    const std::vector<int>& getExclusiveList() const { return *m_exclusive; }
    // Null, or one of the card's own two skills.
    ZySkill* getExclusiveSkill() const { return m_exclusiveSkill; }

private:
    bool givesSkill(ZySkill* skill) const;

    int m_hpIncrease = 0;
    int m_atkIncrease = 0;
    int m_recoveryIncrease = 0;
    ZyPetData* m_wearer = nullptr;
    // Shared by copies, as the skills are.
    std::shared_ptr<const std::vector<int>> m_exclusive = std::make_shared<std::vector<int>>();
    ZySkill* m_exclusiveSkill = nullptr;
};
