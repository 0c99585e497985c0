// Pet and dungeon picture names, pet type and element names, the big screens' resource sets and
// the six pre-built team panels.
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

namespace engine {
class Node;
}

// The picture of a pet whose head image is missing.
extern const char* const kZyUnknownPetHead;  // "petHeadUnkown.png"

class ResourceManager : public engine::Object, public ZySingleton<ResourceManager> {
public:
    static constexpr int kTeamPanelCount = 6;

    // "petHead/petHead%03d.png" when that image loads, else the unknown-pet picture; the
    // missing-file notice is off while it tries. Autoreleased.
    engine::String* getPetHeadFile(int looks);
    bool isPetUnknown(int looks);
    // "pet/pet%03d.png" of the looks number, unchecked; autoreleased.
    engine::String* getPetFile(int looks);
    // "dungeon%03d.png".
    engine::String* getDungeonFile(int number);

    // 0 → display string 311, 1..9 → 302..310, else "unKnown".
    engine::String* getPetType(int type);
    // 0..4 → display strings 312..316, else "".
    engine::String* getPetProperty(int property);

    // Reads "pet_attackteam.ccbi" six times, once per run.
    void loadTeamCCBI();
    // The panel the pet-team screen takes next; the index wraps from 5 to 0. None before
    // loadTeamCCBI.
    engine::Node* nextTeamPanel();
    engine::Node* getTeamPanel(int index) const;

    // Resource sets.
    void loadGloableResource();
    void loadPvEWorldMapSceneResource();
    void loadBattleSceneResource();
    // Keeps "skill_TypeIcon".
    void removeBattleSceneResource();
    void loadPetsManageSceneResource();
    void loadPetsResource() {}
    void loadMailResource() {}
    void loadFightInfoResource() {}
    void removeMailResource() {}
    void removeFightInfoResource() {}

private:
    friend class engine::Singleton<ResourceManager>;
    ResourceManager() = default;
    ~ResourceManager() override;

    engine::Node* m_teamPanels[kTeamPanelCount] = {};
    int m_nextPanel = 0;
};
