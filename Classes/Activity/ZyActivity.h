// The activity screen: what the game server runs as activities, asked for each time the screen
// enters; a timed activity opens its dungeon list, a gift list its rows.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"

class ZyActivityData;

class ZyActivity : public ZyLayer, public engine::TableViewDataSource, public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 640;
    static constexpr float kCellHeight = 120;
    static constexpr float kTableLeft = 15;
    static constexpr float kTableBottom = 150;
    static constexpr float kTableHeightLess = 430;

    static ZyActivity* create();

    // Over the navigation controller's wait: "map.getActivityData".
    void requestActivityData();
    // The answer: the rows in the server's order. The table is made on the first answer and
    // reloaded in place on later ones.
    void requestActivityDataSuccessCallback(engine::Object* answer);
    // A row's button (its record is the parameter): a timed activity pushes its dungeon list, a
    // gift list its rows; other kinds do nothing.
    void enterActivityBattleCallback(engine::Object* record);

    // ZyActivityData records as the data manager's last answer listed them.
    engine::Array* getActivityList() const { return m_activities; }
    // Null before the first answer.
    ZyTableView* getTableView() const { return m_table; }

    // Entering asks for the list again on the next frame, so that coming back from a sub-screen
    // refreshes it.
    void onEnter() override;
    // Back on the screen as the root opens the world map.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

    // Whether every dungeon of the activity is passed; records that are no dungeons do not count,
    // so an activity without dungeons is cleared.
    static bool isActivityPassed(const ZyActivityData* activity);

protected:
    ZyActivity() = default;
    bool init() override;

private:
    engine::RefPtr<engine::Array> m_activities;
    ZyTableView* m_table = nullptr;
};
