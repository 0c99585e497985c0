// The sort pop-up: eight bag orders over a pet grid, or six friend orders over the helper choice
// or the friend list, which it reaches through the sortable-list interface they implement.
#pragma once

#include "Global/UI/ZyLayer.h"

namespace engine {
class Array;
class TableView;
}  // namespace engine
class ZyAllPetList;
class ZySprite;

enum ZySortListType : int {
    kZySortListPets = 0,
    kZySortListHelpers = 1,
    kZySortListFriends = 2,
};

// A list of friends the pop-up can order: the entries it sorts in place, and what the list does
// once they are sorted (keep the order, reload its table, refresh its header).
class ZySortableList {
public:
    virtual engine::Array* getSortableEntries() = 0;
    virtual void sortableListSorted(int sortType) = 0;

protected:
    virtual ~ZySortableList() = default;
};

class zypetSortPop : public ZyLayer {
public:
    static constexpr int kPopupTag = 123;
    static constexpr int kPopupZOrder = 5;
    static constexpr int kFirstButtonTag = 10000;
    static constexpr int kTouchPriority = -100;
    static constexpr int kButtonPriorityOffset = 400;

    // Over a pet grid.
    static zypetSortPop* create(ZyAllPetList* grid);
    // Over a friend table (mode 1 helpers, 2 friends); the owner it is added to is the sortable
    // list.
    static zypetSortPop* create(engine::TableView* table, int mode);

    virtual bool initWithPetList(ZyAllPetList* grid);
    virtual bool initWithTableView(engine::TableView* table, int mode);

    // The title, the board and the order buttons; called once the owner has added it.
    void setSortButtons();
    // Friend button 0..5 gives sort type 1, 3, 4, 5, 6, 7; any other -1.
    static int changeToFriendSortType(int button);
    void sortSelectButtonCallback(engine::Object* sender);
    void setTitleName() {}
    void setButtonLabel() {}
    void Button2Callback(engine::Object* sender);

    int getMode() const { return m_mode; }
    ZyAllPetList* getPetList() const { return m_grid; }

    // Swallows every touch at -100: a touch outside the buttons changes nothing.
    bool touchBegan(engine::Touch* touch) override;

protected:
    zypetSortPop() = default;

private:
    void close();

    ZySprite* m_title = nullptr;
    ZyAllPetList* m_grid = nullptr;
    engine::TableView* m_table = nullptr;
    int m_mode = -1;
};
