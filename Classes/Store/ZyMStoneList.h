// The magic-stone shop's product list: a two-column grid of the products the server offers, each
// cell a buy button with its price, stones and description; over the battle screen it also holds
// every touch back and offers the way back to the defeat dialog.
#pragma once

#include <string>

#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"
#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

class ZyButton;
class ZyLabel;
class ZyMStoneListData;
class ZySprite;

// Gives a list its products. The shop's list reads the data manager's products whatever the
// provider; the fixed product tables of other channels are not used.
class ZyListDataProvider : public engine::Object {
public:
    virtual engine::Array* createDataArray() { return nullptr; }
};

class Zy_iOS_AppStore_ListDataProvider : public ZyListDataProvider {
public:
    static Zy_iOS_AppStore_ListDataProvider* create() {
        return engine::finishCreate(new Zy_iOS_AppStore_ListDataProvider(), true);
    }
};

class ZyMStoneListCell : public engine::TableViewCell {
public:
    static constexpr float kDescriptionWidth = 160;
    static constexpr int kDescriptionFontSize = 18;

    static ZyMStoneListCell* create();
    bool init() override;

    // Shows the product; a click on the cell then calls the list's target with it.
    void setProduct(ZyMStoneListData* product);
    ZyMStoneListData* getProduct() const { return m_product; }
    void setMagicStoneNum(int stones);
    void setPrice(double price);
    // Display string 18 and an empty second line without a description.
    void setDescription(const ZyMStoneListData* product);
    void setTouchTarget(engine::Object* target, engine::ObjectSelector selector);

    ZyButton* getButton() const { return m_button; }
    ZyLabel* getPriceLabel() const { return m_price; }
    ZyLabel* getStonesLabel() const { return m_stones; }
    ZyLabel* getDescriptionLine(int n) const { return n == 0 ? m_lines[0] : m_lines[1]; }

protected:
    ZyMStoneListCell() = default;

private:
    void clicked(engine::Object* sender);

    ZyButton* m_button = nullptr;
    ZyLabel* m_price = nullptr;
    ZyLabel* m_stones = nullptr;
    ZyLabel* m_lines[2] = {};
    ZySprite* m_icon = nullptr;
    engine::RefPtr<ZyMStoneListData> m_product;
    engine::Object* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
};

class ZyMStoneList : public engine::Layer,
                     public ZyRowLineTableViewDataSource,
                     public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 300;
    static constexpr float kCellHeight = 105;
    static constexpr int kColumns = 2;
    static constexpr int kBattlePriority = -50;
    static constexpr int kBackButtonTag = 324;
    static constexpr int kBorderTag = 77;

    // None without a provider (an internal check) or when the layer fails to initialise.
    static ZyMStoneList* create(ZyListDataProvider* provider);
    virtual bool initWithProvider(ZyListDataProvider* provider);

    // Makes the table and fills it.
    void showList();
    // Called with the cell's product on a click.
    void setTouchEventCallback(engine::Object* target, engine::ObjectSelector selector);
    // Replaced only when it is another array.
    void setListDataSource(engine::Array* products);
    engine::Array* getListDataSource() const { return m_products; }
    ZyRowLineTableView* getTable() const { return m_table; }
    bool isOverBattle() const { return m_overBattle; }

    void onEnter() override;
    void onExit() override;
    // Claims every touch that reaches it (only over the battle screen is it registered).
    bool touchBegan(engine::Touch* touch) override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    unsigned numberOfColumnsInRow() override { return kColumns; }
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZyMStoneList() = default;

private:
    // The battle screen's dress: the full-screen border behind the shop, the two notices and the
    // button back to the defeat dialog.
    void dressForBattle();
    void backToBattle(engine::Object* sender);

    ZyRowLineTableView* m_table = nullptr;
    engine::RefPtr<engine::Array> m_products;
    engine::Object* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
    bool m_overBattle = false;
};
