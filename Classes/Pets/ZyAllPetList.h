// The pet grid every card picker shows: the player's bag in five columns of head cells, in the
// data manager's bag order, filtered, greyed and marked by what the grid is for, with single or
// numbered multiple choice, the detail layer on a long press, the list header and scroll bar.
#pragma once

#include <cstdint>
#include <string>

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"
#include "engine/base/Selector.h"

class ZyCardData;
class ZyListHeader;
class ZyPetHeaderCellInList;

// What a grid is for.
enum AllPetListContentType : int {
    kPetListTeamSlot = 0,
    kPetListReinforceTarget = 1,
    kPetListReinforceMaterials = 2,
    kPetListEvolveTarget = 3,
    kPetListSale = 4,
    kPetListPets = 5,
    kPetListEquipment = 6,
};

enum ZyPetListSelectMode : int {
    kPetListSelectSingle = 0,
    kPetListSelectMultiple = 1,
};

class ZyAllPetList : public ZyLayer,
                     public ZyRowLineTableViewDataSource,
                     public ZyTableViewDelegate {
public:
    static constexpr float kCellSize = 118;
    static constexpr unsigned kColumns = 5;
    static constexpr int kDetailZOrder = 99;
    static constexpr int kCellTag = 10;
    static constexpr int kSaleMaximum = 10;
    static constexpr int kMaterialsMaximum = 5;

    // Kinds 1 to 5: no empty-choice cell, no remaining cost.
    static ZyAllPetList* create(int contentType, float height);
    // Kinds 0 and 6: cell 0 may stand for no card; the team slot chooser passes the cost free.
    static ZyAllPetList* create(int contentType, float height, bool withEmptyCell,
                                int remainingCost);
    ~ZyAllPetList() override;

    bool init() override;
    virtual bool initWithType(int contentType, float height);
    virtual bool initWithType(int contentType, float height, bool withEmptyCell, int remainingCost);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    unsigned numberOfColumnsInRow() override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}
    // Reloads the table (the listed cards taken from the bag again), then the header.
    virtual void reloadPetsList();
    // Never filled: null.
    virtual engine::Array* getDataSource() const { return nullptr; }

    // Set by the owner after the factory.
    void setSelectMode(int mode) { m_selectMode = mode; }
    int getSelectMode() const { return m_selectMode; }
    // 0: no maximum.
    void setMaxCount(int maximum) { m_maxCount = maximum; }
    int getMaxCount() const { return m_maxCount; }
    // Run with the grid after every handled tap.
    void setTouchCallback(engine::Object* target, engine::ObjectSelector selector);
    // Run with no argument when the grid leaves the screen.
    void setExitCallback(engine::Object* target, engine::VoidSelector selector);

    // The one chosen card; null while none is chosen on a grid with the empty-choice cell.
    // Anything else but exactly one chosen card fails the internal check (null for none, else
    // the first).
    ZyCardData* getSinglePetData();
    // The chosen cards in choice order.
    engine::Array* getSelectedPets() const { return m_selected; }
    void setUsingPetData(ZyCardData* card);
    ZyCardData* getUsingPetData() const { return m_usingCard; }
    void removeAllSelectedPets();
    bool isReachMax() const;
    void petListReachMax();
    void petListUnlockReachMax();
    bool isPetDataSelected(const ZyCardData* card) const;
    // A pet (never an equipment card) in the current team, or in any team.
    bool isPetDataInAtkPets(const ZyCardData* card, bool currentTeamOnly) const;
    bool isPetHasEquip(const ZyCardData* card) const;
    void updataListBar();
    static std::string getSortedInfo(const ZyCardData* card, int sortType);
    // The window point of the lower-left corner of cell `index`, for a tutorial pointer;
    // (0, 0) before the table exists.
    engine::Point getPositionFromIndex(int index, int contentType) const;
    ZyScrollBar* getScrollBar() const { return m_scrollBar; }
    ZyRowLineTableView* getTableView() const { return m_table; }
    ZyListHeader* getListHeader() const { return m_header; }

    // The tap of every cell, the long press of every card cell, the header's sort step.
    void headerClickCallback(engine::Object* cell);
    void showPetDetailCallback(engine::Object* card);
    void sortButtonCallback(engine::Object* sender);

    int getContentType() const { return m_contentType; }
    int getSortType() const { return m_sortType; }
    void setSortType(int sortType) { m_sortType = sortType; }
    bool hasEmptyCell() const { return m_emptyCell; }
    int getRemainingCost() const { return m_remainingCost; }
    // The card a cell index shows, or null (the empty-choice cell, an empty slot).
    ZyCardData* getCardAtIndex(unsigned idx) const;
    // Every cell the grid has made.
    engine::Array* getAllCells() const { return m_allCells; }

    // Adopts the bag order; the equipment grid shows its one-time tip.
    void onEnter() override;
    // Runs the exit callback first.
    void onExit() override;

protected:
    ZyAllPetList() = default;

private:
    struct Marks {
        bool disabled = false;
        bool usingCard = false;
        bool equipped = false;
        bool commandLack = false;
        bool evoMaterial = false;
    };
    // What the content kind's rules say of a card.
    Marks marksFor(ZyCardData* card) const;
    void rebuildCards();
    bool isWorn(const ZyCardData* card) const;
    ZyPetHeaderCellInList* makeCell();
    void computeVisibleFrame();
    void drawEmptyChoiceCell(ZyPetHeaderCellInList* cell);
    void drawCardCell(ZyPetHeaderCellInList* cell, unsigned idx, ZyCardData* card);
    void tapSingle(ZyPetHeaderCellInList* cell, ZyCardData* card);
    void tapMultiple(ZyPetHeaderCellInList* cell, ZyCardData* card);
    void renumberBadges();
    void openDetail(ZyCardData* card, bool editable);
    void clearSingleChoice();
    void runOwnerCallback();

    ZyRowLineTableView* m_table = nullptr;
    int m_selectMode = kPetListSelectSingle;
    engine::RefPtr<engine::Array> m_selected;
    engine::RefPtr<ZyPetHeaderCellInList> m_chosenCell;
    engine::Object* m_touchTarget = nullptr;
    engine::ObjectSelector m_touchSelector = nullptr;
    engine::Object* m_exitTarget = nullptr;
    engine::VoidSelector m_exitSelector = nullptr;
    ZyListHeader* m_header = nullptr;
    int m_contentType = kPetListPets;
    int m_sortType = -1;
    int m_maxCount = 0;
    engine::RefPtr<ZyCardData> m_usingCard;
    bool m_emptyCell = false;
    engine::RefPtr<engine::Array> m_allCells;
    int m_remainingCost = 0;
    // The cards this grid lists, in bag order; held, so a card sold meanwhile never dangles.
    engine::RefPtr<engine::Array> m_cards;
    // The frame the cards were last taken in.
    uint64_t m_cardsFrame = UINT64_MAX;
    ZyScrollBar* m_scrollBar = nullptr;
    engine::Rect m_visibleFrame;
    bool m_visibleFrameKnown = false;
};
