// The evolution target picker (stand-in).
#pragma once

#include "Global/UI/ZyLayer.h"

class ZyActivityCell;
class ZyActivityList;

// FIXME: replaced by the pet grid that picks the pet to evolve and leads to the evolution
// screen.
class ZyEvolvePet : public ZyLayer {
public:
    static ZyEvolvePet* create() {
        auto* layer = new ZyEvolvePet();
        return engine::finishCreate(layer, layer->init());
    }

    // The gift list and its evolution row the picker was opened from (neither held): the
    // evolution screen turns the row into a prize ready to claim and reloads the list.
    void setActivityList(ZyActivityList* list) { m_activityList = list; }
    void setActivityCell(ZyActivityCell* cell) { m_activityCell = cell; }
    ZyActivityList* getActivityList() const { return m_activityList; }
    ZyActivityCell* getActivityCell() const { return m_activityCell; }

protected:
    ZyEvolvePet() = default;

private:
    ZyActivityList* m_activityList = nullptr;
    ZyActivityCell* m_activityCell = nullptr;
};
