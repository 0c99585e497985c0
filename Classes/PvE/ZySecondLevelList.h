// The stage list of one map: the stages the player has reached, newest first, with the boss
// preview, the stamina cost and the floor count; a tapped stage is checked against the bag and
// the stamina, then asks for the helpers and opens the helper choice.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "PvE/ZyLevelListCommon.h"
#include "engine/base/Array.h"

class ZyFirstLevel;
class ZyLabel;
class ZyPetHeaderCellInList;
class ZySecondLevel;

class ZySecondLevelListCell : public engine::TableViewCell {
public:
    static ZySecondLevelListCell* create();

    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);
    // Shows the stage: its boss preview, cost, floor count, name and mark, and stores whether it
    // is passed in the stage. Without a stage the internal check reports it and the row is left
    // as it was.
    void setBattleData(ZySecondLevel* stage);

    ZySecondLevel* getBattleData() const { return m_stage; }
    const zylevellist::Row& getRow() const { return m_row; }
    ZyLabel* getCostLabel() const { return m_cost; }
    ZyLabel* getStepsLabel() const { return m_steps; }
    ZyPetHeaderCellInList* getBossHead() const { return m_head; }

protected:
    ZySecondLevelListCell() = default;
    bool init() override;

private:
    void showBossPreview(const ZySecondLevel* stage);

    zylevellist::Row m_row;
    ZyLabel* m_cost = nullptr;
    ZyLabel* m_steps = nullptr;
    ZyPetHeaderCellInList* m_head = nullptr;
    engine::RefPtr<ZySecondLevel> m_stage;
};

class ZySecondLevelList : public ZyLayer,
                          public engine::TableViewDataSource,
                          public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 600;
    static constexpr float kCellHeight = 120;

    // The stages of a map reached on its track, each given the cost multiplier; none for a map
    // beyond the track's map step (or no map).
    static ZySecondLevelList* create(ZyFirstLevel* map, float costMultiplier);

    // The stages listed, newest first.
    engine::Array* getStages() const { return m_stages; }
    ZyFirstLevel* getMap() const { return m_map; }
    ZySecondLevel* getTappedStage() const { return m_tapped; }
    ZyTableView* getTableView() const { return m_table; }

    // A row's button (the stage is the parameter): a bag over its capacity, a stamina maximum
    // below the cost and a stamina below the cost each open their store pop-up, in that order;
    // otherwise the helpers are asked for.
    void enterBattleCallback(engine::Object* stage);
    // The helpers' answer (an integer): 0 ends here; otherwise the stage becomes the next
    // battle's and the helper choice is pushed.
    void requestHelperSuccessCallback(engine::Object* answer);

    void onEnter() override;
    // Back on the stage list as the root opens the world map.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZySecondLevelList() = default;
    bool initWithMap(ZyFirstLevel* map, float costMultiplier);

private:
    engine::RefPtr<engine::Array> m_stages = engine::Array::create();
    engine::RefPtr<ZyFirstLevel> m_map;
    engine::RefPtr<ZySecondLevel> m_tapped;
    ZyTableView* m_table = nullptr;
};
