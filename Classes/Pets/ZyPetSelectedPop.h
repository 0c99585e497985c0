// The pop-up over a picked card: its name, stars, head, level, stats, skill level and cost, and a
// column of six buttons whose captions and actions the owner binds (the pet list by action type,
// team editing by the first three).
#pragma once

#include <string>

#include "engine/base/Selector.h"
#include "engine/base/Values.h"
#include "engine/scene/Layer.h"

class ZyButton;
class ZyCardData;
class ZyLabel;
class ZyPetList;
class ZySprite;
class ZyStarRarity;

// The pet list's actions over a card.
enum SEL_BTN_TYPE : int {
    kSelButtonDetail = 1,
    kSelButtonReinforce = 2,
    kSelButtonEvolve = 3,
    kSelButtonHandBookEvolve = 4,
    kSelButtonExtraEvolve = 5,
    kSelButtonRemoveEquip = 6,
    kSelButtonNone = 7,
    kSelButtonClose = 8,
};

class ZyPetSelectedPop : public engine::Layer {
public:
    static constexpr int kButtons = 6;
    static constexpr float kButtonGap = 80;
    static constexpr float kWidth = 560;
    static constexpr float kHeight = 610;
    // Layout tags.
    enum Tag : int {
        kTagName = 10,
        kTagHead = 16,
        kTagHeadLevel = 17,
        kTagHP = 18,
        kTagAttack = 19,
        kTagRecovery = 20,
        kTagLevel = 21,
        kTagSkillLevel = 22,
        kTagCost = 23,
        kTagFirstButton = 24,
        kTagLastButton = 26,
    };

    static ZyPetSelectedPop* create();
    ~ZyPetSelectedPop() override;
    // Reads the layout and makes the six buttons.
    bool init() override;

    // Holds the card and draws it; nothing for none.
    void setCurrentPetData(ZyCardData* card);
    ZyCardData* getCurrentPetData() const { return m_card; }

    void setButton1Label(const std::string& text) { setButtonLabel(0, text); }
    void setButton2Label(const std::string& text) { setButtonLabel(1, text); }
    void setButton3Label(const std::string& text) { setButtonLabel(2, text); }
    void setButton4Label(const std::string& text) { setButtonLabel(3, text); }
    // The object goes to the callback; not held.
    void setButton1Callback(engine::Object* target, engine::ObjectSelector selector,
                            engine::Object* object) {
        setButtonCallback(0, target, selector, object);
    }
    void setButton2Callback(engine::Object* target, engine::ObjectSelector selector,
                            engine::Object* object) {
        setButtonCallback(1, target, selector, object);
    }
    void setButton3Callback(engine::Object* target, engine::ObjectSelector selector,
                            engine::Object* object) {
        setButtonCallback(2, target, selector, object);
    }
    void setButton4Callback(engine::Object* target, engine::ObjectSelector selector,
                            engine::Object* object) {
        setButtonCallback(3, target, selector, object);
    }
    // Binds button `index` (0..5) to the pet list's action of `type` with its caption.
    void setButtonCallBack(int index, int type, ZyPetList* list);
    // The action type a button was bound to by setButtonCallBack; 0 for none.
    int getButtonType(int index) const;
    // Hides the buttons from `index` on.
    void hideButtonsFrom(int index);

    ZyButton* getButton(int index) const;
    ZyLabel* getNameLabel() const { return m_name; }
    ZyLabel* getHeadLevelLabel() const { return m_headLevel; }
    ZyLabel* getHPLabel() const { return m_hp; }
    ZyLabel* getAttackLabel() const { return m_attack; }
    ZyLabel* getRecoveryLabel() const { return m_recovery; }
    ZyLabel* getLevelLabel() const { return m_level; }
    ZyLabel* getSkillLevelLabel() const { return m_skillLevel; }
    ZyLabel* getCostLabel() const { return m_cost; }
    ZySprite* getHeadSprite() const { return m_head; }
    ZyStarRarity* getStars() const { return m_stars; }

    // The buttons' own callback until an owner binds them.
    void doNothing(engine::Object* /*sender*/) {}

protected:
    ZyPetSelectedPop() = default;

private:
    void setButtonLabel(int index, const std::string& text);
    void setButtonCallback(int index, engine::Object* target, engine::ObjectSelector selector,
                           engine::Object* object);
    ZyLabel* label(int tag) const;

    ZyLabel* m_name = nullptr;
    ZyStarRarity* m_stars = nullptr;
    ZySprite* m_head = nullptr;
    ZyLabel* m_headLevel = nullptr;
    ZyLabel* m_hp = nullptr;
    ZyLabel* m_attack = nullptr;
    ZyLabel* m_recovery = nullptr;
    ZyLabel* m_level = nullptr;
    ZyLabel* m_skillLevel = nullptr;
    int m_skillMaxLevel = 0;
    ZyLabel* m_cost = nullptr;
    engine::RefPtr<ZyCardData> m_card;
    ZyButton* m_buttons[kButtons] = {};
    int m_types[kButtons] = {};
    engine::Node* m_root = nullptr;
};
