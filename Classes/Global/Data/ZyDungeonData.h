// The dungeon of the next battle: its stone odds and multipliers, its floors and story scripts.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "Global/Data/ZyCardData.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// The stone odds, fractions of 1; the three bomb rates count as dark.
struct ZyStoneRates {
    float heart = 0.0f;
    float water = 0.0f;
    float wood = 0.0f;
    float fire = 0.0f;
    float light = 0.0f;
    float dark = 0.0f;
    float bombArea = 0.0f;
    float bombTen = 0.0f;
    float bombColor = 0.0f;
};

// One definite floor: its 0-based index, its kind (1 random entry, 2 small boss, 3 boss) and, for
// a small boss, its index into "small_boss".
struct DEF_LAYER_INFO {
    int layer;
    int type;
    int array_index;
};

class ZyDungeonData : public engine::Object {
public:
    // A story script attached to the dungeon and when it plays: 1 before the battle, 2 on the
    // last floor's enemies at `value` (their share of HP), 3 on the result screen.
    class ZyAdvActionConf {
    public:
        // From "point [value] name": the value only for point 2.
        static ZyAdvActionConf fromText(const std::string& text);

        std::string name;
        unsigned char point = 255;
        unsigned char value = 255;
    };

    static constexpr int kRareMonsterChoice = -10;
    static constexpr int kTutorialDungeons = 3;

    static ZyDungeonData* create();

    // Builds the floors from the "dungeon.createDungeon" answer. On resume, the stored definite
    // floors and per-floor choices rebuild the same enemies without drawing. Gives true.
    bool loadData(const Json::Value& answer, const std::vector<DEF_LAYER_INFO>* definiteLayers,
                  const std::vector<std::vector<int>>* choices);
    // Gives the i-th enemy the i-th entry of "rewards"; false when the list is short.
    bool loadReward(const Json::Value& answer);
    Json::Value getSelectedMonsterIds() const;
    // The first story entry's script or trigger value for a point; null or 255 when none.
    const char* getDungeonAdvScript(int point) const;
    int getDungeonAdvTrigger(int point) const;
    // A built-in tutorial dungeon, 1..3.
    void loadTutorial(int n);
    void addToEnemyTeam(engine::Array* floor, const Json::Value& monster);
    void parseDungeonAdvs(const Json::Value& conf);
    // A story script the dungeon may name: a relative name under "plot/" with no ".." part.
    static bool isStoryScriptName(const std::string& name);

    const ZyStoneRates& getStoneRates() const { return m_rates; }
    void setStoneRates(const ZyStoneRates& rates) { m_rates = rates; }
    // Arrays of `ZyPetData`, one per floor, in battle order.
    engine::Array* getFloors() const { return m_floors; }
    unsigned getFloorCount() const { return m_floors->count(); }
    engine::Array* getFloor(unsigned index) const {
        return m_floors->objectAtIndexAs<engine::Array>(index);
    }
    ZyPetData* getKeyEnemy() const { return m_keyEnemy; }
    int getFightId() const { return m_fightId; }
    int getDungeonProperty() const { return m_property; }
    int getMapId() const { return m_mapId; }
    int getPositionId() const { return m_positionId; }
    int getPowerDecline() const { return m_powerCost; }
    int getExperience() const { return m_experience; }
    int getExperienceMultiple() const { return m_expMultiple; }
    int getCoinMultiple() const { return m_coinMultiple; }
    int getDropMultiple() const { return m_dropMultiple; }
    const std::vector<ZyAdvActionConf>& getAdvs() const { return m_advs; }
    const std::vector<int>& getSelectedMonsters() const { return m_selected; }

private:
    ZyDungeonData() = default;
    bool init();
    void readConfiguration(const Json::Value& conf);
    std::vector<DEF_LAYER_INFO> buildDefiniteLayers(const Json::Value& info) const;
    // Adds floor f's enemies; false when the floor is not added.
    bool addDefiniteFloor(const DEF_LAYER_INFO& entry, const Json::Value& info,
                          const Json::Value& batch, int floorIndex, int minCount, int maxCount,
                          const std::vector<std::vector<int>>* choices, std::size_t& nextChoice,
                          std::vector<std::vector<int>>& recorded);
    void addRandomFloor(const Json::Value& info, const Json::Value& batch, int floorIndex,
                        int minCount, int maxCount, const std::vector<std::vector<int>>* choices,
                        std::size_t& nextChoice, std::vector<std::vector<int>>& recorded);
    void addFloor(engine::Array* floor);

    ZyStoneRates m_rates;
    engine::RefPtr<engine::Array> m_floors;
    ZyPetData* m_keyEnemy = nullptr;
    int m_fightId = 0;
    int m_property = 0;
    int m_mapId = 0;
    int m_positionId = 0;
    int m_powerCost = 0;
    int m_experience = 0;
    int m_expMultiple = 0;
    int m_coinMultiple = 0;
    int m_dropMultiple = 0;
    std::vector<ZyAdvActionConf> m_advs;
    std::vector<int> m_selected;
};
