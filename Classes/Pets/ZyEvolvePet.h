// The evolution target picker: the pets that can evolve, one of which opens the evolution
// screen; an activity's evolution task opens it with its gift list and row.
#pragma once

#include "Pets/ZyPetList.h"

class ZyActivityCell;
class ZyActivityList;

class ZyEvolvePet : public ZyPetList {
public:
    static constexpr int kGridTag = 88;
    static constexpr int kTitle = 145;
    static constexpr int kNotice = 819;
    static constexpr int kSortCaption = 2;

    static ZyEvolvePet* create();
    bool init() override;

    ZyAllPetList* getPetList() const { return getPetGrid(); }
    // Set by an activity's evolution task; neither is held.
    void setActivityOrigin(ZyActivityList* list, ZyActivityCell* cell) {
        m_activityList = list;
        m_activityCell = cell;
    }
    ZyActivityList* getActivityList() const { return m_activityList; }
    ZyActivityCell* getActivityCell() const { return m_activityCell; }

    void listSelectedPetCallback(engine::Object* grid);
    // The evolution screen for the grid's chosen card.
    void getMaterialDataSuccessCallback(int confId);
    void sortDataPopLayer(engine::Object* sender);

    void onEnter() override;
    void onExit() override;
    void popOperationInRootLayerNotify() override;

protected:
    ZyEvolvePet() = default;

private:
    ZyActivityList* m_activityList = nullptr;
    ZyActivityCell* m_activityCell = nullptr;
};
