// The friend applications or a search's result, whichever the data manager holds when the screen
// opens: applicants can be accepted or ignored, anyone else sent a friend request.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"

class ZyFriendData;
class ZyFriendListViewCell;
class ZyListHeader;

class ZyAddFriend : public ZyLayer, public engine::TableViewDataSource, public ZyTableViewDelegate {
public:
    static constexpr int kRowTag = 102;
    static constexpr int kEmptyLabelTag = 103;
    static constexpr float kRowWidth = 640;
    static constexpr float kRowHeight = 130;

    static ZyAddFriend* create();
    ~ZyAddFriend() override;

    void onEnter() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* /*table*/, unsigned /*idx*/) override {}

    // Copies the data manager's person array and shows it anew; for the processing answer, only
    // a true one.
    void showList();
    void processAnswered(engine::Object* answer);
    // A row's buttons (the row): accept or ignore an applicant, ask anyone else.
    void acceptCallback(engine::Object* row);
    void ignoreCallback(engine::Object* row);
    void requestCallback(engine::Object* row);
    // The confirmations (the row) and the request's answer.
    void acceptConfirmed(engine::Object* row);
    void ignoreConfirmed(engine::Object* row);
    void requestAnswered(engine::Object* answer);
    // A tap on a leader's head (the card).
    void showLeaderCallback(engine::Object* card);

    engine::Array* getPersons() const { return m_persons; }
    ZyTableView* getTableView() const { return m_table; }
    ZyListHeader* getHeader() const { return m_header; }

protected:
    ZyAddFriend();
    bool init() override;

private:
    ZyLayer* waitLayer();
    bool atFriendLimit() const;
    void process(engine::Object* row, int result);

    engine::RefPtr<engine::Array> m_persons = engine::Array::create();
    ZyTableView* m_table = nullptr;
    ZyListHeader* m_header = nullptr;
    // The row whose request or processing waits for its answer.
    engine::RefPtr<ZyFriendListViewCell> m_pending;
};
