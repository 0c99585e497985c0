// The handbook: every pet and equipment card of the configuration table at its top level, in a
// grid of the pet grid's cells; a tap or a long press shows a card's read-only detail.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"
#include "engine/base/Selector.h"

class ZyCardData;
class ZyPetHeaderCellInList;

// The catalogue grid, a twin of the pet grid fed from the handbook cache and without choosing.
class ZyPetHandList : public ZyLayer,
                      public ZyRowLineTableViewDataSource,
                      public ZyTableViewDelegate {
public:
    static constexpr float kCellSize = 118;
    static constexpr unsigned kColumns = 5;
    static constexpr int kCellTag = 10;
    static constexpr int kDetailZOrder = 99;

    // None on failure.
    static ZyPetHandList* create(float height);
    ~ZyPetHandList() override;

    bool init() override;
    virtual bool initWithHeight(float height);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    unsigned numberOfColumnsInRow() override { return kColumns; }
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}
    virtual void reloadPetsList();
    // The catalogue.
    virtual engine::Array* getDataSource() const { return m_cards; }

    // Nothing is ever chosen here: null.
    ZyCardData* getSinglePetData() const;
    // "No.%d" of the configuration id, whatever the order.
    static std::string getSortedInfo(const ZyCardData* card, int sortType);
    void setTouchCallback(engine::Object* target, engine::ObjectSelector selector);
    void setExitCallback(engine::Object* target, engine::VoidSelector selector);
    // A cell's tap and long press.
    void showPetDetailCallback(engine::Object* card);

    int getSortType() const { return m_sortType; }
    ZyRowLineTableView* getTableView() const { return m_table; }
    ZyScrollBar* getScrollBar() const { return m_scrollBar; }
    engine::Array* getAllCells() const { return m_allCells; }

    // Takes the data manager's sort order, which switches numbers and type icons.
    void onEnter() override;
    // Runs the exit callback first.
    void onExit() override;

protected:
    ZyPetHandList() = default;

private:
    void computeVisibleFrame();
    ZyPetHeaderCellInList* makeCell();
    void drawCard(ZyPetHeaderCellInList* cell, ZyCardData* card);

    ZyRowLineTableView* m_table = nullptr;
    engine::RefPtr<engine::Array> m_selected;
    engine::RefPtr<engine::Array> m_allCells;
    engine::RefPtr<engine::Array> m_cards;
    engine::Object* m_touchTarget = nullptr;
    engine::ObjectSelector m_touchSelector = nullptr;
    engine::Object* m_exitTarget = nullptr;
    engine::VoidSelector m_exitSelector = nullptr;
    int m_sortType = -1;
    ZyScrollBar* m_scrollBar = nullptr;
    engine::Rect m_visibleFrame;
    bool m_visibleFrameKnown = false;
};

class ZyPetHandBook : public ZyLayer {
public:
    static constexpr int kGridTag = 888;

    static ZyPetHandBook* create();
    bool init() override;

    ZyPetHandList* getPetList() const { return m_grid; }
    // The grid's owner callback: reads the chosen card, of which there is none.
    void selectPetCallback(engine::Object* grid);
    // The bottom bar's function button does nothing here.
    void doNothing(engine::Object* /*sender*/) {}

    void onEnter() override;
    // The bar's function button lets go of the screen.
    void onExit() override;
    // Back on the only screen of its stack goes home.
    void popOperationInRootLayerNotify() override;

protected:
    ZyPetHandBook() = default;

private:
    ZyPetHandList* m_grid = nullptr;
    engine::RefPtr<ZyBottomBorder> m_navBar;
};
