// The card stores: a three-column grid of the products a store's list request brings, each cell a
// card head with its name and price; the material store opens the buy-pet detail of a product.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"
#include "engine/base/Selector.h"

class ZyButton;
class ZyDataManager;
class ZyLabel;
class ZyMaterialData;
class ZyPetHeaderCellInList;
class ZyScrollBar;

class ZyMaterialStoreCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 180;

    static ZyMaterialStoreCell* create();
    bool init() override;

    // Holds the product and draws it.
    void setMaterialStoreData(ZyMaterialData* product);
    ZyMaterialData* getMaterialStoreData() const { return m_product; }
    // A tap on the cell (its sale button or its head) calls target->selector(parameter).
    void setButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                           engine::Object* parameter);
    // Taps outside the rectangle do not count.
    void setTouchValidRectInWorldSpace(const engine::Rect& rect);

    ZyPetHeaderCellInList* getHead() const { return m_head; }
    ZyLabel* getNameLabel() const { return m_name; }
    ZyLabel* getPriceLabel() const { return m_price; }
    ZyButton* getSaleButton() const { return m_sale; }

protected:
    ZyMaterialStoreCell() = default;

private:
    ZyPetHeaderCellInList* m_head = nullptr;
    ZyLabel* m_name = nullptr;
    ZyLabel* m_price = nullptr;
    ZyButton* m_sale = nullptr;
    engine::RefPtr<ZyMaterialData> m_product;
};

// What the two stores share: their frames and banner, the list request on the first frame, the
// grid, the bottom bar's way to the magic-stone shop, and the back that waits for the list.
class ZyProductStore : public ZyLayer,
                       public ZyRowLineTableViewDataSource,
                       public ZyTableViewDelegate {
public:
    static constexpr int kColumns = 3;
    static constexpr int kGridZOrder = 2;
    static constexpr int kCellTag = 7;
    static constexpr int kPayCaption = 22;

    bool init() override;
    ~ZyProductStore() override;

    void onEnter() override;
    void onExit() override;
    void bePopedNotify() override {}
    // Back on the store itself: the home screen, unless the list is still awaited.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    unsigned numberOfColumnsInRow() override { return kColumns; }
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

    // The list request, on the store's first frame: the store waits for it under the network
    // wait.
    void requestProducts();
    // The list arrived (an integer other than 0), was refused, or the network failed and the
    // player cancelled.
    void productsArrived(engine::Object* answer);
    void productsRefused(engine::Object* nothing);
    void productsCancelled(engine::Object* dialog);
    // A cell tapped.
    void productTapped(engine::Object* cell);
    // The bottom bar's function button: the magic-stone shop.
    void goMStoneStore(engine::Object* sender);

    bool isLoading() const { return m_loading; }
    engine::Array* getProducts() const { return m_products; }
    ZyRowLineTableView* getTable() const { return m_table; }
    ZyScrollBar* getScrollBar() const { return m_scrollBar; }

protected:
    // The differences: texts, the request and its answer's list.
    struct Kind {
        int title;
        int notice;
        int caller;
        void (ZyDataManager::*request)();
        engine::Array* (ZyDataManager::*list)() const;
        int storeId;  // the buy-pet detail's
    };
    explicit ZyProductStore(const Kind& kind) : m_kind(kind) {}
    // A tapped product; the material store opens the buy-pet detail.
    virtual void openProduct(ZyMaterialData* product);
    void openBuyPetDetail(ZyMaterialData* product);

private:
    void rebuildGrid();
    void showWait();
    void hideWait();
    void stopLoading();

    Kind m_kind;
    bool m_loading = false;
    ZyRowLineTableView* m_table = nullptr;
    engine::RefPtr<engine::Array> m_products = engine::Array::create();
    ZyMaterialStoreCell* m_lastTouched = nullptr;
    ZyScrollBar* m_scrollBar = nullptr;
    engine::Rect m_visibleRect;
};

class ZyMaterialStore : public ZyProductStore {
public:
    static ZyMaterialStore* create();

protected:
    ZyMaterialStore();
};
