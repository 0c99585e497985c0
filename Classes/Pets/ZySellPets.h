// The sale screen: up to ten cards of the bag chosen in the pet grid's sale mode, a bar with the
// count and the total price, and the sale itself ("pet.sale"), confirmed first for a rare card;
// on success the cards leave the bag and their price joins the coins.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

class ZyAllPetList;
class ZyButton;
class ZyCardData;
class ZyLabel;

// The bar under the sale grid: the chosen count, the total price and the sell button.
class ZySellPetListDownBar : public engine::Layer {
public:
    static constexpr int kCountTag = 10;
    static constexpr int kPriceTag = 11;

    static ZySellPetListDownBar* create();
    // Takes its layout out of the bar.
    ~ZySellPetListDownBar() override;
    bool init() override;

    // Each does nothing when its label or button is missing.
    void setSelectedNum(const std::string& text);
    // "%d" up to 10000, else the whole ten-thousands with "W".
    void setTotalPrice(int total);
    void setSellButtonCallback(engine::Object* target, engine::ObjectSelector selector);
    void setReselectButtonCallback(engine::Object* target, engine::ObjectSelector selector);
    void setSellCaptionColor(const engine::Color3& color);

    static std::string priceText(int total);

    ZyLabel* getCountLabel() const { return m_count; }
    ZyLabel* getPriceLabel() const { return m_price; }
    ZyButton* getSellButton() const { return m_sellButton; }

protected:
    ZySellPetListDownBar() = default;

private:
    ZyLabel* m_count = nullptr;
    ZyLabel* m_price = nullptr;
    ZyButton* m_sellButton = nullptr;
    // The bar never makes one.
    ZyButton* m_reselectButton = nullptr;
    engine::RefPtr<engine::Node> m_root;
};

class ZySellPets : public ZyLayer {
public:
    static constexpr int kMaximum = 10;
    static constexpr int kGridTag = 888;
    static constexpr int kConfirmTag = 12;
    static constexpr int kConfirmZOrder = 20;
    // A card above this many stars is rare, unless it is a pure reinforcement material.
    static constexpr int kRareStars = 2;

    static ZySellPets* create();
    bool init() override;

    // Set by the home screen after the factory: back at the root returns there.
    void setOpenedFromHome(bool on) { m_openedFromHome = on; }
    bool isOpenedFromHome() const { return m_openedFromHome; }

    // Level x "pet_price" + (HP + attack + recovery plus) x 10000, kept within the integers.
    static int salePrice(const ZyCardData* card);
    static int totalPrice(engine::Array* cards);
    // Some card is rare: the sale asks first.
    static bool needsConfirmation(engine::Array* cards);

    // The grid's owner callback: redraws the bar.
    void selectPetCallback(engine::Object* grid);
    void setDownBarInfo();
    void resetDownBarInfo();
    // Sells the chosen cards, after the confirmation for a rare one.
    void sellPetCallback(engine::Object* sender);
    void sellConfirmCallback(engine::Object* sender);
    void sellCancelCallback(engine::Object* sender);
    // The answer: the cards leave the bag, the coins grow, the choice starts again.
    void sellPetSuccessCallback(engine::Object* answer);
    void sortDataPopLayer(engine::Object* sender);

    ZyAllPetList* getPetGrid() const { return m_grid; }
    ZySellPetListDownBar* getDownBar() const { return m_bar; }
    // The confirmation on the current root, or null.
    static engine::Node* getConfirmation();

    void onEnter() override;
    void onExit() override;
    // Back on the last screen of its root: home, or the pet list when it was not opened from
    // home.
    void popOperationInRootLayerNotify() override;

protected:
    ZySellPets() = default;

private:
    void sendSale();

    bool m_openedFromHome = false;
    ZyAllPetList* m_grid = nullptr;
    ZySellPetListDownBar* m_bar = nullptr;
    // The cards of the sale on its way, as they were chosen.
    engine::RefPtr<engine::Array> m_selling;
    // The bar whose function button this screen binds.
    engine::RefPtr<ZyBottomBorder> m_navBar;
};
