// The material picker of the reinforcement screen: the pet grid in multiple choice of up to five
// cards, over a bar that counts them and gives the coins they need and the coins owned.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

class ZyAllPetList;
class ZyButton;
class ZyCardData;
class ZyLabel;

class ZyReinforcePetListDownBar : public engine::Layer {
public:
    enum Tag : int { kTagCount = 10, kTagNeedCoin = 12, kTagOwnCoin = 14, kTagOk = 16 };
    static constexpr int kOkCaption = 186;

    // None when the layer fails to initialise; without its layout it stays empty.
    static ZyReinforcePetListDownBar* create();
    bool init() override;

    void setSelectNum(const std::string& text);
    void setNeedCoin(int coins);
    void setOwnCoin(int coins);
    // The experience is not shown.
    void setGetExp(int /*exp*/) {}
    void setLevelUpExp(int /*exp*/) {}
    void setTrueButtonCallback(engine::Object* target, engine::ObjectSelector selector);
    // The layout has no reselect button: nothing to bind.
    void setReselectButtonCallback(engine::Object* target, engine::ObjectSelector selector);

    ZyLabel* getCountLabel() const { return m_count; }
    ZyLabel* getNeedCoinLabel() const { return m_needCoin; }
    ZyLabel* getOwnCoinLabel() const { return m_ownCoin; }
    ZyButton* getOkButton() const { return m_ok; }
    ZyButton* getReselectButton() const { return m_reselect; }

protected:
    ZyReinforcePetListDownBar() = default;

private:
    ZyLabel* m_count = nullptr;
    ZyLabel* m_needCoin = nullptr;
    ZyLabel* m_ownCoin = nullptr;
    ZyButton* m_reselect = nullptr;
    ZyButton* m_ok = nullptr;
    engine::Node* m_root = nullptr;
};

class ZyReinforcePetOblation : public ZyLayer {
public:
    static constexpr int kTitle = 187;
    static constexpr int kNotice = 824;
    static constexpr int kSortCaption = 2;
    static constexpr int kMaxMaterials = 5;

    static ZyReinforcePetOblation* create();
    // The card is the one being fed: the grid marks it and never offers it.
    static ZyReinforcePetOblation* createWithReinforingPetData(ZyCardData* card);
    bool init() override;

    void setTrueButtonCallback(engine::Object* target, engine::ObjectSelector selector);
    void setReselectButtonCallback(engine::Object* target, engine::ObjectSelector selector);
    // Count and coins of the grid's chosen cards.
    void setReinforceDownBarInfo();
    void resetListDownBar();
    // Empties the grid's chosen cards only.
    void clearOblationListSelectedPets();
    // Held; nothing reads it.
    void setReinforingPetData(ZyCardData* card);

    // The coins the bar asks for the chosen cards: the reinforcement screen's price for them.
    static int getNeededCoins(const ZyCardData* target, engine::Array* chosen);

    ZyAllPetList* getPetList() const { return m_grid; }
    ZyReinforcePetListDownBar* getDownBar() const { return m_bar; }

    void selectPetCallback(engine::Object* grid);
    void sortDataPopLayer(engine::Object* sender);
    void onEnter() override;

protected:
    ZyReinforcePetOblation() = default;

private:
    ZyAllPetList* m_grid = nullptr;
    ZyReinforcePetListDownBar* m_bar = nullptr;
    engine::RefPtr<ZyCardData> m_reinforcing;
};
