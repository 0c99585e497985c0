// The chapter list: the chapters the player has reached, newest first, each marked cleared or
// new; a chapter's row opens the map list of that chapter.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "PvE/ZyLevelListCommon.h"
#include "engine/base/Array.h"

class ZyLevelData;

class ZyMapLevelListCell : public engine::TableViewCell {
public:
    static ZyMapLevelListCell* create();

    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);
    // Shows the chapter's name and its mark; without a chapter the internal check reports it and
    // the row is left as it was.
    void setActivityData(ZyLevelData* chapter);
    void setActivityPassed(bool passed);
    ZyLevelData* getActivityData() const { return m_chapter; }
    const zylevellist::Row& getRow() const { return m_row; }

protected:
    ZyMapLevelListCell() = default;
    bool init() override;

private:
    zylevellist::Row m_row;
    engine::RefPtr<ZyLevelData> m_chapter;
};

class ZyMapLevelList : public ZyLayer,
                       public engine::TableViewDataSource,
                       public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 640;
    static constexpr float kCellHeight = 120;

    // Made from the map cache; an unreadable cache lists no chapter.
    static ZyMapLevelList* create();

    // The chapters listed (ZyLevelData), newest first; each chapter's "new" flag tells its mark.
    engine::Array* getChapters() const { return m_chapters; }
    ZyTableView* getTableView() const { return m_table; }

    // A row's button: the map list of the chapter, pushed with the slide from the right.
    void enterActivityBattleCallback(engine::Object* chapter);

    void onEnter() override;
    // Back on the chapter list as the root opens the home screen.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZyMapLevelList() = default;
    bool init() override;

private:
    void listChapters();

    engine::RefPtr<engine::Array> m_chapters = engine::Array::create();
    ZyTableView* m_table = nullptr;
};
