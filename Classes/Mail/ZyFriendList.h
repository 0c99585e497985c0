// The friend list: the player's friends in one of the friend orders, each row with the leader
// pet's head (its detail on a tap) and a remove button.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "Mail/ZyMailItem.h"
#include "Pets/ZyPetSortPop.h"
#include "engine/base/Array.h"

class ZyFriendData;
class ZyListHeader;

// A friend's row: the mail row with the head, nickname, level and last login, and a delete
// button in place of the view button.
class ZyFriendListItem : public ZyMailItem {
public:
    static ZyFriendListItem* create();

    void layout() override;
    void setDeleteButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                                 engine::Object* parameter);
    // The last login as a number of seconds: shown as how long ago it was.
    void setLoginTimeTxt(const std::string& text);

    ZyButton* getDeleteButton() const { return m_deleteButton; }

protected:
    ZyFriendListItem() = default;
    bool init() override;

private:
    ZyButton* m_deleteButton = nullptr;
};

class ZyFriendList : public ZyLayer,
                     public ZyRowLineTableViewDataSource,
                     public ZyTableViewDelegate,
                     public ZySortableList {
public:
    static constexpr int kTableTag = 928;
    static constexpr int kRowTag = 929;
    static constexpr int kRemoveDialogTag = 12;
    static constexpr int kRemoveDialogZOrder = 20;
    static constexpr int kFirstSortType = 3;
    static constexpr float kRowWidth = 600;
    static constexpr float kRowHeight = 130;

    // Over the data manager's person array (the friends "friend.getList" left there).
    static ZyFriendList* create();
    ~ZyFriendList() override;

    void onEnter() override;
    // The bottom bar's function button outlives the screen: it forgets the screen's sort.
    void onExit() override;
    void updateListHeaderBarInfo();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    unsigned numberOfColumnsInRow() override { return 1; }
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    // The removed friend leaves the person array.
    void tableCellRemovedAtIndex(engine::TableView* table, unsigned idx) override;

    engine::Array* getSortableEntries() override { return m_friends; }
    void sortableListSorted(int sortType) override;

    // The bottom bar's function button: the sort pop-up.
    void sortButtonCallback(engine::Object* sender);
    // A row's delete button (the table cell), its dialog's confirm, the answer.
    void removeFriendCallback(engine::Object* cell);
    void confirmRemoveFriendCallback(engine::Object* dialog);
    void removeFriendSuccessCallback(engine::Object* answer);
    // A tap on a leader's head (the card).
    void showLeaderCallback(engine::Object* card);

    engine::Array* getFriends() const { return m_friends; }
    int getSortType() const { return m_sortType; }
    ZyTableView* getTableView() const { return m_table; }
    ZyListHeader* getHeader() const { return m_header; }

protected:
    ZyFriendList();
    bool init() override;

private:
    ZyLayer* waitLayer();

    int m_removeIndex = -1;
    // The friend the pending removal is for, so a list changed meanwhile loses the right one.
    engine::RefPtr<ZyFriendData> m_removing;
    engine::RefPtr<engine::Array> m_friends;
    ZyTableView* m_table = nullptr;
    ZyListHeader* m_header = nullptr;
    int m_sortType = kFirstSortType;
};
