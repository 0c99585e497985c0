// A gift list: its rows bound by kind. Tasks lead to the magic-stone shop, the world map or the
// evolution target picker; a prize ready is claimed from the server, shown (with the summon of its
// pets) and credited, and then shows as claimed.
#pragma once

#include "Global/Data/ZyActivityData.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "Pets/ZyEvolvePet.h"
#include "engine/base/Array.h"

class ZyActivityCell;
class ZyTreasureData;

class ZyActivityList : public ZyLayer,
                       public ZyTableViewDelegate,
                       public engine::TableViewDataSource,
                       public ZyEvolveActivityOrigin {
public:
    static constexpr float kCellWidth = 600;
    static constexpr float kCellHeight = 120;
    // The prize that only a player who has never bought magic stones may claim; claiming it
    // gives the first purchase its bonus again.
    static constexpr int kFirstPurchaseReset = 100021;

    // The rows of a gift list; an empty list without one.
    static ZyActivityList* create(ZyActivityData* giftList);

    // The store task: the magic-stone shop as a new navigation root.
    void storeTypeCallback(engine::Object* row);
    // The evolution task: the evolution target picker, with this list as its origin and the
    // row's record held.
    void evolveTypeCallback(engine::Object* row);
    // An evolution started from the picker succeeded: the task's record becomes a prize ready
    // to claim and the rows are drawn again.
    void evolutionSucceeded() override;
    // A prize ready: "activity.getActivityGift" for the row's record, which is held until its
    // answer.
    void prizeTypeCallback(engine::Object* row);
    // The prize's answer (a ZyTreasureData): its pets' summon and detail or the reward list
    // straight away; the player is credited and the prize shows as claimed.
    void prizeSuccessCallback(engine::Object* bundle);
    void showSummonEffectFinishedCallback(engine::Object* bundle);
    void showPetInfoDetailTouchCallback(engine::Object* bundle);
    // The first-purchase reset's answer: the flag is raised and the prize shows as claimed.
    void resetFirstDoubleSucessCallback(engine::Object* answer);
    // The reset prize pressed when the player has bought before: display string 398.
    void showAlert(engine::Object* sender);

    engine::Array* getRows() const { return m_rows; }
    ZyTableView* getTableView() const { return m_table; }
    // The record being claimed; null when no claim waits for its answer.
    ZyActivityData* getClaimedRecord() const { return m_claiming; }
    // The evolution task whose picker is open; null otherwise.
    ZyActivityData* getEvolvingRecord() const { return m_evolving; }

    void onEnter() override;
    // Back on the list as the root opens the world map.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

protected:
    ZyActivityList() = default;
    bool initWithGiftList(ZyActivityData* giftList);

private:
    // The record being claimed becomes a claimed prize, then the rows are drawn again.
    void markClaimed();

    engine::RefPtr<engine::Array> m_rows;
    ZyTableView* m_table = nullptr;
    // Held, not the row: a reload meanwhile may hand the row to another record.
    engine::RefPtr<ZyActivityData> m_claiming;
    // The evolution task the picker was opened for, held for the same reason.
    engine::RefPtr<ZyActivityData> m_evolving;
    // The prize whose summon and detail are showing, until the reward list closes the road.
    engine::RefPtr<ZyTreasureData> m_prize;
};
