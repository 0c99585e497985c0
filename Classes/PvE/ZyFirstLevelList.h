// The map list of one chapter: the maps the player has reached on the chapter's track, newest
// first, each marked cleared or new; a map's row opens its stage list.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "PvE/ZyLevelListCommon.h"
#include "engine/base/Array.h"

class ZyFirstLevel;
class ZyLabel;

class ZyFirstLevelListCell : public engine::TableViewCell {
public:
    static ZyFirstLevelListCell* create();

    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);
    // Shows the map's name in white and its mark, hides the countdown and multiplier labels and
    // puts the row's cost multiplier back to 1; then the first of the map's weekly windows open
    // now shows its countdown and the multipliers that differ from 1, and its stamina multiplier
    // becomes the row's. With none open the row is filled again when the nearest window opens,
    // if that is within a week. Without a map the internal check reports it and the row is left
    // as it was.
    void setFirstLevelData(ZyFirstLevel* map);
    // The countdown's tick: the time left, until the window closes; then the labels go and the
    // row looks for the next window.
    void updateRemainTime(float elapsed);
    // The row filled again from its map (a window has opened or closed).
    void refillWindow(float elapsed);
    // "clear.png" when passed, else "new.png".
    void setPassed(bool passed);

    ZyFirstLevel* getFirstLevelData() const { return m_map; }
    float getCostMultiplier() const { return m_costMultiplier; }
    const zylevellist::Row& getRow() const { return m_row; }
    ZyLabel* getCountdownLabel() const { return m_countdown; }
    ZyLabel* getStaminaLabel() const { return m_cost; }
    ZyLabel* getCoinLabel() const { return m_coins; }
    ZyLabel* getDropRateLabel() const { return m_dropRate; }
    int getSecondsLeft() const { return m_secondsLeft; }

    // Back in the tree (the list shown again after a screen above it), the row looks at its
    // windows afresh: leaving stopped its timers.
    void onEnter() override;

protected:
    ZyFirstLevelListCell() = default;
    bool init() override;

private:
    void showWindow();
    void stopTimers();

    zylevellist::Row m_row;
    ZyLabel* m_countdown = nullptr;
    ZyLabel* m_dropRate = nullptr;
    ZyLabel* m_coins = nullptr;
    ZyLabel* m_cost = nullptr;
    ZyLabel* m_windowText = nullptr;
    engine::RefPtr<ZyFirstLevel> m_map;
    int m_secondsLeft = 0;
    float m_costMultiplier = 1.0f;
};

class ZyFirstLevelList : public ZyLayer,
                         public engine::TableViewDataSource,
                         public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 640;
    static constexpr float kCellHeight = 120;

    // The map list of the chapter that holds the player's principal map step (chapter 6 also
    // past its last map); none when no chapter fits. Made this way, back on the list as the
    // root opens the chapter list.
    static ZyFirstLevelList* create();
    // The map list of one chapter from its maps (ZyFirstLevel, in map-cache order); none without
    // an array.
    static ZyFirstLevelList* create(engine::Array* maps);

    // The maps listed, newest first.
    engine::Array* getMaps() const { return m_maps; }
    // The chapter of the first map given; 0 for none.
    int getChapterId() const { return m_chapterId; }
    const std::string& getChapterName() const { return m_chapterName; }
    bool isOpenedWithoutMaps() const { return m_openedWithoutMaps; }
    ZyTableView* getTableView() const { return m_table; }

    // The bottom bar's function button: the chapter list as a new root.
    void gotoMapLevelCallback(engine::Object* sender);
    // A row's button (the row is the parameter): during the tutorial only the guide's steps;
    // otherwise the map's stage list, pushed with the slide from the right.
    void enterSecondLevelCallback(engine::Object* cell);
    // The tutorial's steps on this list, on each step notification while it runs.
    void updateTutorialShow(engine::Object* notification);

    void onEnter() override;
    void onExit() override;
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZyFirstLevelList() = default;
    bool initWithMaps(engine::Array* maps);

private:
    engine::RefPtr<engine::Array> m_maps = engine::Array::create();
    ZyTableView* m_table = nullptr;
    int m_chapterId = 0;
    std::string m_chapterName;
    bool m_openedWithoutMaps = false;
    bool m_observing = false;
};
