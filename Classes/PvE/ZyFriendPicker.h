// The helper choice before a stage: the helpers the server offered (or the tutorial's), in the
// order the sort pop-up gives them; a chosen helper, or going alone, opens the team confirmation.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "Pets/ZyPetSortPop.h"
#include "engine/base/Array.h"

class ZyFirstLevel;
class ZyListHeader;
class ZySecondLevel;

class ZyFriendPicker : public ZyLayer,
                       public engine::TableViewDataSource,
                       public ZyTableViewDelegate,
                       public ZySortableList {
public:
    static constexpr float kCellWidth = 600;
    static constexpr float kCellHeight = 130;
    static constexpr float kTableWidth = 640;
    static constexpr int kRowTag = 10;
    static constexpr int kGoAloneTag = 6536;
    static constexpr int kGuideMaskTag = 302;
    static constexpr int kGuideMaskZOrder = 18;
    static constexpr int kDetailZOrder = 99;
    // The order the helpers are shown in until the player picks another (by property).
    static constexpr int kFirstSortType = 3;

    // Shows the data manager's helper list as it stands when the screen enters and after each
    // sort.
    static ZyFriendPicker* create();

    // The stage and its map the helper is chosen for; the tutorial's picker has none.
    void setDungeonBattleInfo(int mapId, ZySecondLevel* stage, ZyFirstLevel* map);
    // Display string 89 with the name of the sort type (90 to 95 for 1, 3, 4, 5, 6, 7; 96 else).
    void updataListHeaderInfo();

    // The bottom bar's function button: the sort pop-up in helper mode over the table.
    void sortDataPopLayer(engine::Object* sender);
    // A row's main button (the row is the parameter) or the go-alone button (no row): the helper
    // becomes the current one, is recorded in the resume snapshot when it has a role id, and the
    // team confirmation is pushed.
    void cellToBattleCallBack(engine::Object* sender);
    // A tap or a hold on a helper's head: the detail of its leader pet.
    void friendListPetHeadCallBack(engine::Object* pet);
    void updateTutorialShow(engine::Object* notification);

    engine::Array* getHelpers() const { return m_helpers; }
    int getMapId() const { return m_mapId; }
    ZySecondLevel* getStage() const { return m_stage; }
    ZyFirstLevel* getMap() const { return m_map; }
    int getSortType() const { return m_sortType; }
    ZyTableView* getTableView() const { return m_table; }
    ZyListHeader* getListHeader() const { return m_header; }

    // The sort pop-up orders the helper list itself, then hands the order back.
    engine::Array* getSortableEntries() override { return m_helpers; }
    void sortableListSorted(int sortType) override;

    void onEnter() override;
    void onExit() override;
    // Back on the helper choice as the root opens the world map.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZyFriendPicker() = default;
    bool init() override;

private:
    void addGoAloneButton();

    ZyListHeader* m_header = nullptr;
    ZyTableView* m_table = nullptr;
    // The data manager's list, held: answers refill it in place, and each row holds its record.
    engine::RefPtr<engine::Array> m_helpers;
    int m_mapId = 0;
    engine::RefPtr<ZySecondLevel> m_stage;
    int m_sortType = kFirstSortType;
    engine::RefPtr<ZyFirstLevel> m_map;
    bool m_observing = false;
};
