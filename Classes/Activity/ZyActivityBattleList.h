// A timed activity's dungeon list: each dungeon with its stamina cost and floor count, cleared or
// new; a tapped dungeon is checked against the bag and the stamina, asks for the helpers and
// opens the helper choice for an activity stage.
#pragma once

#include "Global/Data/ZyActivityData.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"

class ZyButton;
class ZyLabel;
class ZySprite;

class ZyActivityBattleCell : public engine::TableViewCell {
public:
    static ZyActivityBattleCell* create();

    // Shows the dungeon's cost, floor count, name and mark; without a dungeon the internal check
    // reports it and the row keeps what it showed.
    void setActivityBattleData(ZyActivityBattleData* dungeon);
    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);

    ZyButton* getButton() const { return m_button; }
    ZyLabel* getCostLabel() const { return m_cost; }
    ZyLabel* getFloorsLabel() const { return m_floors; }
    ZyLabel* getNameLabel() const { return m_name; }
    ZySprite* getClearMark() const { return m_clear; }
    ZySprite* getNewMark() const { return m_new; }

protected:
    ZyActivityBattleCell() = default;
    bool init() override;

private:
    ZyButton* m_button = nullptr;
    ZyLabel* m_cost = nullptr;
    ZyLabel* m_floors = nullptr;
    ZyLabel* m_name = nullptr;
    ZySprite* m_clear = nullptr;
    ZySprite* m_new = nullptr;
    engine::RefPtr<ZyActivityBattleData> m_dungeon;
};

class ZyActivityBattleList : public ZyLayer,
                             public engine::TableViewDataSource,
                             public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 600;
    static constexpr float kCellHeight = 120;

    // The dungeons of a timed activity, which the list holds; an empty list without one.
    static ZyActivityBattleList* create(ZyActivityData* activity);

    // A dungeon's button (the dungeon is the parameter): the bag, the stamina maximum and the
    // stamina are checked in that order, each refusal with its store pop-up; then the helpers.
    void enterBattleCallback(engine::Object* dungeon);
    // The helpers' answer: 0 ends there; otherwise the dungeon becomes the next battle's stage
    // (an activity stage, whose battle comes back to the activity screen) and the helper choice
    // is pushed.
    void requestHelperSuccessCallback(engine::Object* answer);

    ZyActivityData* getActivity() const { return m_activity; }
    engine::Array* getDungeons() const { return m_dungeons; }
    ZyActivityBattleData* getChosenDungeon() const { return m_chosen; }
    ZyTableView* getTableView() const { return m_table; }

    void onEnter() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZyActivityBattleList() = default;
    bool initWithActivity(ZyActivityData* activity);

private:
    engine::RefPtr<engine::Array> m_dungeons;
    engine::RefPtr<ZyActivityData> m_activity;
    // Held by the dungeon list while it lives.
    ZyActivityBattleData* m_chosen = nullptr;
    ZyTableView* m_table = nullptr;
};
