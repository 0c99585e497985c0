// One evolution form: a card now and the card it evolves into, the material entries with the
// cards owned of each, the coin price; the checks, the choice of the material cards, the
// request, the effect and the evolved card put in the old one's place. The evolution screen
// shows one; the extra-evolution screen one per target, each its own page.
#pragma once

#include <string>

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

class ZyButton;
class ZyCardData;
class ZyEvolvePet;
class ZyEvolveActivityOrigin;
class ZyEvolveData;
class ZyLabel;
class ZyLayer;
class ZyNavigationController;
class ZyPetList;
class ZyReinforcePetOblation;

// The evolution screen's form, or a page of the extra evolutions: a page has no level
// requirement and no level warning, greys a lacking material instead of covering it, writes
// skill levels plainly, lets swipes pass its heads, and drops the effect 75 points on no window.
enum ZyEvolutionFormStyle : int {
    kZyEvolutionScreen = 0,
    kZyEvolutionPage = 1,
};

class ZyEvolutionNode : public engine::Layer {
public:
    enum Tag : int {
        kTagNowName = 10,
        kTagNowHead = 16,
        kTagNowMaxLevel = 17,
        kTagNowSkill = 18,
        kTagNowHP = 19,
        kTagNowAttack = 20,
        kTagNowRecovery = 21,
        kTagToName = 22,
        kTagToHead = 28,
        kTagToMaxLevel = 29,
        kTagToSkill = 30,
        kTagToHP = 31,
        kTagToAttack = 32,
        kTagToRecovery = 33,
        kTagPrice = 34,
        kTagFirstSlot = 35,  // slot i at 35 + 2 i, its owned count at 36 + 2 i
        kTagStart = 45,
        kTagFirstInTeam = 47,  // 47 + i
        kTagLevelWarning = 99,
        kTagCoinWarning = 100,
        kTagFirstSlotLabel = 101,  // 101 + i
    };
    static constexpr int kSlots = 5;
    static constexpr int kCoverTag = 5005;
    static constexpr int kCoverZOrder = 5;
    static constexpr int kStartCaption = 136;

    static ZyEvolutionNode* create(ZyEvolutionFormStyle style = kZyEvolutionPage);
    // Builds the form; the owner is the screen whose navigation controller it shows things on.
    virtual bool initWithStyle(ZyEvolutionFormStyle style);
    ~ZyEvolutionNode() override;

    // The screen it belongs to (not held).
    void setOwner(ZyLayer* owner) { m_owner = owner; }
    ZyLayer* getOwner() const { return m_owner; }
    // Holds the card and fills the "now" column.
    void setCurrentPetData(ZyCardData* card);
    // Holds the record and fills the "to" column, the material slots and the price.
    void setEvolveData(ZyEvolveData* record);
    void setStartButtonStr(const std::string& caption);
    // Sent as "isExtraEvolve": 0, a target's configuration id, or 9999.
    void setExtraEvolveValue(int value) { m_extraEvolve = value; }
    int getExtraEvolveValue() const { return m_extraEvolve; }
    // The screens whose grids are reloaded after an evolution; held.
    void setEvolvePetList(ZyEvolvePet* picker);
    void setEvolvePetList(ZyPetList* list);
    void setEvolvePetList(ZyReinforcePetOblation* picker);
    // The list handed over last (the pet list or the evolution picker); none when only the
    // material picker was.
    ZyPetList* getEvolvePetList() const;
    // The activity row the evolution came from, told once an evolution succeeded; not held.
    void setActivityOrigin(ZyEvolveActivityOrigin* origin) { m_origin = origin; }
    ZyEvolveActivityOrigin* getActivityOrigin() const { return m_origin; }

    // The price, and the coins the start and its warning ask for: level x material entries.
    int getEvolvePrice() const;
    // Whether the bag holds every entry's cards beyond those that may not be used.
    bool hasEnoughMaterials() const;
    // Cards of that id that may not be used: in the current team, or the card being evolved.
    int unavailableCount(int confId) const;

    // The warnings shown when the form comes on screen: coins, and with the level the level.
    void showWarnings(bool withLevel);

    // Touches and answers.
    void petHeadCallback(engine::Object* sender);
    void oblationPetHeadCallback(engine::Object* sender);
    void startEvolutionCallback(engine::Object* sender);
    // The yes of the question asked when a material comes from another team.
    void teamMaterialConfirmCallback(engine::Object* sender);
    void evolveSuccessCallback(engine::Object* card);
    void updateEvolvePetData(engine::Object* card);
    void returnPetListCallback(engine::Object* sender);

    ZyEvolutionFormStyle getStyle() const { return m_style; }
    ZyCardData* getCurrentPetData() const { return m_current; }
    ZyEvolveData* getEvolveData() const { return m_record; }
    engine::Array* getChosenPets() const { return m_chosen; }
    bool isSameSkill() const { return m_sameSkill; }
    engine::Node* getLayoutRoot() const { return m_root; }
    engine::Node* getLayoutNode(int tag) const;
    ZyLabel* getLayoutLabel(int tag) const;
    ZyButton* getSlotButton(int slot) const;
    ZyButton* getStartButton() const { return m_start; }
    ZyButton* getNowHead() const { return m_nowHead; }
    ZyButton* getToHead() const { return m_toHead; }
    // Whether a slot's head is covered (or greyed, on a page) as lacking or unavailable.
    bool isSlotCovered(int slot) const;

protected:
    ZyEvolutionNode() = default;

private:
    ZyNavigationController* navigation() const;
    void fillColumn(ZyCardData* card, int nameTag, ZyButton* head, int maxTag, int firstStatTag);
    std::string skillText(int level, bool hasSkill) const;
    void fillMaterialSlots();
    void resetSlot(int slot);
    void coverSlot(int slot);
    void clearEvolvedColumn();
    // The material cards: per entry the first free card of its id, else one of another team.
    void chooseMaterials();
    void sendEvolution();
    void dressEquipment(ZyCardData* evolved);
    void reloadGrids(ZyCardData* evolved);
    void hideNetWait();

    ZyEvolutionFormStyle m_style = kZyEvolutionPage;
    ZyLayer* m_owner = nullptr;
    engine::Node* m_root = nullptr;
    ZyButton* m_nowHead = nullptr;
    ZyButton* m_toHead = nullptr;
    ZyButton* m_slots[kSlots] = {};
    bool m_covered[kSlots] = {};
    ZyButton* m_start = nullptr;
    engine::RefPtr<ZyCardData> m_current;
    engine::RefPtr<ZyEvolveData> m_record;
    engine::RefPtr<engine::Array> m_chosen;
    engine::RefPtr<ZyEvolvePet> m_evolvePicker;
    engine::RefPtr<ZyPetList> m_petList;
    engine::RefPtr<ZyReinforcePetOblation> m_materialPicker;
    ZyEvolveActivityOrigin* m_origin = nullptr;
    int m_extraEvolve = 0;
    bool m_sameSkill = true;
};
